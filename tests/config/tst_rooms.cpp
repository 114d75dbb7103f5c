/*
 * Works the settings window and its editors for room types, single tables and table batches, and
 * checks both the stored rows and the tab pages and icons of the main window. Each test holds its
 * own database and UI script as locals, inserts its rows, and only then calls makeForms, so the
 * windows start from that data. Button handlers are mostly called directly, and the dialogs they
 * open are operated by onModal scripts. The list datasets are shared through norviDMForm, and
 * their current row decides what a change or delete applies to.
 */
#include "config/bjlx.h"
#include "config/bjxx.h"
#include "config/plzjbj.h"
#include "config/xtsz.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QListWidget>
#include <QtTest>

// Room types, tables and batch creation, with what they do to the main window's board.
class TestRooms : public QObject {
    Q_OBJECT

    void makeForms() {
        // Drops the windows of the previous test and builds new ones, so no page or field outlives
        // its database. Deletion runs in the reverse order of creation, and deleting the null
        // pointers of the first call does nothing.
        delete plzjbjForm;
        delete bjxxForm;
        delete bjlxForm;
        delete xtszForm;
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        xtszForm = new TxtszForm;
        bjlxForm = new TbjlxForm;
        bjxxForm = new TbjxxForm;
        plzjbjForm = new TplzjbjForm;
        // Brings the settings window up on the new data. After this the tests call locate() on the
        // room type and table lists without opening them. It also runs under the UI script, so ui
        // must exist before makeForms is called.
        ShowSystemSettings("系统设置", 0);
    }

    static QStringList pages() {
        QStringList out;
        for (int i = 0; i < mainForm->PageControl1->count(); ++i)
            out << mainForm->PageControl1->tabText(i);
        return out;
    }
    // The icons of a board page, "A1 A2".
    static QString icons(const QString &page) {
        // Tab i and list ctlb[i] belong together, with ctlbsl as their number. An empty page gives
        // an empty text and a missing one "<no page>", so a comparison with QString() also proves
        // that the page exists.
        for (int i = 0; i < mainForm->ctlbsl; ++i)
            if (mainForm->PageControl1->tabText(i) == page) {
                QStringList out;
                for (int r = 0; r < mainForm->ctlb[i]->count(); ++r)
                    out << mainForm->ctlb[i]->item(r)->text();
                return out.join(' ');
            }
        return "<no page>";
    }
    // The condition goes into the SQL as text, so callers write the quotes themselves; the default
    // "1" is true for every row. Tables come in insertion order, each as number/type/status/area,
    // such as "T0/包间/可供/二楼". An empty area leaves the slash at the end: "T2/大厅/可供/".
    static QString tables(TestDatabase &db, const QString &where = "1") {
        QStringList out;
        Statement st(db.connection()->handle(),
                     "select [餐台号],[房间类型],[餐台状态],[所在区域] from [包间信息] where " + where +
                         " order by rowid");
        // One arg() call with four values fills the places in a single pass, so a percent sign
        // inside a value is not taken for another place.
        while (st.step())
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                            st.value(3).toString());
        return out.join(' ');
    }
    static void addTable(TestDatabase &db, const QString &no, const QString &type, const QString &status) {
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                {{"a", no}, {"b", type}, {"c", status}});
    }
    // The number and time of the bill are fixed; what matters to the tests is that a row for this
    // table exists in 顾客开单.
    static void openBill(TestDatabase &db, const QString &table) {
        db.exec("insert into [顾客开单] ([餐台号],[帐单号],[进店时间]) values "
                "(:t,'KD202401010001','2024-01-01 10:00:00')",
                {{"t", table}});
    }
    static QString focusName(QWidget *w) {
        return w->focusWidget() ? w->focusWidget()->objectName() : QString();
    }

private Q_SLOTS:
    void addRoomTypeAddsABoardPage() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间计费类型] ([计费类型]) values ('白天'), ('夜场')");
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅", "可供");
        addTable(db, "T2", "大厅", "占用");
        makeForms();
        QCOMPARE(pages(), QStringList({"大厅"}));
        // The three counter labels joined into one text, to be compared again after the add: a new
        // type brings no tables, so none of them may change.
        const QString counters =
            mainForm->Label22->text() + mainForm->Label23->text() + mainForm->Label27->text();
        // The lambda handed to modal returns nothing, so QVERIFY and QCOMPARE, which leave by a
        // bare return, can be used inside the dialog script.
        ui.onModal["bjlxForm"] = modal([] {
            QVERIFY(bjlxForm->tjbz);
            QVERIFY(bjlxForm->Edit1->isEnabled());
            QCOMPARE(bjlxForm->ComboBox3->count(), 2);
            QCOMPARE(bjlxForm->ComboBox3->itemText(1), QString("夜场"));
            // The billing types are offered but none is selected, and the list beside an unticked
            // box is disabled.
            QCOMPARE(bjlxForm->ComboBox3->currentIndex(), -1);
            QVERIFY(!bjlxForm->ComboBox1->isEnabled());
            bjlxForm->Edit1->setText(" 包间 ");
            bjlxForm->CurrencyEdit1->setValue(300);
            bjlxForm->Edit2->setText("8");
            bjlxForm->CheckBox1->click(); // ticked: the first billing type
            bjlxForm->CheckBox3->click();
            bjlxForm->ComboBox3->setCurrentIndex(1);
            bjlxForm->CheckBox4->click();
            bjlxForm->CheckBox4->click(); // unticked again: stored empty
            QVERIFY(!bjlxForm->ComboBox4->isEnabled());
            bjlxForm->BitBtn1Click();
        });
        // Opens the type editor from the settings window; the script above runs before this call
        // returns.
        xtszForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        // In SQL a null makes the whole || chain null, so this also proves that unused columns
        // hold empty texts. In "300.0/白天/8//夜场/" the second billing type is empty, the third is 夜场
        // and the fourth is empty again.
        QCOMPARE(db.scalar("select [最低消费] || '/' || [标准计费方式] || '/' || [容纳人数] || '/' || "
                           "[计费2] || '/' || "
                           "[计费3] || '/' || [计费4] from [包间类型] where [房间类型]='包间'")
                     .toString(),
                 QString("300.0/白天/8//夜场/"));
        QCOMPARE(pages(), QStringList({"大厅", "包间"}));
        QCOMPARE(mainForm->ctlbsl, 2);
        // The new page is there but has no icons, as no table has this type yet.
        QCOMPARE(icons("包间"), QString());
        QCOMPARE(mainForm->Label22->text() + mainForm->Label23->text() + mainForm->Label27->text(), counters);
        QCOMPARE(norviDMForm->ADODS_bjlx->recordCount(), 2);
        // the filter list is rebuilt only at the next opening
        QCOMPARE(xtszForm->ComboBox1->count(), 2);

        // blank capacity is stored as 0
        bjlxForm->prepareAdd();
        // Capacity and billing boxes stay untouched after prepareAdd, so this type is saved with
        // the name alone.
        bjlxForm->Edit1->setText("雅座");
        bjlxForm->BitBtn1Click();
        QCOMPARE(db.scalar("select [容纳人数] from [包间类型] where [房间类型]='雅座'").toInt(), 0);
        QCOMPARE(db.scalar("select [标准计费方式] from [包间类型] where [房间类型]='雅座'").toString(),
                 QString(""));
    }

    void roomTypeRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "  "
                               << "房间类型不能为空！";
        QTest::newRow("exists") << "大厅"
                                << "重复的类型名称！";
        // The blanks must be removed before the comparison, or " 大厅 " would count as a new type.
        QTest::newRow("exists, padded") << " 大厅 "
                                        << "重复的类型名称！";
    }
    void roomTypeRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        makeForms();
        bjlxForm->show();
        bjlxForm->prepareAdd();
        bjlxForm->Edit1->setText(name);
        bjlxForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(focusName(bjlxForm), QString("Edit1"));
        // A refusal leaves both sides as they were: one row in the table and one page on the
        // board.
        QCOMPARE(db.scalar("select count(*) from [包间类型]").toInt(), 1);
        QCOMPARE(pages(), QStringList({"大厅"}));
        bjlxForm->hide();
    }

    void changeRoomType() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间计费类型] ([计费类型]) values ('白天')");
        // 包间 refers to a billing type 已删除 that is not in the billing table, and its second billing
        // type is empty. The dialog has to show these two cases differently.
        db.exec("insert into [包间类型] "
                "([房间类型],[最低消费],[标准计费方式],[容纳人数],[计费2],[计费3],[计费4]) "
                "values ('大厅', 0, '', 0, '', '', ''), ('包间', 200, '白天', 6, '', '已删除', '')");
        makeForms();
        // The double click below edits the current row, so 包间 is selected first.
        QVERIFY(norviDMForm->ADODS_bjlx->locate("房间类型", "包间"));
        ui.onModal["bjlxForm"] = modal([] {
            QVERIFY(!bjlxForm->tjbz);
            QVERIFY(!bjlxForm->Edit1->isEnabled());
            QCOMPARE(bjlxForm->Edit1->text(), QString("包间"));
            QCOMPARE(bjlxForm->Edit2->text(), QString("6"));
            QCOMPARE(bjlxForm->CurrencyEdit1->value(), 200.0);
            QVERIFY(bjlxForm->CheckBox1->isChecked());
            QCOMPARE(bjlxForm->ComboBox1->currentText(), QString("白天"));
            QVERIFY(!bjlxForm->CheckBox2->isChecked());
            // a billing type deleted since: ticked, no selection
            QVERIFY(bjlxForm->CheckBox3->isChecked());
            QVERIFY(bjlxForm->ComboBox3->isEnabled());
            QCOMPARE(bjlxForm->ComboBox3->currentIndex(), -1);
            bjlxForm->CurrencyEdit1->setValue(250);
            bjlxForm->BitBtn1Click();
        });
        // Forgets the windows recorded while the forms were built, so the list of modals below
        // holds the type editor alone.
        ui.clear();
        xtszForm->DBGrid1->dblClick();
        QCOMPARE(ui.modals, QStringList({"bjlxForm"}));
        // Saving with the third box ticked but nothing selected stores an empty text, so the lost
        // billing type disappears from the row: "250.0/白天/" ends with the empty value.
        QCOMPARE(db.scalar("select [最低消费] || '/' || [标准计费方式] || '/' || [计费3] from [包间类型] "
                           "where [房间类型]='包间'")
                     .toString(),
                 QString("250.0/白天/"));
        // Still two types: the save updated the row instead of inserting another.
        QCOMPARE(db.scalar("select count(*) from [包间类型]").toInt(), 2);
        QCOMPARE(pages(), QStringList({"大厅", "包间"})); // a change adds no page
    }

    void addTableRefillsItsPage() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('包间')");
        // T1 exists before the dialog adds T0, so the order of the icons shows how the page is
        // sorted.
        addTable(db, "T1", "包间", "占用");
        makeForms();
        const QString total = mainForm->Label22->text();
        ui.onModal["bjxxForm"] = modal([] {
            QCOMPARE(bjxxForm->ComboBox1->count(), 2);
            // The first type is preselected; the script moves to the second so that the refill of
            // the right page can be told from a refill of the first.
            QCOMPARE(bjxxForm->ComboBox1->currentText(), QString("大厅"));
            QVERIFY(bjxxForm->Edit1->isEnabled());
            bjxxForm->ComboBox1->setCurrentIndex(1);
            bjxxForm->Edit1->setText(" T0 ");
            bjxxForm->Edit2->setText(" 二楼 ");
            bjxxForm->BitBtn1Click();
        });
        xtszForm->BitBtn5Click();
        QVERIFY(ui.messages.isEmpty());
        // The script enters no status, so 可供 must come from the save itself. Number and area are
        // stored trimmed.
        QCOMPARE(tables(db, "[餐台号]='T0'"), QString("T0/包间/可供/二楼"));
        // T0 was added last but stands first: the page is refilled in number order, not extended
        // at its end.
        QCOMPARE(icons("包间"), QString("T0 T1"));
        QCOMPARE(icons("大厅"), QString());
        QCOMPARE(mainForm->Label22->text(), total); // counters wait for the minute timer
        QCOMPARE(norviDMForm->ADODS_bjxx->recordCount(), 2);
    }

    void tableRefusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << " "
                               << "餐台号不能为空！";
        QTest::newRow("exists") << "T1"
                                << "重复的餐台号！";
        QTest::newRow("exists, padded") << " T1"
                                        << "重复的餐台号！";
    }
    void tableRefusals() {
        QFETCH(QString, number);
        QFETCH(QString, message);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅", "可供");
        makeForms();
        bjxxForm->show();
        bjxxForm->prepareAdd();
        // The type is left at its preselected value, so the number is the only fault.
        bjxxForm->Edit1->setText(number);
        bjxxForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(focusName(bjxxForm), QString("Edit1"));
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 1);
        bjxxForm->hide();
    }

    void tableWithoutRoomTypes() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        bjxxForm->prepareAdd();
        QCOMPARE(bjxxForm->ComboBox1->count(), 0);
        bjxxForm->Edit1->setText("X1");
        bjxxForm->BitBtn1Click();
        // A table can be saved with no type: "X1//可供/" has an empty type between the first two
        // slashes. No page matches it, so the board stays empty.
        QCOMPARE(tables(db), QString("X1//可供/"));
        QVERIFY(pages().isEmpty());
    }

    // Tables in use: occupied, reserved, or still holding an open bill.
    void tablesInUse_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("inUse");
        // The first three statuses leave a table free, occupied and reserved hold it, and an open
        // bill holds it whatever the status says. 脏台 therefore appears twice, free without a bill
        // and in use with one.
        QTest::newRow("free") << "可供" << false << false;
        QTest::newRow("dirty") << "脏台" << false << false;
        QTest::newRow("out of service") << "停用" << false << false;
        QTest::newRow("occupied") << "占用" << true << true;
        QTest::newRow("reserved") << "预订" << false << true;
        QTest::newRow("dirty with an open bill") << "脏台" << true << true;
    }
    void tablesInUse() {
        QFETCH(QString, status);
        QFETCH(bool, bill);
        QFETCH(bool, inUse);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅", status);
        // T2 is free and not touched, so it shows that a delete removes T1 alone.
        addTable(db, "T2", "大厅", "可供");
        if (bill) openBill(db, "T1");
        makeForms();
        QVERIFY(norviDMForm->ADODS_bjxx->locate("餐台号", "T1"));

        // change: only the area
        ui.onModal["bjxxForm"] = modal([] {
            QVERIFY(!bjxxForm->Edit1->isEnabled());
            QVERIFY(!bjxxForm->ComboBox1->isEnabled());
            QCOMPARE(bjxxForm->ComboBox1->currentText(), QString("大厅"));
            bjxxForm->Edit2->setText("窗边");
            bjxxForm->BitBtn1Click();
        });
        xtszForm->BitBtn7Click();
        if (inUse) {
            QCOMPARE(ui.texts(), QStringList({"此餐台正在使用，不能修改！"}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QVERIFY(!ui.modals.contains("bjxxForm"));
        } else {
            QVERIFY(ui.messages.isEmpty());
        }
        // For a free table the area becomes 窗边 and the status stays; for one in use the row is
        // unchanged, as in "T1/大厅/占用/".
        QCOMPARE(tables(db, "[餐台号]='T1'"),
                 QStringLiteral("T1/大厅/%1/%2").arg(status, inUse ? "" : "窗边"));

        // delete
        ui.clear();
        // Selects T1 again, so that the delete applies to it wherever the change has left the
        // cursor.
        QVERIFY(norviDMForm->ADODS_bjxx->locate("餐台号", "T1"));
        xtszForm->BitBtn8Click();
        if (inUse) {
            QCOMPARE(ui.texts(), QStringList({"此餐台正在使用，不能删除！"}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 2);
        } else {
            // The only text is the question, and no answer is set here; the script's default
            // confirms it, as the missing T1 shows.
            QCOMPARE(ui.texts(), QStringList({"确定删除该包间信息吗？"}));
            QCOMPARE(ui.messages[0].caption, QString("删除"));
            QCOMPARE(tables(db), QString("T2/大厅/可供/"));
            QCOMPARE(icons("大厅"), QString("T2"));
        }
    }

    void deleteTableCancelled() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅", "可供");
        makeForms();
        // The question is now answered with Cancel, so both the row and the icon must remain.
        ui.defaultAnswer = false;
        xtszForm->BitBtn8Click();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 1);
        QCOMPARE(icons("大厅"), QString("T1"));
        // nothing at all on an empty grid
        db.exec("delete from [包间信息]");
        // The rows were deleted by plain SQL, so the list must be reopened to become empty; before
        // that it could still offer T1 as its current row.
        norviDMForm->ADODS_bjxx->close();
        norviDMForm->ADODS_bjxx->open();
        ui.clear();
        xtszForm->BitBtn7Click();
        xtszForm->BitBtn8Click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(ui.modals.isEmpty());
    }

    // T1 of the same type is always free, so these rows vary T2 alone: one table in use is enough
    // to protect the whole type.
    void deleteRoomType_data() {
        QTest::addColumn<QString>("status"); // of T2, a table of the type deleted
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("free and dirty tables go with it") << "脏台" << false << false;
        QTest::newRow("out of service goes with it") << "停用" << false << false;
        QTest::newRow("occupied table") << "占用" << true << true;
        QTest::newRow("reserved table") << "预订" << false << true;
        QTest::newRow("open bill on a free-looking table") << "可供" << true << true;
    }
    void deleteRoomType() {
        QFETCH(QString, status);
        QFETCH(bool, bill);
        QFETCH(bool, inUse);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('包间')");
        addTable(db, "T1", "大厅", "可供");
        addTable(db, "T2", "大厅", status);
        // P1 belongs to the other type and is occupied with an open bill. It must neither block
        // the delete of 大厅 nor be removed by it.
        addTable(db, "P1", "包间", "占用");
        if (bill) openBill(db, "T2");
        openBill(db, "P1");
        makeForms();
        QVERIFY(norviDMForm->ADODS_bjlx->locate("房间类型", "大厅"));
        xtszForm->BitBtn3Click();
        if (inUse) {
            QCOMPARE(ui.texts(), QStringList({"此包间类型正在使用，不能删除！"}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            // A refused delete is refused as a whole: both types and all three tables remain,
            // including the free T1.
            QCOMPARE(db.scalar("select count(*) from [包间类型]").toInt(), 2);
            QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 3);
            return;
        }
        QCOMPARE(ui.texts(), QStringList({"删除此包间类型将连同属于此包间类型的手牌全部删除！真的要删除？"}));
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        QCOMPARE(db.scalar("select group_concat([房间类型]) from [包间类型]").toString(), QString("包间"));
        QCOMPARE(tables(db), QString("P1/包间/占用/"));
        QCOMPARE(pages(), QStringList({"包间"}));
        QCOMPARE(icons("包间"), QString("P1"));
        // Unlike adding a table, deleting a type brings the counters up to date at once: P1 is the
        // only table left and it is occupied, so both labels read 1.
        QCOMPARE(mainForm->Label22->text(), QString("1"));
        QCOMPARE(mainForm->Label23->text(), QString("1"));
        // The table list has to be refreshed too, although the delete was started from the type
        // list.
        QCOMPARE(norviDMForm->ADODS_bjxx->recordCount(), 1);
        QVERIFY(norviDMForm->ADODS_bjxx->isActive());
    }

    void deleteRoomTypeCancelled() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅", "可供");
        makeForms();
        ui.defaultAnswer = false;
        // Cancelling must keep the tables as well as the type, since the delete would remove both.
        xtszForm->BitBtn3Click();
        QCOMPARE(db.scalar("select count(*) from [包间类型]").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 1);
    }

    void batchNumbers_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("before");
        // The numbers expected for the row, separated by blanks and in the order of creation.
        QTest::addColumn<QString>("numbers");
        QTest::newRow("mark before") << "1"
                                     << "3"
                                     << "A" << true << "A1 A2 A3";
        QTest::newRow("mark after") << "1"
                                    << "3"
                                    << "A" << false << "1A 2A 3A";
        QTest::newRow("no mark") << "1"
                                 << "3"
                                 << "" << true << "1 2 3";
        // The numbers are counted, not padded: 8 to 11 gives V8, V9, V10 and V11 with different
        // lengths.
        QTest::newRow("past ten") << "8"
                                  << "11"
                                  << "V" << true << "V8 V9 V10 V11";
        // The bounds are read as numbers, so 01 becomes 1, and the blanks around the mark are
        // dropped: " B " gives B1.
        QTest::newRow("leading zero dropped") << "01"
                                              << "02"
                                              << " B " << true << "B1 B2";
        // Both ends are included, so equal bounds make one table.
        QTest::newRow("one table") << "5"
                                   << "5"
                                   << "C" << false << "5C";
    }
    void batchNumbers() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, mark);
        QFETCH(bool, before);
        QFETCH(QString, numbers);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('包间')");
        makeForms();
        const QString total = mainForm->Label22->text();
        // The capture by reference is sound because the script runs inside BitBtn6Click, while the
        // fetched values are still in scope.
        ui.onModal["plzjbjForm"] = modal([&] {
            // A batch starts with the mark in front and the first type selected; the script then
            // sets both as the data row asks.
            QVERIFY(plzjbjForm->RadioButton1->isChecked());
            QCOMPARE(plzjbjForm->ComboBox1->currentText(), QString("大厅"));
            plzjbjForm->Edit1->setText(first);
            plzjbjForm->Edit2->setText(last);
            plzjbjForm->Edit3->setText(mark);
            (before ? plzjbjForm->RadioButton1 : plzjbjForm->RadioButton2)->setChecked(true);
            plzjbjForm->ComboBox1->setCurrentIndex(1);
            plzjbjForm->Edit4->setText(" 一楼 ");
            plzjbjForm->BitBtn1Click();
        });
        xtszForm->BitBtn6Click();
        QVERIFY(ui.messages.isEmpty());
        // Builds the full rows from the short list: A1 becomes "A1/包间/可供/一楼", which tests type,
        // status and trimmed area along with the number.
        QStringList expected;
        for (const QString &n : numbers.split(' '))
            expected << n + "/包间/可供/一楼";
        QCOMPARE(tables(db), expected.join(' '));
        // Only the number of icons is compared, so the check doesn't depend on how the page orders
        // V8 and V10.
        QCOMPARE(icons("包间").split(' ').size(), expected.size());
        QCOMPARE(mainForm->Label22->text(), total);
    }

    void batchSkipsExistingNumbers() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "A2", "大厅", "占用");
        // The lower case a4 must count as the A4 of the batch. Of A1 to A5 two exist already,
        // which gives the 2 in the message and leaves A1, A3 and A5 to be added.
        addTable(db, "a4", "大厅", "可供");
        makeForms();
        plzjbjForm->prepare();
        plzjbjForm->Edit1->setText("1");
        plzjbjForm->Edit2->setText("5");
        plzjbjForm->Edit3->setText("A");
        plzjbjForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList({"有2个餐台号已经存在，没有重复添加！"}));
        // Type and status are cut away to leave the numbers. The old tables come first and the new
        // ones follow in counting order, while the board shows all five sorted without regard to
        // case.
        QCOMPARE(tables(db).replace("/大厅/可供/", "").replace("/大厅/占用/", ""), QString("A2 a4 A1 A3 A5"));
        QCOMPARE(icons("大厅"), QString("A1 A2 A3 a4 A5"));
    }

    void batchRefusals_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        // The icon is passed as an int and compared as one, which avoids registering its type with
        // the test data.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        QTest::newRow("first empty") << " "
                                     << "3"
                                     << "起始编号不能为空！" << int(MsgIcon::Error) << "Edit1";
        QTest::newRow("last empty") << "1"
                                    << ""
                                    << "终止编号不能为空！" << int(MsgIcon::Error) << "Edit2";
        QTest::newRow("last below first") << "9"
                                          << "3"
                                          << "起始编号不能大于终止编号！" << int(MsgIcon::Warning) << "Edit1";
        // Both ends count: 1001 - 1 + 1 = 1001, one more than allowed.
        QTest::newRow("1001 tables") << "1"
                                     << "1001"
                                     << "一次最多只能添加1000个餐台！" << int(MsgIcon::Warning) << "Edit2";
        // The upper bound is the largest 32-bit integer. The size has to be tested before any
        // table is created, and a loop that counted up to this number could not step past it
        // without overflow.
        QTest::newRow("every integer") << "1"
                                       << "2147483647"
                                       << "一次最多只能添加1000个餐台！" << int(MsgIcon::Warning) << "Edit2";
        // Again 1001 tables, though the last number is only 1000: the limit applies to how many
        // there are, not to the highest number.
        QTest::newRow("1001 tables from 0")
            << "0"
            << "1000"
            << "一次最多只能添加1000个餐台！" << int(MsgIcon::Warning) << "Edit2";
    }
    void batchRefusals() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        makeForms();
        plzjbjForm->show();
        plzjbjForm->prepare();
        plzjbjForm->Edit1->setText(first);
        plzjbjForm->Edit2->setText(last);
        plzjbjForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(int(ui.lastIcon()), icon);
        QCOMPARE(focusName(plzjbjForm), focus);
        // None of the refusals may leave part of a batch behind.
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 0);
        plzjbjForm->hide();
    }

    // The bound itself is allowed: 1000 tables at once.
    void batchOfAThousand() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        makeForms();
        plzjbjForm->prepare();
        // 1000 - 1 + 1 = 1000, the largest batch that passes, with no message and no number twice.
        plzjbjForm->Edit1->setText("1");
        plzjbjForm->Edit2->setText("1000");
        plzjbjForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 1000);
        QCOMPARE(db.scalar("select count(distinct [餐台号]) from [包间信息]").toInt(), 1000);
    }

    // A batch lands whole or not at all; a refused one leaves the window as typed.
    void batchIsWhole() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "A2", "大厅", "占用");
        makeForms();
        // Calls the insert directly, without the window. A2 is already there, so the batch 1 to 4
        // adds three rows, which the two queries below confirm.
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] { InsertBatchTables("A", 1, 4, true, "大厅", "二楼"); });
        // The inner query sorts by running number before group_concat joins the rows, so the text
        // shows the order of insertion.
        QCOMPARE(db.scalar("select group_concat([餐台号],' ') from (select [餐台号] from [包间信息] order by "
                           "[编号])")
                     .toString(),
                 QString("A2 A1 A3 A4"));
        QCOMPARE(db.scalar("select count(*) from [包间信息] where [所在区域]='二楼'").toInt(), 3);

        // Makes the database refuse B3. B1 and B2 come before it in the batch, so the failure
        // strikes halfway and their rows must be taken back.
        db.exec("create trigger refuse before insert on [包间信息] when new.[餐台号]='B3' "
                "begin select raise(abort, 'refused'); end");
        plzjbjForm->prepare();
        plzjbjForm->Edit1->setText("1");
        plzjbjForm->Edit2->setText("4");
        plzjbjForm->Edit3->setText("B");
        plzjbjForm->Edit4->setText("三楼");
        // Clicks the button instead of calling the method, so the database error passes through
        // the handler and ends as a message.
        plzjbjForm->BitBtn1->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        // Depth 0 means that the failed batch has left no transaction open that later statements
        // would fall into.
        QCOMPARE(db.connection()->transactionDepth(), 0);
        QCOMPARE(db.scalar("select count(*) from [包间信息] where [餐台号] like 'B%'").toInt(), 0);
        // The fields keep what was typed, so the user can correct the batch and try again.
        QCOMPARE(QStringList({plzjbjForm->Edit1->text(), plzjbjForm->Edit2->text(), plzjbjForm->Edit3->text(),
                              plzjbjForm->Edit4->text()}),
                 QStringList({"1", "4", "B", "三楼"}));
    }

    void batchNumberTooLarge() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        makeForms();
        plzjbjForm->prepare();
        plzjbjForm->Edit1->setText("1");
        // Too large for a 32-bit integer, whose maximum is 2147483647, so the text fails to
        // convert before the limit of 1000 can be tested.
        plzjbjForm->Edit2->setText("99999999999");
        // The method is called directly here, so RunGuarded takes the place of the button's
        // handler and turns the error into the one message checked below.
        RunGuarded([] { plzjbjForm->BitBtn1Click(); });
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 0);
    }
};

QTEST_MAIN(TestRooms)
#include "tst_rooms.moc"
