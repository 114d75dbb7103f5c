/*
 * Lays out a small receipt for one top-up and previews it. The constructor creates one named label
 * per row, and Fill finds those labels again by name, so Fill must run before QuickRep1Preview for
 * the slip to carry the current top-up.
 */
#include "members/hyczreport.h"

#include "core/mypreview.h"
#include "platform/sys/format.h"

ThyczreportForm *hyczreportForm = nullptr;

namespace {
struct Row {
    const char *caption;
    const char *name;
};
// The second string becomes the label's name and must match a label() call in Fill. The order here
// is the order on the slip.
const Row kRows[] = {{"会员编号：", "hybh"},     {"会员姓名：", "hyxm"},   {"充值时间：", "czsj"},
                     {"本次充值金额：", "czje"}, {"折兑后金额：", "dhje"}, {"卡内总金额：", "knze"},
                     {"收款人：", "skr"}};
constexpr double kCaptionWidth = 22;
} // namespace

ThyczreportForm::ThyczreportForm(QObject *parent) : QObject(parent), QuickRep1("会员充值") {
    setObjectName("hyczreportForm");
    ReportPaper paper = ReportPaper::slip58(69.8);
    paper.left = 8;
    paper.top = paper.right = paper.bottom = 5;
    // The paper is set first because the band height and the value width below are taken from it.
    QuickRep1.setPaper(paper);
    ReportBand &title = QuickRep1.titleBand(QuickRep1.paper().contentHeight());
    title.label("QRLabel1", "会员充值").at(0, 1).centeredInBand().font(14, true);
    const double valueWidth = QuickRep1.paper().contentWidth() - kCaptionWidth;
    double y = 11;
    // Rows step by 6 from 11, so the seventh starts at 47 and ends at 51.
    for (const Row &r : kRows) {
        title.text(QString::fromUtf8(r.caption)).geometry(0, y, kCaptionWidth, 4).font(9);
        title.label(r.name).geometry(kCaptionWidth, y, valueWidth, 4).font(9);
        y += 6;
    }
}

void ThyczreportForm::Fill(const QString &memberNo, const QString &memberName, const QDateTime &when,
                           double paid, double credited, double balance, const QString &operatorName) {
    QuickRep1.label("hybh")->setText(memberNo);
    QuickRep1.label("hyxm")->setText(memberName);
    QuickRep1.label("czsj")->setText(FormatDateTime("yy-mm-dd hh:nn", when));
    QuickRep1.label("czje")->setText(FormatFloat("0.00", paid));
    QuickRep1.label("dhje")->setText(FormatFloat("0.00", credited));
    QuickRep1.label("knze")->setText(FormatFloat("0.00", balance));
    QuickRep1.label("skr")->setText(operatorName);
}

void ThyczreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
