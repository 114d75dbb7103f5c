/*
 * Lays out the open-bill slip once in the constructor and fills it for each print. Captions are
 * fixed text, while value labels are found by name, so Fill must run before QuickRep1Preview or
 * the slip shows the values of the previous bill.
 */
#include "frontdesk/gkkdreport.h"

#include "core/mypreview.h"
#include "platform/sys/format.h"

TgkkdreportForm *gkkdreportForm = nullptr;

namespace {
struct Row {
    const char *caption;
    const char *name;
};
// The names tie each row to Fill, which looks the labels up by them; rename in both places.
const Row kRows[] = {{"房间类型：", "QRLabel9"},  {"餐 台 号：", "QRLabel10"}, {"最低消费：", "QRLabel11"},
                     {"收取押金：", "QRLabel12"}, {"操 作 员：", "QRLabel14"}, {"开单时间：", "QRLabel15"}};
constexpr double kFirstRow = 10;
constexpr double kRowPitch = 6.5;
constexpr double kCaptionWidth = 20;
} // namespace

TgkkdreportForm::TgkkdreportForm(QObject *parent) : QObject(parent), QuickRep1("顾客开单报表") {
    setObjectName("gkkdreportForm");
    // 57.9 mm wide, 63.5 mm long; 5 mm top, bottom and left, 8 mm right
    QuickRep1.setPaper(ReportPaper{57.9, 63.5, 5, 5, 8, 5});
    ReportBand &title = QuickRep1.titleBand(52.9);
    title.label("QRLabel1", "顾客开单").at(0, 1).centeredInBand().font(12, true);
    const double valueWidth = QuickRep1.paper().contentWidth() - kCaptionWidth;
    double y = kFirstRow;
    for (const Row &r : kRows) {
        title.text(QString::fromUtf8(r.caption)).geometry(0, y, kCaptionWidth, 5).font(10);
        title.label(r.name).geometry(kCaptionWidth, y, valueWidth, 5).font(10);
        // Six rows start at 10, 16.5, 23, 29.5, 36 and 42.5 mm; the last ends at 47.5, inside the
        // 52.9 mm band, and a seventh would not fit.
        y += kRowPitch;
    }
}

void TgkkdreportForm::Fill(const QString &roomType, const QString &tableNo, const QString &minimumText,
                           double deposit, const QString &operatorName, const QDateTime &printed) {
    QuickRep1.label("QRLabel9")->setText(roomType);
    QuickRep1.label("QRLabel10")->setText(tableNo);
    QuickRep1.label("QRLabel11")->setText(minimumText);
    QuickRep1.label("QRLabel12")->setText(FormatFloat("0.00", deposit));
    QuickRep1.label("QRLabel14")->setText(operatorName);
    QuickRep1.label("QRLabel15")->setText(FormatDateTime("yy-mm-dd hh:nn", printed));
}

void TgkkdreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
