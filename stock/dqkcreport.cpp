/*
 * Prints the current stock list with its warehouse and print time in the title. The constructor
 * builds a centred table, and Fill points the layout at whichever stock dataset the query window
 * is showing. Fill must therefore come before the preview, and the rows must stay open until it
 * has rendered.
 */
#include "stock/dqkcreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TdqkcreportForm *dqkcreportForm = nullptr;

TdqkcreportForm::TdqkcreportForm(QObject *parent) : QObject(parent), QuickRep1("当前库存报表") {
    setObjectName("dqkcreportForm");
    const ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADODS_spkc);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "当前库存报表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 90, 5).font(9);
    title.label("QRLabel3").geometry(paper.contentWidth() - 90, 15, 90, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // Unit cost is not totalled, since adding costs of different items gives no useful figure;
    // stock and value are.
    const QList<ReportColumn> columns = {
        ReportColumn("项目编码", "项目编码", px(100)).summary("合计栏："),
        ReportColumn("项目名称", "项目名称", px(160)).summary("--------"),
        ReportColumn("单位", "单位", px(60)).summary("----"),
        ReportColumn("单位成本", "单位成本", px(90)).summary("----"),
        ReportColumn("当前库存", "当前库存", px(100)).total(),
        ReportColumn("库存总额", "库存总额", px(110)).total(),
    };
    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    // Half the unused width goes to the left: content 190 wide with columns adding up to 164 would
    // start at 13.
    QuickRep1.table((paper.contentWidth() - width) / 2, columns);
}

void TdqkcreportForm::Fill(Dataset *rows, const QString &warehouse) {
    QuickRep1.setDataset(rows);
    QuickRep1.label("QRLabel2")->setText("仓库名称：" + warehouse);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TdqkcreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
