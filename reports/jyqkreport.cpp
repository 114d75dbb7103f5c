/*
 * Lays out the A4 business statement, with the amounts of the period beside the running totals,
 * and previews it. The rows come from the dataset of norviDMForm, which must exist before the
 * constructor runs. Fill has to precede each preview, as it supplies the period and the print
 * time.
 */
#include "reports/jyqkreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TjyqkreportForm *jyqkreportForm = nullptr;

TjyqkreportForm::TjyqkreportForm(QObject *parent) : QObject(parent), QuickRep1("经营情况统计表") {
    setObjectName("jyqkreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(10);
    QuickRep1.setPaper(paper);
    QuickRep1.setDataset(norviDMForm->ADODS_jyqk);
    ReportBand &title = QuickRep1.titleBand(22);
    title.label("QRLabel1", "经营情况统计表").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 15, 100, 5).font(9);
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 15, 100, 5).font(9).alignRight();
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    // No column is totalled and there is no summary band: the statement's lines hold their amounts
    // as text. The widths add up to 254 + 200 + 200 = 654.
    QuickRep1.table(0,
                    {
                        ReportColumn("项目名称", "项目名称", px(254)).align(Qt::AlignLeft | Qt::AlignVCenter),
                        ReportColumn("发生金额(元)", "发生金额(元)", px(200)),
                        ReportColumn("累计金额(元)", "累计金额(元)", px(200)),
                    });
    for (const auto &e : QuickRep1.band(BandKind::Detail)->elements())
        if (e->fieldName() == QStringLiteral("日期")) e->dateFormat("yyyy-mm-dd");
}

void TjyqkreportForm::Fill(const QString &start, const QString &end) {
    QuickRep1.label("QRLabel2")->setText("统计日期：" + start + " 至 " + end);
    QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
}

void TjyqkreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
