/*
 * Builds the layout of the printed stock document once and fills in its labels for each print. The
 * constructor lays out the bands and six columns but leaves the labels without text; Fill() then
 * sets the title, date, number, operator and time, so it has to run before Prepare() or
 * QuickRep1Preview(). The lines themselves come from the dataset ADODS_tmphd.
 */
#include "stock/cgjhreport.h"

#include "core/login.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

TcgjhreportForm *cgjhreportForm = nullptr;

namespace {
constexpr double kCellHeight = 6;
const QString kFourBlanks = QStringLiteral("    ");
} // namespace

TcgjhreportForm::TcgjhreportForm(QObject *parent) : QObject(parent), QuickRep1("进货单") {
    setObjectName("cgjhreportForm");
    ReportPaper paper = ReportPaper::a4Portrait(18);
    QuickRep1.setPaper(paper);
    ReportBand &title = QuickRep1.titleBand(26);
    title.label("QRLabel1").at(0, 2).centeredInBand().font(16, true);
    title.label("QRLabel2").geometry(0, 18, 90, 6).font(10).alignLeft();
    title.label("QRLabel3").geometry(paper.contentWidth() - 100, 18, 100, 6).font(10).alignRight();
    ReportBand &header = QuickRep1.columnHeader(kCellHeight);
    ReportBand &detail = QuickRep1.detail(kCellHeight);
    // 22 high: the totals row takes 0 to 6, QRLabel14 takes 9 to 14 and QRLabel15 takes 15 to 20.
    ReportBand &summary = QuickRep1.summary(kCellHeight + 16);
    struct Cell {
        const char *title, *field, *sum;
        double width;
    };
    static const Cell cells[] = {{"项目编码", "项目编码", "合计栏：", 100},
                                 {"项目名称", "项目名称", "--------", 150},
                                 {"单位", "单位", "----", 100},
                                 {"单价", "单价", "----", 100},
                                 {"数量", "数量", nullptr, 100},
                                 {"金额", "金额", nullptr, 100}};
    // Each cell starts where the last one ended, and the three bands use the same x and width, so
    // the frames line up as columns.
    double x = 1;
    for (const Cell &c : cells) {
        const double w = px(c.width);
        header.text(QString::fromUtf8(c.title))
            .geometry(x, 0, w, kCellHeight)
            .framed()
            .alignCenter()
            .font(10);
        detail.field(QString::fromUtf8(c.field))
            .geometry(x, 0, w, kCellHeight)
            .framed()
            .alignCenter()
            .font(9);
        // A null sum asks for a computed total: 数量 becomes sum([数量]). The other columns print
        // their fixed text.
        ReportElement &s = c.sum ? summary.text(QString::fromUtf8(c.sum))
                                 : summary.expression("sum([" + QString::fromUtf8(c.field) + "])");
        s.geometry(x, 0, w, kCellHeight).framed().alignCenter().font(9);
        x += w;
    }
    summary.label("QRLabel14").geometry(paper.contentWidth() / 2 + 5, kCellHeight + 3, 80, 5).font(9);
    summary.label("QRLabel15").geometry(paper.contentWidth() / 2 + 5, kCellHeight + 9, 80, 5).font(9);
    // norviDMForm may still be null at construction; Fill() sets the dataset again.
    QuickRep1.setDataset(norviDMForm ? norviDMForm->ADODS_tmphd : nullptr);
}

void TcgjhreportForm::Fill(const QString &title, const QString &dateText, const QString &number) {
    QuickRep1.setDataset(norviDMForm->ADODS_tmphd);
    QuickRep1.label("QRLabel1")->setText(title);
    QuickRep1.label("QRLabel2")->setText("填单日期：" + dateText);
    QuickRep1.label("QRLabel3")->setText("货单编号：" + number + kFourBlanks);
    // Without a login window the name stays blank.
    QuickRep1.label("QRLabel14")->setText("制 表 人：" + (LoginForm ? LoginForm->czry : QString()));
    QuickRep1.label("QRLabel15")
        ->setText("制表时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + kFourBlanks);
}

void TcgjhreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
