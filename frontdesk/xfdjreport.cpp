/*
 * Lays out and previews a narrow slip with one detail row for each record. The constructor builds
 * the fixed bands once; Prepare then binds the rows, fills the two labels that change and sets the
 * paper length, so it has to run before the slip is rendered or previewed.
 */
#include "frontdesk/xfdjreport.h"

#include "core/mypreview.h"
#include "platform/db/dataset.h"
#include "platform/sys/format.h"

TxfdjreportForm *xfdjreportForm = nullptr;

namespace {
// Three columns in mm, shared by heading, rows and totals so that they line up: 23 + 10 + 12 = 45,
// which is the 58 mm paper less side margins of 5 and 8.
constexpr double kNameX = 0, kNameW = 23;
constexpr double kQtyX = 23, kQtyW = 10;
constexpr double kAmountX = 33, kAmountW = 12;
} // namespace

TxfdjreportForm::TxfdjreportForm(QObject *parent) : QObject(parent), QuickRep1("消费单据") {
    setObjectName("xfdjreportForm");
    // 5 mm top, bottom and left, 8 mm right; the length follows the rows
    QuickRep1.setPaper(ReportPaper{58, 50, 5, 5, 8, 5});
    ReportBand &title = QuickRep1.titleBand(14);
    title.label("QRLabel1", "顾客新增消费单").at(0, 1).centeredInBand().font(11, true);
    title.text("餐台号：").geometry(0, 7, 14, 5).font(9);
    title.label("QRLabel8").geometry(14, 7, 31, 5).font(9);
    title.hline(13);
    ReportBand &header = QuickRep1.columnHeader(5);
    header.text("消费项目").geometry(kNameX, 0, kNameW, 5).font(9);
    header.text("数量").geometry(kQtyX, 0, kQtyW, 5).font(9).alignRight();
    header.text("金额").geometry(kAmountX, 0, kAmountW, 5).font(9).alignRight();
    ReportBand &detail = QuickRep1.detail(6);
    detail.field("消费项目", "QRDBText1").geometry(kNameX, 0.5, kNameW, 5).font(9);
    detail.field("数量", "QRDBText2").geometry(kQtyX, 0.5, kQtyW, 5).font(9).alignRight();
    detail.field("金额", "QRDBText3").geometry(kAmountX, 0.5, kAmountW, 5).font(9).alignRight();
    ReportBand &summary = QuickRep1.summary(15);
    summary.hline(0.5);
    summary.text("小计：").geometry(kNameX, 1.5, kNameW, 5).font(9);
    summary.expression("sum([数量])", "QRExpr1").geometry(kQtyX, 1.5, kQtyW, 5).font(9).alignRight();
    summary.expression("sum([金额])", "QRExpr2").geometry(kAmountX, 1.5, kAmountW, 5).font(9).alignRight();
    summary.label("QRLabel10").geometry(0, 8, 45, 5).font(9);
}

void TxfdjreportForm::Prepare(Dataset *rows, const QString &tableNo, const QDateTime &printed) {
    QuickRep1.setDataset(rows);
    QuickRep1.label("QRLabel8")->setText(tableNo);
    QuickRep1.label("QRLabel10")->setText("消费时间：" + FormatDateTime("yy-mm-dd hh:nn", printed));
    QuickRep1.paper().width = 58;
    // 44 mm is the fixed part: bands of 14, 5 and 15 plus 5 mm margins at top and bottom. Each row
    // adds its 6 mm detail band, so three rows give 62 mm. Change this sum together with a band
    // height.
    QuickRep1.setPaperLength(44 + 6 * rows->recordCount());
}

void TxfdjreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
