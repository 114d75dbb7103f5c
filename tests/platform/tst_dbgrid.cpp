/*
 * Checks DBGrid and DatasetModel over datasets from a test database, then the key filters, the
 * Enter-as-Tab handling, the amount box and the date box. Many grid tests build a Fixture, in
 * which dataset and grid share one current row, so moving either must move the other. The dataset
 * counts records from 1 (recNo) and the grid counts rows from 0. Column settings are plain fields
 * that reach the view through a call such as applyColumns. The input tests send key events, move
 * the focus and compare the text shown with the value held.
 */
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keyfilters.h"
#include "platform/sys/clock.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The data grid over real datasets, and the small input widgets of the dialogs.
class TestDBGrid : public QObject {
    Q_OBJECT

    static constexpr const char *kRightsSql =
        "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] "
        "from [工作人员操作权限] where [操作人员]=:czry order by [系统功能名称]";

    // Ten rights of one operator: names R00..R09, categories by parity, every third granted.
    static void addRights(TestDatabase &db, const QString &op = "张三") {
        // Padding to two digits makes text order equal number order, so under the query's sorting
        // R03 is grid row 3. The granted rights are R00, R03, R06 and R09.
        for (int i = 0; i < 10; ++i)
            db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                    "values (:a,:b,:c,:d)",
                    {{"a", op},
                     {"b", i % 2 ? "奇" : "偶"},
                     {"c", QString("R%1").arg(i, 2, 10, QChar('0'))},
                     {"d", i % 3 == 0}});
    }

    // Members are destroyed in reverse order: the window goes first and takes its child grid
    // along, then the dataset, then the database. The grid therefore never outlives its dataset,
    // nor the dataset its connection. Keep this order when adding members.
    struct Fixture {
        TestDatabase db;
        Dataset ds{db.connection(), "ADOQ_czqx"};
        QDialog window;
        DBGrid *grid = new DBGrid(&window);

        // The rights are inserted for 张三 whatever czry says, so another name gives an open dataset
        // with fields and no rows. The grid is attached before the dataset opens and must build
        // its columns from that opening.
        explicit Fixture(const QString &czry = "张三", bool show = true) {
            addRights(db);
            ds.setSql(kRightsSql);
            ds.setParam("czry", czry);
            grid->setObjectName("DBGrid2");
            grid->setDataSource(&ds);
            ds.open();
            auto *lay = new QVBoxLayout(&window);
            lay->addWidget(grid);
            window.resize(600, 400);
            if (show) {
                window.show();
                // Key events and focus changes need an active window. If it does not become
                // active, QVERIFY marks the test failed but leaves only this constructor.
                QApplication::setActiveWindow(&window);
                grid->setFocus();
                QVERIFY(QTest::qWaitForWindowActive(&window));
            }
        }
        // The point is in viewport coordinates, so clicks that use it go to grid->viewport() and
        // not to the grid itself.
        QPoint cellCenter(int row, int column) const {
            return grid->visualRect(grid->model()->index(row, column)).center();
        }
        // Reads the title from the model's header, which shows that a column setting has really
        // reached the view.
        QString title(int column) const {
            return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    };

private Q_SLOTS:
    void numberPatternOfAColumn() {
        TestDatabase db;
        db.exec(
            "insert into [交班信息] ([交班员工],[交接金额]) values ('甲', 100.5), ('乙', 0), ('丙', NULL)");
        Dataset ds(db.connection());
        ds.setSql("select [交班员工],[交接金额] from [交班信息] order by rowid");
        DBGrid grid;
        grid.setDataSource(&ds);
        ds.open();
        QCOMPARE(grid.cellText(0, 1), QString("100.5"));
        // Writing the pattern is only half of the change; applyColumns brings it into the view.
        // The three rows cover a fraction, a zero, which must show as 0.00, and a Null.
        grid.column(1).displayFormat = "0.00";
        grid.applyColumns();
        QCOMPARE(grid.cellText(0, 1), QString("100.50"));
        QCOMPARE(grid.cellText(1, 1), QString("0.00"));
        QCOMPARE(grid.cellText(2, 1), QString()); // Null stays blank
        // The model gives the same text as cellText, so what is drawn and what the helper reports
        // agree.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), QString("100.50"));
        QCOMPARE(grid.cellText(0, 0), QString("甲"));
    }

    void columnsAndTitlesFromFields() {
        Fixture f;
        DBGrid *g = f.grid;
        QCOMPARE(g->columnCount(), 4);
        QCOMPARE(g->model()->columnCount(), 4);
        QCOMPARE(g->model()->rowCount(), 10);
        QCOMPARE(g->column(2).fieldName, QString("系统功能名称"));
        QCOMPARE(f.title(2), QString("系统功能名称"));
        QCOMPARE(g->cellText(3, 2), QString("R03"));
        // Row 3 is R03, granted because 3 is divisible by 3; the Boolean column shows it as the
        // text True.
        QCOMPARE(g->model()->index(3, 3).data().toString(), QString("True"));
        QCOMPARE(g->columnType(3), FieldType::Boolean);

        // The rights editor's layout: column 0 hidden, widths, titles centred.
        g->column(0).visible = false;
        g->columnByField("系统功能类别").width = 120;
        g->columnByField("系统功能名称").width = 150;
        g->columnByField("操作权限").width = 80;
        g->columnByField("操作权限").title = "权限";
        // Besides centring the titles, this call puts the visibility, widths and title set above
        // into effect, as no applyColumns follows.
        g->centerAllTitles();
        QVERIFY(g->isColumnHidden(0));
        QCOMPARE(g->columnWidth(1), 120);
        QCOMPARE(g->columnWidth(2), 150);
        QCOMPARE(g->columnWidth(3), 80);
        QCOMPARE(f.title(3), QString("权限"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        // The current cell moved off the hidden column.
        QCOMPARE(g->currentIndex().row(), 0);
        QVERIFY(g->selectedColumn() != 0);

        // An unknown name gives -1 from columnIndex but a DbError from columnByField. Index 4 is
        // one past the last of the four columns and throws as well.
        QCOMPARE(g->columnIndex("nope"), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, g->columnByField("nope"));
        QVERIFY_THROWS_EXCEPTION(DbError, g->column(4));
    }

    void layoutKeptOverRequeryAndFilterButNotNewFields() {
        Fixture f;
        DBGrid *g = f.grid;
        g->column(0).visible = false;
        g->column(2).width = 150;
        g->applyColumns();
        f.ds.requery();
        QVERIFY(g->isColumnHidden(0));
        QCOMPARE(g->columnWidth(2), 150);
        // Closing takes the columns out of the model, yet the layout must come back when the same
        // fields are opened again.
        f.ds.close();
        f.ds.open();
        QVERIFY(g->isColumnHidden(0));
        QCOMPARE(g->columnWidth(2), 150);

        f.ds.close();
        // A different field list builds new columns. The hidden flag belonged to the old column 0
        // and must not pass to the field now standing there.
        f.ds.setSql("select [系统功能名称],[系统功能类别] from [操作权限集合表]");
        f.ds.open();
        QCOMPARE(g->columnCount(), 2);
        QCOMPARE(g->column(0).fieldName, QString("系统功能名称"));
        QVERIFY(!g->isColumnHidden(0));
        QCOMPARE(g->model()->rowCount(), f.ds.recordCount());
    }

    // A number column shows its widest text whole, whatever the rows, and never gets narrower
    // than the window's width for it; other columns keep their width.
    void fitTextColumnWidensToItsLongestText_data() {
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("filterTo"); // a bill the list is filtered to; empty: no filter
        QTest::addColumn<bool>("widened");
        QTest::newRow("a day's bills") << QStringList{"ZD202701030001", "ZD202701030012"} << "" << true;
        QTest::newRow("short numbers keep the width") << QStringList{"1", "22"} << "" << false;
        // Only the rows left by the filter count: the long number is filtered out, so the column
        // goes back to its 40 pixels.
        QTest::newRow("filtered to a short one") << QStringList{"ZD2027010300019999999", "7"} << "7" << false;
        QTest::newRow("filtered to a long one")
            << QStringList{"ZD2027010300019999999", "7"} << "ZD2027010300019999999" << true;
        QTest::newRow("no rows") << QStringList{} << "" << false;
        QTest::newRow("Chinese text") << QStringList{"1", "单号甲乙丙丁戊己庚辛壬癸"} << "" << true;
        // Each e here is followed by a combining accent, two code units drawn as one letter, and
        // the last two units form one surrogate pair. Counting characters would give a wrong
        // width; the text has to be measured.
        QTest::newRow("combining marks")
            << QStringList{"1", QString("ZDe\u0301e\u0301e\u0301e\u0301e\u0301e\u0301") + QChar(0xD83D) +
                                    QChar(0xDE00)}
            << "" << true;
    }
    void fitTextColumnWidensToItsLongestText() {
        QFETCH(QStringList, bills);
        QFETCH(QString, filterTo);
        QFETCH(bool, widened);
        TestDatabase db;
        // The other column gets 26 letters, far more than its 30 pixels hold, so widening the
        // wrong column would be noticed.
        for (const QString &b : bills)
            db.exec("insert into [结帐单] ([帐单号],[餐台号]) values (:b, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')",
                    {{"b", b}});
        Dataset ds(db.connection());
        ds.setSql("select [餐台号],[帐单号] from [结帐单] order by rowid");
        DBGrid grid;
        grid.setDataSource(&ds);
        grid.setFitTextFields({"帐单号"});
        ds.open();
        grid.column(0).width = 30;
        grid.column(1).width = 40;
        grid.applyColumns();
        // The filter is set after applyColumns and no second call follows, so the grid must work
        // out the width again by itself when the visible rows change.
        if (!filterTo.isEmpty()) {
            ds.setFilter(Filter::eq("帐单号", filterTo));
            ds.setFiltered(true);
        }
        // Measures with the grid's own font over the rows that remain after filtering. With no
        // rows widest stays 0, and the 40 pixel minimum decides.
        const QFontMetrics fm(grid.font());
        int widest = 0;
        for (int r = 0; r < ds.recordCount(); ++r)
            widest = qMax(widest, fm.horizontalAdvance(ds.value(r, 1).toString()));
        // the text starts 2 pixels in and keeps 2 pixels from the right edge
        QVERIFY2(grid.columnWidth(1) >= widest + 4, qPrintable(QString::number(grid.columnWidth(1))));
        QCOMPARE(grid.columnWidth(1) > 40, widened);
        QVERIFY(grid.columnWidth(1) >= 40);
        QCOMPARE(grid.column(1).width, 40); // the window's width stays the least
        QCOMPARE(grid.columnWidth(0), 30);  // not a number column: cut as before
    }

    // The choice of fields outlives a requery with longer numbers and a rebuild for other fields;
    // a hidden number column stays hidden.
    void fitTextKeptOverRequeryAndRebuild() {
        TestDatabase db;
        db.exec("insert into [结帐单] ([帐单号],[餐台号]) values ('1','A')");
        Dataset ds(db.connection());
        ds.setSql("select [帐单号],[餐台号] from [结帐单] order by rowid");
        DBGrid grid;
        grid.setDataSource(&ds);
        grid.setFitTextFields({"帐单号"});
        ds.open();
        grid.column(0).width = 40;
        grid.applyColumns();
        QCOMPARE(grid.columnWidth(0), 40);
        const QString longBill = "ZD20270103000100000000001";
        // The row is inserted behind the dataset's back, so the grid can learn of the longer
        // number only through the requery. The set width stays 40 while the shown width grows.
        db.exec("insert into [结帐单] ([帐单号],[餐台号]) values (:b,'B')", {{"b", longBill}});
        ds.requery();
        const QFontMetrics fm(grid.font());
        QVERIFY(grid.columnWidth(0) >= fm.horizontalAdvance(longBill) + 4);
        QCOMPARE(grid.column(0).width, 40);

        ds.close();
        // The same two fields in swapped order: the fit choice must follow the field name from
        // column 0 to column 1, not stay with the position.
        ds.setSql("select [餐台号],[帐单号] from [结帐单] order by rowid");
        ds.open();
        QVERIFY(!grid.column(0).fitText);
        QVERIFY(grid.column(1).fitText);
        QVERIFY(grid.columnWidth(1) >= fm.horizontalAdvance(longBill) + 4);
        // The long number still asks for a wide column here; fitting its width must not bring a
        // hidden column back.
        grid.column(1).visible = false;
        grid.applyColumns();
        QVERIFY(grid.isColumnHidden(1));
    }

    void noRowKeyShowsColumnsOnly() {
        // No rights are stored for this name. The open but empty dataset still gives four titled
        // columns, with no current cell, -1 as the selected column and an invalid field.
        Fixture f("XXXYYYZZZ");
        QCOMPARE(f.grid->columnCount(), 4);
        QCOMPARE(f.title(3), QString("操作权限"));
        QCOMPARE(f.grid->model()->rowCount(), 0);
        QVERIFY(!f.grid->currentIndex().isValid());
        QCOMPARE(f.grid->selectedColumn(), -1);
        QVERIFY(!f.grid->selectedField().isValid());
        // Clicking the empty area is no cell click.
        QSignalSpy click(f.grid, &DBGrid::cellClick);
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(click.count(), 0);
    }

    // A date-time at midnight is a day (a birthday, a period's start): the grid shows the date alone.
    void midnightShowsTheDateAlone() {
        TestDatabase db;
        db.exec("insert into [会员信息] ([会员编号],[生日],[登记日期]) values ('M1',:a,:b)",
                {{"a", QDateTime(QDate(1990, 12, 22), QTime(0, 0))},
                 {"b", QDateTime(QDate(2026, 12, 22), QTime(9, 5))}});
        Dataset ds(db.connection(), "ADODS_hyxx");
        ds.setSql("select [会员编号],[生日],[登记日期] from [会员信息]");
        ds.open();
        // The model is used without a grid, so the date rule is shown to belong to displayText and
        // not to the view. 09:05 keeps its time, with the seconds filled in.
        DatasetModel model;
        model.setDataset(&ds);
        QCOMPARE(model.displayText(0, 1), QString("1990-12-22"));
        QCOMPARE(model.displayText(0, 2), QString("2026-12-22 09:05:00"));
        QCOMPARE(ds.fieldByName("生日").asString(), QString("1990-12-22 00:00:00")); // the stored text itself
    }

    // Unlike an empty result, which keeps its columns, a closed dataset leaves the model with
    // neither rows nor columns.
    void closedDatasetShowsNothing() {
        Fixture f;
        f.ds.close();
        QCOMPARE(f.grid->model()->rowCount(), 0);
        QCOMPARE(f.grid->model()->columnCount(), 0);
        QVERIFY(!f.grid->currentIndex().isValid());
    }

    void mouseClickMovesCurrentRowAndSignals() {
        Fixture f;
        // The spies are attached after the fixture is built, so signals sent while the dataset
        // opened are not counted.
        QSignalSpy click(f.grid, &DBGrid::cellClick);
        QSignalSpy enter(f.grid, &DBGrid::colEnter);
        QSignalSpy exit(f.grid, &DBGrid::colExit);
        QCOMPARE(f.ds.recNo(), 1);
        QCOMPARE(f.grid->selectedColumn(), 0);

        // Grid row 4 is record 5, which holds R04. Leaving column 0 reports 0 through colExit, and
        // entering column 3 reports 3 through colEnter.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCenter(4, 3));
        QCOMPARE(f.ds.recNo(), 5);
        QCOMPARE(f.ds.fieldByName("系统功能名称").asString(), QString("R04"));
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).toInt(), 3);
        QCOMPARE(exit.count(), 1);
        QCOMPARE(exit.at(0).at(0).toInt(), 0);
        QCOMPARE(enter.last().at(0).toInt(), 3);
        QCOMPARE(f.grid->selectedField().name(), QString("操作权限"));

        // Another row in the same column: a click, no column change.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCenter(7, 3));
        QCOMPARE(f.ds.recNo(), 8);
        QCOMPARE(click.count(), 2);
        QCOMPARE(exit.count(), 1);

        // A double click also makes its row current: grid row 2 becomes record 3.
        QSignalSpy dbl(f.grid, &DBGrid::dblClick);
        QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCenter(2, 1));
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(f.ds.recNo(), 3);
    }

    void keyboardMovesCurrentRow_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("column");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 2 << 0;
        QTest::newRow("down down up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 2 << 0;
        QTest::newRow("up at the top") << QList<int>{Qt::Key_Up} << 1 << 0;
        // Twelve presses on ten rows stop at record 10; the selection does not wrap round to the
        // top.
        QTest::newRow("past the bottom") << QList<int>(12, Qt::Key_Down) << 10 << 0;
        // One page covers the remaining rows of this short list, so the move ends on the last
        // record.
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 10 << 0;
        QTest::newRow("right keeps the row") << QList<int>{Qt::Key_Down, Qt::Key_Right} << 2 << 1;
    }
    void keyboardMovesCurrentRow() {
        QFETCH(QList<int>, keys);
        QFETCH(int, recNo);
        QFETCH(int, column);
        // Each data row starts afresh at record 1 and column 0, so the expected values are
        // absolute positions.
        Fixture f;
        for (int k : keys)
            QTest::keyClick(f.grid, Qt::Key(k));
        QCOMPARE(f.ds.recNo(), recNo);
        QCOMPARE(f.grid->currentIndex().row(), recNo - 1);
        QCOMPARE(f.grid->selectedColumn(), column);
    }

    void keyboardColumnSignalsInOrder() {
        Fixture f;
        // Both signals write to one list, which fixes their order relative to each other: the exit
        // from the old column comes before the entry into the new one. Two separate spies could
        // not show that.
        QStringList events;
        connect(f.grid, &DBGrid::colExit, this, [&](int c) { events << QString("exit %1").arg(c); });
        connect(f.grid, &DBGrid::colEnter, this, [&](int c) { events << QString("enter %1").arg(c); });
        QTest::keyClick(f.grid, Qt::Key_Right);
        QTest::keyClick(f.grid, Qt::Key_Down); // same column: nothing
        QTest::keyClick(f.grid, Qt::Key_Right);
        QCOMPARE(events, QStringList({"exit 0", "enter 1", "exit 1", "enter 2"}));
    }

    void datasetMovesSelection() {
        Fixture f;
        f.grid->setSelectedColumn(2);
        // Record 6 is grid row 5. The column chosen on the line before must be kept when the
        // dataset moves the row.
        f.ds.setRecNo(6);
        QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(5, 2));
        QVERIFY(f.grid->selectionModel()->isSelected(f.grid->model()->index(5, 2)));
        QVERIFY(f.ds.locate("系统功能名称", "R09"));
        QCOMPARE(f.grid->currentIndex().row(), 9);
        f.ds.first();
        QCOMPARE(f.grid->currentIndex().row(), 0);
        // A requery keeps the row, and the grid follows.
        f.ds.setRecNo(4);
        f.ds.requery();
        // Compared with the dataset's own current row instead of a fixed number: what matters here
        // is that the two agree.
        QCOMPARE(f.grid->currentIndex().row(), f.ds.currentRow());
    }

    void wholeRowSelection() {
        Fixture f;
        f.grid->setRowSelect(true);
        f.ds.setRecNo(3);
        const QModelIndexList sel = f.grid->selectionModel()->selectedIndexes();
        // Four selected cells are one row across the four columns, and row 2 is record 3.
        QCOMPARE(sel.size(), 4);
        for (const QModelIndex &i : sel)
            QCOMPARE(i.row(), 2);
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCenter(6, 1));
        QCOMPARE(f.ds.recNo(), 7);
        // The click must replace the earlier selection and not add to it, so exactly one row stays
        // selected.
        QCOMPARE(f.grid->selectionModel()->selectedRows().size(), 1);
    }

    void filteredDatasetShowsFilteredRows() {
        Fixture f;
        f.ds.setFilter(Filter::eq("系统功能类别", "奇") && Filter::isTrue("操作权限"));
        f.ds.setFiltered(true);
        // R03 and R09 are odd and granted.
        QCOMPARE(f.grid->model()->rowCount(), 2);
        QCOMPARE(f.grid->cellText(0, 2), QString("R03"));
        QCOMPARE(f.grid->cellText(1, 2), QString("R09"));
        // Grid row 1 now means the second filtered row, R09; without the filter the same place
        // would be R01.
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCenter(1, 2));
        QCOMPARE(f.ds.fieldByName("系统功能名称").asString(), QString("R09"));
        f.ds.setFiltered(false);
        QCOMPARE(f.grid->model()->rowCount(), 10);
        // Removing the filter changes the row numbers, so the grid has to look up the current
        // record's place again.
        QCOMPARE(f.grid->currentIndex().row(), f.ds.currentRow());
    }

    void readOnlyUnlessEditingAllowed() {
        Fixture f;
        const QModelIndex cell = f.grid->model()->index(1, 2);
        // A grid is read-only by default, and three ways are tried: the cell's flags, writing
        // through the model, and F2, which must not open an editor.
        QVERIFY(!(f.grid->model()->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!f.grid->model()->setData(cell, "X"));
        QTest::keyClick(f.grid, Qt::Key_F2);
        QVERIFY(!f.grid->findChild<QLineEdit *>());

        f.grid->setEditing(true);
        // A read-only column stays closed even though editing is switched on for the grid as a
        // whole.
        f.grid->columnByField("系统功能名称").readOnly = true;
        f.grid->applyColumns();
        QVERIFY(!(f.grid->model()->flags(cell) & Qt::ItemIsEditable));
        const QModelIndex flag = f.grid->model()->index(1, 3);
        QVERIFY(f.grid->model()->flags(flag) & Qt::ItemIsEditable);
        // The cell is not on the current record, so the write has to move the dataset to record 2
        // first. R01 starts ungranted, because 1 is not divisible by 3, so the stored 1 can only
        // come from this edit.
        QVERIFY(f.grid->model()->setData(flag, "True"));
        QCOMPARE(f.ds.recNo(), 2);
        QCOMPARE(db(f, "select [操作权限] from [工作人员操作权限] where [系统功能名称]='R01'").toInt(), 1);
        QCOMPARE(f.grid->cellText(1, 3), QString("True"));
    }

    void editFailureIsReportedNotThrown() {
        Fixture f;
        TestUiScript ui;
        f.grid->setEditing(true);
        // The rows are already loaded, so the grid still has a cell to edit while the write behind
        // it must fail. The model has to turn the DbError into a message and return false, since
        // Qt does not support exceptions passing through its event handling.
        f.db.exec("drop table [工作人员操作权限]");
        QVERIFY(!f.grid->model()->setData(f.grid->model()->index(0, 2), "Z"));
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.first().dbError);
    }

    void largeDatasetScrollsToItsEnd() {
        TestDatabase db;
        db.exec("create table big (n INTEGER, t TEXT)");
        // The recursive query counts from 1 to 5000 inside the database, which avoids 5000
        // separate inserts. Number n ends up in grid row n - 1.
        db.exec("with recursive c(i) as (select 1 union all select i+1 from c where i<5000) "
                "insert into big select i, 'row ' || i from c");
        Dataset ds(db.connection());
        ds.setSql("select n, t from big order by n");
        DBGrid grid;
        grid.resize(400, 300);
        grid.setDataSource(&ds);
        ds.open();
        grid.show();
        QCOMPARE(grid.model()->rowCount(), 5000);
        ds.last();
        QCOMPARE(grid.currentIndex().row(), 4999);
        // It is not enough that the last row is current; its rectangle must also overlap the
        // visible area, which proves that the view has scrolled.
        QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(4999, 0))));
        QCOMPARE(grid.cellText(4999, 1), QString("row 5000"));
        // The mask leaves out the vertical part of the alignment, so only the right alignment of a
        // number column is tested.
        QCOMPARE(grid.model()->index(4999, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
    }

    void keyFilters_data() {
        QTest::addColumn<bool>("amount");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("want");
        QTest::newRow("amount digits and point") << true << "12.50"
                                                 << "12.50";
        QTest::newRow("amount letters dropped") << true << "1a2b.c5"
                                                << "12.5";
        QTest::newRow("amount one point") << true << "1.2.3"
                                          << "1.23";
        QTest::newRow("amount no minus, space, plus") << true << "-1 +2"
                                                      << "12";
        // The full-width ２ is a digit to Unicode, so a general digit test would let it in. Only
        // the ASCII digits may pass.
        QTest::newRow("amount full-width digit") << true << "1２3"
                                                 << "13";
        // Each \b stands for one press of Backspace: 123 shrinks to 1, and the 4 then makes 14.
        QTest::newRow("amount backspace") << true << "123\b\b4"
                                          << "14";
        // Two presses remove the 5 and the point, so a new point is allowed. The rule looks at the
        // present text, not at what was typed earlier.
        QTest::newRow("amount point after deleting one") << true << "1.5\b\b.7"
                                                         << "1.7";
        QTest::newRow("whole digits") << false << "0123"
                                      << "0123";
        QTest::newRow("whole no point") << false << "12.5"
                                        << "125";
        QTest::newRow("whole letters") << false << "a1b2"
                                       << "12";
        QTest::newRow("whole backspace") << false << "12\b3"
                                         << "13";
    }
    void keyFilters() {
        QFETCH(bool, amount);
        QFETCH(QString, typed);
        QFETCH(QString, want);
        QLineEdit e;
        amount ? InstallAmountKeyFilter(&e) : InstallWholeNumberKeyFilter(&e);
        for (QChar c : typed) {
            // Characters go in one by one as key events, because setText would bypass the filter.
            // Those beyond ASCII have no matching key, so they are sent as an unknown key that
            // carries the text.
            if (c == u'\b')
                QTest::keyClick(&e, Qt::Key_Backspace);
            else if (c.unicode() < 128)
                QTest::keyClicks(&e, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(e.text(), want);
    }

    void keyFiltersKeepEditingKeysAndHoldPaste() {
        QLineEdit e;
        InstallAmountKeyFilter(&e);
        QTest::keyClicks(&e, "125");
        QTest::keyClick(&e, Qt::Key_Left);
        QTest::keyClick(&e, Qt::Key_Left);
        // Two steps left from the end of 125 put the cursor behind the 1, so the point lands in
        // the middle and gives 1.25.
        QTest::keyClicks(&e, ".");
        QCOMPARE(e.text(), QString("1.25"));
        QTest::keyClick(&e, Qt::Key_Home);
        QTest::keyClick(&e, Qt::Key_Delete);
        QCOMPARE(e.text(), QString(".25"));
        // Replacing the selected point with another one is fine.
        e.selectAll();
        // The selected text disappears as the key arrives, so the check for a second point must
        // leave the selection out.
        QTest::keyClicks(&e, ".");
        QCOMPARE(e.text(), QString("."));
        // Inserted (pasted) text is held to the same characters.
        e.clear();
        // An insertion is taken or refused as a whole: 12abc leaves the box empty, where typing
        // the same characters would have left 12.
        e.insert("12abc");
        QCOMPARE(e.text(), QString());
        e.insert("3.5");
        QCOMPARE(e.text(), QString("3.5"));
        // The digits are fine, but 3.5 already holds a point, so the whole insertion is refused.
        e.insert(".1");
        QCOMPARE(e.text(), QString("3.5"));
        // Text the program put there stays editable.
        e.setText("-5.00");
        // The minus could not have been typed here, yet deleting must work on text the filter
        // itself would refuse; otherwise the user could not correct it.
        QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.text(), QString("-5.0"));
        e.setText("abc");
        QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.text(), QString("ab"));
    }

    void enterMovesFocusLikeTab() {
        QDialog dlg;
        auto *lay = new QVBoxLayout(&dlg);
        // Created in tab order.
        auto *e1 = new QLineEdit(&dlg);
        auto *e2 = new QLineEdit(&dlg);
        auto *combo = new QComboBox(&dlg);
        combo->setEditable(true);
        auto *check = new QCheckBox("x", &dlg);
        auto *e3 = new QLineEdit(&dlg);
        auto *ok = new QPushButton("确定", &dlg);
        // As the default button, this one would be clicked by an unhandled Enter. Its click count
        // staying at 0 shows that Enter was used up for moving the focus.
        ok->setDefault(true);
        for (QWidget *w : std::initializer_list<QWidget *>{e1, e2, combo, check, e3, ok})
            lay->addWidget(w);
        // The property switches the behaviour off for a single widget, while the others in the
        // dialog keep it.
        e3->setProperty(kEnterAsTabProperty, false);
        InstallEnterAsTab(&dlg);
        QSignalSpy pressed(ok, &QPushButton::clicked);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        e1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e2);
        // The Enter key of the number pad has its own key code and modifier, so it is tried
        // separately from Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        // In an editable combo box the focus may be reported on the box or on the line edit inside
        // it; both count as having arrived.
        QVERIFY(QApplication::focusWidget() == combo || QApplication::focusWidget() == combo->lineEdit());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), check);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e3);
        QCOMPARE(pressed.count(), 0);
        // The opted-out box leaves Enter to the default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
    }

    void currencyEdit_data() {
        QTest::addColumn<double>("set");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << 12.0 << "12.00" << 12.0;
        // Binary floating point holds 1.125 exactly, so this is a true half: it shows as 1.13,
        // where rounding to even would show 1.12. Only the text is rounded; the value stays 1.125.
        QTest::newRow("half cent shown away from zero, held as put in") << 1.125 << "1.13" << 1.125;
        QTest::newRow("zero") << 0.0 << "0.00" << 0.0;
        QTest::newRow("negative") << -3.5 << "-3.50" << -3.5;
    }
    void currencyEdit() {
        QFETCH(double, set);
        QFETCH(QString, shown);
        QFETCH(double, value);
        CurrencyEdit e;
        // A new box already shows 0.00 before a value is set.
        QCOMPARE(e.text(), QString("0.00"));
        e.setValue(set);
        QCOMPARE(e.text(), shown);
        QCOMPARE(e.value(), value);
    }

    void currencyEditTypedAndReformatted() {
        QDialog dlg;
        CurrencyEdit *e = nullptr;
        QLineEdit *other = nullptr;
        QVERIFY(showCurrencyEdit(dlg, e, other));
        e->setFocus();
        // With the initial 0.00 selected, the first key replaces it. The x is dropped, and the
        // text stays as typed until the focus leaves.
        e->selectAll();
        QTest::keyClicks(e, "8x.5");
        QCOMPARE(e->text(), QString("8.5"));
        QCOMPARE(e->value(), 8.5);
        // The spy starts after the typing, so the signal it counts comes from leaving the box,
        // when 8.5 is rewritten as 8.50.
        QSignalSpy changed(e, &CurrencyEdit::valueChanged);
        other->setFocus();
        QCOMPARE(e->text(), QString("8.50"));
        QVERIFY(changed.count() >= 1);
        // An empty box counts as 0; reading its value needs no special case in the caller.
        e->clear();
        QCOMPARE(e->value(), 0.0);
    }

    // What is typed is the value, also once the box shows it at cents; a minus goes at the start.
    void currencyEditTypedValue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("a tenth of a cent kept") << "0.125" << "0.13" << 0.125;
        // Like 0.125, the value 0.375 is an exact half at cents and shows as 0.38, away from zero.
        QTest::newRow("three-eighths") << "0.375" << "0.38" << 0.375;
        QTest::newRow("minus") << "-5" << "-5.00" << -5.0;
        QTest::newRow("minus with cents") << "-50.5" << "-50.50" << -50.5;
        QTest::newRow("second minus dropped") << "--5" << "-5.00" << -5.0;
        // A minus is accepted only at the start, so here it is dropped and the amount stays
        // positive.
        QTest::newRow("minus after a digit dropped") << "5-" << "5.00" << 5.0;
        // A point or a minus without digits is no number; it becomes 0 once the box is left.
        QTest::newRow("lone point") << "." << "0.00" << 0.0;
        QTest::newRow("lone minus") << "-" << "0.00" << 0.0;
    }
    void currencyEditTypedValue() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        QDialog dlg;
        CurrencyEdit *e = nullptr;
        QLineEdit *other = nullptr;
        QVERIFY(showCurrencyEdit(dlg, e, other));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, typed);
        // Leaving the box triggers the reformatting, so the text and the value are compared only
        // after this step.
        other->setFocus();
        QCOMPARE(e->text(), shown);
        QCOMPARE(e->value(), value);
        // Leaving the box again does not round what it holds.
        e->setFocus();
        other->setFocus();
        QCOMPARE(e->value(), value);
        // A caller's text is the value too.
        e->setText("2.345");
        QCOMPARE(e->value(), 2.345);
    }

    void dateEdit() {
        // The clock is fixed only while the box is constructed, so the date found later must have
        // been taken then. Releasing it before the checks keeps a failing check from leaving the
        // clock fixed for later tests.
        clock_control::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 15)));
        DateEdit d;
        clock_control::release();
        QCOMPARE(d.date(), QDate(2026, 3, 7));
        QCOMPARE(d.text(), QString("2026-03-07"));
        QVERIFY(d.calendarPopup());
        d.setDate(QDate(2025, 12, 31));
        QCOMPARE(d.text(), QString("2025-12-31"));
        // The day runs from 00:00:00 to 23:59:59, both ends belonging to the same date whatever
        // day is chosen.
        QCOMPARE(d.dayStart(), QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)));
        QCOMPARE(d.dayEnd(), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    }

private:
    // Asks the database directly, past the rows the dataset has loaded, so the result is what was
    // really stored.
    static QVariant db(Fixture &f, const QString &sql) { return f.db.scalar(sql); }

    // A shown dialog with an amount box and a box to move the focus to.
    static bool showCurrencyEdit(QDialog &dlg, CurrencyEdit *&e, QLineEdit *&other) {
        // Both widgets are children of the dialog and are deleted with it, so the caller's
        // pointers are good only while dlg lives. False means the window did not become active,
        // and focus changes could not be relied on.
        e = new CurrencyEdit(&dlg);
        other = new QLineEdit(&dlg);
        auto *lay = new QVBoxLayout(&dlg);
        lay->addWidget(e);
        lay->addWidget(other);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        return QTest::qWaitForWindowActive(&dlg);
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
