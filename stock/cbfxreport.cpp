/*
 * Lays out the printed cost analysis over the same dataset as the window's grid; TcbfxForm writes
 * the two heading labels before each preview.
 */
#include "stock/cbfxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"

TcbfxreportForm *cbfxreportForm = nullptr;

TcbfxreportForm::TcbfxreportForm(QObject *parent) : QObject(parent), QuickRep1("成本分析报表") {
    setObjectName("cbfxreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_cbfx);
    QuickRep1.setPaper(ReportPaper::a4Portrait(10));
    const double content = QuickRep1.paper().contentWidth();
    ReportBand &head = QuickRep1.titleBand(20);
    head.label("QRLabel1", "成本分析报表").at(0, 3).centeredInBand().font(16, true);
    head.label("QRLabel2", "统计日期：").geometry(0, 14, content * 0.6, 5).font(9);
    // Starts at 0.4 of the width and takes 0.6, so its right-aligned text ends at the content's
    // right edge.
    head.label("QRLabel3", "打印时间：").geometry(content * 0.4, 14, content * 0.6, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // Quantity, cost, sales and profit are totalled; unit costs and average prices are not, since
    // their sum would mean nothing.
    QList<ReportColumn> columns = {
        ReportColumn("项目编码", "项目编码", px(80)).summary("合计栏："),
        ReportColumn("项目名称", "项目名称", px(120)).summary("----"),
        ReportColumn("单位", "单位", px(45)).summary("----"),
        ReportColumn("单位成本", "单位成本", px(65)).summary("----"),
        ReportColumn("平均售价", "平均售价", px(65)).format("0.00"),
        ReportColumn("销售数量", "销售数量", px(65)).total(),
        ReportColumn("销售成本", "销售成本", px(65)).total().format("0.00"),
        ReportColumn("销售金额", "销售金额", px(65)).total().format("0.00"),
        ReportColumn("毛利", "毛利", px(65)).total().format("0.00"),
    };
    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    // Half the unused width goes to each side: with 190 of content, a table 168 wide starts at 11.
    QuickRep1.table((content - width) / 2, columns);
}

void TcbfxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
