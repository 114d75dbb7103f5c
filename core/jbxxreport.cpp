/*
 * Builds the narrow hand-over slip and fills it from the hand-over window. The constructor walks
 * kRows to place a caption and a named, still empty value label per row; Fill walks the same table
 * to find those labels again and set their texts. Fill therefore has to run before
 * QuickRep1Preview if the slip is to show current figures.
 */
#include "core/jbxxreport.h"

#include "core/hbdl.h"
#include "core/mypreview.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TjbxxreportForm *jbxxreportForm = nullptr;

namespace {
struct Row {
    const char *caption;
    const char *name;
};
// The order here is both the printed order and the order of the values in Fill. A row added,
// removed or moved needs the same change there, since the two lists are matched by position alone.
const Row kRows[] = {{"起始时间：", "qssj"},    {"终止时间：", "zzsj"},    {"前班结余：", "qbjy"},
                     {"现金收入：", "xjsr"},    {"储值卡收入：", "czksr"}, {"代金券收入：", "djqsr"},
                     {"信用卡收入：", "xyksr"}, {"营业款总额：", "yykze"}, {"签单金额：", "qdje"},
                     {"上交营业款：", "sjyyk"}, {"下放营业款：", "xfyyk"}, {"账面押金：", "zmyj"},
                     {"交接金额：", "jjje"},    {"交班员工：", "jbyg"},    {"交班时间：", "jbsj"}};
constexpr double kSlipLength = 95.25;
constexpr double kFirstRow = 10;
// Rows are 4 high, so this pitch leaves a gap of 0.8. The fifteenth row starts at 10 + 14 * 4.8 =
// 77.2 and ends at 81.2, inside kSlipLength.
constexpr double kRowPitch = 4.8;
constexpr double kCaptionWidth = 21;
} // namespace

TjbxxreportForm::TjbxxreportForm(QObject *parent) : QObject(parent), QuickRep1("交班信息") {
    setObjectName("jbxxreportForm");
    QuickRep1.setPaper(ReportPaper::slip58(kSlipLength));
    ReportBand &title = QuickRep1.titleBand(QuickRep1.paper().contentHeight());
    title.label("QRLabel1", "交班信息").at(0, 1).centeredInBand().font(12, true);
    const double valueWidth = QuickRep1.paper().contentWidth() - kCaptionWidth;
    double y = kFirstRow;
    for (const Row &r : kRows) {
        title.text(QString::fromUtf8(r.caption)).geometry(0, y, kCaptionWidth, 4).font(9);
        title.label(r.name).geometry(kCaptionWidth, y, valueWidth, 4).font(9);
        y += kRowPitch;
    }
}

void TjbxxreportForm::Fill(const ThbdlForm &w) {
    const QString values[] = {FormatDateTime("yy-mm-dd hh:nn", w.periodStart),
                              FormatDateTime("yy-mm-dd hh:nn", w.periodEnd),
                              w.Label17->text(),
                              w.Label18->text(),
                              w.Label19->text(),
                              w.Label20->text(),
                              w.Label21->text(),
                              w.Label22->text(),
                              w.Label23->text(),
                              FormatFloat("0.00", w.handedIn()),
                              FormatFloat("0.00", w.leftForNext()),
                              w.Label24->text(),
                              w.Label25->text(),
                              w.Label26->text(),
                              FormatDateTime("yy-mm-dd hh:nn", Now())};
    // No bounds check guards this index: values must hold at least as many entries as kRows, now
    // fifteen each.
    int i = 0;
    for (const Row &r : kRows)
        QuickRep1.label(r.name)->setText(values[i++]);
}

void TjbxxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
