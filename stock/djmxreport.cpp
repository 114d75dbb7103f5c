/*
 * Builds a portrait A4 list of goods lines over the ADOQ_djmx dataset and shows it in the preview.
 * The layout is made once in the constructor and kept in QuickRep1; Fill changes just the period
 * and print time in the title, so it belongs before each preview. The data module must already
 * exist, because the constructor takes its dataset pointer.
 */
#include "stock/djmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TdjmxreportForm *djmxreportForm = nullptr;

TdjmxreportForm::TdjmxreportForm(QObject *parent) : QObject(parent), QuickRep1("单据明细报表") {
    setObjectName("djmxreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(9);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADOQ_djmx);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "商品明细查询报表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // Heading and field differ in places: 类型 reads 单据类型 and 发生时间 reads 时间. Quantity and amount are
    // totalled, while the unit price gets dashes because a sum of prices means nothing.
    QuickRep1.table(0, {
                           ReportColumn("货单编号", "货单编号", px(90)).summary("合计栏："),
                           ReportColumn("类型", "单据类型", px(60)).summary("----"),
                           ReportColumn("项目编码", "项目编码", px(80)).summary("--------"),
                           ReportColumn("项目名称", "项目名称", px(120)).summary("--------"),
                           ReportColumn("单位", "单位", px(60)).summary("----"),
                           ReportColumn("单价", "单价", px(60)).summary("----"),
                           ReportColumn("数量", "数量", px(60)).total(),
                           ReportColumn("金额", "金额", px(70)).total(),
                           ReportColumn("发生时间", "时间", px(120)).summary("--------"),
                       });
    // Document numbers fit their cells at a smaller size.
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements()) {
        e->fontSize(8);
    }
}

void TdjmxreportForm::Fill(const QString &period) {
    // The label is found by the name given in the constructor, so both must change together.
    QuickRep1.label("QRLabel2")->setText("查询日期：" + period);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TdjmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
