/*
 * Checks the billing-type editor from the operator's side and then reads the tables to see what
 * was saved. A test builds the forms on a fresh TestDatabase, fills the editor through its lists
 * and boxes, or opens it from the settings window, and calls the save slot. The helper pick drives
 * the segment lists, shownSegments describes what the editor displays and storedSegments what the
 * database holds. Messages and modal windows are recorded by TestUiScript, which can also run code
 * while a modal window is open.
 */
#include "config/bjjflx.h"
#include "config/xtsz.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>

// The billing-type editor and the billing commands of the settings window.
class TestBilling : public QObject {
    Q_OBJECT

    void makeForms() {
        // The previous forms are removed first, because the pointers are globals shared by the
        // test functions and data rows.
        delete bjjflxForm;
        delete xtszForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        xtszForm = new TxtszForm;
        bjjflxForm = new TbjjflxForm;
        ShowSystemSettings("系统设置", 0);
    }

    // Picks entry `index` of the segment list ComboBox<n> as the operator would.
    static void pick(int n, int index) {
        // Lists 1, 3, 5 and 7 hold the starts of segments 1 to 4 and lists 2, 4, 6 and 8 their
        // ends. Entry numbers equal hours: pick(4, 12) ends segment 2 at 12:00. QVERIFY returns
        // from this helper alone, so a missing list is recorded as a failure while the calling
        // test goes on.
        QComboBox *list = bjjflxForm->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n));
        QVERIFY(list);
        list->setCurrentIndex(index);
        // The editor's rules hang on the operator's choice, and setCurrentIndex by itself does not
        // emit activated.
        Q_EMIT list->activated(index);
    }

    // The segments the editor shows, as "00-08|08-12|12-24".
    static QString shownSegments() {
        QStringList out;
        // Stops at the first absent segment, so a gap would cut the text short. The first two
        // characters of "08:00:00" give the hour.
        for (int n = 1; n <= 4; ++n) {
            if (!bjjflxForm->segmentPresent(n)) break;
            out << bjjflxForm->startList(n)->currentText().left(2) + "-" +
                       bjjflxForm->endList(n)->currentText().left(2);
        }
        return out.join('|');
    }

    // Gives "start,end,hours,price" for the segments of one type, joined by blanks in the order
    // they were inserted. A price of 10.0 appears as 10, since arg formats a double without
    // trailing zeros.
    static QString storedSegments(TestDatabase &db, const QString &type) {
        QStringList out;
        Connection *c = db.connection();
        Statement st(c->handle(), "select [时间1],[时间2],[小时基数],[小时金额] from [计费时间段] "
                                  "where [计费类型]=:t order by rowid");
        st.bind({{"t", type}});
        while (st.step())
            out << QStringLiteral("%1,%2,%3,%4")
                       .arg(st.value(0).toInt())
                       .arg(st.value(1).toInt())
                       .arg(st.value(2).toInt())
                       .arg(st.value(3).toDouble());
        return out.join(' ');
    }

    // Fills four segments 00-08, 08-12, 12-18, 18-24 through the lists.
    static void fourSegments() {
        // The order matters: ending segment 1 at 8 opens segment 2 from 08 to 24, which can then
        // be ended at 12 to open segment 3, and so on up to segment 4.
        pick(2, 8);
        pick(4, 12);
        pick(6, 18);
        // Hours and price for the segments in order. The prices differ, so swapped or lost
        // segments show up in the comparisons.
        const char *boxes[][2] = {{"1", "10"}, {"2", "15"}, {"1", "20"}, {"1", "30"}};
        for (int n = 1; n <= 4; ++n) {
            bjjflxForm->hourBox(n)->setText(boxes[n - 1][0]);
            bjjflxForm->priceBox(n)->setText(boxes[n - 1][1]);
        }
    }

private Q_SLOTS:
    void unitText() {
        // One clause per segment, with hours cut to two digits; no segments give an empty text.
        QCOMPARE(BillingUnitText({{"00:00:00", "12:00:00", "1", "10"}, {"12:00:00", "24:00:00", "2", "15"}}),
                 QString("00-12点每1小时10元;12-24点每2小时15元;"));
        QCOMPARE(BillingUnitText({}), QString());
    }

    void addWithOneSegment() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        // The handler is registered before the click because the editor opens as a modal window
        // inside BitBtn28Click; the checks and the typing happen while it is open.
        ui.onModal["bjjflxForm"] = modal([] {
            // The values a new type starts with: 1 in Edit2, 10 minutes in the slice box, and one
            // segment covering the whole day.
            QCOMPARE(bjjflxForm->Edit2->text(), QString("1"));
            QCOMPARE(bjjflxForm->Edit11->text(), QString("10"));
            QVERIFY(bjjflxForm->Edit1->isEnabled());
            QVERIFY(!bjjflxForm->CurrencyEdit1->isEnabled());
            QVERIFY(bjjflxForm->RadioButton1->isChecked());
            QCOMPARE(shownSegments(), QString("00-24"));
            QVERIFY(!bjjflxForm->segmentPresent(2));
            // The blanks around the name must not be stored: the queries below look for exactly
            // 白天.
            bjjflxForm->Edit1->setText("  白天  ");
            bjjflxForm->Edit3->setText("1");
            bjjflxForm->Edit4->setText("10");
            bjjflxForm->Edit2->clear(); // blank entry minutes are stored as 0
            bjjflxForm->BitBtn1Click();
        });
        xtszForm->BitBtn28Click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.scalar("select count(*) from [包间计费类型]").toInt(), 1);
        QCOMPARE(db.scalar("select [计费单位(小时)] from [包间计费类型] where [计费类型]='白天'").toString(),
                 QString("00-24点每1小时10元;"));
        QCOMPARE(db.scalar("select [进店后多久开始计费(分钟)] from [包间计费类型]").toInt(), 0);
        // The slice box was not touched, so its starting value of 10 is what gets saved.
        QCOMPARE(db.scalar("select [计费时间片(分钟)] from [包间计费类型]").toInt(), 10);
        QCOMPARE(db.scalar("select [不足计费单位的计费方法] from [包间计费类型]").toString(),
                 QString("按时间片"));
        QCOMPARE(storedSegments(db, "白天"), QString("0,24,1,10"));
        // the grid was reopened with its layout
        QCOMPARE(norviDMForm->ADODS_bjjflx->recordCount(), 1);
        QVERIFY(!xtszForm->DBGrid8->isColumnHidden(xtszForm->DBGrid8->columnIndex("计费单位(小时)")));
        QVERIFY(xtszForm->DBGrid8->isColumnHidden(xtszForm->DBGrid8->columnIndex("封顶金额")));
        QCOMPARE(xtszForm->DBGrid8->columnWidth(xtszForm->DBGrid8->columnIndex("计费单位(小时)")), 200);
    }

    // Saves four segments, then loads them back through the grid, so both the order of writing and
    // the order of reading are covered.
    void fourSegmentsStoredInOrderAndReopened() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText("四段");
        fourSegments();
        QCOMPARE(shownSegments(), QString("00-08|08-12|12-18|18-24"));
        bjjflxForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        // Segment 4 is stored with the end hour 0, while the unit text and the editor show 24. A
        // shorter split keeps 24 as its last end, as in "8,24".
        QCOMPARE(storedSegments(db, "四段"), QString("0,8,1,10 8,12,2,15 12,18,1,20 18,0,1,30"));
        QCOMPARE(db.scalar("select [计费单位(小时)] from [包间计费类型]").toString(),
                 QString("00-08点每1小时10元;08-12点每2小时15元;12-18点每1小时20元;18-24点每1小时30元;"));

        // a compaction keeps the segments in the order they were written
        db.exec("vacuum");
        // SQLite may renumber rowids during a vacuum, so the segments have to come back in their
        // order from the new rowids. Reopening the grid makes it read the table again.
        norviDMForm->ADODS_bjjflx->close();
        norviDMForm->ADODS_bjjflx->open();
        ui.onModal["bjjflxForm"] = modal(
            [] {
                // The name is locked while a stored type is being changed.
                QVERIFY(!bjjflxForm->Edit1->isEnabled());
                QCOMPARE(shownSegments(), QString("00-08|08-12|12-18|18-24"));
                // The stored end hour 0 of segment 4 comes back as the end of the day.
                QCOMPARE(bjjflxForm->ComboBox8->currentText(), QString("24:00:00"));
                QCOMPARE(bjjflxForm->Edit5->text(), QString("2"));
                QCOMPARE(bjjflxForm->Edit10->text(), QString("30"));
            },
            QDialog::Rejected);
        // Forgets what was recorded before, so the list checked below holds just the window opened
        // by the double click.
        ui.clear();
        xtszForm->DBGrid8->dblClick();
        QCOMPARE(ui.modals, QStringList({"bjjflxForm"}));
    }

    // Each row gives the picks in sequence and the segments left after the last one. Example: "2:8
    // 4:3" first yields 00-08 and 08-24; ending segment 2 at 3 lies before its start, so the end
    // becomes 9 and a third segment runs from 09 to 24.
    void segmentRules_data() {
        QTest::addColumn<QString>("picks"); // "list:entry ..."
        QTest::addColumn<QString>("shown");
        QTest::newRow("end 1 at 24 keeps one segment") << "2:8 2:24"
                                                       << "00-24";
        QTest::newRow("end 1 at 00 becomes 01") << "2:0"
                                                << "00-01|01-24";
        // Once segment 2 reaches the end of the day there are no hours left for the later two.
        QTest::newRow("end 2 at 24 drops 3 and 4") << "2:8 4:12 6:18 4:24"
                                                   << "00-08|08-24";
        QTest::newRow("end 2 before its start") << "2:8 4:3"
                                                << "00-08|08-09|09-24";
        // Moving a start keeps the day without gaps: end 1 follows to 6. The segments after the
        // second are dropped, and segment 2 runs to 24.
        QTest::newRow("start 2 moves end 1") << "2:8 4:12 3:6"
                                             << "00-06|06-24";
        QTest::newRow("start 2 at 00 becomes 01") << "2:8 3:0"
                                                  << "00-01|01-24";
        // A start at 24 would leave an empty segment, so it is held at 23, one hour before the
        // end.
        QTest::newRow("start 2 at 24 becomes 23") << "2:8 3:24"
                                                  << "00-23|23-24";
        // Start 3 moves from 12 to 10, still after start 2 at 8, so end 2 follows to 10. Segment 4
        // goes and segment 3 runs to 24.
        QTest::newRow("start 3 later moves end 2") << "2:8 4:12 6:18 5:10"
                                                   << "00-08|08-10|10-24";
        // Start 3 at 8 equals start 2, which would leave segment 2 empty; segment 3 is removed
        // instead and segment 2 takes the rest of the day.
        QTest::newRow("start 3 not later removes it") << "2:8 4:12 5:8"
                                                      << "00-08|08-24";
        // End 3 at 5 lies before start 3 at 12, so it becomes 13, one hour after the start.
        QTest::newRow("end 3 before its start") << "2:8 4:12 6:5"
                                                << "00-08|08-12|12-13|13-24";
        QTest::newRow("start 4 later moves end 3") << "2:8 4:12 6:18 7:20"
                                                   << "00-08|08-12|12-20|20-24";
        // Start 4 at 11 lies before start 3 at 12, so segment 4 disappears and segment 3 extends
        // to 24.
        QTest::newRow("start 4 not later removes it") << "2:8 4:12 6:18 7:11"
                                                      << "00-08|08-12|12-24";
        // Both limits meet here: 24 is held at 23, which is still later than start 2 at 22, so
        // segment 3 stays with one hour.
        QTest::newRow("start 3 at 24 becomes 23") << "2:22 4:23 5:24"
                                                  << "00-22|22-23|23-24";
    }
    void segmentRules() {
        QFETCH(QString, picks);
        QFETCH(QString, shown);
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        // The picks are applied one after another because each rule works on the lists as the
        // previous pick left them.
        for (const QString &p : picks.split(' ')) {
            const QStringList parts = p.split(':');
            pick(parts[0].toInt(), parts[1].toInt());
        }
        QCOMPARE(shownSegments(), shown);
        // The bars separate segments, so "00-08|08-24" has one bar and two segments; the loop then
        // checks that lists and boxes 3 and 4 are blank.
        const int present = int(shown.count('|')) + 1;
        for (int n = present + 1; n <= 4; ++n) {
            // Index -1 is Qt's "nothing selected", as opposed to entry 0, which is midnight.
            QCOMPARE(bjjflxForm->startList(n)->currentIndex(), -1);
            QVERIFY(bjjflxForm->hourBox(n)->text().isEmpty());
        }
    }

    void droppedSegmentsLoseTheirBoxes() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText("两段");
        fourSegments();
        // Ending segment 2 at 24 drops segments 3 and 4, whose boxes fourSegments had filled.
        pick(4, 24);
        QVERIFY(bjjflxForm->Edit7->text().isEmpty());
        QVERIFY(bjjflxForm->Edit10->text().isEmpty());
        QVERIFY(!bjjflxForm->Edit7->isEnabled());
        QCOMPARE(bjjflxForm->Edit5->text(), QString("2")); // segment 2 keeps its boxes
        bjjflxForm->BitBtn1Click();
        QCOMPARE(db.scalar("select [计费单位(小时)] from [包间计费类型]").toString(),
                 QString("00-08点每1小时10元;08-24点每2小时15元;"));
        // The dropped segments must not reach the table, and the end of segment 2 is saved as 24.
        QCOMPARE(storedSegments(db, "两段"), QString("0,8,1,10 8,24,2,15"));
    }

    void boxRules() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText("规则");
        bjjflxForm->Edit3->setText("1");
        bjjflxForm->Edit4->setText("8");
        // rounding and whole yuan exclude each other
        bjjflxForm->CheckBox3->click();
        // CheckBox3 is already ticked, so ticking CheckBox2 has to clear it; the clicks after that
        // test the opposite direction.
        bjjflxForm->CheckBox2->click();
        QVERIFY(bjjflxForm->CheckBox2->isChecked());
        QVERIFY(!bjjflxForm->CheckBox3->isChecked());
        bjjflxForm->CheckBox3->click();
        QVERIFY(!bjjflxForm->CheckBox2->isChecked());
        QVERIFY(bjjflxForm->CheckBox3->isChecked());
        // the cap follows its box; unticking it sets the cap to 0
        bjjflxForm->CheckBox1->click();
        QVERIFY(bjjflxForm->CurrencyEdit1->isEnabled());
        // A value other than 0 is entered first, so the 0 read afterwards is known to come from
        // unticking the box.
        bjjflxForm->CurrencyEdit1->setValue(88);
        bjjflxForm->CheckBox1->click();
        QVERIFY(!bjjflxForm->CurrencyEdit1->isEnabled());
        QCOMPARE(bjjflxForm->CurrencyEdit1->value(), 0.0);
        // one whole unit: the slice options go, the slice itself is still stored
        bjjflxForm->CheckBox4->click();
        bjjflxForm->CheckBox5->click();
        bjjflxForm->Edit11->setText("15");
        // Both slice options and a slice of 15 are set beforehand, so the switch has something to
        // clear and to disable.
        bjjflxForm->RadioButton2->click();
        QVERIFY(!bjjflxForm->CheckBox4->isChecked());
        QVERIFY(!bjjflxForm->CheckBox5->isChecked());
        QVERIFY(!bjjflxForm->Edit11->isEnabled());
        bjjflxForm->RadioButton1->click();
        QVERIFY(bjjflxForm->Edit11->isEnabled());
        bjjflxForm->RadioButton2->click();
        // leaving the slice box empty puts 10 back
        bjjflxForm->Edit11->clear();
        // The slot for leaving the box is called directly, as clearing the text in code does not
        // move the focus.
        bjjflxForm->Edit11Exit();
        QCOMPARE(bjjflxForm->Edit11->text(), QString("10"));
        // 15 differs from the 10 just put back, so the stored slice below must come from this box
        // although the whole-unit method is chosen.
        bjjflxForm->Edit11->setText("15");
        bjjflxForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.scalar("select [不足计费单位的计费方法] from [包间计费类型]").toString(),
                 QString("按计费单位"));
        QCOMPARE(db.scalar("select [计费时间片(分钟)] from [包间计费类型]").toInt(), 15);
        QCOMPARE(db.scalar("select [费用封顶] from [包间计费类型]").toInt(), 0);
        QCOMPARE(db.scalar("select [封顶金额] from [包间计费类型]").toDouble(), 0.0);
        QCOMPARE(db.scalar("select [费用取整] from [包间计费类型]").toInt(), 0);
        // CheckBox3 was the last of the excluding pair to be clicked, so rounding is saved as 1
        // and whole yuan as 0.
        QCOMPARE(db.scalar("select [四舍五入] from [包间计费类型]").toInt(), 1);
        // A sum of 0 covers both slice options with one query.
        QCOMPARE(db.scalar("select [全额收取]+[半小时收取] from [包间计费类型]").toInt(), 0);
    }

    // Segment n has its hours in Edit(2n+1) and its price in Edit(2n+2), which gives the expected
    // focus: hours of segment 2 are Edit5, price of segment 3 is Edit8.
    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boxes"); // hour,price per segment of four: "1,10|,5|..."
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A name made of blanks counts as empty.
        QTest::newRow("name empty") << "   "
                                    << "1,10|1,10|1,10|1,10"
                                    << "计费类型不能为空！"
                                    << "Edit1";
        QTest::newRow("name exists") << "已有"
                                     << "1,10|1,10|1,10|1,10"
                                     << "该计费类型已存在！"
                                     << "Edit1";
        // The stored name is yiyou in lower case, so the check for an existing name has to ignore
        // case.
        QTest::newRow("name exists, other case") << "YIYOU"
                                                 << "1,10|1,10|1,10|1,10"
                                                 << "该计费类型已存在！"
                                                 << "Edit1";
        QTest::newRow("segment 1 without hours") << "新"
                                                 << ",10|1,10|1,10|1,10"
                                                 << "时间段1的计费单位不能为空或零！"
                                                 << "Edit3";
        // "00" is refused like an empty box: the hours are judged by their value, not by their
        // text.
        QTest::newRow("segment 1 zero hours") << "新"
                                              << "00,10|1,10|1,10|1,10"
                                              << "时间段1的计费单位不能为空或零！"
                                              << "Edit3";
        QTest::newRow("segment 1 without price") << "新"
                                                 << "1,|1,10|1,10|1,10"
                                                 << "时间段1的计费单价不能为空！"
                                                 << "Edit4";
        QTest::newRow("segment 2 without hours") << "新"
                                                 << "1,10|,10|1,10|1,10"
                                                 << "时间段2的计费单位不能为空或零！"
                                                 << "Edit5";
        QTest::newRow("segment 3 without price") << "新"
                                                 << "1,10|1,10|1,|1,10"
                                                 << "时间段3的计费单价不能为空！"
                                                 << "Edit8";
        QTest::newRow("segment 4 zero hours") << "新"
                                              << "1,10|1,10|1,10|0,10"
                                              << "时间段4的计费单位不能为空或零！"
                                              << "Edit9";
    }
    // Tries to save input with one mistake and expects one error message, the focus on the box at
    // fault and no row written.
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, boxes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间计费类型] ([计费类型]) values ('已有'), ('yiyou')");
        makeForms();
        bjjflxForm->show();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText(name);
        // Four segments are opened first, since a mistake in segment 4 can be found only when that
        // segment is present.
        pick(2, 8);
        pick(4, 12);
        pick(6, 18);
        const QStringList segs = boxes.split('|');
        for (int n = 1; n <= 4; ++n) {
            // Splits "hour,price"; a text such as ",10" leaves the hours empty and sets the price
            // to 10.
            bjjflxForm->hourBox(n)->setText(segs[n - 1].section(',', 0, 0));
            bjjflxForm->priceBox(n)->setText(segs[n - 1].section(',', 1, 1));
        }
        bjjflxForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(ui.messages.last().caption, QString("提示信息"));
        // focusWidget names the child that holds the focus within this window, even when the
        // window itself is not the active one.
        QCOMPARE(bjjflxForm->focusWidget() ? bjjflxForm->focusWidget()->objectName() : QString(), focus);
        // The two seeded types are still the only ones, and no segment was left behind.
        QCOMPARE(db.scalar("select count(*) from [包间计费类型]").toInt(), 2);
        QCOMPARE(db.scalar("select count(*) from [计费时间段]").toInt(), 0);
        bjjflxForm->hide();
    }

    // Saves a type with four segments and a cap, reopens it for change, reduces it to one segment
    // and saves again. The old segments must be gone and the untouched cap kept.
    void changeReplacesSegments() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText("晚上");
        fourSegments();
        bjjflxForm->CheckBox1->click();
        bjjflxForm->CurrencyEdit1->setValue(200);
        bjjflxForm->CurrencyEdit2->setValue(5.5);
        bjjflxForm->BitBtn1Click();

        QVERIFY(norviDMForm->ADODS_bjjflx->locate("计费类型", "晚上"));
        // After this call the editor still holds the loaded type, so the test goes on working with
        // the form directly.
        xtszForm->BitBtn29Click();
        // The editor is in change mode, not adding, so the save must update the type it loaded.
        QVERIFY(!bjjflxForm->tjbz);
        QVERIFY(bjjflxForm->CheckBox1->isChecked());
        QVERIFY(bjjflxForm->CurrencyEdit1->isEnabled());
        QCOMPARE(bjjflxForm->CurrencyEdit1->value(), 200.0);
        QCOMPARE(bjjflxForm->CurrencyEdit2->value(), 5.5);
        pick(2, 24); // one segment for the whole day now
        bjjflxForm->Edit4->setText("12");
        bjjflxForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.scalar("select count(*) from [包间计费类型]").toInt(), 1);
        // One segment remains of the four, carrying the new price 12 and the hour count that
        // segment 1 had before.
        QCOMPARE(storedSegments(db, "晚上"), QString("0,24,1,12"));
        QCOMPARE(db.scalar("select [计费单位(小时)] from [包间计费类型]").toString(),
                 QString("00-24点每1小时12元;"));
        QCOMPARE(db.scalar("select [封顶金额] from [包间计费类型]").toDouble(), 200.0);
    }

    // A number that does not convert stops the save before the first statement: the stored type
    // keeps its row and every segment.
    void badNumberWritesNothing_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("hour count of segment 3") << "Edit7";
        QTest::newRow("slice minutes") << "Edit11";
        QTest::newRow("entry minutes") << "Edit2";
    }
    void badNumberWritesNothing() {
        QFETCH(QString, box);
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjjflxForm->prepareAdd();
        bjjflxForm->Edit1->setText("夜场");
        fourSegments();
        bjjflxForm->BitBtn1Click();
        const QString before = storedSegments(db, "夜场");

        QVERIFY(norviDMForm->ADODS_bjjflx->locate("计费类型", "夜场"));
        xtszForm->BitBtn29Click();
        // A valid change made next to the bad number: had anything been written before the
        // failure, segment 1 would show 3 hours instead of 1.
        bjjflxForm->Edit3->setText("3");
        // 99999999999 consists of digits but is beyond 2147483647, the largest 32-bit integer, so
        // the conversion fails.
        bjjflxForm->findChild<QLineEdit *>(box)->setText("99999999999");
        // The save throws; RunGuarded catches the exception and turns it into the recorded message
        // checked below.
        RunGuarded([] { bjjflxForm->BitBtn1Click(); });
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        // The message quotes the offending text, so the operator can find the box.
        QVERIFY(ui.messages[0].text.contains("99999999999"));
        QCOMPARE(storedSegments(db, "夜场"), before);
        QCOMPARE(db.scalar("select [计费单位(小时)] from [包间计费类型]").toString(),
                 QString("00-08点每1小时10元;08-12点每2小时15元;12-18点每1小时20元;18-24点每1小时30元;"));
    }

    // Deletes one of two types, first declining the question and then accepting it, and checks
    // what goes with the type and what stays.
    void deleteAsksAndTakesTheSegments() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间计费类型] ([计费类型]) values ('甲'), ('乙')");
        db.exec("insert into [计费时间段] ([计费类型],[时间1],[时间2],[小时基数],[小时金额]) values "
                "('甲',0,24,1,10), ('乙',0,12,1,5), ('乙',12,24,1,6)");
        db.exec("insert into [包间类型] ([房间类型],[标准计费方式]) values ('大厅','甲')");
        makeForms();
        QVERIFY(norviDMForm->ADODS_bjjflx->locate("计费类型", "甲"));
        // The one queued answer, a refusal, is used up by the first question; the second click
        // below gets through.
        ui.answers = {false};
        xtszForm->BitBtn30Click();
        QCOMPARE(ui.messages.last().text, QString("确定删除该计费类型吗？"));
        QCOMPARE(ui.messages.last().caption, QString("删除"));
        QVERIFY(ui.messages.last().question);
        QCOMPARE(db.scalar("select count(*) from [包间计费类型]").toInt(), 2);
        xtszForm->BitBtn30Click();
        QCOMPARE(db.scalar("select count(*) from [包间计费类型]").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from [计费时间段] where [计费类型]='甲'").toInt(), 0);
        // The other type keeps both of its segments, so the delete is limited to the chosen name.
        QCOMPARE(storedSegments(db, "乙"), QString("0,12,1,5 12,24,1,6"));
        // room types keep the name of a deleted billing type
        QCOMPARE(db.scalar("select [标准计费方式] from [包间类型]").toString(), QString("甲"));
        QCOMPARE(norviDMForm->ADODS_bjjflx->recordCount(), 1);

        // nothing happens on an empty or closed grid
        norviDMForm->ADODS_bjjflx->close();
        // Clears the earlier questions, so the empty lists below speak for these two clicks alone.
        ui.clear();
        xtszForm->BitBtn29Click();
        xtszForm->BitBtn30Click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(ui.modals.isEmpty());
    }
};

QTEST_MAIN(TestBilling)
#include "tst_billing.moc"
