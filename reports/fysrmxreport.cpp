/*
 * Lays out the A4 list of single finance entries and previews it. The layout is built once, while
 * Fill renews the heading, period and print time, so it has to run before each preview or the
 * labels of the previous one remain.
 */
#include "reports/fysrmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TfysrmxreportForm *fysrmxreportForm = nullptr;

TfysrmxreportForm::TfysrmxreportForm(QObject *parent) : QObject(parent), QuickRep1("费用及收入明细表") {
    setObjectName("fysrmxreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADOQ_fysrmx);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "费用及收入明细表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    // Only 金额 is summed in the closing row. The widths add up to 4 × 100 + 250 = 650.
    QuickRep1.table(0, {
                           ReportColumn("日期", "日期", px(100)).summary("金额合计："),
                           ReportColumn("金额", "金额", px(100)).total().format("0.00"),
                           ReportColumn("经办人", "经办人", px(100)),
                           ReportColumn("操作员", "操作员", px(100)),
                           ReportColumn("备    注", "备注", px(250)),
                       });
    // Has to follow table(), whose 日期 column it looks for in the detail band; an entry then prints
    // its day without a time of day.
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements())
        if (e->fieldName() == QStringLiteral("日期")) e->dateFormat("yyyy-mm-dd");
}

void TfysrmxreportForm::Fill(const QString &item, const QString &start, const QString &end) {
    // Replaces the constructor's plain heading: the item 房租 gives 费用及收入明细表（房租）.
    QuickRep1.label("QRLabel1")->setText("费用及收入明细表（" + item + "）");
    QuickRep1.label("QRLabel2")->setText("统计日期：" + start + " 至 " + end);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TfysrmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
