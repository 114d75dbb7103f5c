/*
 * Prints the stock alarm list from ADODS_kcbj, with whatever statement and filter the alarm window
 * has set on it. The constructor fixes the dataset and a centred table; Fill only stamps the print
 * time, so it should run just before each preview.
 */
#include "stock/kcbjreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TkcbjreportForm *kcbjreportForm = nullptr;

TkcbjreportForm::TkcbjreportForm(QObject *parent) : QObject(parent), QuickRep1("库存报警商品") {
    setObjectName("kcbjreportForm");
    const ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADODS_kcbj);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "库存报警商品").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel3").geometry(paper.contentWidth() - 90, 15, 90, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    const QList<ReportColumn> columns = {
        ReportColumn("项目编码", "项目编码", px(90)).summary("合计栏："),
        ReportColumn("项目名称", "项目名称", px(150)).summary("--------"),
        ReportColumn("单位", "单位", px(50)).summary("----"),
        ReportColumn("当前库存", "当前库存", px(90)).total(),
        ReportColumn("报警库存", "报警库存", px(90)).total(),
        ReportColumn("单位成本", "单位成本", px(80)).summary("----"),
        ReportColumn("库存总额", "库存总额", px(100)).total(),
    };
    // The start depends on the sum of all columns, so it follows by itself when a width changes.
    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    QuickRep1.table((paper.contentWidth() - width) / 2, columns);
}

void TkcbjreportForm::Fill() {
    // In this format nn is the minutes, because mm already stands for the month.
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TkcbjreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
