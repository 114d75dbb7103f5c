/*
 * Drives the reservation windows through their widgets and menu actions, then checks the stored
 * rows, table statuses, board and messages. The forms are global and built once, while init()
 * gives each test and data row a new database and a clock fixed at 18:00. Rows made by
 * reservation() go straight to the database, so tests set the table's status themselves and call
 * ydglForm->prepare() for the list to read them. A modal window is played by a handler in
 * ui.onModal, keyed by the window's object name, whose return value is the result of that window.
 */
#include "app/forms.h"
#include "core/minutetimer.h"
#include "core/mypreview.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "frontdesk/ctzt.h"
#include "frontdesk/gkkd.h"
#include "frontdesk/sjcx.h"
#include "frontdesk/ydbjreport.h"
#include "frontdesk/yddjlr.h"
#include "frontdesk/ydgl.h"
#include "frontdesk/xzydbk.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QDir>
#include <QLabel>
#include <QPdfWriter>
#include <QtTest>
#include <memory>

// Reservations: the entry, the list and its commands, the report, and a reservation's life from the
// main window's menu to the arrival picker and the minute timer.
class TestReservations : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(18, 0, 0)};
    // Replaced in init() and dropped in cleanup(), so venue(), reservation() and rows() may be
    // called only between the two; outside a test the pointer is null.
    std::unique_ptr<TestDatabase> db;
    // Wraps whatever database is current at the call, so a Venue must not be kept from one test to
    // the next.
    Venue venue() { return Venue{*db}; }
    // The same global dataset that the list window shows: moving its current row with locate(),
    // first() or next() chooses the reservation the window's commands act on.
    Dataset *list() { return norviDMForm->ADODS_ydbj; }

    // A pending (or cancelled) reservation with its arrival, hold and departure.
    qint64 reservation(const QString &type, const QString &table, const QString &guest,
                       const QDateTime &arrival, const QDateTime &departure,
                       const QString &status = "预订中") {
        // Writes the reservation alone and leaves the table's status as it is, so a test that
        // needs the table to be "预订" updates [包间信息] as well. The hold is one hour after the
        // arrival, and the booking time is the fixed 18:00: an arrival at 21:00 is held until
        // 22:00.
        db->exec("insert into [预订包间] ([预订状态],[房间类型],[餐台编号],[会员编号],[宾客姓名],[联系电话],"
                 "[公司名称],[预订单号],[预抵时间],[预离时间],[保留时间],[预订时间],[备注]) values "
                 "(:s,:t,:c,'无',:g,'13900000000','无','无',:a,:d,:h,:n,'无')",
                 {{"s", status},
                  {"t", type},
                  {"c", table},
                  {"g", guest},
                  {"a", arrival},
                  {"d", departure},
                  {"h", arrival.addSecs(3600)},
                  {"n", kNow}});
        // The row id serves as [编号]: the tests pass it to locate() and to their where clauses. It
        // has to be read right after the insert, before another insert on the same connection
        // changes it.
        return db->connection()->lastInsertRowId();
    }
    // Turns a query into one string a row, its columns joined by '|', so that a whole result
    // compares with a QStringList in one step. A null column becomes an empty piece. The row order
    // is that of the query, so a query that can return several rows needs an order by.
    QStringList rows(const QString &sql) {
        QStringList out;
        Statement st(db->connection()->handle(), sql);
        while (st.step()) {
            QStringList r;
            for (int i = 0; i < st.columnCount(); ++i)
                r << st.value(i).toString();
            out << r.join('|');
        }
        return out;
    }
    // Picks a type and then a table as a user would. The type has to come first, because choosing
    // it fills the table list; the other way round findText(table) would search the list of the
    // former type. A name that is missing gives -1, which leaves nothing chosen.
    void choose(const QString &type, const QString &table) {
        yddjlrForm->ComboBox1->setCurrentText(type);
        yddjlrForm->ComboBox1->setCurrentIndex(yddjlrForm->ComboBox1->findText(type));
        yddjlrForm->ComboBox2->setCurrentIndex(yddjlrForm->ComboBox2->findText(table));
    }
    // Setting a value from code does not emit editingFinished, so it is emitted here to make the
    // window react as if the user had left the field. Date and time are both set before that, so
    // that hold and departure are worked out from the complete arrival.
    void setArrival(const QDateTime &t) {
        yddjlrForm->DateEdit1->setDate(t.date());
        yddjlrForm->MaskEdit1->setTime(t.time());
        Q_EMIT yddjlrForm->MaskEdit1->editingFinished();
    }
    // Lists the tables gathered so far in the open entry as "type/table", in the order of the
    // dataset. The dataset is closed after a booking is saved, so this is called while the entry
    // is in use, for instance inside a modal handler.
    QStringList bookingTables() {
        QStringList out;
        Dataset *ds = norviDMForm->ADODS_tmpydd;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, 0).toString() + "/" + ds->value(r, 1).toString();
        return out;
    }

private Q_SLOTS:
    // The forms are created while a database exists, but this one lasts only for this function.
    // The forms outlive it and work on the database that init() makes afterwards.
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    // Runs before each test function and, for the data-driven ones, before each data row. The
    // clock is fixed first, so that whatever reads the time during the setup already gets 18:00.
    // The tables go in before the main window is made, and the list is prepared last. The five
    // tables of "大厅" cover free, occupied, out of service and dirty.
    void init() {
        clock_control::setFixed(kNow);
        db = std::make_unique<TestDatabase>();
        Venue v = venue();
        v.roomType("大厅", 0);
        v.roomType("包间", 300);
        v.table("A1", "大厅", "可供");
        v.table("A2", "大厅", "可供");
        v.table("A3", "大厅", "占用");
        v.table("A4", "大厅", "停用");
        v.table("A5", "大厅", "脏台");
        v.table("B1", "包间", "可供");
        db->exec("insert into [会员信息] ([会员编号],[会员姓名],[电话],[当前状态]) values "
                 "('M001','王小明','13512345678','可用')");
        MakeMainWindow("超级用户");
        // Previews stay open after a test, and report() expects exactly one after its first print,
        // so leftovers are removed here.
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        ydglForm->prepare();
    }
    // The list window is closed while its database still exists; only then is the database
    // destroyed and the clock given back.
    void cleanup() {
        ydglForm->reject();
        db.reset();
        clock_control::release();
    }

    // A booking of three tables from the list's "添加预订": one row a table, the same guest data.
    void bookingOfThreeTables() {
        TestUiScript ui;
        // The checks sit in a lambda of their own because QVERIFY and QCOMPARE leave the enclosing
        // function with a plain return, which a handler that must return a result cannot do. A
        // failed check therefore ends only this lambda; the handler still returns and the rest of
        // the test runs.
        auto entry = [&] {
            QVERIFY(yddjlrForm->xzbz);
            QCOMPARE(yddjlrForm->ComboBox1->count(), 2);
            QCOMPARE(yddjlrForm->ComboBox1->currentIndex(), -1);
            QCOMPARE(yddjlrForm->ComboBox2->count(), 0);
            for (QLineEdit *e : {yddjlrForm->Edit1, yddjlrForm->Edit2, yddjlrForm->Edit3, yddjlrForm->Edit4,
                                 yddjlrForm->Edit5})
                QVERIFY(e->text().isEmpty());
            // The suggested times come from the fixed clock: 18:00 plus one hour for the arrival,
            // plus two for the hold and plus three for the departure.
            QCOMPARE(yddjlrForm->DateEdit1->date(), QDate(2026, 12, 21));
            QCOMPARE(yddjlrForm->MaskEdit1->time(), QTime(19, 0, 0));
            QCOMPARE(yddjlrForm->MaskEdit2->time(), QTime(20, 0, 0));
            QCOMPARE(yddjlrForm->MaskEdit3->time(), QTime(21, 0, 0));
            QCOMPARE(yddjlrForm->GroupBox1->title(), QString("已预订的宾客"));
            QVERIFY(yddjlrForm->SpeedButton1->isEnabled());
            QVERIFY(bookingTables().isEmpty());
            // With no table chosen yet, the query of the table's existing reservations is open but
            // has no rows, which is also why the box title above it names no table.
            QVERIFY(norviDMForm->ADOQ_bjydbk->isActive() && norviDMForm->ADOQ_bjydbk->isEmpty());
            QCOMPARE(yddjlrForm->DBGrid1->column(0).width, 60);
            QCOMPARE(yddjlrForm->DBGrid2->column(1).width, 110);

            choose("大厅", "A1");
            // Five is A1 to A5: tables are offered whatever their status, and B1 is left out
            // because it belongs to the other type.
            QCOMPARE(yddjlrForm->ComboBox2->count(), 5);
            QCOMPARE(yddjlrForm->GroupBox1->title(), QString("已预订 A1 的宾客"));
            yddjlrForm->SpeedButton1->click();
            choose("大厅", "A3");
            yddjlrForm->SpeedButton1->click();
            choose("大厅", "A4");
            yddjlrForm->SpeedButton1->click();
            QCOMPARE(bookingTables(), QStringList({"大厅/A1", "大厅/A3", "大厅/A4"}));
            // The blanks around name and telephone must be gone in the stored rows. The memo of
            // two blanks and the fields left empty must be stored as "无".
            yddjlrForm->Edit2->setText(" 王先生 ");
            yddjlrForm->Edit3->setText(" 13800000000 ");
            yddjlrForm->Memo1->setPlainText("  ");
            yddjlrForm->BitBtn1->click();
        };
        ui.onModal["yddjlrForm"] = [&](QDialog *) {
            entry();
            return yddjlrForm->result();
        };
        ydglForm->SpeedButton1->click();
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(
            rows("select "
                 "[预订状态],[房间类型],[餐台编号],[会员编号],[宾客姓名],[联系电话],[公司名称],[预订单号],"
                 "[预抵时间],[保留时间],[预离时间],[预订时间],[备注] from [预订包间] order by [编号]"),
            QStringList({"预订中|大厅|A1|无|王先生|13800000000|无|无|2026-12-21 19:00:00|2026-12-21 "
                         "20:00:00|2026-12-21 21:00:00|2026-12-21 18:00:00|无",
                         "预订中|大厅|A3|无|王先生|13800000000|无|无|2026-12-21 19:00:00|2026-12-21 "
                         "20:00:00|2026-12-21 21:00:00|2026-12-21 18:00:00|无",
                         "预订中|大厅|A4|无|王先生|13800000000|无|无|2026-12-21 19:00:00|2026-12-21 "
                         "20:00:00|2026-12-21 21:00:00|2026-12-21 18:00:00|无"}));
        Venue v = venue();
        // One booking shows three outcomes: the free A1 and the out-of-service A4 both become
        // "预订", while the occupied A3 gets its reservation row but keeps its status.
        QCOMPARE(v.status("A1"), QString("预订"));
        QCOMPARE(v.status("A3"), QString("占用"));
        QCOMPARE(v.status("A4"), QString("预订"));
        // The number is the picture of the table on the board, here 2 for reserved and 1 for
        // occupied. The board is already up to date without a tick of the timer.
        QVERIFY(BoardShows("A1", 2));
        QVERIFY(BoardShows("A3", 1));
        // the counters wait for the minute timer
        QCOMPARE(BoardCounters(), QString("6 1 3 0 1 16.67%"));
        // the list shows them, laid out again
        QCOMPARE(list()->recordCount(), 3);
        QVERIFY(!ydglForm->DBGrid1->column(0).visible);
        QCOMPARE(ydglForm->DBGrid1->columnByField("备注").width, 200);
        QCOMPARE(ydglForm->DBGrid1->columnByField("联系电话").width, 120);
        QCOMPARE(ydglForm->DBGrid1->columnByField("预订状态").width, 80);
        // Both working datasets of the entry have to be closed once the window is done, so that
        // the next entry starts from an empty booking.
        QVERIFY(!norviDMForm->ADOQ_bjydbk->isActive());
        QVERIFY(!norviDMForm->ADODS_tmpydd->isActive());
    }

    // Refusals of the entry: the message, its icon, nothing written, the window still open.
    void entryRefusals_data() {
        // Each row breaks one rule and satisfies those checked before it, so exactly one message
        // is expected. The row without a room type also has an empty booking, which shows that the
        // type is checked before the tables.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("added"); // tables added to the booking, then chosen last
        QTest::addColumn<bool>("chooseNone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no telephone")
            << "  " << QStringList{"A1"} << false << "请填写联系电话！" << int(MsgIcon::Warning);
        QTest::newRow("no room type")
            << "138" << QStringList{} << true << "请选择预订房间类型！" << int(MsgIcon::Warning);
        QTest::newRow("an empty booking")
            << "138" << QStringList{} << false << "请先选择餐台再预订！" << int(MsgIcon::Warning);
        QTest::newRow("a table added twice")
            << "138" << QStringList{"A1", "A1"} << false << "此餐台已添加！" << int(MsgIcon::Error);
    }
    void entryRefusals() {
        QFETCH(QString, phone);
        QFETCH(QStringList, added);
        QFETCH(bool, chooseNone);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestUiScript ui;
        yddjlrForm->prepareNew({}, {});
        // The form is shared by the tests, so an Accepted left by an earlier one has to be
        // cleared, or the last check of this test would fail for the wrong reason.
        yddjlrForm->setResult(QDialog::Rejected);
        for (const QString &t : added) {
            choose("大厅", t);
            yddjlrForm->SpeedButton1->click();
        }
        // Choosing A2 in the lists does not add it. In the row "an empty booking" a type and a
        // table are chosen, and the entry still refuses because nothing was added.
        if (!chooseNone) choose("大厅", "A2");
        yddjlrForm->Edit3->setText(phone);
        // The second adding of A1 has already shown its message when the add button was clicked.
        // Pressing BitBtn1 as well would go on to save the booking with the one A1 in it.
        if (message != "此餐台已添加！") yddjlrForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(int(ui.lastIcon()), icon);
        QCOMPARE(venue().count("select count(*) from [预订包间]"), 0);
        QCOMPARE(venue().status("A1"), QString("可供"));
        QVERIFY(yddjlrForm->result() != QDialog::Accepted);
    }

    // Adding needs a room type and a table; a table chosen and then its type changed is no table.
    void addingNeedsTypeAndTable() {
        TestUiScript ui;
        yddjlrForm->prepareNew({}, {});
        yddjlrForm->SpeedButton1->click();
        choose("包间", "B1");
        // Index 0 must be the type other than "包间", because the choice of table is dropped only
        // when the type really changes. The second click then complains about the table and no
        // longer about the type.
        yddjlrForm->ComboBox1->setCurrentIndex(0);
        QCOMPARE(yddjlrForm->ComboBox2->currentIndex(), -1);
        yddjlrForm->SpeedButton1->click();
        QCOMPARE(ui.texts(), QStringList({"请选择预订房间类型！", "请选择预订餐台编号！"}));
        QVERIFY(bookingTables().isEmpty());
    }

    // An arrival inside a pending reservation of the table, both ends included, asks first.
    void overlap_data() {
        // The pending reservation runs from 21:00 to 23:00. Both ends count as inside, and one
        // second outside either end asks nothing. The question depends on the arrival alone:
        // 20:59:59 is not asked about, although its departure of 22:59:59 lies inside the other
        // reservation.
        QTest::addColumn<QTime>("arrival");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("added");
        QTest::newRow("at its departure") << QTime(23, 0, 0) << true << true << true;
        QTest::newRow("a second later") << QTime(23, 0, 1) << false << true << true;
        QTest::newRow("at its arrival") << QTime(21, 0, 0) << true << true << true;
        QTest::newRow("a second before") << QTime(20, 59, 59) << false << true << true;
        QTest::newRow("inside, not wanted") << QTime(22, 0, 0) << true << false << false;
    }
    void overlap() {
        QFETCH(QTime, arrival);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, added);
        reservation("大厅", "A1", "李女士", QDateTime(kNow.date(), QTime(21, 0)),
                    QDateTime(kNow.date(), QTime(23, 0)));
        // This cancelled reservation starts at 23:00:01, exactly the arrival of the row "a second
        // later", so that row also proves that cancelled ones are ignored. The record count of 1
        // checks the same for the grid of existing reservations.
        reservation("大厅", "A1", "取消的", QDateTime(kNow.date(), QTime(23, 0, 1)),
                    QDateTime(kNow.date(), QTime(23, 30)), "已取消");
        TestUiScript ui;
        // In the rows where no question is expected this answer stays unused, and the empty list
        // of texts proves that nothing was asked.
        ui.answers = {answer};
        yddjlrForm->prepareNew({}, {});
        choose("大厅", "A1");
        QCOMPARE(norviDMForm->ADOQ_bjydbk->recordCount(), 1);
        setArrival(QDateTime(kNow.date(), arrival));
        yddjlrForm->SpeedButton1->click();
        QCOMPARE(ui.texts(), asked ? QStringList{"此时间段已有人预订！还要预订此时间段吗？"} : QStringList{});
        QCOMPARE(bookingTables(), added ? QStringList{"大厅/A1"} : QStringList{});
    }

    // Leaving the arrival moves hold and departure; they can then be changed by hand.
    void holdAndDepartureFollowTheArrival() {
        yddjlrForm->prepareNew({}, {});
        // An arrival at 23:30 puts the hold at 00:30 and the departure at 01:30, so the dates have
        // to move to the 25th along with the times.
        setArrival(QDateTime(QDate(2026, 12, 24), QTime(23, 30, 0)));
        QCOMPARE(yddjlrForm->DateEdit2->date(), QDate(2026, 12, 25));
        QCOMPARE(yddjlrForm->MaskEdit2->time(), QTime(0, 30, 0));
        QCOMPARE(yddjlrForm->DateEdit3->date(), QDate(2026, 12, 25));
        QCOMPARE(yddjlrForm->MaskEdit3->time(), QTime(1, 30, 0));
        // Set without leaving the arrival field, so nothing works the hold out again and the time
        // given by hand stays.
        yddjlrForm->MaskEdit2->setTime(QTime(0, 10, 0));
        QCOMPARE(yddjlrForm->MaskEdit2->time(), QTime(0, 10, 0));
    }

    // The number is looked up without its surrounding blanks, and a member found replaces the name
    // and telephone already typed. An unknown number must leave both as they were.
    void memberNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::newRow("a member") << " M001 "
                                  << "王小明"
                                  << "13512345678";
        QTest::newRow("no such member") << "M999"
                                        << "照打"
                                        << "110";
    }
    void memberNumber() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        yddjlrForm->prepareNew({}, {});
        yddjlrForm->Edit2->setText("照打");
        yddjlrForm->Edit3->setText("110");
        yddjlrForm->Edit1->setText(number);
        Q_EMIT yddjlrForm->Edit1->editingFinished();
        QCOMPARE(yddjlrForm->Edit2->text(), name);
        QCOMPARE(yddjlrForm->Edit3->text(), phone);
    }

    // Changing one reservation: its data, never its room type, table or status.
    void changingAReservation() {
        TestUiScript ui;
        // A second reservation with an earlier arrival, so that the test shows the command acting
        // on the located row and leaving the other one alone.
        reservation("大厅", "A2", "先到的", QDateTime(kNow.date(), QTime(19, 0)),
                    QDateTime(kNow.date(), QTime(21, 0)));
        const qint64 bh = reservation("大厅", "A1", "李女士", QDateTime(kNow.date(), QTime(20, 0)),
                                      QDateTime(kNow.date(), QTime(22, 0)));
        db->exec("update [包间信息] set [餐台状态]='预订' where [餐台号]='A1'");
        ydglForm->prepare();
        QVERIFY(list()->locate("编号", bh));
        auto edit = [&] {
            QVERIFY(!yddjlrForm->xzbz);
            // The entry has to carry the id of the chosen row, because the save is checked by that
            // id further down.
            QCOMPARE(yddjlrForm->ydbh, bh);
            QCOMPARE(yddjlrForm->ComboBox1->currentText(), QString("大厅"));
            QCOMPARE(yddjlrForm->ComboBox2->currentText(), QString("A1"));
            QCOMPARE(yddjlrForm->Edit2->text(), QString("李女士"));
            QCOMPARE(yddjlrForm->Edit3->text(), QString("13900000000"));
            QCOMPARE(yddjlrForm->Edit1->text(), QString("无"));
            QCOMPARE(yddjlrForm->MaskEdit1->time(), QTime(20, 0));
            QCOMPARE(yddjlrForm->MaskEdit3->time(), QTime(22, 0));
            // Adding tables is switched off while a reservation is being changed, which keeps it
            // on its own table.
            QVERIFY(!yddjlrForm->SpeedButton1->isEnabled());
            QCOMPARE(yddjlrForm->GroupBox1->title(), QString("已预订 A1 的宾客"));
            // The one row is the reservation being changed, since it is itself pending on A1.
            QCOMPARE(norviDMForm->ADOQ_bjydbk->recordCount(), 1);
            yddjlrForm->Edit2->setText("李总");
            yddjlrForm->Edit4->setText("");
            // Moving the arrival from 20:00 to 20:30 works out both later times again: the hold
            // becomes 21:30 and the departure 22:30 in place of the stored 22:00. The company name
            // emptied just before must come back as "无".
            setArrival(QDateTime(kNow.date(), QTime(20, 30)));
            yddjlrForm->BitBtn1->click();
        };
        ui.onModal["yddjlrForm"] = [&](QDialog *) {
            edit();
            return yddjlrForm->result();
        };
        ydglForm->SpeedButton2->click();
        QCOMPARE(ui.modals, QStringList{"yddjlrForm"});
        QCOMPARE(
            rows(
                QString("select [预订状态],[房间类型],[餐台编号],[宾客姓名],[公司名称],[预抵时间],[保留时间],"
                        "[预离时间] from [预订包间] where [编号]=%1")
                    .arg(bh)),
            QStringList{
                "预订中|大厅|A1|李总|无|2026-12-21 20:30:00|2026-12-21 21:30:00|2026-12-21 22:30:00"});
        QCOMPARE(venue().count("select count(*) from [预订包间] where [宾客姓名]='先到的'"), 1);
        // After the save the list has been read again and still stands on the changed reservation,
        // so the next command would act on the same row.
        QCOMPARE(list()->fieldByName("宾客姓名").asString(), QString("李总"));
        // a double click is the same command; on an empty list nothing opens
        db->exec("delete from [预订包间]");
        ydglForm->prepare();
        // The first opening is recorded in this list, so it is cleared to make sure that an empty
        // list means the second click opened nothing.
        ui.modals.clear();
        ydglForm->SpeedButton2->click();
        QVERIFY(ui.modals.isEmpty());
    }

    // Deleting or cancelling releases the table only when it is "预订" and nothing else holds it.
    void releasingTheTable_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("otherPending");
        QTest::addColumn<QString>("after");
        // Deleting and cancelling must have the same effect on the table, so both run through the
        // same five cases. Restoring goes the other way: a free or out-of-service table becomes
        // "预订", an occupied one stays as it is.
        for (const char *c : {"删除", "取消"}) {
            QTest::addRow("%s a reserved table", c) << QString(c) << "预订" << false << "可供";
            QTest::addRow("%s, another holds it", c) << QString(c) << "预订" << true << "预订";
            QTest::addRow("%s an occupied table", c) << QString(c) << "占用" << false << "占用";
            QTest::addRow("%s an out-of-service table", c) << QString(c) << "停用" << false << "停用";
            QTest::addRow("%s a dirty table", c) << QString(c) << "脏台" << false << "脏台";
        }
        QTest::addRow("还原 on a free table") << "还原"
                                              << "可供" << false << "预订";
        QTest::addRow("还原 on an out-of-service table") << "还原"
                                                         << "停用" << false << "预订";
        QTest::addRow("还原 on an occupied table") << "还原"
                                                   << "占用" << false << "占用";
    }
    void releasingTheTable() {
        QFETCH(QString, command);
        QFETCH(QString, before);
        QFETCH(bool, otherPending);
        QFETCH(QString, after);
        TestUiScript ui;
        db->exec("update [包间信息] set [餐台状态]=:s where [餐台号]='A1'", {{"s", before}});
        const qint64 bh = reservation("大厅", "A1", "李女士", kNow.addSecs(3600), kNow.addSecs(7200),
                                      command == "还原" ? "已取消" : "预订中");
        // The other reservation arrives at 20:30, after the first one departs at 20:00. The two do
        // not overlap, yet the pending one is enough to keep the table "预订".
        if (otherPending) reservation("大厅", "A1", "王先生", kNow.addSecs(9000), kNow.addSecs(9900));
        // a pending one of another room type under the same number holds nothing
        reservation("包间", "A1", "别的", kNow.addSecs(9000), kNow.addSecs(9900));
        // The status was changed by SQL after init() had made the main window, so the window is
        // made again for the board to start from the same status as the database.
        MakeMainWindow("超级用户");
        ydglForm->prepare();
        QVERIFY(list()->locate("编号", bh));
        if (command == "删除")
            ydglForm->SpeedButton3->click();
        else if (command == "取消")
            ydglForm->N4->trigger();
        else
            ydglForm->N5->trigger();
        const QString question = command == "删除"   ? "删除后将不能恢复，真的要删除？"
                                 : command == "取消" ? "确认[取消]该预订吗？"
                                                     : "确认[还原]该预订吗？";
        QCOMPARE(ui.texts(), QStringList{question});
        QCOMPARE(venue().status("A1"), after);
        QVERIFY(BoardShows("A1", TableImageIndex(after)));
        // After a deletion there is no row, so the scalar is null and its text is empty, which
        // equals the QString() expected below.
        const QString state =
            db->scalar(QString("select [预订状态] from [预订包间] where [编号]=%1").arg(bh)).toString();
        QCOMPARE(state, command == "删除"   ? QString()
                        : command == "取消" ? QString("已取消")
                                            : QString("预订中"));
        // The list holds the located reservation and the one of the other room type, plus the
        // second pending one where the case has it: 3 or 2, less one after a deletion.
        QCOMPARE(list()->recordCount(), (otherPending ? 3 : 2) - (command == "删除" ? 1 : 0));
    }

    // Cancel and restore refuse the wrong state; Cancel of a question changes nothing.
    void cancelAndRestoreRefusals() {
        TestUiScript ui;
        // The cancelled reservation arrives at 19:00:00 and the pending one at 19:01:40, in the
        // same order as they are inserted. first() and next() rely on the cancelled one being
        // listed first.
        reservation("大厅", "A1", "李女士", kNow.addSecs(3600), kNow.addSecs(7200), "已取消");
        reservation("大厅", "A2", "王先生", kNow.addSecs(3700), kNow.addSecs(7200));
        db->exec("update [包间信息] set [餐台状态]='预订' where [餐台号]='A2'");
        ydglForm->prepare();
        list()->first();
        ydglForm->N4->trigger();
        list()->next();
        ydglForm->N5->trigger();
        // The two refusals come before their questions and use up no answer. These two answers are
        // for the cancel and delete questions that follow, and both decline.
        ui.answers = {false, false};
        ydglForm->N4->trigger();
        ydglForm->SpeedButton3->click();
        QCOMPARE(ui.texts(), QStringList({"只能取消预订状态的记录！", "该预订没有取消，不需要还原！",
                                          "确认[取消]该预订吗？", "删除后将不能恢复，真的要删除？"}));
        QCOMPARE(ui.messages[0].icon, MsgIcon::Warning);
        QCOMPARE(rows("select [预订状态] from [预订包间] order by [编号]"),
                 QStringList({"已取消", "预订中"}));
        QCOMPARE(venue().status("A2"), QString("预订"));
    }

    // Every command that writes a reservation and its table lands whole or not at all.
    void allOrNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("a booking of two tables") << "booking";
        QTest::newRow("delete") << "删除";
        QTest::newRow("cancel") << "取消";
        QTest::newRow("restore") << "还原";
        QTest::newRow("change") << "change";
    }
    void allOrNothing() {
        QFETCH(QString, command);
        TestUiScript ui;
        const qint64 bh = reservation("大厅", "A1", "李女士", kNow.addSecs(3600), kNow.addSecs(7200),
                                      command == "还原" ? "已取消" : "预订中");
        // The table is given the status that fits the reservation, free for a cancelled one and
        // "预订" for a pending one, so that the command has a change to make in both tables.
        db->exec("update [包间信息] set [餐台状态]=:s where [餐台号]='A1'",
                 {{"s", command == "还原" ? "可供" : "预订"}});
        ydglForm->prepare();
        if (command == "booking") {
            yddjlrForm->prepareNew({}, {});
            choose("大厅", "A2");
            yddjlrForm->SpeedButton1->click();
            choose("包间", "B1");
            yddjlrForm->SpeedButton1->click();
            yddjlrForm->Edit3->setText("138");
            // The lambda begins by checking that the entry still has its telephone and both
            // tables. If the action is run again after a failed write, the user's input must have
            // survived and the same click must be able to succeed.
            QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
                QCOMPARE(yddjlrForm->Edit3->text(), QString("138"));
                QCOMPARE(bookingTables(), QStringList({"大厅/A2", "包间/B1"}));
                yddjlrForm->BitBtn1->click();
            });
            // The two new rows and the one for A1 made at the start give 3; the list must show the
            // same number without being prepared again.
            QCOMPARE(venue().count("select count(*) from [预订包间]"), 3);
            QCOMPARE(venue().status("A2"), QString("预订"));
            QCOMPARE(venue().status("B1"), QString("预订"));
            QCOMPARE(list()->recordCount(), 3);
            return;
        }
        QVERIFY(list()->locate("编号", bh));
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            // A failed command must leave the list open and the reservation still findable. The
            // row is located again because reading the list anew can move the current row.
            QVERIFY(list()->isActive());
            QVERIFY(list()->locate("编号", bh));
            if (command == "删除")
                ydglForm->SpeedButton3->click();
            else if (command == "取消")
                ydglForm->N4->trigger();
            else if (command == "还原")
                ydglForm->N5->trigger();
            else {
                // The entry is filled from the list inside the lambda, so that a repeated run
                // starts from the stored data and not from what an earlier run left in the fields.
                yddjlrForm->prepareEdit(list());
                yddjlrForm->Edit2->setText("李总");
                yddjlrForm->BitBtn1->click();
            }
        });
        const QString status = venue().status("A1");
        // Without a where clause this reads the single reservation of these cases; the booking
        // case, which has three, has already returned.
        const QString state = db->scalar("select [预订状态] from [预订包间]").toString();
        if (command == "删除") QVERIFY(state.isEmpty() && status == "可供");
        if (command == "取消") QVERIFY(state == "已取消" && status == "可供");
        if (command == "还原") QVERIFY(state == "预订中" && status == "预订");
        if (command == "change")
            QCOMPARE(db->scalar("select [宾客姓名] from [预订包间]").toString(), QString("李总"));
        QCOMPARE(list()->recordCount(), command == "删除" ? 0 : 1);
    }

    // Searches and filters are predicates on the list; "刷新" shows all again.
    void filters_data() {
        // The four arrivals sit on the edges: 17:00 today, 23:59:59 today, 00:00:00 tomorrow and
        // 00:00:00 the day after. Today therefore includes the hour already past, and tomorrow
        // begins at midnight sharp. The searches show that case is ignored, that a quote or an
        // asterisk is plain text, and that blanks alone filter nothing.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("guests");
        QTest::newRow("by table") << "查询"
                                  << "a1" << QStringList{"今晚甲"};
        QTest::newRow("by name") << "查询"
                                 << "明天" << QStringList{"明天乙"};
        QTest::newRow("a quote") << "查询"
                                 << "O'N" << QStringList{"O'Neil"};
        QTest::newRow("a wildcard") << "查询"
                                    << "*" << QStringList{};
        QTest::newRow("blanks search nothing away")
            << "查询"
            << "  " << QStringList{"O'Neil", "今晚甲", "明天乙", "后天丙"};
        QTest::newRow("today") << "N1"
                               << "" << QStringList{"O'Neil", "今晚甲"};
        QTest::newRow("tomorrow") << "N2"
                                  << "" << QStringList{"明天乙"};
        QTest::newRow("the last six hours") << "N3"
                                            << "" << QStringList{"O'Neil"};
        QTest::newRow("a range typed") << "N3 typed"
                                       << "" << QStringList{"今晚甲", "明天乙"};
    }
    void filters() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QStringList, guests);
        TestUiScript ui;
        reservation("大厅", "A2", "O'Neil", kNow.addSecs(-3600), kNow.addSecs(3600));
        reservation("大厅", "A1", "今晚甲", QDateTime(kNow.date(), QTime(23, 59, 59)),
                    kNow.addSecs(7 * 3600));
        reservation("大厅", "A4", "明天乙", QDateTime(kNow.date().addDays(1), QTime(0, 0, 0)),
                    kNow.addDays(1));
        reservation("包间", "B1", "后天丙", QDateTime(kNow.date().addDays(2), QTime(0, 0, 0)),
                    kNow.addDays(2));
        ydglForm->prepare();
        QCOMPARE(list()->recordCount(), 4);
        if (how == "查询") {
            ydglForm->Edit1->setText(text);
            ydglForm->SpeedButton4->click();
        } else if (how == "N1")
            ydglForm->N1->trigger();
        else if (how == "N2")
            ydglForm->N2->trigger();
        else {
            ui.onModal["sjcxForm"] = [&](QDialog *) {
                // The typed range runs from 23:00 today to 00:00 tomorrow. It finds the arrival
                // exactly at its end, so the end counts as inside.
                if (how == "N3 typed") {
                    sjcxForm->MaskEdit1->setTime(QTime(23, 0, 0));
                    sjcxForm->DateEdit2->setDate(kNow.date().addDays(1));
                    sjcxForm->MaskEdit2->setTime(QTime(0, 0, 0));
                }
                sjcxForm->BitBtn1->click();
                return sjcxForm->result();
            };
            ydglForm->N3->trigger();
            QCOMPARE(sjcxForm->Label1->text(), QString("预抵时间："));
            QCOMPARE(sjcxForm->windowTitle(), QString("预抵时间在...."));
            if (how == "N3") {
                // Untouched, the window suggests 12:00 to 18:00, which holds only the arrival at
                // 17:00.
                QCOMPARE(sjcxForm->start(), kNow.addSecs(-6 * 3600));
                QCOMPARE(sjcxForm->end(), kNow);
            }
        }
        QStringList shown;
        // Reads by row number and so does not depend on the current row. The expected names are in
        // order of arrival, which here is also the order of insertion.
        for (int r = 0; r < list()->recordCount(); ++r)
            shown << list()->value(r, list()->fieldIndex("宾客姓名")).toString();
        QCOMPARE(shown, guests);
        // Takes back the search or filter applied above, whichever it was, so the four
        // reservations are listed again.
        ydglForm->SpeedButton6->click();
        QCOMPARE(list()->recordCount(), 4);
    }

    // The report prints the list as it is filtered.
    void report() {
        TestUiScript ui;
        reservation("大厅", "A1", "今晚甲", QDateTime(kNow.date(), QTime(20, 0)), kNow.addSecs(7 * 3600));
        reservation("大厅", "A4", "明天乙", QDateTime(kNow.date().addDays(1), QTime(12, 0)), kNow.addDays(1));
        // Sixty more rows make the report longer than one page, which the check of the column
        // headings on the last page needs.
        for (int i = 0; i < 60; ++i)
            reservation("包间", "B1", QString("团体%1").arg(i), kNow.addDays(3).addSecs(i * 60),
                        kNow.addDays(3));
        ydglForm->prepare();
        ydglForm->SpeedButton7->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        RenderedReport all = OpenReportPreviews().last()->report();
        QCOMPARE(all.paper.width, 210.0);
        QCOMPARE(all.paper.top, 12.0);
        QCOMPARE(all.paper.right, 12.0);
        QVERIFY(all.pageCount() >= 2);
        QVERIFY(all.findText(0, "宾客预订信息表"));
        for (const char *t :
             {"宾客姓名", "联系电话", "预订规格", "预订餐台", "预抵时间", "保留时间", "预订时间"})
            QVERIFY2(all.findText(all.pageCount() - 1, QString::fromUtf8(t)), t);
        QVERIFY(all.findText(0, "2026-12-21 20:00:00"));
        // Printing to a file in the temporary directory checks that the rendered report can really
        // be painted on a device, beyond the text found in it.
        QPdfWriter pdf(QDir::temp().filePath("reservation-report.pdf"));
        QVERIFY(printReport(all, &pdf));

        ydglForm->N1->trigger();
        ydglForm->SpeedButton7->click();
        // The first preview is still open, so the newest one is taken. It must have been built
        // from the filtered list: one page, without tomorrow's guest.
        RenderedReport today = OpenReportPreviews().last()->report();
        QCOMPARE(today.pageCount(), 1);
        QVERIFY(today.findText(0, "今晚甲"));
        QVERIFY(!today.findText(0, "明天乙"));
    }

    // Made from the board's menu, listed, searched, picked when the guests arrive; another one
    // expires with the minute timer.
    void lifeOfAReservation() {
        TestUiScript ui;
        // "宾客预订" takes a table in any status; an occupied one stays occupied
        SelectTable("A3");
        auto onOccupied = [&] {
            // The table selected on the board is already in the booking when the window opens,
            // though the two lists are still unset.
            QCOMPARE(bookingTables(), QStringList{"大厅/A3"});
            yddjlrForm->Edit3->setText("137");
            // the table still has to be chosen in the two lists
            yddjlrForm->BitBtn1->click();
            QCOMPARE(ui.lastText(), QString("请选择预订房间类型！"));
            choose("大厅", "A3");
            yddjlrForm->BitBtn1->click();
        };
        ui.onModal["yddjlrForm"] = [&](QDialog *) {
            onOccupied();
            return yddjlrForm->result();
        };
        mainForm->N45Click();
        QCOMPARE(venue().status("A3"), QString("占用"));
        // Choosing A3 in the lists afterwards must not add it a second time, so there is one row
        // and not two.
        QCOMPARE(venue().count("select count(*) from [预订包间] where [餐台编号]='A3'"), 1);

        SelectTable("A1");
        auto onFree = [&] {
            QCOMPARE(bookingTables(), QStringList{"大厅/A1"});
            choose("大厅", "A1");
            yddjlrForm->Edit2->setText("张先生");
            yddjlrForm->Edit3->setText("136");
            yddjlrForm->BitBtn1->click();
        };
        ui.onModal["yddjlrForm"] = [&](QDialog *) {
            onFree();
            return yddjlrForm->result();
        };
        mainForm->N45Click();
        QCOMPARE(venue().status("A1"), QString("预订"));
        QVERIFY(BoardShows("A1", 2));

        // listed and found
        ydglForm->prepare();
        QCOMPARE(list()->recordCount(), 2);
        ydglForm->Edit1->setText("张");
        ydglForm->SpeedButton4->click();
        QCOMPARE(list()->recordCount(), 1);
        QCOMPARE(list()->fieldByName("餐台编号").asString(), QString("A1"));
        ydglForm->reject();

        // the guests arrive: the picker shows them, their tick deletes the reservation with the bill
        mainForm->Timer1Timer();
        // The timer clears the board's selection, so the table has to be selected after the tick.
        SelectTable("A1");
        ui.onModal["xzydbkForm"] = [](QDialog *) {
            // Ticks the first row, which is the only pending reservation of A1. Accepting the
            // picker leads on to the window that opens the bill.
            xzydbkForm->DBGrid1CellClick(0);
            xzydbkForm->BitBtn1->click();
            return xzydbkForm->result();
        };
        ui.onModal["gkkdForm"] = [](QDialog *) {
            gkkdForm->CheckBox1->setChecked(false);
            gkkdForm->CheckBox2->setChecked(false);
            gkkdForm->BitBtn1->click();
            return gkkdForm->result();
        };
        mainForm->ToolButton1Click();
        // The earlier entries of this list are the two reservation windows, so only the last two
        // are compared. Their order matters: the picker comes before the bill.
        QCOMPARE(ui.modals.mid(ui.modals.size() - 2), QStringList({"xzydbkForm", "gkkdForm"}));
        QCOMPARE(venue().status("A1"), QString("占用"));
        QCOMPARE(venue().count("select count(*) from [预订包间] where [餐台编号]='A1'"), 0);

        // a reservation whose hold has passed goes with the timer, and its table with it
        reservation("包间", "B1", "迟到的", kNow.addSecs(600), kNow.addSecs(3600));
        db->exec("update [包间信息] set [餐台状态]='预订' where [餐台号]='B1'");
        clock_control::advance(3 * 3600);
        mainForm->Timer1Timer();
        QCOMPARE(venue().count("select count(*) from [预订包间] where [餐台编号]='B1'"), 0);
        QCOMPARE(venue().status("B1"), QString("可供"));
        // the occupied table's own reservation expired too, and it stayed occupied
        QCOMPARE(venue().count("select count(*) from [预订包间]"), 0);
        QCOMPARE(venue().status("A3"), QString("占用"));
    }

    // "变为预订" of the status window opens the entry on the table it shows.
    void fromTheStatusWindow() {
        TestUiScript ui;
        QVERIFY(HasWindowOpener("TyddjlrForm.status"));
        QDialog status;
        // The opener recognises the status window by its object name and takes the table from the
        // child named Label3, so a plain dialog with those names will do. Renaming either in the
        // real window would break this way into the entry.
        status.setObjectName("ctztForm");
        auto *label = new QLabel("B1", &status);
        label->setObjectName("Label3");
        status.show();
        ui.onModal["yddjlrForm"] =
            modal([&] { QCOMPARE(bookingTables(), QStringList{"包间/B1"}); }, QDialog::Rejected);
        OpenRegisteredWindow("TyddjlrForm.status");
        QCOMPARE(ui.modals, QStringList{"yddjlrForm"});
        // The entry was left with Rejected, so having the table in the booking must not have
        // written anything.
        QCOMPARE(venue().count("select count(*) from [预订包间]"), 0);
    }

    // The minute timer clears the board's selection while the real status window is open:
    // "变为预订" still opens the entry on the table that window shows.
    void fromTheStatusWindowAfterATimerTick() {
        TestUiScript ui;
        SelectTable("B1");
        ui.onModal["ctztForm"] = [](QDialog *) {
            mainForm->Timer1Timer();
            ctztForm->SpeedButton2->click();
            return ctztForm->result();
        };
        // Filled while the entry is open, when its working dataset holds the booking, and compared
        // after both windows have closed.
        QStringList booked;
        ui.onModal["yddjlrForm"] = modal([&] { booked = bookingTables(); }, QDialog::Rejected);
        mainForm->N20Click();
        // Proves that the tick did clear the selection; without it the test would pass even if the
        // table had been taken from the board.
        QVERIFY(SelectedTable().isEmpty());
        QCOMPARE(ui.modals, QStringList({"ctztForm", "yddjlrForm"}));
        QCOMPARE(booked, QStringList{"包间/B1"});
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for its
// signals and slots to be linked.
QTEST_MAIN(TestReservations)
#include "tst_ydgl.moc"
