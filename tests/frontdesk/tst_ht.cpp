/*
 * Drives the table dialogs through the main window's own actions, then compares the database rows,
 * the board's icons and counters, and the messages shown. Every test gets a fresh database and a
 * fixed clock, and its main window is made after the venue's rows are written. Where a dialog
 * would wait for an operator, a function stored in TestUiScript under the dialog's name presses
 * the buttons and hands back the result. The forms are global and live through all tests, so a
 * result from an earlier test can still be in them.
 */
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "frontdesk/ctzt.h"
#include "frontdesk/ht.h"
#include "tests/frontdesk/moves_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QComboBox>
#include <QToolButton>

// Changing a bill's table (statuses, bill, lines, commission rows, board) and setting a table's
// status by hand (statuses, images, counters, refusals, the way to a reservation).
class TestTablesAndStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Wraps the current database anew on each call, so it is usable only between init() and
    // cleanup(), while db holds one.
    MovesVenue v() { return MovesVenue{*db}; }
    const QString kA1 = MovesVenue::kA1;

    // "更换餐台" on A1, choosing `target` (empty: none) and pressing "确定".
    QStringList changeA1(TestUiScript &ui, const QString &target) {
        // Gets the names in the target box followed by the box's current index: F1, F2, -1 means
        // two tables offered and none chosen.
        QStringList offered;
        ui.onModal["htForm"] = [&offered, target](QDialog *) {
            // The form is shared by all tests, and an Accepted left by an earlier change would
            // pass for the outcome of this click.
            htForm->setResult(QDialog::Rejected);
            for (int i = 0; i < htForm->ComboBox1->count(); ++i)
                offered << htForm->ComboBox1->itemText(i);
            offered << QString::number(htForm->ComboBox1->currentIndex());
            // With an empty target findText() finds no item and gives -1, and index -1 leaves the
            // box without a choice.
            htForm->ComboBox1->setCurrentIndex(htForm->ComboBox1->findText(target));
            htForm->BitBtn1->click();
            return htForm->result();
        };
        // The action takes its table from the board's selection, so selecting comes first.
        SelectTable("A1");
        mainForm->N18Click();
        return offered;
    }
    // Sums up a table as its status and its numbers of bills, consumption lines and commission
    // rows; "可供 0 0 0" is a free table with nothing left on it.
    QString where(const QString &table) {
        return QStringList{
            v().venue().status(table),
            QString::number(v().count("select count(*) from [顾客开单] where [餐台号]=:c", {{"c", table}})),
            QString::number(v().count("select count(*) from [顾客消费] where [餐台号]=:c", {{"c", table}})),
            QString::number(v().count("select count(*) from [员工提成] where [餐台号]=:c", {{"c", table}}))}
            .join(' ');
    }

private Q_SLOTS:
    // The forms are created once, with a database and a script alive around them. Both end with
    // this function, while the forms stay for all tests.
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        clock_control::setFixed(MovesVenue::kNow);
        db = std::make_unique<TestDatabase>();
        v().build();
        Venue x = v().venue();
        x.table("S1", "大厅", "停用");
        x.table("D1", "大厅", "脏台");
        x.table("R1", "大厅", "预订");
        // Comes after the tables are written, so that the board and its counters include S1, D1
        // and R1.
        MakeMainWindow("超级用户");
    }
    void cleanup() {
        // The forms outlive the database, so they are hidden while it still exists.
        htForm->hide();
        ctztForm->hide();
        db.reset();
        clock_control::release();
    }

    // A1's bill, lines and commission rows move to the free F2; A1 becomes free, F2 occupied; the
    // board shows both; counters, amounts and the top-up stay as they were.
    void changeTable() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 5, 3, kA1, "A1");
        // A line on another occupied table shows that the change is limited to A1's bill; A2 must
        // still have its own bill and both lines afterwards.
        v().order(MovesVenue::kA2, "A2", "D01", "咖啡", 10, 1);
        const QStringList linesBefore = v().lines(kA1, "A1");
        const QString counters = BoardCounters();
        // Nine tables: 4 occupied, 2 free, 1 reserved, 1 out of service, and 4 of 9 is 44.44%. The
        // dirty D1 is the ninth and appears only in the total.
        QCOMPARE(counters, QString("9 4 2 1 1 44.44%"));
        TestUiScript ui;
        QCOMPARE(changeA1(ui, "F2"), QStringList({"F1", "F2", "-1"})); // the free tables, none chosen
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(htForm->Label3->text(), QString("A1"));
        QCOMPARE(where("A1"), QString("可供 0 0 0"));
        // The expected line count comes from the list read before the change, so a lost or doubled
        // line fails here.
        QCOMPARE(where("F2"), QString("占用 1 %1 1").arg(linesBefore.size()));
        QCOMPARE(v().lines(kA1, "F2"), linesBefore);
        QCOMPARE(v().commissionRows(), QStringList{QString("王五/5/3/10/%1/F2/%2").arg(kA1).arg(id)});
        QCOMPARE(v().total(kA1, "F2"), 215.0);
        QCOMPARE(v().topUp(kA1, "F2"), QString("170.00|170.0"));
        QCOMPARE(
            db->scalar("select [押金金额]||'|'||[进店时间] from [顾客开单] where [餐台号]='F2'").toString(),
            QString("100.0|2026-12-21 19:05:00"));
        QCOMPARE(where("A2"), QString("占用 1 2 0"));
        QVERIFY(BoardShows("A1", 0));
        QVERIFY(BoardShows("F2", 1));
        // One table is freed as another is taken, so occupied and free both end where they began.
        QCOMPARE(BoardCounters(), counters);
    }

    // A pending reservation keeps the old table reserved (and counted so); a cancelled one does not.
    void oldTableKeepsItsReservation_data() {
        QTest::addColumn<QString>("reservation");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("counters");
        // F1 is taken, so free drops from 2 to 1, and A1 joins R1 as reserved, giving 2. In the
        // cancelled row A1 becomes free instead and makes up for F1.
        QTest::newRow("pending") << "预订中"
                                 << "预订" << 2 << "9 4 1 2 1 44.44%";
        QTest::newRow("cancelled") << "已取消"
                                   << "可供" << 0 << "9 4 2 1 1 44.44%";
    }
    void oldTableKeepsItsReservation() {
        QFETCH(QString, reservation);
        QFETCH(QString, status);
        QFETCH(int, image);
        QFETCH(QString, counters);
        v().venue().reservation("大厅", "A1", "李女士", MovesVenue::kNow.addSecs(3600), reservation);
        TestUiScript ui;
        changeA1(ui, "F1");
        QCOMPARE(v().venue().status("A1"), status);
        QCOMPARE(v().venue().status("F1"), QString("占用"));
        QVERIFY(BoardShows("A1", image));
        QCOMPARE(BoardCounters(), counters);
    }

    // No target (also when no table is free): refused, nothing written, the dialog open.
    void changeWithoutTarget() {
        // With every free table put out of service the box has nothing to offer, and the window is
        // made again to match the changed rows.
        db->exec("update [包间信息] set [餐台状态]='停用' where [餐台状态]='可供'");
        MakeMainWindow("超级用户");
        // Taken after the update above, so that only what the refused change might write can
        // differ.
        const QString before = DatabaseDump(db->connection());
        TestUiScript ui;
        QCOMPARE(changeA1(ui, ""), QStringList{"-1"});
        QCOMPARE(ui.texts(), QStringList{"调整后的餐台不能为空！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(htForm->result() != QDialog::Accepted);
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void changeIsAllOrNothing() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 5, 3, kA1, "A1");
        v().venue().reservation("大厅", "A1", "李女士", MovesVenue::kNow.addSecs(3600));
        TestUiScript ui;
        ui.onModal["htForm"] = [&](QDialog *) {
            htForm->ComboBox1->setCurrentIndex(htForm->ComboBox1->findText("F1"));
            // The check macros leave their function with a plain return, which the outer handler
            // cannot use because it returns the dialog's result. The inner function takes that
            // return, and the handler still ends properly.
            [&] {
                // Clicks while the statements are made to fail one after another. The last
                // function checks that F1 is still chosen, since each click takes its target from
                // the box.
                const AllOrNothingResult r = RunFailingEachStatement(
                    db->connection(), [&] { htForm->BitBtn1->click(); },
                    [&] { QCOMPARE(htForm->ComboBox1->currentText(), QString("F1")); });
                QVERIFY2(r.ok, qPrintable(r.failure));
                // what the window shows afterwards is read before the commit
                QCOMPARE(r.afterCommit, 0);
            }();
            return htForm->result();
        };
        SelectTable("A1");
        mainForm->N18Click();
        // A1 stays reserved for its pending reservation. One bill, three lines and one commission
        // row on F1 show that the failed attempts left no extra copies behind.
        QCOMPARE(where("A1"), QString("预订 0 0 0"));
        QCOMPARE(where("F1"), QString("占用 1 3 1"));
    }

    void statusButtons_data() {
        // The button number is the tail of SpeedButton1 to SpeedButton4, which ask for free,
        // reserved, out of service and dirty in that order.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("status");   // afterwards
        QTest::addColumn<int>("image");        // -1: the board as it was
        QTest::addColumn<QString>("counters"); // free and out of service afterwards
        QTest::addColumn<QString>("message");
        // The refusal for leaving an occupied or reserved table's status. Reserved to reserved is
        // the exception: nothing changes, so it closes without a message.
        const QString held = "没有可寄托的主单，不能改变其状态！";
        // free 2, out of service 1 before
        QTest::newRow("free to free") << "F1" << 1 << "可供" << -1 << "2 1"
                                      << "";
        // S1 moves between two counted states: free goes from 2 to 3 and out of service from 1 to
        // 0.
        QTest::newRow("out of service to free") << "S1" << 1 << "可供" << 0 << "3 0"
                                                << "";
        QTest::newRow("dirty to free") << "D1" << 1 << "可供" << 0 << "3 1"
                                       << "";
        QTest::newRow("reserved to free") << "R1" << 1 << "预订" << -1 << "2 1" << held;
        QTest::newRow("occupied to free") << "A1" << 1 << "占用" << -1 << "2 1" << held;
        // Free to reserved has no row here, because that click leads to the reservation entry;
        // reserveFromTheStatusDialog() covers it.
        QTest::newRow("out of service to reserved") << "S1" << 2 << "停用" << -1 << "2 1"
                                                    << "此餐台处于停用状态，请选择其它餐台预订！";
        QTest::newRow("dirty to reserved") << "D1" << 2 << "脏台" << -1 << "2 1"
                                           << "此餐台处于脏台状态，请选择其它餐台预订！";
        QTest::newRow("reserved to reserved") << "R1" << 2 << "预订" << -1 << "2 1"
                                              << "";
        QTest::newRow("occupied to reserved") << "A1" << 2 << "占用" << -1 << "2 1" << held;
        QTest::newRow("free to out of service") << "F1" << 3 << "停用" << 4 << "1 2"
                                                << "";
        QTest::newRow("out of service to out of service") << "S1" << 3 << "停用" << -1 << "2 1"
                                                          << "";
        // Leaving the dirty state lowers no counter, so only out of service moves, from 1 to 2.
        QTest::newRow("dirty to out of service") << "D1" << 3 << "停用" << 4 << "2 2"
                                                 << "";
        QTest::newRow("reserved to out of service") << "R1" << 3 << "预订" << -1 << "2 1" << held;
        QTest::newRow("occupied to out of service") << "A1" << 3 << "占用" << -1 << "2 1" << held;
        QTest::newRow("free to dirty") << "F1" << 4 << "脏台" << 3 << "1 1"
                                       << "";
        // no counter of its own: out of service goes down, nothing goes up
        QTest::newRow("out of service to dirty") << "S1" << 4 << "脏台" << 3 << "2 0"
                                                 << "";
        QTest::newRow("dirty to dirty") << "D1" << 4 << "脏台" << -1 << "2 1"
                                        << "";
        QTest::newRow("reserved to dirty") << "R1" << 4 << "预订" << -1 << "2 1" << held;
        QTest::newRow("occupied to dirty") << "A1" << 4 << "占用" << -1 << "2 1" << held;
    }
    void statusButtons() {
        QFETCH(QString, table);
        QFETCH(int, button);
        QFETCH(QString, status);
        QFETCH(int, image);
        QFETCH(QString, counters);
        QFETCH(QString, message);
        const QString statusBefore = v().venue().status(table);
        const int imageBefore = TableImageIndex(statusBefore);
        TestUiScript ui;
        // Neither Accepted nor Rejected, so a dialog that never opened cannot pass for one that
        // closed with success.
        int result = -1;
        QString shown;
        ui.onModal["ctztForm"] = [&](QDialog *) {
            ctztForm->setResult(QDialog::Rejected);
            // Read before the click, so that it is the status the dialog opened with.
            shown = ctztForm->Label3->text() + " " + ctztForm->Label4->text() + " " + ctztForm->fjlx;
            ctztForm->findChild<QToolButton *>(QString("SpeedButton%1").arg(button))->click();
            result = ctztForm->result();
            return result;
        };
        SelectTable(table);
        mainForm->N20Click();
        QCOMPARE(shown, table + " " + statusBefore + " 大厅");
        QCOMPARE(v().venue().status(table), status);
        QVERIFY(BoardShows(table, image < 0 ? imageBefore : image));
        QCOMPARE(mainForm->Label24->text() + " " + mainForm->Label26->text(), counters);
        // Occupied and reserved stay at 4 and 1 in every row, because no permitted change here
        // starts or ends in either state.
        QCOMPARE(mainForm->Label23->text() + " " + mainForm->Label25->text(), QString("4 1"));
        if (message.isEmpty()) {
            QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
            QCOMPARE(result, int(QDialog::Accepted)); // changed or nothing to change: closed
        } else {
            QCOMPARE(ui.texts(), QStringList{message});
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QVERIFY(result != QDialog::Accepted); // a refusal keeps the dialog open
        }
    }

    // "变为预订" on a free table opens the reservation entry for it, after the reservation right;
    // without an entry registered it does nothing.
    void reserveFromTheStatusDialog() {
        // This user may open the status dialog but has no reservation right yet, so the first
        // click must be refused.
        v().grant("李四", "餐台状态");
        MakeMainWindow("李四");
        QStringList opened;
        RegisterWindowOpener("TyddjlrForm.status",
                             [&] { opened << ctztForm->Label3->text() + " " + ctztForm->fjlx; });
        TestUiScript ui;
        int result = -1;
        ui.onModal["ctztForm"] = [&](QDialog *) {
            ctztForm->setResult(QDialog::Rejected);
            ctztForm->SpeedButton2->click();
            result = ctztForm->result();
            return result;
        };
        SelectTable("F1");
        mainForm->N20Click();
        QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行预订管理操作！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(opened.isEmpty());
        QVERIFY(result != QDialog::Accepted);
        // Granted while the main window is already open: the right has to count at the next click,
        // without making the window again.
        v().grant("李四", "预订管理");
        // Only the recorded messages need to go; the handler set above answers the next two
        // openings as well.
        ui.clear();
        mainForm->N20Click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(opened, QStringList{"F1 大厅"});
        QCOMPARE(v().venue().status("F1"), QString("可供")); // the entry writes the reservation
        // An empty function takes the entry away, and with it the reference to the local list. The
        // click below must then add nothing to that list and show no message.
        RegisterWindowOpener("TyddjlrForm.status", {});
        mainForm->N20Click();
        QCOMPARE(opened.size(), 1);
        QVERIFY(ui.messages.isEmpty());
    }

    // A double click on an out-of-service or dirty table opens the status dialog.
    void doubleClickOpensStatus() {
        TestUiScript ui;
        for (const char *t : {"S1", "D1"}) {
            SelectTable(t);
            // The handler is given the list that holds the item, as a real double click would do.
            mainForm->NewListViewDblClick(BoardItem(t)->listWidget());
        }
        QCOMPARE(ui.modals, QStringList({"ctztForm", "ctztForm"}));
        // D1 was clicked last, so the dialog must show its status and not that of S1.
        QCOMPARE(ctztForm->Label4->text(), QString("脏台"));
    }
};

// Supplies main() with an application object for the widgets. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTablesAndStatus)
#include "tst_ht.moc"
