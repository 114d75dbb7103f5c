/*
 * Lays out the A4 summary of income and expense entries and previews it. The constructor fixes the
 * bands and columns once and binds the dataset of norviDMForm, which must already exist. Fill then
 * writes the period and print time, and has to run before each preview, because the two labels
 * start without text.
 */
#include "reports/fysrhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TfysrhzreportForm *fysrhzreportForm = nullptr;

TfysrhzreportForm::TfysrhzreportForm(QObject *parent) : QObject(parent), QuickRep1("费用及收入统计表") {
    setObjectName("fysrhzreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADODS_fysrhz);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "费用及收入统计表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    // Starts 100 before the right edge and is 100 wide, so the right-aligned text ends exactly at
    // that edge.
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // The first column carries the caption of the closing row and 总金额 its sum; the widths add up
    // to 160 + 120 + 120 + 250 = 650.
    QuickRep1.table(0, {
                           ReportColumn("项目名称", "项目名称", px(160)).summary("金额合计："),
                           ReportColumn("总金额", "总金额", px(120)).total().format("0.00"),
                           ReportColumn("项目类型", "项目类型", px(120)),
                           ReportColumn("附加说明", "附加说明", px(250)),
                       });
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements())
        if (e->fieldName() == QStringLiteral("日期")) e->dateFormat("yyyy-mm-dd");
}

void TfysrhzreportForm::Fill(const QString &start, const QString &end) {
    QuickRep1.label("QRLabel2")->setText("统计日期：" + start + " 至 " + end);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TfysrhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
