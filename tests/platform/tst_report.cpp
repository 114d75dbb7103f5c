/*
 * Renders report layouts and checks what lands on which page, and where, in millimetres. The usual
 * path starts with a temporary database and an open dataset; a layout with bands and elements is
 * declared, the dataset is bound to it, and render() turns both into pages of positioned items
 * that the tests find by text or by name. Expected positions are worked out from the paper
 * margins, band heights and column widths used in the shared declarations, so a change there
 * shifts the figures in many tests. Paging without rendering everything at once and output to PDF
 * are compared with the same rendered pages.
 */
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportrenderer.h"

#include <QFile>
#include <QFontInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Slack in millimetres for positions that are sums of margins, offsets and widths and need not
// match to the last bit.
constexpr double kEps = 0.01;

// Lines of a shift's takings: 编号 1..n, 金额 = 编号 + 0.25, every third line of kind "卡".
struct Lines {
    // The order of these members matters: they are destroyed in reverse, so the dataset goes
    // before the connection it points to, and the folder is removed only after the connection to
    // the file in it is gone.
    QTemporaryDir dir;
    Connection conn;
    Dataset ds{&conn, "ADODS_lines"};

    // With n = 0 the table stays empty but the dataset is still open, which the tests of empty
    // reports use.
    explicit Lines(int n) {
        conn.create(dir.path() + "/lines.db", "k");
        conn.execute("create table [明细] ([编号] INTEGER, [项目] TEXT, [数量] REAL, [金额] REAL, "
                     "[时间] DATETIME, [类别] TEXT)");
        // Counting starts at 1, so rows 3, 6, 9 and so on are the card rows. The quarter in each
        // amount is exact in binary, which keeps the expected totals simple: n rows give n(n+1)/2
        // + n * 0.25.
        for (int i = 1; i <= n; ++i)
            conn.execute("insert into [明细] values (:a,:b,:c,:d,:e,:f)",
                         {{"a", i},
                          {"b", QString("项目%1").arg(i)},
                          {"c", 1.0 * i},
                          {"d", i + 0.25},
                          {"e", QDateTime(QDate(2024, 3, 9), QTime(14, 5, 30))},
                          {"f", i % 3 == 0 ? "卡" : "现金"}});
        // The fixed order lets tests treat printed row 0 as record 1, row 1 as record 2 and so on.
        ds.setSql("select * from [明细] order by [编号]");
        ds.open();
    }
};

// The history report's shape: A4 portrait, a title, a boxed table with a summary of sums.
void declareTable(ReportLayout &r) {
    // The left margin of 11.5 and the heights 10.6 and 6.6 come back as literals in the position
    // checks below.
    r.setPaper(ReportPaper::a4Portrait(11.5));
    r.titleBand(10.6).label("QRLabel1", "交班信息汇总表").centeredInBand().font(16, true).size(0, 8);
    r.columnHeader(6.6);
    r.detail(6.6);
    r.summary(6.6);
    // The columns stand side by side from the left margin, so the amount column starts at 20 + 40
    // = 60 mm. In the summary the first two columns print fixed text and the third prints its sum.
    r.table(0, {ReportColumn("编号", "编号", 20).summary("合计："),
                ReportColumn("项目", "项目", 40).summary("--------"),
                ReportColumn("金额", "金额", 30).total().format("0.00")});
}

// The hand-over slip's shape: 58 mm, one title band filled label by label.
void declareSlip(ReportLayout &r) {
    // The argument is the slip's height; its width is 58 mm. Label positions are relative to the
    // band, so at(22, 8) ends up at x = 8 + 22 = 30 and y = 5 + 8 = 13 on the page.
    r.setPaper(ReportPaper::slip58(95.25));
    ReportBand &t = r.titleBand(80);
    t.label("QRLabel1", "交班信息").centeredInBand().font(12, true).size(0, 6);
    t.text("起始时间：").at(0, 8);
    t.label("QRLabel3").at(22, 8);
    t.text("交班员工：").at(0, 13);
    t.label("QRLabel4").at(22, 13);
    t.hline(20, Qt::DashDotDotLine);
}

// The lowest y that content may reach, in page coordinates: 297 - 10 = 287 on A4 portrait.
double pageBottom(const ReportPaper &p) {
    return p.height - p.bottom;
}

// The item with that text (or name) on the page; a missing one compares unequal to anything wanted.
RenderedItem itemOf(const RenderedReport &r, int page, const QString &textOrName) {
    // Text is tried before the name, so an item whose text equals another item's name wins.
    const RenderedItem *it = r.findText(page, textOrName);
    if (!it) it = r.findNamed(page, textOrName);
    if (it) return *it;
    // Returned by value in place of a null pointer, so a caller can read .rect or .text directly,
    // and a failed comparison shows what was looked for instead of crashing.
    RenderedItem missing;
    missing.text = "<missing " + textOrName + ">";
    missing.band = BandKind(-1);
    missing.rect = QRectF(-1000, -1000, 0, 0);
    return missing;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reports ask for "宋体"; it has to come out as the installed CJK serif, bold titles in bold.
    void songTiIsTheCjkSerif() {
        // QFontInfo reports the font actually matched, not the one requested. The test therefore
        // fails on a machine without Noto Serif CJK SC.
        for (bool bold : {false, true}) {
            const QFontInfo info(reportQFont(ReportFont{kReportFontFamily, 9, bold}, 4, nullptr));
            QCOMPARE(info.family(), QString("Noto Serif CJK SC"));
            QCOMPARE(info.bold(), bold);
        }
    }

    void paperSetups_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QRectF>("content"); // left, top, width, height of the printable area
        QTest::addColumn<QSizeF>("paper");
        // Portrait has equal side margins: 210 - 11.5 - 187 leaves 11.5 on the right. The slip's
        // are uneven, 8 on the left and 58 - 8 - 45 = 5 on the right.
        QTest::newRow("A4 portrait") << 0 << QRectF(11.5, 10, 187, 277) << QSizeF(210, 297);
        QTest::newRow("A4 landscape") << 1 << QRectF(10, 10, 277, 190) << QSizeF(297, 210);
        QTest::newRow("58 mm slip") << 2 << QRectF(8, 5, 45, 85.25) << QSizeF(58, 95.25);
    }
    void paperSetups() {
        QFETCH(int, which);
        QFETCH(QRectF, content);
        QFETCH(QSizeF, paper);
        // The argument means something different for each paper: a left margin for the A4 ones,
        // the sheet height for the slip.
        const ReportPaper p = which == 0   ? ReportPaper::a4Portrait(11.5)
                              : which == 1 ? ReportPaper::a4Landscape(10)
                                           : ReportPaper::slip58(95.25);
        QCOMPARE(QSizeF(p.width, p.height), paper);
        QCOMPARE(QRectF(p.left, p.top, p.contentWidth(), p.contentHeight()), content);
        const QPageLayout pl = reportPageLayout(p);
        QCOMPARE(pl.orientation(), p.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
        // fullRect() already takes the orientation into account, so landscape has to come out 297
        // wide and not 210.
        const QRectF full = pl.fullRect(QPageLayout::Millimeter);
        QVERIFY(qAbs(full.width() - paper.width()) < 0.1 && qAbs(full.height() - paper.height()) < 0.1);
    }

    // Labels set by name print at their places on a 58 mm page; the title is centred and bold.
    void slipFilledByName() {
        ReportLayout slip("交班信息");
        declareSlip(slip);
        // The layout finds a label by name whichever band holds it; this is how values get into a
        // slip that has no dataset.
        slip.label("QRLabel3")->setText("24-03-09 14:05");
        slip.label("QRLabel4")->setText("超级用户");
        const RenderedReport r = slip.render();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.paper.width, 58.0);
        QCOMPARE(r.paper.height, 95.25);

        const RenderedItem *title = r.findNamed(0, "QRLabel1");
        QVERIFY(title);
        QCOMPARE(title->text, QString("交班信息"));
        QVERIFY(title->font.bold);
        QCOMPARE(title->font.family, QString("宋体"));
        // A label centred in its band takes the whole content width, from 8 to 8 + 45 = 53, and
        // the centring is left to its alignment.
        QVERIFY(qAbs(title->rect.left() - 8) < kEps && qAbs(title->rect.right() - 53) < kEps);
        QVERIFY(title->alignment & Qt::AlignHCenter);

        const RenderedItem *start = r.findText(0, "24-03-09 14:05");
        QVERIFY(start);
        QCOMPARE(start->name, QString("QRLabel3"));
        QVERIFY(qAbs(start->rect.left() - 30) < kEps && qAbs(start->rect.top() - 13) < kEps);
        QVERIFY(r.findText(0, "超级用户"));
        QVERIFY(r.findText(0, "起始时间："));

        // Without a dataset a detail band of a single-record slip would print once; here only the title.
        int lines = 0;
        for (const RenderedItem &it : r.pages[0].items)
            if (it.kind == RenderedItem::Line) {
                ++lines;
                QCOMPARE(it.penStyle, Qt::DashDotDotLine);
                // A rule runs from margin to margin, and its height counts from the top of the
                // band: 5 + 20 = 25.
                QVERIFY(qAbs(it.line.x1() - 8) < kEps && qAbs(it.line.x2() - 53) < kEps);
                QVERIFY(qAbs(it.line.y1() - 25) < kEps);
            }
        // Without this count the loop above would also pass if no line had been drawn.
        QCOMPARE(lines, 1);
    }

    // Names are unique across the layout, and mistakes surface while the layout is declared,
    // before any render(): an unknown label, a name already taken, an unknown function, and a sum
    // without a field all throw std::invalid_argument.
    void unknownOrRepeatedNames() {
        ReportLayout slip;
        declareSlip(slip);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, slip.label("QRLabel9"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, slip.titleBand(1).label("QRLabel3"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, slip.titleBand(1).expression("total([金额])"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, slip.titleBand(1).expression("sum()"));
    }

    // Table cells line up column by column: header, rows and summary share x and width.
    void tableOnA4() {
        // Three rows of 1.25, 2.25 and 3.25, hence the total of 6.75 below.
        Lines data(3);
        ReportLayout report;
        declareTable(report);
        report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(r.pageCount(), 1);

        const RenderedItem *header = r.findText(0, "金额");
        QVERIFY(header);
        QCOMPARE(header->band, BandKind::ColumnHeader);
        QCOMPARE(header->frame, int(FrameAll));
        // x is the margin plus the two columns before it, 71.5; y is the top margin plus the title
        // band, 20.6.
        QCOMPARE(header->rect, QRectF(11.5 + 60, 10 + 10.6, 30, 6.6));

        for (int row = 0; row < 3; ++row) {
            // Only %1 is the placeholder and ".25" is plain text, so row 0 looks for "1.25".
            const RenderedItem *cell = r.findText(0, QString("%1.25").arg(row + 1));
            QVERIFY(cell);
            QCOMPARE(cell->band, BandKind::Detail);
            QCOMPARE(cell->row, row);
            // The header takes up one row height, so the first detail row starts at 20.6 + 6.6 =
            // 27.2.
            QCOMPARE(cell->rect, QRectF(11.5 + 60, 10 + 10.6 + 6.6 * (row + 1), 30, 6.6));
        }
        const RenderedItem *total = r.findText(0, "6.75");
        QVERIFY(total);
        QCOMPARE(total->band, BandKind::Summary);
        // One header and three rows of 6.6 lie between the title and the summary.
        QCOMPARE(total->rect.top(), 10 + 10.6 + 6.6 * 4);
        QCOMPARE(itemOf(r, 0, "合计：").rect.left(), 11.5);
        QVERIFY(r.findText(0, "项目3"));
    }

    // Printed even when empty: one page with title, header and a summary of zeros.
    void emptyReportHasOnePage_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("no rows") << 0;
        QTest::newRow("dataset closed") << 1;
        QTest::newRow("every row filtered out") << 2;
        QTest::newRow("no dataset at all") << 3;
    }
    void emptyReportHasOnePage() {
        QFETCH(int, mode);
        // Only the filter case needs rows; the others start from an empty table.
        Lines data(mode == 2 ? 4 : 0);
        if (mode == 1) data.ds.close();
        if (mode == 2) {
            // No row is of this kind, so the dataset has records but shows none.
            data.ds.setFilter(Filter::eq("类别", "没有"));
            data.ds.setFiltered(true);
        }
        ReportLayout report;
        declareTable(report);
        if (mode != 3) report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(r.pageCount(), 1);
        QVERIFY(r.findText(0, "交班信息汇总表"));
        QVERIFY(r.findText(0, "编号"));
        // The total of no rows is printed as a formatted zero and not left blank.
        QVERIFY(r.findText(0, "0.00"));
        QVERIFY(r.findText(0, "合计："));
    }

    // With no bands at all there is still one page, just without items, so callers can rely on
    // page 0.
    void bareLayoutHasOnePage() {
        ReportLayout nothing;
        const RenderedReport r = nothing.render();
        QCOMPARE(r.pageCount(), 1);
        QVERIFY(r.pages[0].items.isEmpty());
    }

    // 60 rows do not fit one A4 page: the rest continue on page 2 under a repeated header, the
    // summary on the last page sums every row shown and skips the filtered ones.
    void detailFlowsOntoFurtherPages_data() {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("all rows") << false << 60 << "1845.00";      // 1830 + 60 * 0.25
        QTest::newRow("cash rows only") << true << 40 << "1210.00"; // 1830 - 630 + 40 * 0.25
    }
    void detailFlowsOntoFurtherPages() {
        QFETCH(bool, filtered);
        QFETCH(int, rows);
        QFETCH(QString, total);
        Lines data(60);
        if (filtered) {
            data.ds.setFilter(Filter::eq("类别", "现金"));
            data.ds.setFiltered(true);
        }
        // Rendering has to walk through all the rows; starting away from the first one shows
        // whether the position is put back.
        data.ds.setRecNo(7);
        ReportLayout report;
        declareTable(report);
        report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(data.ds.recNo(), 7); // the caller's current row is left alone

        // 277 mm of page: title 10.6 and header 6.6 leave room for 39 rows of 6.6 on page 1.
        const int firstPageRows = 39;
        // Both cases need a second page: 60 rows leave 21 for it, and 40 leave a single one.
        QCOMPARE(r.pageCount(), 2);
        int detailRows[2] = {0, 0};
        for (int p = 0; p < 2; ++p) {
            for (const RenderedItem &it : r.pages[p].items) {
                QVERIFY2(it.rect.bottom() <= pageBottom(r.paper) + kEps, qPrintable(it.text));
                // One cell a row is counted. The column header carries the same word, so the band
                // has to be checked too.
                if (it.band == BandKind::Detail && it.text.startsWith("项目")) ++detailRows[p];
            }
            QCOMPARE(itemOf(r, p, "编号").band, BandKind::ColumnHeader);
        }
        QCOMPARE(detailRows[0], firstPageRows);
        QCOMPARE(detailRows[0] + detailRows[1], rows);
        QVERIFY(!r.findText(1, "交班信息汇总表")); // the title is on the first page only
        // With no title on page 2, the repeated header moves up to the top margin.
        QCOMPARE(itemOf(r, 1, "编号").rect.top(), 10.0);
        // pageOf() counts pages from 0 and gives -1 for text found on no page, as the last check
        // here uses.
        QCOMPARE(r.pageOf(total), 1);
        QCOMPARE(r.pageOf("合计："), 1);
        QCOMPARE(itemOf(r, 1, total).band, BandKind::Summary);
        if (filtered) QCOMPARE(r.pageOf("项目3"), -1);
    }

    // Pages laid out one at a time keep what the report held when it was paged: the layout refilled,
    // the rows filtered or the dataset closed afterwards change nothing, and a row with a long text
    // that grows its band moves the page breaks as a whole rendering does.
    void pagedReportStaysAsMade() {
        Lines data(100);
        // The long text is put into record 3 but not posted, so rendering must take the row as it
        // is being edited, and the cancel() further down removes the text from the dataset again.
        data.ds.setRecNo(3);
        data.ds.edit();
        data.ds.fieldByName("项目").setValue("一个很长很长的项目名称，写在表格里要折成好几行才能放得下");
        auto report = std::make_unique<ReportLayout>();
        declareTable(*report);
        // Element 1 is the second column, 40 mm wide; wrapping lets it make its whole row taller.
        report->band(BandKind::Detail)->elements()[1]->wrap();
        report->setDataset(&data.ds);
        const RenderedReport all = report->render();
        const PagedReport paged = report->paginate();
        QCOMPARE(paged.pageCount(), all.pageCount());
        QCOMPARE(paged.pageCount(), 3);

        // From here on the source is taken apart step by step: the edit dropped, the rows
        // filtered, the title changed, the layout destroyed and the dataset closed. The paged
        // report must depend on none of them any more.
        data.ds.cancel();
        data.ds.setFilter(Filter::eq("类别", "卡"));
        data.ds.setFiltered(true);
        report->label("QRLabel1")->setText("另一个标题");
        report.reset(); // a report window binds a new layout for its next print
        data.ds.close();
        // Going backwards shows that a page can be laid out without the pages before it having
        // been asked for first.
        for (int p = paged.pageCount() - 1; p >= 0; --p) {
            QStringList texts;
            for (const RenderedItem &it : paged.page(p).items)
                texts << it.text;
            QCOMPARE(texts, all.texts(p));
        }
        QVERIFY(all.findText(0, "交班信息汇总表"));
        // A full first page would hold one title, three header cells and 39 rows of three cells,
        // 121 items in all.
        QVERIFY(all.pages[0].items.size() < 1 + 3 + 39 * 3); // the long row took the room of others
        // "3.25" is the amount in the long row: a cell that does not wrap itself grows along with
        // its neighbour.
        QVERIFY(itemOf(all, 0, "3.25").rect.height() > 6.6 + 4);
        QCOMPARE(all.pageOf("项目100"), 2);
        QVERIFY(all.findText(2, "5075.00")); // 5050 + 100 * 0.25
    }

    // A summary that does not fit under the last row goes to a new page of its own, under a header.
    void summaryAloneOnNextPage() {
        // Title, header and 39 rows use 10.6 + 6.6 + 257.4 = 274.6 of the 277 mm, so there is no
        // room for a summary of 20 mm.
        Lines data(39);
        ReportLayout report;
        declareTable(report);
        report.summary(6.6).setHeight(20);
        report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(r.pageOf("项目39"), 0);
        QCOMPARE(r.pageOf("合计："), 1);
        // The summary follows directly under the repeated header, although no row is left for that
        // page.
        QCOMPARE(itemOf(r, 1, "合计：").rect.top(), 10 + 6.6);
    }

    // A band taller than a page still prints (cut), and the report ends.
    void bandTallerThanPage() {
        Lines data(2);
        ReportLayout report;
        // The sheet is 30 mm high and the detail band 40, so the band fits on no page. Moving it
        // on to look for room would never end; instead each of the two rows gets its own page.
        report.setPaper(ReportPaper::slip58(30));
        report.detail(40).field("项目");
        report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(r.pageCount(), 2);
        QVERIFY(r.findText(0, "项目1") && r.findText(1, "项目2"));
    }

    void datasetSwappedAtRunTime() {
        Lines first(2);
        Lines second(5);
        // Of five rows only number 3 is a card row, so the second report has one row, and its
        // total is 3.25.
        second.ds.setFilter(Filter::eq("类别", "卡"));
        second.ds.setFiltered(true);
        ReportLayout report;
        declareTable(report);
        report.setDataset(&first.ds);
        // 1.25 + 2.25 from the first dataset; nothing of it may remain once the second is bound.
        QVERIFY(report.render().findText(0, "3.50"));
        report.setDataset(&second.ds);
        const RenderedReport r = report.render();
        QVERIFY(r.findText(0, "项目3"));
        QVERIFY(!r.findText(0, "项目1"));
        QVERIFY(r.findText(0, "3.25"));
    }

    void missingFieldIsAnError() {
        Lines data(1);
        ReportLayout report;
        // Declaring an element for an unknown field succeeds, because no dataset is bound yet to
        // check it against; the DbError comes from render().
        report.detail(5).field("[签单金额]");
        report.setDataset(&data.ds);
        QVERIFY_THROWS_EXCEPTION(DbError, report.render());
    }

    void fieldDisplay_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("want");
        // An empty number or date column means that no format is set, so these rows pin down the
        // default display.
        QTest::newRow("float as stored") << "金额"
                                         << ""
                                         << ""
                                         << "1.25";
        QTest::newRow("float as money") << "金额"
                                        << "0.00"
                                        << ""
                                        << "1.25";
        // The quantity is stored as a REAL, yet 1.0 shows as "1" without decimals.
        QTest::newRow("quantity") << "数量"
                                  << ""
                                  << ""
                                  << "1";
        QTest::newRow("integer") << "编号"
                                 << ""
                                 << ""
                                 << "1";
        QTest::newRow("date-time") << "时间"
                                   << ""
                                   << ""
                                   << "2024-03-09 14:05:30";
        QTest::newRow("date-time short") << "时间"
                                         << ""
                                         << "yy-mm-dd hh:nn"
                                         << "24-03-09 14:05";
        QTest::newRow("text") << "项目"
                              << ""
                              << ""
                              << "项目1";
    }
    void fieldDisplay() {
        QFETCH(QString, field);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, want);
        Lines data(1);
        ReportLayout report;
        // The element is named because its text differs from row to row and cannot be used to find
        // it.
        ReportElement &e = report.detail(5).field(field, "QRDBText1");
        if (!number.isEmpty()) e.numberFormat(number);
        if (!date.isEmpty()) e.dateFormat(date);
        report.setDataset(&data.ds);
        QCOMPARE(itemOf(report.render(), 0, "QRDBText1").text, want);
    }

    void aggregates_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("want");
        // Five rows: the amounts give 15 + 5 * 0.25 = 16.25, the quantities 15, and their average
        // is 15 / 5 = 3.
        QTest::newRow("sum") << "sum([金额])"
                             << "16.25";
        // Function names ignore case, and blanks around the expression or inside the brackets do
        // no harm. count, below, takes no field.
        QTest::newRow("sum, spaces and case") << " SUM( [数量] ) "
                                              << "15";
        QTest::newRow("count") << "count"
                               << "5";
        QTest::newRow("max") << "max([金额])"
                             << "5.25";
        QTest::newRow("min") << "min([金额])"
                             << "1.25";
        QTest::newRow("avg") << "avg([数量])"
                             << "3";
    }
    void aggregates() {
        QFETCH(QString, expr);
        QFETCH(QString, want);
        Lines data(5);
        ReportLayout report;
        report.summary(5).expression(expr, "QRExpr1");
        report.setDataset(&data.ds);
        QCOMPARE(itemOf(report.render(), 0, "QRExpr1").text, want);
    }

    // Sums show the exact sum of the figures summed, with or without a number format.
    void sumsAreExact_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("want");
        // 28.80 has no exact binary form, so adding it 31 times as doubles can drift in the last
        // digits; the printed sum has to be the decimal one.
        QTest::newRow("31 rows of 28.80") << QList<double>(31, 28.80) << QString() << "892.8";
        QTest::newRow("31 rows of 28.80, 0.00") << QList<double>(31, 28.80) << "0.00"
                                                << "892.80";
        QTest::newRow("tenths") << QList<double>{0.1, 0.2} << QString() << "0.3";
        QTest::newRow("a return") << QList<double>{12.5, -0.1, 0.7} << QString() << "13.1";
        QTest::newRow("short decimals") << QList<double>(7, 0.125) << QString() << "0.875";
        // 3 * 12.3 is slightly more than 36.9 as a double. The figures count as they would be
        // shown: 36.9 + 36.9 + 0.333333333333333, printed with 15 digits.
        QTest::newRow("computed figures, as shown")
            << QList<double>{3 * 12.3, 3 * 12.3, 1.0 / 3} << QString() << "74.1333333333333";
        QTest::newRow("nothing") << QList<double>{} << QString() << "0";
    }
    void sumsAreExact() {
        QFETCH(QList<double>, values);
        QFETCH(QString, format);
        QFETCH(QString, want);
        QTemporaryDir dir;
        Connection conn;
        conn.create(dir.path() + "/sums.db", "k");
        conn.execute("create table [挂帐] ([消费金额] REAL)");
        for (double v : values)
            conn.execute("insert into [挂帐] values (:v)", {{"v", v}});
        // The dataset has no order by, which does not matter here because only the sum is looked
        // at.
        Dataset ds(&conn, "ADODS_gzd");
        ds.setSql("select * from [挂帐]");
        ds.open();
        ReportLayout report;
        ReportElement &sum = report.summary(5).expression("sum([消费金额])", "QRExpr1");
        if (!format.isEmpty()) sum.numberFormat(format);
        report.setDataset(&ds);
        QCOMPARE(itemOf(report.render(), 0, "QRExpr1").text, want);
    }

    // A label too long for the slip goes on below instead of past the right margin; what lies
    // under it moves down and boxed cells of the same row keep one height.
    void longTextWrapsWithinTheMargin() {
        ReportLayout slip;
        slip.setPaper(ReportPaper::slip58(80));
        ReportBand &s = slip.summary(12);
        const QString address = "地址：滨江区江南大道一千二百三十四号星光大厦二十八层";
        // The first label starts at the top of the band and the second 6 mm below it, so once the
        // first wraps, the second has to give way.
        s.label("QRLabel18", address).at(0, 0);
        s.label("QRLabel19", "谢谢光临").at(0, 6);
        const RenderedReport r = slip.render();
        const RenderedItem *a = r.findNamed(0, "QRLabel18");
        QVERIFY(a);
        // Wrapped text carries its breaks as newlines in the item. Taking them out must give the
        // address back, so no character is lost or added.
        QVERIFY(a->text.contains('\n'));
        QCOMPARE(QString(a->text).remove('\n'), address);
        QVERIFY(a->rect.right() <= 53 + kEps);
        // Every line is measured in the item's own font: staying inside the margin means nothing
        // if the text is wider than its box.
        for (const QString &line : a->text.split('\n'))
            QVERIFY(reportTextWidth(a->font, line) <= a->rect.width() + kEps);
        const RenderedItem *b = r.findNamed(0, "QRLabel19");
        QVERIFY(b);
        QVERIFY(b->rect.top() >= a->rect.bottom() - kEps);

        Lines data(1);
        data.conn.execute("update [明细] set [项目]=:p", {{"p", "特级手冲耶加雪菲咖啡配焦糖布丁"}});
        // The dataset was opened before the update and has to read the row again to see the long
        // name.
        data.ds.requery();
        ReportLayout receipt;
        receipt.setPaper(ReportPaper::slip58(80));
        ReportBand &d = receipt.detail(5.3);
        // Only the name wraps. The amount beside it is framed as well and must end at the same
        // height, or the boxes of one row would not line up.
        d.field("项目", "name").geometry(0, 0, 23.8, 5.3).wrap().framed();
        d.field("金额", "amount").geometry(34.9, 0, 10, 5.3).framed().numberFormat("0.00");
        receipt.setDataset(&data.ds);
        const RenderedReport rr = receipt.render();
        const RenderedItem *name = rr.findNamed(0, "name");
        const RenderedItem *amount = rr.findNamed(0, "amount");
        QVERIFY(name && amount);
        QVERIFY(name->rect.height() > 5.3);
        QCOMPARE(amount->rect.height(), name->rect.height());
        QCOMPARE(amount->rect.top(), name->rect.top());
    }

    // Nothing of a wide landscape table is drawn past the right margin.
    void landscapeTableStaysInside() {
        Lines data(3);
        ReportLayout report;
        report.setPaper(ReportPaper::a4Landscape(10));
        report.titleBand(10).label("QRLabel1", "收款员收款明细").centeredInBand().font(15, true);
        report.columnHeader(6);
        report.detail(6);
        QList<ReportColumn> cols;
        for (int i = 0; i < 12; ++i)
            cols << ReportColumn(QString("列%1").arg(i), "金额", 24);
        report.table(0, cols); // 288 mm asked for on 277 mm
        report.setDataset(&data.ds);
        const RenderedReport r = report.render();
        QCOMPARE(r.paper.width, 297.0);
        // 287 is the left margin of 10 plus 277 of content. Twelve columns of 24 would end at 298,
        // beyond the paper itself, so the table has to be narrowed.
        for (const RenderedItem &it : r.pages[0].items)
            QVERIFY2(it.rect.right() <= 287 + kEps, qPrintable(it.text));
        // Both side margins are 10, so the middle of the band is also the middle of the paper, 297
        // / 2.
        QCOMPARE(itemOf(r, 0, "QRLabel1").rect.center().x(), 148.5);
    }

    // The same pages on a PDF: the paper of the report, one PDF page a rendered page.
    void paintsOnPdf_data() {
        QTest::addColumn<bool>("slip");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("slip") << true << 0 << 1;
        QTest::newRow("A4, two pages") << false << 60 << 2;
    }
    void paintsOnPdf() {
        QFETCH(bool, slip);
        QFETCH(int, rows);
        QFETCH(int, pages);
        // The slip binds no dataset, but it still uses this object's temporary folder for the PDF.
        Lines data(rows);
        ReportLayout report("测试");
        if (slip) {
            declareSlip(report);
        } else {
            declareTable(report);
            report.setDataset(&data.ds);
        }
        const RenderedReport r = report.render();
        QCOMPARE(r.pageCount(), pages);
        const QString file = data.dir.path() + "/out.pdf";
        {
            // The inner block matters: QPdfWriter completes the file when it is destroyed, so
            // reading it inside the block could find it unfinished.
            QPdfWriter pdf(file);
            QVERIFY(printReport(r, &pdf));
            // Nothing is set on the writer here, so the page size checked must come from
            // printReport().
            const QRectF full = pdf.pageLayout().fullRect(QPageLayout::Millimeter);
            QVERIFY(qAbs(full.width() - r.paper.width) < 0.1 && qAbs(full.height() - r.paper.height) < 0.1);
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Each page object in a PDF has the type /Page, while the tree above them has /Pages; the
        // [^s] keeps that one out of the count.
        QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), pages);
    }
};

// The version with a GUI application object is needed because the tests work with fonts, text
// widths and painting.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
