/*
 * Sets up the receivables and payables report and previews it on request. It places its bands and
 * table itself instead of using the shared list layout. Fill has to run before each preview, as
 * the two labels under the title are created without text.
 */
#include "reports/ysyfhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TysyfhzreportForm *ysyfhzreportForm = nullptr;

TysyfhzreportForm::TysyfhzreportForm(QObject *parent) : QObject(parent), QuickRep1("应收应付汇总表") {
    setObjectName("ysyfhzreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADOQ_ysyfhz);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "应收应付汇总表").at(0, 2).centeredInBand().font(16, true);
    // The labels end at 15 + 5 = 20, inside the title band's height of 22.
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // The table starts at the left edge with its widths as given, 640 px in all; nothing here
    // narrows them to the page.
    QuickRep1.table(0, {
                           ReportColumn("日期", "日期", px(75)).summary("合计"),
                           ReportColumn("单位名称", "单位名称", px(110)).summary("--------"),
                           ReportColumn("类型", "类型", px(45)).summary("----"),
                           ReportColumn("应付帐款", "应付帐款", px(70)).total().format("0.00"),
                           ReportColumn("已付帐款", "已付帐款", px(70)).total().format("0.00"),
                           ReportColumn("应收帐款", "应收帐款", px(70)).total().format("0.00"),
                           ReportColumn("已收帐款", "已收帐款", px(70)).total().format("0.00"),
                           ReportColumn("备注信息", "备注", px(130)).summary("--------"),
                       });
    // Shows the date field without a time of day.
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements())
        if (e->fieldName() == QStringLiteral("日期")) e->dateFormat("yyyy-mm-dd");
}

void TysyfhzreportForm::Fill(const QString &start, const QString &end) {
    QuickRep1.label("QRLabel2")->setText("统计日期：" + start + " 至 " + end);
    // The print time is taken when Fill runs, not when the preview opens. In this format nn means
    // minutes, as mm is the month.
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TysyfhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
