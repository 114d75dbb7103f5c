/*
 * Builds a portrait A4 list of documents over the ADOQ_djhz dataset and shows it in the preview.
 * The constructor lays out bands, columns and cell formats once; Fill then writes the period and
 * print time into two title labels, and the preview renders the same layout. norviDMForm must
 * exist before this form is created, and Fill has to run before a preview for its header to be
 * current.
 */
#include "stock/djhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TdjhzreportForm *djhzreportForm = nullptr;

TdjhzreportForm::TdjhzreportForm(QObject *parent) : QObject(parent), QuickRep1("单据信息表") {
    setObjectName("djhzreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(5);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADOQ_djhz);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "单据信息报表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    // Starting 100 before the right edge with a width of 100, the label ends exactly on that edge.
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // Each column gives its heading first, then the field it reads: 单据号 heads the field 单号.
    QuickRep1.table(0, {
                           ReportColumn("日期", "日期", px(70)).summary("合计"),
                           ReportColumn("单据号", "单号", px(90)).summary("------"),
                           ReportColumn("类型", "类型", px(50)).summary("----"),
                           ReportColumn("单位名称", "单位名称", px(120)).summary("--------"),
                           ReportColumn("经手员工", "经手员工", px(70)).summary("------"),
                           ReportColumn("应付帐款", "应付帐款", px(70)).total(),
                           ReportColumn("已付帐款", "已付帐款", px(70)).total(),
                           ReportColumn("应收帐款", "应收帐款", px(70)).total(),
                           ReportColumn("已收帐款", "已收帐款", px(70)).total(),
                           ReportColumn("记录人", "记录人", px(70)).summary("------"),
                       });
    // Document numbers fit their cells at a smaller size.
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements()) {
        e->fontSize(8);
        // Matched by field name, so reordering the columns does not move the date format.
        if (e->fieldName() == QStringLiteral("日期")) e->dateFormat("yyyy-mm-dd");
    }
}

void TdjhzreportForm::Fill(const QString &period) {
    QuickRep1.label("QRLabel2")->setText("查询日期：" + period);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TdjhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
