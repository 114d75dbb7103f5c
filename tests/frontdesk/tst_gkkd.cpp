/*
 * Opens bills the way an operator does, through the main window's handlers and scripted dialogs,
 * and reads back the bill, its lines, the table's status, the board and the printed slip. init()
 * gives each test a new database with the same five tables and holds the clock at one instant,
 * which makes bill numbers and times predictable. A handler has to be registered before the click
 * that opens its window, because the click runs the handler and returns after it. On a reserved
 * table the arrival picker comes first; the reservations ticked there travel to the bill window in
 * ydbh and are removed together with the opening.
 */
#include "app/forms.h"
#include "core/mypreview.h"
#include "frontdesk/billrules.h"
#include "frontdesk/gkkd.h"
#include "frontdesk/gkkdreport.h"
#include "frontdesk/xzydbk.h"
#include "frontdesk/zjxf.h"
#include "platform/db/faulthook.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>
#include <sqlite3.h>

// Seating guests: the bill window on a free, a reserved and an occupied table, the arrival picker
// and the opening slip.
class TestOpenBill : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 5, 0)}; // a Monday
    std::unique_ptr<TestDatabase> db;
    // Built from the present database on each call, so it follows db when init() or a test
    // replaces it.
    Venue venue() { return Venue{*db}; }

    // 大厅 with a minimum of 200 and a billing type; 散台 with neither.
    void standardVenue() {
        // O1 is marked as occupied but has no bill row; tests that need one add it with
        // openBill().
        Venue v = venue();
        v.roomType("大厅", 200, "标准");
        v.roomType("散台", 0, "");
        v.table("A1", "大厅", "可供");
        v.table("A2", "大厅", "可供");
        v.table("R1", "大厅", "预订");
        v.table("S1", "散台", "可供");
        v.table("O1", "散台", "占用");
    }
    // Answers the bill window by typing and pressing "确定".
    void answerBill(TestUiScript &ui, double deposit, const QString &remark, bool order = false,
                    bool slip = false, std::function<void()> check = {}) {
        // The handler runs long after this function has returned, and again for each later
        // opening, so it captures its arguments by copy. The check runs first, while the window
        // still shows the values it was prepared with.
        ui.onModal["gkkdForm"] = [=](QDialog *) {
            if (check) check();
            gkkdForm->CurrencyEdit1->setValue(deposit);
            gkkdForm->Memo1->setPlainText(remark);
            // Both boxes are set each time, even to false, because the window keeps their state
            // from one use to the next.
            gkkdForm->CheckBox1->setChecked(order);
            gkkdForm->CheckBox2->setChecked(slip);
            gkkdForm->BitBtn1->click();
            return gkkdForm->result();
        };
    }
    // Returns the first matching row, keyed by column name. An empty map means that the table has
    // no bill, which storedOpeningIsNeverAnError() uses to tell failed openings apart.
    QVariantMap billRow(const QString &table) {
        Statement st(db->connection()->handle(), "select * from [顾客开单] where [餐台号]=:c");
        st.bind({{"c", table}});
        QVariantMap row;
        if (!st.step()) return row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(QString::fromUtf8(sqlite3_column_name(st.handle(), i)), st.value(i));
        return row;
    }

private Q_SLOTS:
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms(); // the windows and their openers, as the program makes them
    }
    void init() {
        clock_control::setFixed(kNow);
        // The tables must be in the new database before the main window is made, since tests read
        // the board's counters straight after init().
        db = std::make_unique<TestDatabase>();
        standardVenue();
        MakeMainWindow("超级用户");
        // Slip previews left open by an earlier test would spoil the tests that expect exactly
        // one.
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
    }
    void cleanup() {
        db.reset();
        clock_control::release();
    }

    void newBillOnAFreeTable() {
        TestUiScript ui;
        // Five tables, of which 1 is occupied, 3 are free and 1 is reserved; 1 of 5 gives 20.00%.
        // Later tests start from this line.
        QCOMPARE(BoardCounters(), QString("5 1 3 1 0 20.00%"));
        SelectTable("A1");
        answerBill(ui, 100, "  生日聚会 ", false, false, [] {
            QCOMPARE(gkkdForm->Label6->text(), QString("大厅"));
            QCOMPARE(gkkdForm->Label7->text(), QString("A1"));
            QCOMPARE(gkkdForm->Label8->text(), QString("200.00"));
            QCOMPARE(gkkdForm->CurrencyEdit1->value(), 0.0);
            QVERIFY(gkkdForm->Memo1->toPlainText().isEmpty());
            QVERIFY(gkkdForm->kdbz);
            QVERIFY(!gkkdForm->ydbz);
        });
        mainForm->ToolButton1Click();
        QCOMPARE(ui.modals, QStringList{"gkkdForm"});
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));

        const QVariantMap bill = billRow("A1");
        // The number is KD, the date 20261221 and a four-digit counter that starts at 0001 for the
        // day.
        QCOMPARE(bill.value("帐单号").toString(), QString("KD202612210001"));
        QCOMPARE(bill.value("宾客姓名").toString(), QString("*"));
        QCOMPARE(bill.value("计费类型").toString(), QString("标准"));
        QCOMPARE(bill.value("押金金额").toDouble(), 100.0);
        // The bill starts at the room type's minimum of 200 before anything is ordered; the
        // deposit of 100 is kept apart and does not reduce it.
        QCOMPARE(bill.value("消费金额").toDouble(), 200.0);
        QCOMPARE(bill.value("进店时间").toString(), QString("2026-12-21 20:05:00"));
        // The leaving time is a real null, unlike the name and the settlement number, which hold
        // "*" until they are known.
        QVERIFY(bill.value("离店时间").isNull());
        QCOMPARE(bill.value("当前状态").toString(), QString("正在消费"));
        QCOMPARE(bill.value("结帐单号").toString(), QString("*"));
        QCOMPARE(bill.value("开单员工").toString(), QString("超级用户"));
        QCOMPARE(bill.value("备注").toString(), QString("生日聚会"));
        Venue v = venue();
        // Two lines explain the total: the top-up to the minimum carries 200 and the room charge
        // starts at 0, so their sum equals the amount on the bill.
        QCOMPARE(v.lines("KD202612210001", "A1"),
                 QStringList({"abc123/最低消费补差/200.00/1.00/1.00/200", "cde345/房间费/---/1.00/---/0"}));
        QCOMPARE(v.count("select count(*) from [顾客消费] where [服务生]='*' and [记帐人]='超级用户' and "
                         "[消费时间]='2026-12-21 20:05:00'"),
                 2);
        QCOMPARE(v.status("A1"), QString("占用"));

        QVERIFY(BoardShows("A1", 1));
        // The table moves from free to occupied: 3 becomes 2, 1 becomes 2, and 2 of 5 gives
        // 40.00%.
        QCOMPARE(BoardCounters(), QString("5 2 2 1 0 40.00%"));
        QCOMPARE(mainForm->Label12->text(), QString("标准"));
        QCOMPARE(mainForm->Label13->text(), QString("12-21 20:05"));
        // The clock stands still, so no time has passed since the opening.
        QCOMPARE(mainForm->Label14->text(), QString("0小时0分"));
        QCOMPARE(mainForm->Label15->text(), QString("￥100.00"));
        QCOMPARE(mainForm->Label16->text(), QString("￥200.00"));

        // the next bill of the day, with the remark left empty
        SelectTable("A2");
        answerBill(ui, 0, "   ");
        mainForm->ToolButton1Click();
        // The counter runs across tables: A1 took 0001, so A2 gets 0002 on the same day.
        QCOMPARE(billRow("A2").value("帐单号").toString(), QString("KD202612210002"));
        QCOMPARE(billRow("A2").value("备注").toString(), QString("*"));
    }

    void minimumAndBillingOfTheRoomType_data() {
        // Minimum and billing type act independently: a minimum above 0 brings the line abc123, a
        // billing type brings cde345. The four rows go through the combinations.
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("billing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("panel");
        QTest::newRow("both") << 150.5 << "标准" << QStringList{"abc123", "cde345"} << "标准";
        QTest::newRow("no minimum") << 0.0 << "标准" << QStringList{"cde345"} << "标准";
        QTest::newRow("no billing") << 88.0 << "" << QStringList{"abc123"} << "不计房间费";
        QTest::newRow("neither") << 0.0 << "" << QStringList{} << "不计房间费";
    }
    void minimumAndBillingOfTheRoomType() {
        QFETCH(double, minimum);
        QFETCH(QString, billing);
        QFETCH(QStringList, lines);
        QFETCH(QString, panel);
        // S1 is the free table of this room type, so changing the type before the opening is
        // enough to steer its bill.
        db->exec("update [包间类型] set [最低消费]=:m,[标准计费方式]=:b where [房间类型]='散台'",
                 {{"m", minimum}, {"b", billing}});
        TestUiScript ui;
        SelectTable("S1");
        // the panel's text is not where the minimum comes from
        mainForm->Label11->setText("￥999.00");
        answerBill(ui, 0, "");
        mainForm->ToolButton1Click();
        QCOMPARE(billRow("S1").value("消费金额").toDouble(), minimum);
        QCOMPARE(billRow("S1").value("计费类型").toString(), billing);
        // group_concat over no rows yields null, which reads as an empty string and so matches the
        // empty list joined with commas.
        QCOMPARE(db->scalar("select group_concat([项目编码]) from [顾客消费]").toString(), lines.join(','));
        QCOMPARE(mainForm->Label12->text(), panel);
        QCOMPARE(mainForm->Label16->text(), "￥" + QString::number(minimum, 'f', 2));
    }

    // The arrival picker lists the table's pending reservations; the ticked ones go with the opening.
    void reservedTable() {
        Venue v = venue();
        // The later guest is entered first, so the picker shows the right order only if it sorts
        // by expected arrival and not by entry.
        const qint64 late = v.reservation("大厅", "R1", "王先生", kNow.addSecs(1800));
        const qint64 early = v.reservation("大厅", "R1", "李女士", kNow.addSecs(600));
        // A cancelled reservation for the same table and a pending one for another table must both
        // stay out of the picker: four rows are stored, two are listed.
        v.reservation("大厅", "R1", "赵先生", kNow.addSecs(900), "已取消");
        v.reservation("大厅", "A2", "钱先生", kNow.addSecs(900));
        TestUiScript ui;
        ui.onModal["xzydbkForm"] = [&](QDialog *) -> int {
            // The checks run in a void lambda called on the spot, because QCOMPARE's bare return
            // does not fit a handler that returns int.
            [&] {
                Dataset *ds = norviDMForm->ADODS_xzydbk;
                QCOMPARE(ds->recordCount(), 2);
                QCOMPARE(ds->value(0, 1).toString(), QString("李女士")); // by expected arrival
                QCOMPARE(ds->value(1, 1).toString(), QString("王先生"));
                QCOMPARE(ds->value(0, 4).toLongLong(), early);
                DBGrid *grid = xzydbkForm->DBGrid1;
                QCOMPARE(grid->column(0).width, 110);
                QCOMPARE(grid->column(3).width, 100);
                QVERIFY(!grid->column(4).visible);
                // setRecNo() counts from 1 while value() counts rows from 0, so record 2 is row 1,
                // the guest 王先生.
                ds->setRecNo(2);
                xzydbkForm->DBGrid1CellClick(1); // not the tick column
                // A tick is a non-zero number in column 0. This handler serves both openings
                // below, so the check also shows that the tick of the cancelled round is not
                // carried over.
                QVERIFY(!fieldtext::toFloat(ds->value(1, 0)));
                xzydbkForm->DBGrid1CellClick(0);
                QVERIFY(fieldtext::toFloat(ds->value(1, 0)));
            }();
            xzydbkForm->BitBtn1->click();
            return xzydbkForm->result();
        };
        // cancelled: nothing lost, the table stays reserved
        ui.onModal["gkkdForm"] = [](QDialog *) {
            gkkdForm->BitBtn2->click();
            return gkkdForm->result();
        };
        SelectTable("R1");
        mainForm->ToolButton1Click();
        QCOMPARE(ui.modals, QStringList({"xzydbkForm", "gkkdForm"}));
        // Ticking a reservation stores nothing by itself; all four rows survive when the bill
        // window is cancelled.
        QCOMPARE(v.count("select count(*) from [预订包间]"), 4);
        QCOMPARE(v.status("R1"), QString("预订"));
        QCOMPARE(v.count("select count(*) from [顾客开单]"), 0);

        // Cleared so that the next comparison lists the windows of the second opening alone.
        ui.modals.clear();
        answerBill(ui, 50, "", false, false, [] {
            QVERIFY(gkkdForm->kdbz);
            QVERIFY(gkkdForm->ydbz);
        });
        SelectTable("R1");
        // A double click on the board must take the same path as the button: picker first, then
        // the bill window.
        mainForm->NewListViewDblClick(BoardItem("R1")->listWidget());
        QCOMPARE(ui.modals, QStringList({"xzydbkForm", "gkkdForm"}));
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        // The ticked reservation is gone. The other guest's, the cancelled one and the one for A2
        // remain, which makes three.
        QCOMPARE(v.count("select count(*) from [预订包间] where [编号]=:b", {{"b", late}}), 0);
        QCOMPARE(v.count("select count(*) from [预订包间]"), 3);
        QCOMPARE(v.status("R1"), QString("占用"));
        QCOMPARE(BoardCounters(), QString("5 2 3 0 0 40.00%")); // the reserved counter went down
    }

    void reservedTableWithNoPendingReservation() {
        TestUiScript ui;
        // Rejecting the empty picker does not stop the opening; the bill window still follows and
        // the table becomes occupied.
        ui.onModal["xzydbkForm"] = [](QDialog *) {
            xzydbkForm->DBGrid1CellClick(0); // an empty list: nothing happens
            return QDialog::Rejected;
        };
        answerBill(ui, 0, "");
        SelectTable("R1");
        mainForm->ToolButton1Click();
        QCOMPARE(ui.modals, QStringList({"xzydbkForm", "gkkdForm"}));
        QCOMPARE(venue().status("R1"), QString("占用"));
        QCOMPARE(BoardCounters(), QString("5 2 3 0 0 40.00%"));
    }

    void changeOfDeposit() {
        Venue v = venue();
        // a merged bill: two rows of the table number O1 and another table
        v.openBill("O1", "KD202612210001", 30, kNow.addSecs(-3600));
        v.openBill("O1", "KD202612210001", 30, kNow.addSecs(-3600));
        // An amount that matches no minimum, so the count below would reveal a change of deposit
        // that also recalculates the spending.
        db->exec("update [顾客开单] set [消费金额]=77");
        TestUiScript ui;
        // The remark 不存 and the ordering tick are bait: in this mode neither may have an effect,
        // while the slip tick still prints.
        answerBill(ui, 120.5, "不存", true, true, [] {
            QVERIFY(!gkkdForm->kdbz);
            QCOMPARE(gkkdForm->CurrencyEdit1->value(), 30.0);
            QCOMPARE(gkkdForm->Label7->text(), QString("O1"));
        });
        SelectTable("O1");
        // O1 is occupied before and after, so a change of deposit must leave the counters as they
        // are; they are compared with this copy.
        const QString counters = BoardCounters();
        mainForm->N19Click();
        QCOMPARE(ui.modals, QStringList{"gkkdForm"}); // never the ordering window
        // Both rows must carry the new deposit, with the old amount and the old remark 老客 still in
        // place.
        QCOMPARE(
            v.count(
                "select count(*) from [顾客开单] where [押金金额]=120.5 and [消费金额]=77 and [备注]='老客'"),
            2);
        QCOMPARE(mainForm->Label15->text(), QString("￥120.50"));
        QCOMPARE(BoardCounters(), counters);
        // the slip shows the window's values and the time of printing
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport &slip = OpenReportPreviews().first()->report();
        QCOMPARE(slip.findNamed(0, "QRLabel12")->text, QString("120.50"));
        QCOMPARE(slip.findNamed(0, "QRLabel10")->text, QString("O1"));
    }

    // The deposit box takes a minus: the bill stores the deposit as typed, on a new bill and on a
    // change of deposit alike (it is no stored value of a card).
    void negativeDeposit_data() {
        QTest::addColumn<bool>("change");
        QTest::newRow("new bill") << false;
        QTest::newRow("change of deposit") << true;
    }
    void negativeDeposit() {
        QFETCH(bool, change);
        // A change of deposit needs a bill to change; a new bill starts from the free table A1.
        if (change) venue().openBill("O1", "KD202612210001", 30, kNow.addSecs(-3600));
        TestUiScript ui;
        ui.onModal["gkkdForm"] = [](QDialog *) {
            gkkdForm->CurrencyEdit1->clear();
            // Typed by keyboard, since the point is that the box lets the minus through.
            QTest::keyClicks(gkkdForm->CurrencyEdit1, "-50");
            gkkdForm->CheckBox1->setChecked(false);
            gkkdForm->CheckBox2->setChecked(true);
            gkkdForm->BitBtn1->click();
            return gkkdForm->result();
        };
        const QString table = change ? "O1" : "A1";
        SelectTable(table);
        if (change)
            mainForm->N19Click();
        else
            mainForm->ToolButton1Click();
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(billRow(table).value("押金金额").toDouble(), -50.0);
        // The minus stands between the currency sign and the digits on the panel, while the slip
        // prints the number without a sign for the currency.
        QCOMPARE(mainForm->Label15->text(), QString("￥-50.00"));
        QCOMPARE(OpenReportPreviews().last()->report().findNamed(0, "QRLabel12")->text, QString("-50.00"));
    }

    void refusals() {
        TestUiScript ui;
        const QString before = DatabaseDump(db->connection());
        // The bill window is used directly here, without the main window's button, so the refusals
        // below are its own.
        gkkdForm->prepareNew("", false);
        gkkdForm->BitBtn1->click();
        QCOMPARE(ui.lastText(), QString("请选择开单餐台！"));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // a bill opened on the table meanwhile: refused, nothing written
        venue().openBill("A1", "KD202612210001", 0, kNow);
        // openBill() writes to the database itself, so the state to compare with is taken again
        // after it.
        const QString withBill = DatabaseDump(db->connection());
        gkkdForm->prepareNew("A1", false);
        gkkdForm->BitBtn1->click();
        QCOMPARE(ui.lastText(), QString("此餐台已经被占用，请选择其它餐台开单！"));
        QCOMPARE(DatabaseDump(db->connection()), withBill);
        // Shows that a dump does change when a bill is added; otherwise the equality above would
        // prove nothing.
        QVERIFY(before != withBill);
    }

    // A checked-out bill's number lives on in its commission rows; it is never handed out again.
    void billNumberNeverReused() {
        // The number 0003 exists in a commission row alone, with no bill beside it. The next bill
        // gets 0004, one above the highest number used, and not 0001.
        db->exec("insert into [员工提成] ([员工姓名],[帐单号],[餐台号],[标记编号]) values "
                 "('小王','KD202612210003','A2',7)");
        TestUiScript ui;
        answerBill(ui, 0, "");
        SelectTable("A1");
        mainForm->ToolButton1Click();
        QCOMPARE(billRow("A1").value("帐单号").toString(), QString("KD202612210004"));

        // 9999 is the last number that fits four digits. The next opening is refused with an error
        // and writes nothing, rather than starting over or growing a digit.
        db->exec(
            "insert into [员工提成] ([员工姓名],[帐单号],[餐台号]) values ('小王','KD202612219999','A2')");
        const QString before = DatabaseDump(db->connection());
        SelectTable("A2");
        mainForm->ToolButton1Click();
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(ui.lastText().contains("9999"));
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void slipAndOrdering() {
        TestUiScript ui;
        // The ordering window is answered with Rejected, and the bill stays open all the same; its
        // checks show that it receives the table and the new bill's number.
        ui.onModal["zjxfForm"] = modal(
            [] {
                QCOMPARE(zjxfForm->Label5->text(), QString("A1"));
                QCOMPARE(zjxfForm->zdh, QString("KD202612210001"));
            },
            QDialog::Rejected);
        answerBill(ui, 88.8, "", true, true);
        SelectTable("A1");
        mainForm->ToolButton1Click();
        // The ordering window comes after the bill window has closed, and no picker appears
        // because A1 is not reserved.
        QCOMPARE(ui.modals, QStringList({"gkkdForm", "zjxfForm"}));
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport &slip = OpenReportPreviews().first()->report();
        QCOMPARE(slip.paper.width, 57.9);
        QCOMPARE(slip.paper.height, 63.5);
        // The comparison is by whole text elements, so each label and value must be printed as its
        // own item. The slip shortens the year to two digits, where the bill stores 2026.
        const QStringList texts = slip.texts(0);
        for (const char *t :
             {"顾客开单", "房间类型：", "大厅", "餐 台 号：", "A1", "最低消费：", "200.00", "收取押金：",
              "88.80", "操 作 员：", "超级用户", "开单时间：", "26-12-21 20:05"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        // the check boxes keep their state for the next use
        QVERIFY(gkkdForm->CheckBox1->isChecked());
        QVERIFY(gkkdForm->CheckBox2->isChecked());
    }

    // Once the bill is stored, nothing after it comes back as an error: a failing ordering window
    // leaves the bill window closed as after any opening and says that the bill is open.
    void storedOpeningIsNeverAnError() {
        // Each run rebuilds the database, the board and the window, because the run before may
        // have left a bill behind. From the same start the statements come in the same order, so
        // number k means the same step in each run.
        auto run = [&](TestUiScript &, int failing) {
            db.reset();
            db = std::make_unique<TestDatabase>();
            standardVenue();
            MakeMainWindow("超级用户");
            SelectTable("A1");
            for (TVaskPreview *p : OpenReportPreviews())
                delete p;
            gkkdForm->prepareNew("A1", false);
            gkkdForm->CurrencyEdit1->setValue(50);
            gkkdForm->CheckBox1->setChecked(true);
            gkkdForm->CheckBox2->setChecked(true);
            gkkdForm->setResult(QDialog::Rejected);
            if (failing > 0)
                faulthook::failAt(failing);
            else
                faulthook::count();
            gkkdForm->BitBtn1->click();
            const int n = faulthook::statements();
            faulthook::disarm();
            return n;
        };
        int statements = 0;
        {
            TestUiScript ui;
            // The first run injects no failure and just counts the statements of a complete
            // opening, which sets the range of the loop below.
            statements = run(ui, 0);
            QCOMPARE(ui.modals, QStringList{"zjxfForm"});
        }
        int afterTheBill = 0;
        // Lets each statement of the opening fail in turn, one per run, with a new UI script so
        // that messages and windows do not add up.
        for (int k = 1; k <= statements; ++k) {
            TestUiScript ui;
            run(ui, k);
            if (billRow("A1").isEmpty()) continue; // the opening itself failed, with nothing written
            ++afterTheBill;
            QCOMPARE(gkkdForm->result(), int(QDialog::Accepted));
            // Exactly one message, a warning that is not marked as a database error, so the
            // operator does not open the same bill again.
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY(!ui.messages.first().dbError);
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QVERIFY2(ui.lastText().startsWith("开单成功，但未能打开点菜窗口："), qPrintable(ui.lastText()));
            QVERIFY(ui.modals.isEmpty());
            // The slip is still printed and the board still counts the table, although the
            // ordering window could not open.
            QCOMPARE(OpenReportPreviews().size(), 1);
            QCOMPARE(BoardCounters(), QString("5 2 2 1 0 40.00%"));
        }
        // If no failure ever came after the stored bill, the loop would skip all its checks and
        // pass; this makes sure that some were made.
        QVERIFY(afterTheBill > 0);
    }

    void openingIsAllOrNothing() {
        Venue v = venue();
        v.reservation("大厅", "R1", "李女士", kNow.addSecs(600));
        TestUiScript ui;
        ui.onModal["xzydbkForm"] = [](QDialog *) {
            xzydbkForm->DBGrid1CellClick(0);
            xzydbkForm->BitBtn1->click();
            return xzydbkForm->result();
        };
        // Returns without pressing a button, so the bill window stays filled and can be clicked
        // directly further down.
        ui.onModal["gkkdForm"] = [](QDialog *) { return QDialog::Rejected; };
        SelectTable("R1");
        mainForm->ToolButton1Click(); // leaves the bill window prepared, the reservation ticked
        QCOMPARE(gkkdForm->ydbh.size(), 1);
        gkkdForm->CurrencyEdit1->setValue(66);
        gkkdForm->Memo1->setPlainText("靠窗");
        gkkdForm->CheckBox1->setChecked(false);
        gkkdForm->CheckBox2->setChecked(false);
        // The click is repeated with failures at different points. Table, bill, lines and
        // reservation must change together or stay as they were, and the second lambda looks at
        // the window after the failed runs.
        QVERIFY_ALL_OR_NOTHING(
            db->connection(), [&] { gkkdForm->BitBtn1->click(); },
            [&] {
                // what the operator typed is still there after each failed run
                QCOMPARE(gkkdForm->CurrencyEdit1->value(), 66.0);
                QCOMPARE(gkkdForm->Memo1->toPlainText(), QString("靠窗"));
                QCOMPARE(gkkdForm->ydbh.size(), 1);
            });
        QCOMPARE(billRow("R1").value("押金金额").toDouble(), 66.0);
        // The two lines are the top-up to the minimum and the room charge; more would mean that a
        // failed run had left some behind.
        QCOMPARE(v.lines(billRow("R1").value("帐单号").toString(), "R1").size(), 2);
        QCOMPARE(v.count("select count(*) from [预订包间]"), 0);
        QCOMPARE(v.status("R1"), QString("占用"));
        QCOMPARE(BoardCounters(), QString("5 2 3 0 0 40.00%")); // counted once, after the commit
    }
};

// As the test class is declared in this .cpp, its moc output is included last, once the class is
// complete.
QTEST_MAIN(TestOpenBill)
#include "tst_gkkd.moc"
