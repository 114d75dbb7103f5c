/*
 * Builds the layout of a narrow checkout receipt once, in the constructor, and refills it for each
 * bill. The constructor creates the labels by name and Fill() finds them by the same names, so a
 * renamed label has to change in both places. Fill() also binds the lines and sets the paper
 * length, and therefore has to run before a preview or Prepare().
 */
#include "frontdesk/jzdreport.h"

#include "core/mypreview.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TjzdreportForm *jzdreportForm = nullptr;

namespace {
// Left edges of the quantity and amount columns, shared by the header and the detail band so that
// titles stand over their values. Quantity is 34.9 - 25.4 = 9.5 wide, and amount takes the rest of
// the content width.
constexpr double kQuantityX = 25.4;
constexpr double kAmountX = 34.9;
constexpr double kLine = 4.4;
} // namespace

TjzdreportForm::TjzdreportForm(QObject *parent) : QObject(parent), QuickRep1("结帐单") {
    setObjectName("jzdreportForm");
    QuickRep1.setPaper(ReportPaper{58, 80, 5, 5, 8, 5});
    // A venue address over two lines makes the slip longer, not a second slip.
    QuickRep1.setPaperGrows(true);
    const double width = QuickRep1.paper().contentWidth();

    ReportBand &title = QuickRep1.titleBand(26.5);
    title.label("QRLabel1").at(0, 0.5).centeredInBand().font(15);
    title.label("QRLabel2").geometry(0, 9, width, kLine).font(9);
    title.label("QRLabel3").geometry(0, 13.8, width, kLine).font(9);
    title.label("QRLabel4").geometry(0, 18.6, width, kLine).font(9);
    title.hline(25.5, Qt::DashDotDotLine);

    ReportBand &header = QuickRep1.columnHeader(5.3);
    header.text("消费项目").geometry(0, 0.5, 23.8, kLine).font(9);
    header.text("数量").geometry(kQuantityX, 0.5, kAmountX - kQuantityX, kLine).font(9);
    header.text("金额").geometry(kAmountX, 0.5, width - kAmountX, kLine).font(9);

    ReportBand &detail = QuickRep1.detail(5.3);
    detail.field("消费项目", "QRDBText1").geometry(0, 0.5, 23.8, kLine).font(9);
    detail.field("消费数量", "QRDBText2").geometry(kQuantityX, 0.5, kAmountX - kQuantityX, kLine).font(9);
    detail.field("消费金额", "QRDBText3").geometry(kAmountX, 0.5, width - kAmountX, kLine).font(9);

    ReportBand &summary = QuickRep1.summary(37.0);
    summary.hline(0.5, Qt::DashDotDotLine);
    // The array gives the printing order, which is not the order of the label numbers: total,
    // balance, time, cashier.
    const char *names[] = {"QRLabel13", "QRLabel5", "QRLabel14", "QRLabel15"};
    // Each line moves down by 4.4 + 0.4 = 4.8: the four labels start at 1.5, 6.3, 11.1 and 15.9,
    // the thanks at 20.7, the phone at 25.5 and the address at 30.3. That leaves 6.7 of the band's
    // 37.0 for an address that wraps.
    double y = 1.5;
    for (const char *n : names) {
        summary.label(n).geometry(0, y, width, kLine).font(9);
        y += kLine + 0.4;
    }
    summary.label("QRLabel16", "谢谢光临，欢迎再次惠顾！").geometry(0, y, width, kLine).font(9);
    y += kLine + 0.4;
    summary.label("QRLabel17").geometry(0, y, width, kLine).font(9);
    y += kLine + 0.4;
    summary.label("QRLabel18").geometry(0, y, width, kLine).font(9).wrap();
}

void TjzdreportForm::Fill(const Content &c, Dataset *lines) {
    QuickRep1.setDataset(lines);
    QuickRep1.label("QRLabel1")->setText(c.venue);
    QuickRep1.label("QRLabel2")->setText("结帐单号：" + c.billNo);
    QuickRep1.label("QRLabel3")->setText("结帐台位：" + c.tableNo);
    QuickRep1.label("QRLabel4")->setText(c.guest);
    QuickRep1.label("QRLabel5")->setText(c.balance);
    QuickRep1.label("QRLabel13")->setText("消费合计：" + c.total);
    // The time is that of filling the slip, not one read from the bill.
    QuickRep1.label("QRLabel14")->setText("收款时间：" + FormatDateTime("yy-mm-dd hh:nn", Now()));
    QuickRep1.label("QRLabel15")->setText("收 款 人：" + c.cashier);
    QuickRep1.label("QRLabel17")->setText("电话：" + c.phone);
    QuickRep1.label("QRLabel18")->setText("地址：" + c.address);
    // A null or closed dataset counts as no rows and gives the base length of 80. Each row adds
    // 6.0, a little more than the 5.3 of a detail band, so three rows give 98.
    const int rows = lines && lines->isActive() ? lines->recordCount() : 0;
    QuickRep1.setPaperLength(80 + 6.0 * rows);
}

void TjzdreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
