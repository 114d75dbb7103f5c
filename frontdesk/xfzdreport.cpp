/*
 * Lays out and previews a slip of fixed size for a single moved line. There is no dataset: the
 * constructor puts both captions and value labels into the title band, and Fill writes the values
 * into those labels by name, so the names in the two places must stay the same. Fill has to run
 * before a preview.
 */
#include "frontdesk/xfzdreport.h"

#include "core/mypreview.h"
#include "platform/sys/format.h"

TxfzdreportForm *xfzdreportForm = nullptr;

namespace {
// Item, quantity and amount columns in mm: 23 + 10 + 12 = 45, the whole width between the side
// margins.
constexpr double kNameX = 0, kNameW = 23;
constexpr double kQtyX = 23, kQtyW = 10;
constexpr double kAmountX = 33, kAmountW = 12;
constexpr double kCaptionW = 16;
} // namespace

TxfzdreportForm::TxfzdreportForm(QObject *parent) : QObject(parent), QuickRep1("消费转单") {
    setObjectName("xfzdreportForm");
    // 58 × 58 mm; 5 mm top, bottom and left, 8 mm right
    QuickRep1.setPaper(ReportPaper{58, 58, 5, 5, 8, 5});
    ReportBand &title = QuickRep1.titleBand(47.1);
    // What the caption leaves of the line: 58 - 5 - 8 = 45 mm of content, less 16, gives 29 mm for
    // the table number.
    const double valueW = QuickRep1.paper().contentWidth() - kCaptionW;
    title.label("QRLabel1", "顾客转单").at(0, 1).centeredInBand().font(12, true);
    title.text("当前餐台：").geometry(0, 9, kCaptionW, 5).font(9);
    title.label("QRLabel10").geometry(kCaptionW, 9, valueW, 5).font(9);
    title.text("目标餐台：").geometry(0, 15, kCaptionW, 5).font(9);
    title.label("QRLabel11").geometry(kCaptionW, 15, valueW, 5).font(9);
    title.hline(21.5);
    title.text("消费项目").geometry(kNameX, 23, kNameW, 5).font(9);
    title.text("数量").geometry(kQtyX, 23, kQtyW, 5).font(9).alignRight();
    title.text("金额").geometry(kAmountX, 23, kAmountW, 5).font(9).alignRight();
    title.label("QRLabel7").geometry(kNameX, 29, kNameW, 5).font(9);
    title.label("QRLabel8").geometry(kQtyX, 29, kQtyW, 5).font(9).alignRight();
    title.label("QRLabel9").geometry(kAmountX, 29, kAmountW, 5).font(9).alignRight();
    title.hline(35.5);
    title.label("QRLabel12").geometry(0, 38, QuickRep1.paper().contentWidth(), 5).font(9);
}

// Sets each label that varies, so a reused slip keeps nothing of the move before. Quantity and
// amount arrive as finished text and aren't formatted here.
void TxfzdreportForm::Fill(const QString &sourceTable, const QString &targetTable, const QString &item,
                           const QString &quantity, const QString &amount, const QDateTime &printed) {
    QuickRep1.label("QRLabel10")->setText(sourceTable);
    QuickRep1.label("QRLabel11")->setText(targetTable);
    QuickRep1.label("QRLabel7")->setText(item);
    QuickRep1.label("QRLabel8")->setText(quantity);
    QuickRep1.label("QRLabel9")->setText(amount);
    QuickRep1.label("QRLabel12")->setText("打印时间：" + FormatDateTime("yy-mm-dd hh:nn", printed));
}

void TxfzdreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
