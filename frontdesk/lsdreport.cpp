/*
 * Lays out and fills the receipt-paper slip of a counter sale. The constructor builds the bands
 * once and names the labels whose text changes from sale to sale; Fill() then finds those labels
 * by name, binds the cart as the detail rows and sets the paper length. Fill() has to run before
 * QuickRep1Preview() or Prepare(), which render whatever the layout holds at that moment.
 * VenueSlipData() supplies the heading and contact lines and does not depend on the form.
 */
#include "frontdesk/lsdreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TlsdreportForm *lsdreportForm = nullptr;

namespace {
// Left edges of the quantity and amount columns, shared by the header, detail and summary bands so
// that figures stand under their titles. kLine is the height of one text and kStep the distance
// between line tops, which leaves 0.3 between lines.
constexpr double kQuantityX = 25.4;
constexpr double kAmountX = 34.9;
constexpr double kLine = 4.2;
constexpr double kStep = 4.5;
} // namespace

// With no row in the table all three strings stay empty, and the slip prints its captions without
// values.
VenueData VenueSlipData() {
    VenueData v;
    Statement st(norviDMForm->mainADOC->handle(),
                 "select [用户名称],[联系电话],[联系地址] from [用户信息] order by rowid limit 1");
    if (st.step()) {
        v.name = st.value(0).toString();
        v.phone = st.value(1).toString();
        v.address = st.value(2).toString();
    }
    return v;
}

TlsdreportForm::TlsdreportForm(QObject *parent) : QObject(parent), QuickRep1("零售单") {
    setObjectName("lsdreportForm");
    QuickRep1.setPaper(ReportPaper{58, 68, 5, 5, 8, 5});
    // A venue address over two lines makes the slip longer, not a second slip.
    QuickRep1.setPaperGrows(true);
    const double width = QuickRep1.paper().contentWidth();

    ReportBand &title = QuickRep1.titleBand(9.5);
    title.label("QRLabel1").at(0, 0.5).centeredInBand().font(15, true);
    title.hline(8.5, Qt::DashDotDotLine);

    ReportBand &header = QuickRep1.columnHeader(5.3);
    header.text("项目名称").geometry(0, 0.5, 23.8, kLine).font(9);
    header.text("数量").geometry(kQuantityX, 0.5, kAmountX - kQuantityX, kLine).font(9);
    header.text("金额").geometry(kAmountX, 0.5, width - kAmountX, kLine).font(9);

    ReportBand &detail = QuickRep1.detail(5.3);
    detail.field("项目名称", "QRDBText1").geometry(0, 0.5, 23.8, kLine).font(9);
    detail.field("数量", "QRDBText2").geometry(kQuantityX, 0.5, kAmountX - kQuantityX, kLine).font(9);
    detail.field("金额", "QRDBText3").geometry(kAmountX, 0.5, width - kAmountX, kLine).font(9);

    ReportBand &summary = QuickRep1.summary(42.5);
    summary.hline(0.5, Qt::DashDotDotLine);
    summary.text("小计：").geometry(0, 1.5, 23.8, kLine).font(9);
    summary.expression("sum([数量])", "QRExpr1")
        .geometry(kQuantityX, 1.5, kAmountX - kQuantityX, kLine)
        .font(9);
    summary.expression("sum([金额])", "QRExpr2").geometry(kAmountX, 1.5, width - kAmountX, kLine).font(9);
    // The first label starts at 6.2 and each line adds 4.5, so the address begins at 37.7. The
    // band is 42.5 high, which leaves room for one line of 4.2; a line added here needs a higher
    // band.
    double y = 1.5 + kStep + 0.2;
    for (const char *n : {"QRLabel7", "QRLabel8", "QRLabel9", "QRLabel10", "QRLabel11"}) {
        summary.label(n).geometry(0, y, width, kLine).font(9);
        y += kStep;
    }
    summary.label("QRLabel12", "谢谢光临，欢迎再次惠顾！").geometry(0, y, width, kLine).font(9);
    y += kStep;
    summary.label("QRLabel18").geometry(0, y, width, kLine).font(9);
    y += kStep;
    summary.label("QRLabel19").geometry(0, y, width, kLine).font(9).wrap();
}

void TlsdreportForm::Fill(const VenueData &venue, Dataset *cartRows, const QString &paid,
                          const QString &change, const QString &saleNo, const QString &cashier) {
    QuickRep1.setDataset(cartRows);
    QuickRep1.label("QRLabel1")->setText(venue.name);
    QuickRep1.label("QRLabel7")->setText("实收：" + paid);
    QuickRep1.label("QRLabel8")->setText("找零：" + change);
    QuickRep1.label("QRLabel9")->setText("流 水 号：" + saleNo);
    QuickRep1.label("QRLabel10")->setText("收 款 人：" + cashier);
    QuickRep1.label("QRLabel11")->setText("收款时间：" + FormatDateTime("yy-mm-dd hh:nn", Now()));
    QuickRep1.label("QRLabel18")->setText("电话：" + venue.phone);
    QuickRep1.label("QRLabel19")->setText("地址：" + venue.address);
    // A null or closed cart counts as no rows and gives the base length of 68. Each row adds 6.0,
    // slightly more than the detail band's 5.3, so three rows give 86.
    const int rows = cartRows && cartRows->isActive() ? cartRows->recordCount() : 0;
    QuickRep1.setPaperLength(68 + 6.0 * rows);
}

void TlsdreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
