/*
 * Paints grids offscreen and compares the colours of single pixels with those a GridLook should
 * give. Most tests go through Fixture, which fills a table, opens a dataset on it, applies the
 * look to a real grid and grabs the picture. The tests of row colours and of the selected cell's
 * text call DrawStripedGridCell on a small image instead, with one-row queries made for the
 * purpose. Colours are matched exactly, so both routes switch off text smoothing before they
 * paint.
 */
#include "core/gridlook.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/testdb.h"

#include <QPainter>
#include <QtTest>

// QtTest keeps the values of a data table as variants, so the type must be declared here, ahead of
// the first addColumn<GridLook>.
Q_DECLARE_METATYPE(GridLook)

// The shared grid look, checked on the pixels of grids rendered offscreen.
class TestGridLook : public QObject {
    Q_OBJECT

    struct Fixture {
        // The order of the members matters: the dataset takes its connection from db, and the grid
        // points to the dataset. Members are destroyed in reverse, so the grid goes first and the
        // database last.
        TestDatabase db;
        Dataset ds{db.connection()};
        DBGrid grid;

        // Six rows are stored for 张三, and the odd ones, 功能1, 功能3 and 功能5, have the permission
        // granted. Passing another name in czry matches none of them and gives an empty grid.
        explicit Fixture(const GridLook &look, const QString &czry = "张三") {
            for (int i = 0; i < 6; ++i)
                db.exec(
                    "insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                    "values ('张三','类别',:c,:d)",
                    {{"c", QString("功能%1").arg(i)}, {"d", i % 2 == 1}});
            // Sorting by name makes grid row i show 功能i, so row 3 is a granted one and row 0 is
            // not. The tests rely on this when they pick cells.
            ds.setSql("select [系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] "
                      "where [操作人员]=:czry order by [系统功能名称]");
            ds.setParam("czry", czry);
            // Unblended text, so that its pixels carry exactly the colour the look chose.
            QFont f = grid.font();
            f.setStyleStrategy(QFont::NoAntialias);
            grid.setFont(f);
            grid.setDataSource(&ds);
            ds.open();
            // Three columns of 90 make 270, which fits into the width of 320 set below. All
            // columns are therefore in the grabbed picture and have a rectangle to test.
            for (int c = 0; c < grid.columnCount(); ++c)
                grid.column(c).width = 90;
            grid.applyColumns();
            ApplyGridLook(&grid, look);
            grid.resize(320, 240);
            grid.show();
        }
        // A fixed format without transparency lets whole pictures and single colours be compared
        // for equality.
        QImage image() { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }
        // A cell's rectangle in the grid's own coordinates.
        QRect cell(int row, int column) const {
            // visualRect() counts from the viewport, while grab() takes in the whole grid with its
            // header and frame. Without the shift the tests would look at pixels above and to the
            // left of the cell.
            return grid.visualRect(grid.model()->index(row, column))
                .translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
        }
    };

    static QColor at(const QImage &img, QPoint p) { return img.pixelColor(p); }
    // A point inside the cell, away from its text and its edge lines.
    static QPoint blank(const QRect &r) { return QPoint(r.right() - 3, r.bottom() - 2); }
    // QRect::right() and bottom() are the last pixels inside the rectangle, hence the <= in both
    // loops. One pixel of exactly this colour is enough.
    static bool contains(const QImage &img, const QRect &r, const QColor &c) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == c) return true;
        return false;
    }
    // Counts the pixels that differ from the background. It measures how much was drawn where the
    // drawing's own colours are not known, as with the check boxes.
    static int countNot(const QImage &img, const QRect &r, const QColor &c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) != c;
        return n;
    }

private Q_SLOTS:
    // Each row names the text colour of its own style and that of the other style, so a look that
    // mixes up S1 and S2 fails even if the fill is right.
    void selectedCell_data() {
        QTest::addColumn<GridLook>("look");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("notText");
        QTest::newRow("S1") << GridLook{GridLook::S1, GridLook::L} << gridlook::kSelectedText
                            << gridlook::kSelectedTextS2;
        QTest::newRow("S2") << GridLook{GridLook::S2, GridLook::L} << gridlook::kSelectedTextS2
                            << gridlook::kSelectedText;
        QTest::newRow("S1 striped") << GridLook{GridLook::S1, GridLook::T} << gridlook::kSelectedText
                                    << gridlook::kSelectedTextS2;
        QTest::newRow("S2 reservations") << GridLook{GridLook::S2, GridLook::L, GridLook::F1}
                                         << gridlook::kSelectedTextS2 << gridlook::kSelectedText;
    }
    void selectedCell() {
        QFETCH(GridLook, look);
        QFETCH(QColor, text);
        QFETCH(QColor, notText);
        Fixture f(look);
        // Record numbers start at 1 and grid rows at 0, so record 3 is row 2, the row read from
        // the picture below.
        f.ds.setRecNo(3);
        f.grid.setSelectedColumn(1);
        const QImage img = f.image();
        const QRect r = f.cell(2, 1);
        QCOMPARE(at(img, blank(r)), gridlook::kSelectedFill);
        QVERIFY(contains(img, r, text));
        QVERIFY(!contains(img, r, notText));
        // Only the current cell: its neighbour in the row is not green, and a selected cell has no edge
        // lines.
        QVERIFY(at(img, blank(f.cell(2, 0))) != gridlook::kSelectedFill);
        // These are the two points where otherCells() finds an edge line on an unselected cell.
        // Here they must show the plain fill.
        QCOMPARE(at(img, QPoint(r.right(), r.center().y())), gridlook::kSelectedFill);
        QCOMPARE(at(img, QPoint(r.center().x(), r.bottom())), gridlook::kSelectedFill);
    }

    // With row selection on, all three cells of the current record take the fill, not just the
    // selected column. Record 2 is grid row 1, and row 0 above it must stay unselected.
    void wholeRowSelectionIsGreen() {
        Fixture f({GridLook::S1, GridLook::L});
        f.grid.setRowSelect(true);
        f.ds.setRecNo(2);
        const QImage img = f.image();
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(at(img, blank(f.cell(1, c))), gridlook::kSelectedFill);
            QVERIFY(at(img, blank(f.cell(0, c))) != gridlook::kSelectedFill);
        }
        QVERIFY(contains(img, f.cell(1, 1), gridlook::kSelectedText));
    }

    // row1 is the background of odd records and row2 that of even ones. Only the T looks differ
    // between the two; the others stay white on both.
    void otherCells_data() {
        QTest::addColumn<GridLook>("look");
        QTest::addColumn<QColor>("row1");
        QTest::addColumn<QColor>("row2");
        const QColor white(255, 255, 255);
        QTest::newRow("L") << GridLook{GridLook::S1, GridLook::L} << white << white;
        QTest::newRow("T") << GridLook{GridLook::S1, GridLook::T} << gridlook::kOddStripe << white;
        QTest::newRow("O") << GridLook{GridLook::S1, GridLook::O} << white << white;
        QTest::newRow("C") << GridLook{GridLook::S1, GridLook::C} << white << white;
        // F5 changes nothing here, because the fixture's query has no 消费项目 column. The stripes
        // must come out as under T alone.
        QTest::newRow("T with F5") << GridLook{GridLook::S2, GridLook::T, GridLook::F5}
                                   << gridlook::kOddStripe << white;
    }
    void otherCells() {
        QFETCH(GridLook, look);
        QFETCH(QColor, row1);
        QFETCH(QColor, row2);
        Fixture f(look);
        // The last record is row 5, and the loop below reads rows 0 to 3, so no selected cell is
        // among them.
        f.ds.last(); // the selected cell is out of the way
        const QImage img = f.image();
        for (int row = 0; row < 4; ++row) {
            const QRect r = f.cell(row, 1);
            // Record number row + 1: odd records take the stripe.
            QCOMPARE(at(img, blank(r)), row % 2 == 0 ? row1 : row2);
            QCOMPARE(at(img, QPoint(r.right(), r.center().y())), gridlook::kEdgeLine);
            QCOMPARE(at(img, QPoint(r.center().x(), r.bottom())), gridlook::kEdgeLine);
            // Together with the middle points above, these two ends show that the lines run along
            // the whole bottom and right side, not just part of the way.
            QCOMPARE(at(img, QPoint(r.left() + 1, r.bottom())), gridlook::kEdgeLine);
            QCOMPARE(at(img, QPoint(r.right(), r.top())), gridlook::kEdgeLine);
            // The top and left edges belong to the neighbours' lines, not to this cell.
            QVERIFY(at(img, QPoint(r.center().x(), r.top())) != gridlook::kEdgeLine);
            QVERIFY(at(img, QPoint(r.left(), r.center().y())) != gridlook::kEdgeLine);
            QVERIFY(contains(img, r, QColor(0, 0, 0)));
        }
        // ApplyGridLook leaves the look's name on the grid as a property. The grid's built-in
        // lines must be off, or they would be drawn as well as the look's own edge lines.
        QCOMPARE(f.grid.property("gridLook").toString(), look.name());
        QVERIFY(!f.grid.showGrid());
    }

    // Under C a true or false value is drawn as a check box instead of text. The test reads three
    // such cells from one picture: granted, not granted, and granted on the selected row.
    void checkBoxesInYesNoColumns() {
        Fixture c({GridLook::S1, GridLook::C});
        c.ds.setRecNo(2); // 功能1, granted
        c.grid.setRowSelect(true);
        const QImage img = c.image();
        const QColor white(255, 255, 255);
        // Row 3 is 功能3, granted; row 0 is 功能0, not granted; row 1 is 功能1, granted and selected, as
        // it is record 2.
        const QRect on = c.cell(3, 2), off = c.cell(0, 2), selectedOn = c.cell(1, 2);
        // A box is drawn in the middle of each yes/no cell, with a mark when true.
        QVERIFY(countNot(img, off, white) > 0);
        // The mark is recognised by quantity: a ticked box leaves more pixels that are not white
        // than an empty one.
        QVERIFY(countNot(img, on, white) > countNot(img, off, white));
        QCOMPARE(at(img, blank(off)), white);
        // No edge lines on yes/no cells; the other columns keep theirs.
        QVERIFY(!contains(img, off, gridlook::kEdgeLine));
        QCOMPARE(at(img, QPoint(c.cell(0, 1).right(), c.cell(0, 1).center().y())), gridlook::kEdgeLine);
        // The selected row shows its box too, on the selection fill.
        QCOMPARE(at(img, blank(selectedOn)), gridlook::kSelectedFill);
        QVERIFY(countNot(img, selectedOn, gridlook::kSelectedFill) > 0);
        // The colour of selected text must be missing, which shows that the value was not also
        // written out beside its box.
        QVERIFY(!contains(img, selectedOn, gridlook::kSelectedText));
        // The same rows under plain lines show the value as text, not a box.
        Fixture l({GridLook::S1, GridLook::L});
        l.ds.last();
        const QImage plain = l.image();
        QVERIFY(plain.copy(l.cell(0, 2)) != img.copy(off));
    }

    // The queries read no table. They return one row holding the columns a colour rule looks at,
    // with :a and :b filled from values, so a case needs no stored data.
    void rowColours_data() {
        QTest::addColumn<GridLook>("look");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QColor>("want");
        const QColor red(255, 0, 0), black(0, 0, 0), blue(0, 0, 255), grey(128, 128, 128), navy(0, 0, 128);
        const GridLook f1{GridLook::S2, GridLook::L, GridLook::F1},
            f2{GridLook::S1, GridLook::L, GridLook::F2}, f3{GridLook::S1, GridLook::L, GridLook::F3},
            f4{GridLook::S1, GridLook::L, GridLook::F4}, f5{GridLook::S2, GridLook::T, GridLook::F5};
        const QString reservation = "select '王先生' as [宾客姓名], :a as [预订状态]";
        QTest::newRow("F1 pending") << f1 << reservation << QVariantList{"预订中"} << blue;
        QTest::newRow("F1 other") << f1 << reservation << QVariantList{"已到"} << grey;
        const QString payable = "select '单据' as [单据号], :a as [应付帐款], :b as [已付帐款]";
        QTest::newRow("F2 unpaid") << f2 << payable << QVariantList{100.0, 40.0} << red;
        QTest::newRow("F2 paid") << f2 << payable << QVariantList{100.0, 100.0} << black;
        // 0.1 + 0.2 is 0.30000000000000004 in binary, which is not equal to the 0.3 owed. The bill
        // still counts as paid, so a plain test for unequal amounts would wrongly turn it red.
        QTest::newRow("F2 paid in parts") << f2 << payable << QVariantList{0.3, 0.1 + 0.2} << black;
        const QString receivable = "select '单据' as [单据号], :a as [应收帐款], :b as [已收帐款]";
        QTest::newRow("F2 receivable open") << f2 << receivable << QVariantList{80.0, 0.0} << red;
        QTest::newRow("F2 receivable settled") << f2 << receivable << QVariantList{80.0, 80.0} << black;
        const QString stock = "select '咖啡豆' as [商品名称], :a as [当前库存], :b as [报警库存]";
        QTest::newRow("F3 above alarm") << f3 << stock << QVariantList{11.0, 10.0} << black;
        // Stock equal to the alarm level already counts as low: 10 against 10 is red, 11 against
        // 10 is black.
        QTest::newRow("F3 at alarm") << f3 << stock << QVariantList{10.0, 10.0} << red;
        QTest::newRow("F3 below alarm") << f3 << stock << QVariantList{-2.0, 10.0} << red;
        const QString statement = "select :a as [项目名称], '1' as [金额]";
        QTest::newRow("F4 income") << f4 << statement << QVariantList{"[收入类]"} << red;
        QTest::newRow("F4 expenses") << f4 << statement << QVariantList{"[支出类]"} << red;
        QTest::newRow("F4 profit") << f4 << statement << QVariantList{"[总利润]"} << red;
        // The two leading spaces are part of the name the rule looks for. The case "F4 unindented"
        // has the same word without them and stays black.
        QTest::newRow("F4 margin") << f4 << statement << QVariantList{"  利润率"} << navy;
        QTest::newRow("F4 sales") << f4 << statement << QVariantList{"  销售收入"} << navy;
        QTest::newRow("F4 other income") << f4 << statement << QVariantList{"  其它收入"} << navy;
        QTest::newRow("F4 cost") << f4 << statement << QVariantList{"  销售成本"} << navy;
        QTest::newRow("F4 other expenses") << f4 << statement << QVariantList{"  其它支出"} << navy;
        QTest::newRow("F4 unindented") << f4 << statement << QVariantList{"利润率"} << black;
        QTest::newRow("F4 detail") << f4 << statement << QVariantList{"房租"} << black;
        const QString lines = "select :a as [消费项目], '2' as [消费数量]";
        // The mark (退) turns the line red. The brackets alone do not, as the (赠) case below shows.
        QTest::newRow("F5 return") << f5 << lines << QVariantList{"拿铁(退)"} << red;
        QTest::newRow("F5 plain") << f5 << lines << QVariantList{"拿铁"} << black;
        QTest::newRow("F5 gift") << f5 << lines << QVariantList{"拿铁(赠)"} << black;
    }
    void rowColours() {
        QFETCH(GridLook, look);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QColor, want);
        TestDatabase db;
        Dataset ds(db.connection());
        ds.setSql(sql);
        ds.setParam("a", values.value(0));
        // Some queries have a single parameter, so :b is set only when the case brings a second
        // value.
        if (values.size() > 1) ds.setParam("b", values.value(1));
        DBGrid grid;
        QFont font = grid.font();
        font.setStyleStrategy(QFont::NoAntialias);
        grid.setFont(font);
        grid.setDataSource(&ds);
        ds.open();
        // Every column of the row takes the row's colour.
        for (int column = 0; column < ds.fieldCount(); ++column) {
            // A new image for each column, so that a colour left by the column before cannot
            // satisfy the check.
            QImage img(120, 24, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                // The inner block ends the painter before the image is read, since a painter must
                // be finished before its image is used.
                QPainter p(&img);
                // The cell is drawn as not selected. A selected one would take the selection's
                // colours, and the row colour could not be seen.
                DrawStripedGridCell(&grid, &p, img.rect(), 0, column, false, false, look);
            }
            QVERIFY2(contains(img, img.rect(), want), qPrintable(grid.cellText(0, column)));
            // Finding the wanted colour is not enough: none of the other listed colours may
            // appear, so a red row with some of its text left black would fail.
            for (const QColor &other :
                 {QColor(255, 0, 0), QColor(0, 0, 0), QColor(0, 0, 255), QColor(0, 0, 128)})
                if (other != want) QVERIFY(!contains(img, img.rect(), other));
        }
    }

    // The selected cell writes the field's own text; the column's number pattern is for the others.
    void selectedCellShowsTheFieldsOwnText() {
        // The pictures are compared with each other instead of with a colour: the same cell is
        // drawn with and without a number pattern, first unselected, then selected.
        TestDatabase db;
        Dataset ds(db.connection());
        ds.setSql("select '拿铁' as [消费项目], 12.5 as [金额]");
        DBGrid grid;
        QFont font = grid.font();
        font.setStyleStrategy(QFont::NoAntialias);
        grid.setFont(font);
        grid.setDataSource(&ds);
        ds.open();
        // applyColumns() follows the change of displayFormat so that the new pattern is in force
        // for the drawing. Each call paints into an image of its own.
        const auto draw = [&](const QString &format, bool selected) {
            grid.column(1).displayFormat = format;
            grid.applyColumns();
            QImage img(120, 24, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            DrawStripedGridCell(&grid, &p, img.rect(), 0, 1, selected, true, {GridLook::S1, GridLook::L});
            return img;
        };
        QCOMPARE(grid.cellText(0, 1), QString("12.5"));
        // Unselected, the pattern turns 12.5 into 12.50, so the two pictures must differ. This
        // also shows that the pattern takes effect, without which the next check would prove
        // nothing.
        QVERIFY(draw("0.00", false) != draw("", false));
        QCOMPARE(draw("0.00", true), draw("", true));
    }

    // F2 colours by amounts owed and paid, and the fixture's query has neither. The look must then
    // fall back to black text, not fail or turn the row red.
    void rowColoursWithoutTheirColumnsStayDefault() {
        Fixture f({GridLook::S1, GridLook::L, GridLook::F2});
        f.ds.last();
        const QImage img = f.image();
        QVERIFY(contains(img, f.cell(0, 1), QColor(0, 0, 0)));
        QVERIFY(!contains(img, f.cell(0, 1), QColor(255, 0, 0)));
    }

    // The name matches no operator, so the query returns no rows. The look must cope with a grid
    // that has no current record and leave no fill, line or stripe behind.
    void noRowKeyPaintsNothing() {
        Fixture f({GridLook::S1, GridLook::T}, "XXXYYYZZZ");
        QCOMPARE(f.grid.model()->rowCount(), 0);
        // Only the viewport is grabbed, which keeps the header's own colours and lines out of the
        // check.
        const QImage img = f.grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!contains(img, img.rect(), gridlook::kSelectedFill));
        QVERIFY(!contains(img, img.rect(), gridlook::kEdgeLine));
        QVERIFY(!contains(img, img.rect(), gridlook::kOddStripe));
    }

    // The name joins the style with the line kind and the row colour. Plain lines are left out
    // once a row colour is present: L with F2 reads "S1 / F2", while T with F5 keeps both. An
    // empty GridLook stands for S1 and L.
    void names_data() {
        QTest::addColumn<GridLook>("look");
        QTest::addColumn<QString>("name");
        QTest::newRow("S1 / L") << GridLook{} << "S1 / L";
        QTest::newRow("S2 / T, F5") << GridLook{GridLook::S2, GridLook::T, GridLook::F5} << "S2 / T, F5";
        QTest::newRow("S1 / F2") << GridLook{GridLook::S1, GridLook::L, GridLook::F2} << "S1 / F2";
        QTest::newRow("S1 / C") << GridLook{GridLook::S1, GridLook::C} << "S1 / C";
        QTest::newRow("S1 / O") << GridLook{GridLook::S1, GridLook::O} << "S1 / O";
    }
    void names() {
        QFETCH(GridLook, look);
        QFETCH(QString, name);
        QCOMPARE(look.name(), name);
    }
};

QTEST_MAIN(TestGridLook)
#include "tst_gridlook.moc"
