/*
 * Drives the voucher register and its entry dialog through their own widgets against a test
 * database, then checks both the table and the dataset behind the grid. init() gives each test a
 * new database, a new main window and a prepared register, with the clock held at one instant so
 * that stored times can be compared as literal text. Modal windows are answered by handlers stored
 * in TestUiScript under the window's name: a handler fills the boxes, clicks the button and
 * returns the dialog's result. The forms are made once and shared by the tests, so dialog state
 * has to be set up again with prepareAdd() or prepareChange() before a test relies on it.
 */
#include "app/forms.h"
#include "frontdesk/djqgl.h"
#include "frontdesk/ffdjq.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// Vouchers: ranges read as numbers, the register and its dialog, all-or-nothing issuing.
class TestVouchers : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(14, 30, 15)};
    // Replaced in init() and dropped in cleanup(), so it is still null while initTestCase() runs;
    // the helpers below need it to be set.
    std::unique_ptr<TestDatabase> db;
    // What the register window last queried. It can differ from count(), which reads the table
    // itself: a row added behind the window's back shows in count() at once but here only after
    // the next query.
    Dataset *reg() { return norviDMForm->ADODS_djq; }
    // The condition is pasted into the statement as it stands, so callers pass complete SQL with
    // its own quotes; the default 1=1 counts the whole table.
    int count(const QString &where = "1=1") {
        return db->scalar("select count(*) from [代金券] where " + where).toInt();
    }
    // One string per voucher, sorted by [编号] and not by voucher number. The face value passes
    // through a double, so 20 prints as "20" and not "20.00", as in "7|20|2026-12-20
    // 14:30:15|有效|老券".
    QStringList rows() {
        QStringList out;
        Statement st(
            db->connection()->handle(),
            "select [代金券编号],[票面金额],[发放时间],[是否有效],[说明] from [代金券] order by [编号]");
        while (st.step())
            out << QStringList{st.value(0).toString(), QString::number(st.value(1).toDouble()),
                               st.value(2).toString(), st.value(3).toString(), st.value(4).toString()}
                       .join('|');
        return out;
    }
    // Inserts past the dialog and its checks. The texts 有效 and 老券 are constant, so a row made here
    // can be told from one the dialog wrote.
    void voucher(qint64 no, const QDateTime &issued, double value = 20) {
        db->exec("insert into [代金券] ([代金券编号],[票面金额],[发放时间],[是否有效],[说明]) values "
                 "(:n,:v,:t,'有效','老券')",
                 {{"n", no}, {"v", value}, {"t", issued}});
    }

private Q_SLOTS:
    // CreateForms() runs with a database that is gone when this returns. The forms outlive it and
    // go on to work with the ones init() makes.
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    // The order matters: prepare() sets the date boxes from the clock and queries the register, so
    // the clock and the database must be in place before it.
    void init() {
        clock_control::setFixed(kNow);
        db = std::make_unique<TestDatabase>();
        MakeMainWindow("超级用户");
        djqglForm->prepare();
    }
    // The register is closed while its database still exists, and the clock is released last so
    // that none of this runs on real time.
    void cleanup() {
        djqglForm->reject();
        db.reset();
        clock_control::release();
    }

    // An accepted range counts to - from + 1 vouchers, both ends included. A refused one must
    // count 0, so that a caller who overlooks the check gets an empty range.
    void range_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("check");
        QTest::addColumn<qint64>("count");
        QTest::newRow("ten") << "1001"
                             << "1010" << int(VoucherRange::Ok) << qint64(10);
        // Compared as text, "999" sorts after "1001" and the range would be refused. As numbers it
        // gives 1001 - 999 + 1 = 3.
        QTest::newRow("as numbers, not text") << "999"
                                              << "1001" << int(VoucherRange::Ok) << qint64(3);
        QTest::newRow("leading zeros") << "0999"
                                       << "1001" << int(VoucherRange::Ok) << qint64(3);
        QTest::newRow("one") << "5"
                             << "5" << int(VoucherRange::Ok) << qint64(1);
        // 2147483647 is 2^31 - 1, the greatest signed 32-bit number. It may still be issued, so
        // the last two numbers make a range of 2.
        QTest::newRow("the column's greatest") << "2147483646"
                                               << "2147483647" << int(VoucherRange::Ok) << qint64(2);
        // A lone space counts as empty, so the answer is a missing start and not a bad number.
        QTest::newRow("no start") << " "
                                  << "3" << int(VoucherRange::NoStart) << qint64(0);
        QTest::newRow("no end") << "3"
                                << "" << int(VoucherRange::NoEnd) << qint64(0);
        QTest::newRow("end below start") << "1010"
                                         << "999" << int(VoucherRange::StartAboveEnd) << qint64(0);
        // The start is still within the limit and the end is one past it; one bad end is enough to
        // refuse the range.
        QTest::newRow("past the column") << "2147483647"
                                         << "2147483648" << int(VoucherRange::OutOfRange) << qint64(0);
        // Twenty digits do not fit a 64-bit integer either. A failed conversion must come out as
        // OutOfRange; taken as 0 it would wrongly read as an end below the start.
        QTest::newRow("far past it") << "1"
                                     << "99999999999999999999" << int(VoucherRange::OutOfRange) << qint64(0);
        // A floating-point reading would make 1e3 into 1000 and accept the range up to 2000. The
        // exponent form must not pass as a number.
        QTest::newRow("no number") << "1e3"
                                   << "2000" << int(VoucherRange::OutOfRange) << qint64(0);
        // The limit itself is allowed: 100000 - 1 + 1 = 100000 is accepted, and the next row, one
        // voucher more, is refused.
        QTest::newRow("the most at once") << "1"
                                          << "100000" << int(VoucherRange::Ok) << qint64(100000);
        QTest::newRow("more than that") << "1"
                                        << "100001" << int(VoucherRange::TooMany) << qint64(0);
    }
    void range() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, check);
        QFETCH(qint64, count);
        const VoucherRange r = ParseVoucherRange(from, to);
        QCOMPARE(int(r.check), check);
        QCOMPARE(r.count(), count);
    }

    // The main window opens the register on today; "增加" issues a range.
    void issuingARange() {
        TestUiScript ui;
        voucher(7, kNow.addDays(-1));
        ui.onModal["djqglForm"] = modal(
            [&] {
                QCOMPARE(djqglForm->DateEdit1->date(), kNow.date());
                QCOMPARE(djqglForm->DateEdit2->date(), kNow.date());
                QCOMPARE(djqglForm->MaskEdit1->time(), QTime(0, 0, 0));
                QCOMPARE(djqglForm->MaskEdit2->time(), QTime(23, 59, 59));
                QVERIFY(reg()->isActive());
                // The voucher dates from yesterday and is listed although both date boxes say
                // today. Opening the register does not filter by the boxes; they take effect with
                // the query button, as deletingAndQuerying() shows.
                QCOMPARE(reg()->recordCount(), 1);
                // Column 0 is hidden but keeps its place, which is why the voucher number is read
                // as column 1 further down.
                QVERIFY(!djqglForm->DBGrid1->column(0).visible);
                QCOMPARE(djqglForm->DBGrid1->column(3).width, 150);
                QCOMPARE(djqglForm->DBGrid1->column(5).width, 270);
            },
            QDialog::Rejected);
        mainForm->N25Click();
        // Checks inside a handler run only if the window is opened, so the list of opened windows
        // proves that they did.
        QCOMPARE(ui.modals, QStringList{"djqglForm"});

        djqglForm->prepare();
        // QVERIFY and QCOMPARE leave their function with a bare return, which a handler that must
        // return a result cannot contain. The checks therefore sit in a void lambda that the
        // handler calls.
        auto dialog = [&] {
            QVERIFY(ffdjqForm->xzbz);
            QVERIFY(ffdjqForm->Edit1->isEnabled());
            QCOMPARE(ffdjqForm->ComboBox1->currentText(), QString("有效"));
            QCOMPARE(ffdjqForm->CurrencyEdit1->value(), 0.0);
            QCOMPARE(ffdjqForm->MaskEdit1->time(), QTime(14, 30, 15));
            ffdjqForm->Edit1->setText("999");
            ffdjqForm->Edit2->setText("1001");
            ffdjqForm->CurrencyEdit1->setValue(50);
            // A note of blanks is stored as "*" when issuing, as the rows below show. Changing a
            // voucher differs: there a cleared note stays empty.
            ffdjqForm->Edit3->setText("  ");
            ffdjqForm->BitBtn1->click();
        };
        ui.onModal["ffdjqForm"] = [&](QDialog *) {
            dialog();
            return ffdjqForm->result();
        };
        djqglForm->SpeedButton1->click();
        // 999 to 1001 becomes three rows beside the old one, each with the full 50 as its face
        // value and all with the one issue time from the dialog.
        QCOMPARE(rows(),
                 QStringList({"7|20|2026-12-20 14:30:15|有效|老券", "999|50|2026-12-21 14:30:15|有效|*",
                              "1000|50|2026-12-21 14:30:15|有效|*", "1001|50|2026-12-21 14:30:15|有效|*"}));
        // the register is reopened in number order, laid out again
        QCOMPARE(reg()->recordCount(), 4);
        QCOMPARE(reg()->value(0, 1).toLongLong(), 7);
        QCOMPARE(reg()->value(3, 1).toLongLong(), 1001);
        QVERIFY(!djqglForm->DBGrid1->column(0).visible);

        // "无效" as chosen, the note trimmed
        ui.onModal["ffdjqForm"] = [&](QDialog *) {
            ffdjqForm->Edit1->setText("1002");
            ffdjqForm->Edit2->setText("1002");
            ffdjqForm->CurrencyEdit1->setValue(10);
            ffdjqForm->ComboBox1->setCurrentIndex(1);
            ffdjqForm->Edit3->setText(" 圣诞 ");
            ffdjqForm->BitBtn1->click();
            return ffdjqForm->result();
        };
        djqglForm->SpeedButton1->click();
        QCOMPARE(rows().last(), QString("1002|10|2026-12-21 14:30:15|无效|圣诞"));
        QVERIFY(ui.messages.isEmpty());
    }

    // A number stands for one voucher: a range holding one already issued is refused before
    // anything is written, naming the first such number; the dialog keeps what was typed.
    void numbersAreIssuedOnce_data() {
        // An empty message marks a range that must be accepted; the test body branches on it.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("the same range") << "1001"
                                        << "1010"
                                        << "代金券编号1001已经发放，不能重复发放！";
        QTest::newRow("overlapping its end") << "1008"
                                             << "1020"
                                             << "代金券编号1008已经发放，不能重复发放！";
        // Of 990 to 1001 just the last number is taken, so the message must name 1001 and not the
        // start of the range.
        QTest::newRow("overlapping its start") << "990"
                                               << "1001"
                                               << "代金券编号1001已经发放，不能重复发放！";
        // All ten issued numbers lie inside this range; the lowest of them is the one named.
        QTest::newRow("holding it") << "1"
                                    << "5000"
                                    << "代金券编号1001已经发放，不能重复发放！";
        QTest::newRow("one inside it") << "1005"
                                       << "1005"
                                       << "代金券编号1005已经发放，不能重复发放！";
        // The test body inserts number 2000 and deletes it again. A number counts as issued while
        // its row exists, so 2000 is free here.
        QTest::newRow("after a deleted one") << "2000"
                                             << "2000"
                                             << "";
        QTest::newRow("next to it") << "1011"
                                    << "1020"
                                    << "";
    }
    void numbersAreIssuedOnce() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestUiScript ui;
        djqglForm->prepare();
        ffdjqForm->prepareAdd();
        ffdjqForm->Edit1->setText("1001");
        ffdjqForm->Edit2->setText("1010");
        ffdjqForm->CurrencyEdit1->setValue(50);
        // The first issue goes through the dialog as well, without the register's button.
        // prepare() saw an empty table, so the ten rows expected of the register at the end show
        // that saving queries it again.
        ffdjqForm->BitBtn1->click();
        voucher(2000, kNow);
        db->exec("delete from [代金券] where [代金券编号]=2000");
        QCOMPARE(count(), 10);
        // Taken after the first issue and the deletion, so a later difference can come only from
        // the second attempt.
        const QString before = DatabaseDump(db->connection());

        ffdjqForm->prepareAdd();
        // The dialog object is the same as before and still holds the result of the first issue.
        // Resetting it means that Accepted afterwards must come from the second click.
        ffdjqForm->setResult(QDialog::Rejected);
        ffdjqForm->Edit1->setText(from);
        ffdjqForm->Edit2->setText(to);
        ffdjqForm->CurrencyEdit1->setValue(20);
        ffdjqForm->BitBtn1->click();
        if (message.isEmpty()) {
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(ffdjqForm->result(), int(QDialog::Accepted));
            // The face value 20 separates this issue from the first one at 50. For 1011 to 1020 it
            // finds 1020 - 1011 + 1 = 10 rows.
            QCOMPARE(count("[票面金额]=20"), int(to.toLongLong() - from.toLongLong() + 1));
            return;
        }
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(ffdjqForm->result(), int(QDialog::Rejected));
        QCOMPARE(ffdjqForm->Edit1->text(), from);
        QCOMPARE(ffdjqForm->Edit2->text(), to);
        QCOMPARE(ffdjqForm->CurrencyEdit1->value(), 20.0);
        QCOMPARE(reg()->recordCount(), 10);
    }

    void refusals_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no start") << ""
                                  << "5" << 50.0 << "代金券起始编号不能为空！" << int(MsgIcon::Error);
        QTest::newRow("no end") << "1"
                                << "" << 50.0 << "代金券终止编号不能为空！" << int(MsgIcon::Error);
        QTest::newRow("end below start")
            << "10"
            << "9" << 50.0 << "代金券起始编号不能大于终止编号！" << int(MsgIcon::Warning);
        QTest::newRow("no face value") << "1"
                                       << "5" << 0.0 << "票面金额不能为零！" << int(MsgIcon::Error);
        // 0.004 is not zero as a double but rounds to 0.00 at two decimals, and is refused with
        // the same message as 0.
        QTest::newRow("a value that shows as 0.00")
            << "1"
            << "5" << 0.004 << "票面金额不能为零！" << int(MsgIcon::Error);
        // The range holds just 11 numbers, well under the limit per issue, so it is the size of
        // the end number that refuses it.
        QTest::newRow("past the column")
            << "2147483640"
            << "2147483650" << 50.0 << "代金券编号不能大于2147483647！" << int(MsgIcon::Error);
        // Both ends fit the column here, so the refusal comes from the number of vouchers alone.
        QTest::newRow("too many at once")
            << "1"
            << "999999999" << 50.0 << "一次最多只能发放100000张代金券！" << int(MsgIcon::Warning);
    }
    void refusals() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, value);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestUiScript ui;
        ffdjqForm->prepareAdd();
        ffdjqForm->setResult(QDialog::Rejected);
        ffdjqForm->Edit1->setText(from);
        ffdjqForm->Edit2->setText(to);
        ffdjqForm->CurrencyEdit1->setValue(value);
        ffdjqForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(int(ui.lastIcon()), icon);
        QCOMPARE(count(), 0);
        QCOMPARE(ffdjqForm->result(), int(QDialog::Rejected));
        QCOMPARE(ffdjqForm->Edit1->text(), from);
    }

    // The face value box takes a minus: only a value of 0 is refused, so a negative face value is
    // stored as typed, on issuing and on changing (the register is a record only).
    void negativeFaceValue() {
        TestUiScript ui;
        ffdjqForm->prepareAdd();
        ffdjqForm->Edit1->setText("1");
        ffdjqForm->Edit2->setText("2");
        // The value is typed key by key because the test is about what the box accepts from the
        // keyboard; clear() keeps the keys from joining the text already there.
        ffdjqForm->CurrencyEdit1->clear();
        QTest::keyClicks(ffdjqForm->CurrencyEdit1, "-50");
        ffdjqForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(count("[票面金额]=-50"), 2);
        // locate() makes voucher 2 the current row, and prepareChange() loads the current row into
        // the dialog.
        QVERIFY(reg()->locate("代金券编号", 2));
        ffdjqForm->prepareChange(reg());
        ffdjqForm->CurrencyEdit1->clear();
        QTest::keyClicks(ffdjqForm->CurrencyEdit1, "-0.5");
        ffdjqForm->BitBtn1->click();
        QCOMPARE(count("[票面金额]=-0.5 and [代金券编号]=2"), 1);
    }

    // Only digits reach the number boxes.
    void numberBoxesTakeDigits() {
        ffdjqForm->prepareAdd();
        // The minus, the letter, the point and the blank are dropped one by one while the digits
        // around them are kept, so the box ends up with 1234.
        QTest::keyClicks(ffdjqForm->Edit1, "12-a.3 4");
        QCOMPARE(ffdjqForm->Edit1->text(), QString("1234"));
    }

    // Changing one voucher keeps its number; the end box stays empty and an empty note stays empty.
    void changingAVoucher() {
        TestUiScript ui;
        voucher(1001, kNow.addDays(-2), 50);
        voucher(1002, kNow.addDays(-2), 50);
        djqglForm->prepare();
        QVERIFY(reg()->locate("代金券编号", 1002));
        auto dialog = [&] {
            QVERIFY(!ffdjqForm->xzbz);
            QVERIFY(!ffdjqForm->Edit1->isEnabled());
            QCOMPARE(ffdjqForm->Edit1->text(), QString("1002"));
            QVERIFY(ffdjqForm->Edit2->text().isEmpty());
            QCOMPARE(ffdjqForm->Edit3->text(), QString("老券"));
            QCOMPARE(ffdjqForm->CurrencyEdit1->value(), 50.0);
            QCOMPARE(ffdjqForm->DateEdit1->date(), kNow.date().addDays(-2));
            QCOMPARE(ffdjqForm->MaskEdit1->time(), kNow.time());
            // The refused zero comes first to show that the dialog stays usable: the second click
            // below saves without preparing again.
            ffdjqForm->CurrencyEdit1->setValue(0);
            ffdjqForm->BitBtn1->click();
            QCOMPARE(ui.texts(), QStringList{"票面金额不能为零！"});
            // The box is disabled for the operator, but code can still write to it. The row must
            // stay 1002 all the same, so the number saved may not come from this box.
            ffdjqForm->Edit1->setText("5");
            ffdjqForm->CurrencyEdit1->setValue(30);
            ffdjqForm->ComboBox1->setCurrentText("无效");
            ffdjqForm->ComboBox1->setCurrentIndex(1);
            ffdjqForm->Edit3->setText("");
            // Only the time changes. The stored date stays two days before kNow, which gives
            // 2026-12-19 09:00:00.
            ffdjqForm->MaskEdit1->setTime(QTime(9, 0, 0));
            ffdjqForm->BitBtn1->click();
        };
        ui.onModal["ffdjqForm"] = [&](QDialog *) {
            dialog();
            return ffdjqForm->result();
        };
        djqglForm->DBGrid1->dblClick();
        // Voucher 1001 has to come out untouched, which shows that the change hits the current row
        // alone.
        QCOMPARE(rows(),
                 QStringList({"1001|50|2026-12-19 14:30:15|有效|老券", "1002|30|2026-12-19 09:00:00|无效|"}));
        QCOMPARE(ui.modals, QStringList{"ffdjqForm"});
    }

    void deletingAndQuerying() {
        TestUiScript ui;
        // Four vouchers sit on the edges of the day. The default limits of 00:00:00 and 23:59:59
        // are inclusive, so the first query finds 2 and 3 and leaves out 1 and 4, each one second
        // away.
        voucher(1, QDateTime(kNow.date().addDays(-1), QTime(23, 59, 59)));
        voucher(2, QDateTime(kNow.date(), QTime(0, 0, 0)));
        voucher(3, QDateTime(kNow.date(), QTime(23, 59, 59)));
        voucher(4, QDateTime(kNow.date().addDays(1), QTime(0, 0, 0)));
        djqglForm->prepare();
        djqglForm->SpeedButton4->click();
        QCOMPARE(reg()->recordCount(), 2);
        QCOMPARE(reg()->value(0, 1).toLongLong(), 2);
        // Now from today 12:00:00 to tomorrow 23:59:59. Voucher 4, at midnight tomorrow, is found
        // although its time of day is before noon: date and time form one instant, not two
        // separate filters.
        djqglForm->MaskEdit1->setTime(QTime(12, 0, 0));
        djqglForm->DateEdit2->setDate(kNow.date().addDays(1));
        djqglForm->SpeedButton4->click();
        QCOMPARE(reg()->recordCount(), 2);
        QCOMPARE(reg()->value(0, 1).toLongLong(), 3);

        // The answers are used in order: the first deletion is declined and leaves all four rows,
        // the second is confirmed and removes the current row, voucher 3.
        ui.answers = {false, true};
        djqglForm->SpeedButton3->click();
        QCOMPARE(count(), 4);
        djqglForm->SpeedButton3->click();
        QCOMPARE(ui.texts(), QStringList({"确定删除该代金券信息吗？", "确定删除该代金券信息吗？"}));
        QCOMPARE(count(), 3);
        QCOMPARE(count("[代金券编号]=3"), 0);
        // The table still holds three vouchers but the register shows one, number 4, so the chosen
        // period stays in force after a deletion.
        QCOMPARE(reg()->recordCount(), 1);
    }

    // A range lands whole or not at all; the dialog keeps what was typed.
    void rangeAllOrNothing() {
        TestUiScript ui;
        voucher(1, kNow);
        djqglForm->prepare();
        ffdjqForm->prepareAdd();
        ffdjqForm->Edit1->setText("999");
        ffdjqForm->Edit2->setText("1003");
        ffdjqForm->CurrencyEdit1->setValue(100);
        ffdjqForm->Edit3->setText("开业");
        // The action is run again after a failed attempt, so the checks placed before the click
        // see what that attempt left in the boxes.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            QCOMPARE(ffdjqForm->Edit1->text(), QString("999"));
            QCOMPARE(ffdjqForm->Edit2->text(), QString("1003"));
            QCOMPARE(ffdjqForm->CurrencyEdit1->value(), 100.0);
            ffdjqForm->BitBtn1->click();
        });
        // The old voucher plus 1003 - 999 + 1 = 5 new ones. Rows left behind by a failed attempt
        // would push the count above 6.
        QCOMPARE(count(), 6);
        QCOMPARE(count("[代金券编号] between 999 and 1003 and [说明]='开业' and [票面金额]=100"), 5);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included below,
// after the complete class.
QTEST_MAIN(TestVouchers)
#include "tst_djqgl.moc"
