/*
 * Drives the real set-meal editor against a throwaway database and compares both the messages it
 * shows and the rows it leaves in [商品信息] and [套餐商品]. The forms are built once and shared by all
 * tests, while init() makes the database anew and cleanup() lets go of the form and datasets
 * before dropping it. A test opens the editor with prepareAdd() or prepareChange(), puts goods in
 * with pick(), fills the head and clicks BitBtn2 to save. Where windows or message boxes may come
 * up, a TestUiScript answers and records them, so it has to exist before the click.
 */
#include "config/spsz.h"
#include "config/tpsz.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QAction>
#include <QtTest>
#include <memory>

// The set-meal editor: its component list, the checks before saving and the rows it writes.
class TestSetMeal : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Cost 1, stock counting on and commission type 1 differ on purpose from what a saved set meal
    // must hold (0, off and 2), so createSetMeal() can tell the editor's own values from these.
    void addGoods(const QString &code, const QString &name, const QString &category, double price) {
        db->exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:a,:b,:p,1,:c,'杯',1,0,0,0,0,1,0,0,0,0)",
            {{"a", code}, {"b", name}, {"c", category}, {"p", price}});
    }
    int count(const QString &sql, const QVariantMap &p = {}) { return db->scalar(sql, p).toInt(); }
    // Looked up through the global on each call, because norviDMForm is set only in
    // initTestCase(), after this object has been constructed.
    Dataset *list() { return norviDMForm->ADODS_tcsp; }
    Dataset *work() { return norviDMForm->ADODS_tmptcxx; }
    // Picks a goods item in the list and presses "添加到套餐".
    void pick(const QString &code) {
        // The goods list must be open, and its current filter must let the code through. A failed
        // QVERIFY here returns from pick() only: the test is marked as failed but goes on without
        // the click.
        QVERIFY(list()->locate("项目编码", code));
        tpszForm->BitBtn1->click();
    }
    // Column 0 of the work list holds the goods code and column 2 the price; the rows come in the
    // order of the list.
    QStringList workCodes() {
        QStringList out;
        for (int r = 0; r < work()->recordCount(); ++r)
            out << work()->value(r, 0).toString();
        return out;
    }
    // Gives each stored component as code/name/price in the order of insertion, since rowid grows
    // with each insert here. QString::number drops trailing zeros, so a price of 9.0 reads
    // "103/薯条/9". The query belongs to the data module, hence the close before its SQL is replaced
    // and again after reading.
    QStringList storedComponents(const QString &setMeal) {
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql("select * from [套餐商品] where [套餐编号]=:c order by rowid");
        q->setParam("c", setMeal);
        q->open();
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName("项目编号").asString() + "/" + q->fieldByName("项目名称").asString() + "/" +
                       QString::number(q->fieldByName("单价").asFloat());
        q->close();
        return out;
    }
    // Texts go in unchanged, so a test can pass blanks around them to see what the save does with
    // them. The commission box, CurrencyEdit2, is left alone.
    void fillHead(const QString &code, const QString &name, double price) {
        tpszForm->Edit2->setText(code);
        tpszForm->Edit3->setText(name);
        tpszForm->CurrencyEdit1->setValue(price);
    }
    // A stored set meal T1 "双人餐" of 可乐 and 薯条 at the prices of the day they were added.
    void storeSetMeal() {
        // Components are stored at 5 and 8 while init() sells the same goods at 6 and 9, so a test
        // can see whether a price came from the set meal or from the goods.
        addGoods("T1", "双人餐", "套餐", 30);
        // Each value is non-zero so that a later save shows what it did to it: stock 4 and sales 9
        // must survive a change, cost 2 and 不打折 1 must fall back to 0, and commission 3 must
        // appear in the editor.
        db->exec(
            "update [商品信息] set [当前库存]=4, [销售总数]=9, [单位成本]=2, [不打折]=1, [提成比例/金额]=3 "
            "where [项目编码]='T1'");
        db->exec("insert into [套餐商品] values ('T1','101','可乐',5), ('T1','103','薯条',8)");
    }

private Q_SLOTS:
    // Runs once for the whole class, before any database exists; the forms therefore must not rely
    // on one until init() has made it.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        spszForm = new TspszForm;
        tpszForm = new TtpszForm;
    }
    // Runs before each test and before each data row. The tests count on exactly these four goods,
    // of which S9 alone is itself a set meal.
    void init() {
        db = std::make_unique<TestDatabase>();
        addGoods("101", "可乐", "服务类", 6);
        addGoods("102", "雪碧", "服务类", 6);
        addGoods("103", "薯条", "服务类", 9);
        addGoods("S9", "旧套餐", "套餐", 50);
    }
    // Runs after a failed test as well. The shared form and datasets are let go while the database
    // is still there, and db is dropped last; the next init() then starts with no old database
    // beside the new one.
    void cleanup() {
        tpszForm->hide();
        tpszForm->reject();
        norviDMForm->ADODS_spxx->close();
        db.reset();
    }

    void createSetMeal() {
        TestUiScript ui;
        // Answers the window by name without waiting for input, so AddSetMeal() comes back at
        // once. The entry must be in place before the call.
        ui.onModal["tpszForm"] = [](QDialog *) { return QDialog::Rejected; };
        AddSetMeal();
        QCOMPARE(ui.modals, QStringList{"tpszForm"});
        // tjbz is true when adding and false when changing; the code box is open for typing only
        // in the first case.
        QVERIFY(tpszForm->tjbz);
        QVERIFY(tpszForm->Edit2->isEnabled());
        // the window was let go by the scripted Cancel; open it again as the operator would see it
        tpszForm->prepareAdd();
        // All four goods are listed, S9 too: a set meal can be seen here but is refused when
        // picked.
        QCOMPARE(list()->recordCount(), 4);
        QCOMPARE(list()->fieldNames(), QStringList({"项目编码", "项目名称", "单价", "当前库存"}));
        QVERIFY(work()->isActive() && work()->isEmpty());
        QCOMPARE(tpszForm->DBGrid1->column(0).width, 60);
        QCOMPARE(tpszForm->DBGrid1->column(2).width, 50);
        QCOMPARE(tpszForm->DBGrid2->column(0).width, 70);
        QCOMPARE(tpszForm->DBGrid2->column(2).width, 60);

        // Picked against the order of the codes, so the later comparisons prove that the order of
        // picking is kept and nothing sorts the list.
        pick("103");
        pick("101");
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(workCodes(), QStringList({"103", "101"}));
        // The blanks must be gone from the stored row, which is looked up below as "T2" and
        // compared with "小吃套餐".
        fillHead(" T2 ", " 小吃套餐 ", 12.5);
        tpszForm->CurrencyEdit2->setValue(1.5);
        tpszForm->BitBtn2->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(tpszForm->result(), int(QDialog::Accepted));

        // Each component takes the price of its goods, 9 and 6, and not a share of the set meal's
        // 12.5.
        QCOMPARE(storedComponents("T2"), QStringList({"103/薯条/9", "101/可乐/6"}));
        // The SQL is the data module's own; only its parameter is given here, and it is closed
        // first so that open() runs with the new code.
        Dataset *q = norviDMForm->ADOQ_xmbmxx;
        q->close();
        q->setParam("xmbm", "T2");
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName("项目名称").asString(), QString("小吃套餐"));
        QCOMPARE(q->fieldByName("预售单价").asFloat(), 12.5);
        // Cost, unit, stock and the flags have no box filled in by this test, so the save has to
        // supply them itself.
        QCOMPARE(q->fieldByName("单位成本").asFloat(), 0.0);
        QCOMPARE(q->fieldByName("项目类别").asString(), QString("套餐"));
        QCOMPARE(q->fieldByName("单位").asString(), QString("次"));
        QVERIFY(!q->fieldByName("是否参与库存计算").asBoolean());
        QCOMPARE(q->fieldByName("当前库存").asFloat(), 0.0);
        QCOMPARE(q->fieldByName("提成比例/金额").asFloat(), 1.5);
        QCOMPARE(q->fieldByName("提成类别").asInteger(), 2);
        QVERIFY(!q->fieldByName("是否允许兑换").asBoolean());
        QVERIFY(!q->fieldByName("不打折").asBoolean() && !q->fieldByName("不最低消费").asBoolean());
        q->close();
        // the goods grid is open again; the editor's lists are let go
        QVERIFY(norviDMForm->ADODS_spxx->isActive());
        // The four goods of init() plus the new T2.
        QCOMPARE(norviDMForm->ADODS_spxx->recordCount(), 5);
        QVERIFY(!list()->isActive());
        QVERIFY(!work()->isActive());
    }

    void componentRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("already in the list") << "101"
                                             << "此商品项目已添加！";
        QTest::newRow("a set meal") << "S9"
                                    << "不能将套餐项目再添加为套餐！";
    }
    // The first pick always succeeds, so the list holds 101 when the second is refused. Exactly
    // one message and an unchanged list show that the refusal added nothing.
    void componentRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestUiScript ui;
        tpszForm->prepareAdd();
        pick("101");
        pick(code);
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(workCodes(), QStringList{"101"});
    }

    void doubleClickOnGoodsAddsIt() {
        TestUiScript ui;
        tpszForm->prepareAdd();
        QVERIFY(list()->locate("项目编码", "102"));
        // The signal is sent directly, with no mouse position, so the row that locate() made
        // current is the one added.
        Q_EMIT tpszForm->DBGrid1->dblClick();
        QCOMPARE(workCodes(), QStringList{"102"});
    }

    // The rows fix that the text matches part of a code or name, is trimmed and ignores letter
    // case. "可'乐" must find nothing: if the quote were dropped it would match 可乐, and if it ended
    // the filter string the filter would break.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("by code") << "10" << QStringList({"101", "102", "103"});
        QTest::newRow("by name") << " 薯 " << QStringList{"103"};
        QTest::newRow("letter case") << "s9" << QStringList{"S9"};
        QTest::newRow("a quote is literal") << "可'乐" << QStringList{};
        QTest::newRow("blank shows all") << "  " << QStringList({"101", "102", "103", "S9"});
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        tpszForm->prepareAdd();
        // Setting the text is enough to filter; no button is pressed. list() then counts and
        // returns just the rows that pass.
        tpszForm->Edit1->setText(text);
        QStringList shown;
        for (int r = 0; r < list()->recordCount(); ++r)
            shown << list()->value(r, 0).toString();
        QCOMPARE(shown, codes);
    }

    // Each row spoils one thing and keeps the rest valid, so the message can only come from that
    // check. "error" picks the icon, Error or Warning, and "focus" names the box where the
    // operator is put. " 101 " shows that the code is trimmed before the lookup and clashes with
    // plain goods too, not just with set meals.
    void saveRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("withParts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank code") << " "
                                    << "餐" << 10.0 << true << "套餐编号不能为空！" << true << "Edit2";
        QTest::newRow("blank name") << "T2"
                                    << " " << 10.0 << true << "套餐名称不能为空！" << true << "Edit3";
        QTest::newRow("price 0") << "T2"
                                 << "餐" << 0.0 << true << "套餐价格不能为零！" << true << "CurrencyEdit1";
        QTest::newRow("no parts") << "T2"
                                  << "餐" << 10.0 << false << "请添加套餐所包含的项目！" << false << "Edit3";
        QTest::newRow("existing code") << " 101 "
                                       << "餐" << 10.0 << true << "该项目编码已存在！" << false << "Edit2";
    }
    void saveRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, price);
        QFETCH(bool, withParts);
        QFETCH(QString, message);
        QFETCH(bool, error);
        QFETCH(QString, focus);
        TestUiScript ui;
        tpszForm->show();
        tpszForm->prepareAdd();
        if (withParts) pick("101");
        fillHead(code, name, price);
        // Gives the shared form a known result; an accepted save would turn it to 1, so the 0
        // checked below means the window was not accepted.
        tpszForm->setResult(0);
        tpszForm->BitBtn2->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), error ? MsgIcon::Error : MsgIcon::Warning);
        QCOMPARE(count("select count(*) from [商品信息]"), 4);
        QCOMPARE(count("select count(*) from [套餐商品]"), 0);
        QCOMPARE(tpszForm->result(), 0);
        // With no focus widget this compares an empty name and fails, instead of following a null
        // pointer.
        QCOMPARE(tpszForm->focusWidget() ? tpszForm->focusWidget()->objectName() : QString(), focus);
        // the list being built stays for the operator to go on
        QCOMPARE(work()->recordCount(), withParts ? 1 : 0);
    }

    void negativePriceIsAccepted() {
        TestUiScript ui;
        tpszForm->prepareAdd();
        pick("101");
        // Price 0 would be refused, so the save can succeed only through the keys typed below.
        fillHead("T2", "退款餐", 0);
        // typed as the operator types it, minus first
        tpszForm->CurrencyEdit1->selectAll();
        QTest::keyClicks(tpszForm->CurrencyEdit1, "-5");
        QCOMPARE(tpszForm->CurrencyEdit1->text(), QString("-5"));
        tpszForm->BitBtn2->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [预售单价] from [商品信息] where [项目编码]='T2'").toDouble(), -5.0);
    }

    void changeReplacesComponents() {
        TestUiScript ui;
        storeSetMeal();
        // The set meal to change is the current row of the goods grid, so the grid must be open
        // and placed on T1 first.
        norviDMForm->ADODS_spxx->open();
        QVERIFY(norviDMForm->ADODS_spxx->locate("项目编码", "T1"));
        ui.onModal["tpszForm"] = [](QDialog *) { return QDialog::Rejected; };
        ChangeSetMeal();
        QCOMPARE(ui.modals, QStringList{"tpszForm"});
        tpszForm->prepareChange(norviDMForm->ADODS_spxx);
        QVERIFY(!tpszForm->tjbz);
        QVERIFY(!tpszForm->Edit2->isEnabled());
        QCOMPARE(tpszForm->Edit2->text(), QString("T1"));
        QCOMPARE(tpszForm->Edit3->text(), QString("双人餐"));
        QCOMPARE(tpszForm->CurrencyEdit1->value(), 30.0);
        QCOMPARE(tpszForm->CurrencyEdit2->value(), 3.0);
        // components come back with the prices they were added at, in their order
        QCOMPARE(workCodes(), QStringList({"101", "103"}));
        QCOMPARE(work()->value(1, 2).toDouble(), 8.0);

        // remove 可乐 (after a Cancel that keeps it), add 雪碧
        ui.answers = {false, true};
        // Makes 可乐 the current row, which is the one N1 deletes. The two answers above are used in
        // turn: the first trigger is declined, the second confirmed.
        work()->first();
        tpszForm->N1->trigger();
        QCOMPARE(workCodes(), QStringList({"101", "103"}));
        tpszForm->N1->trigger();
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[0].text, QString("确定删除吗？"));
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        QCOMPARE(workCodes(), QStringList{"103"});
        pick("102");
        tpszForm->Edit3->setText("新双人餐");
        tpszForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 2);

        // 薯条 keeps its old 8 although the goods now cost 9, while the newly added 雪碧 comes in at
        // today's 6.
        QCOMPARE(storedComponents("T1"), QStringList({"103/薯条/8", "102/雪碧/6"}));
        const QVariantMap key{{"c", "T1"}};
        // The save must change the T1 row, not add a second one.
        QCOMPARE(count("select count(*) from [商品信息] where [项目编码]=:c", key), 1);
        QCOMPARE(db->scalar("select [项目名称] from [商品信息] where [项目编码]=:c", key).toString(),
                 QString("新双人餐"));
        // stock and sales stay; cost and flags go back to the fixed values
        QCOMPARE(db->scalar("select [当前库存] from [商品信息] where [项目编码]=:c", key).toDouble(), 4.0);
        QCOMPARE(db->scalar("select [销售总数] from [商品信息] where [项目编码]=:c", key).toDouble(), 9.0);
        QCOMPARE(db->scalar("select [单位成本] from [商品信息] where [项目编码]=:c", key).toDouble(), 0.0);
        QCOMPARE(db->scalar("select [不打折] from [商品信息] where [项目编码]=:c", key).toInt(), 0);
    }

    void failedSaveWritesNothing_data() {
        QTest::addColumn<bool>("creating");
        QTest::newRow("creating") << true;
        QTest::newRow("changing") << false;
    }
    // 102 is picked last in either case. Creating must leave no trace of T2; changing must leave
    // T1 with its old name and its old components at 5 and 8.
    void failedSaveWritesNothing() {
        QFETCH(bool, creating);
        TestUiScript ui;
        storeSetMeal();
        if (creating) {
            tpszForm->prepareAdd();
            fillHead("T2", "新餐", 20);
        } else {
            norviDMForm->ADODS_spxx->open();
            QVERIFY(norviDMForm->ADODS_spxx->locate("项目编码", "T1"));
            tpszForm->prepareChange(norviDMForm->ADODS_spxx);
            tpszForm->Edit3->setText("改名");
        }
        pick("102");
        // the second component cannot be written
        db->exec("create trigger refuse before insert on [套餐商品] when new.[项目编号]='102' "
                 "begin select raise(abort, 'refused'); end");
        // In SQLite raise(abort) undoes just the failing statement and leaves the transaction
        // open, so what was written before it disappears only if the save rolls back. A depth of 0
        // below shows that no transaction stays open.
        tpszForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        QCOMPARE(norviDMForm->mainADOC->transactionDepth(), 0);
        QCOMPARE(count("select count(*) from [商品信息] where [项目编码]='T2'"), 0);
        QCOMPARE(count("select count(*) from [商品信息] where [项目名称]='改名'"), 0);
        QCOMPARE(storedComponents("T1"), QStringList({"101/可乐/5", "103/薯条/8"}));
        QCOMPARE(storedComponents("T2"), QStringList{});
    }

    void cancelLetsGoAndSavesNothing() {
        TestUiScript ui;
        tpszForm->show();
        tpszForm->prepareAdd();
        pick("101");
        fillHead("T2", "餐", 10);
        // Leaves a filter behind for the Cancel to clear; were it kept, the next opening would
        // list 可乐 alone instead of four goods.
        tpszForm->Edit1->setText("可");
        tpszForm->BitBtn3->click();
        QVERIFY(!tpszForm->isVisible());
        QVERIFY(!list()->isActive() && !list()->filtered());
        QVERIFY(!work()->isActive());
        QCOMPARE(count("select count(*) from [商品信息]"), 4);
        QCOMPARE(count("select count(*) from [套餐商品]"), 0);
        // the next opening starts from an empty list
        tpszForm->prepareAdd();
        QVERIFY(work()->isEmpty());
        QCOMPARE(list()->recordCount(), 4);
    }

    void emptyListsDoNothing() {
        TestUiScript ui;
        tpszForm->prepareAdd();
        tpszForm->N1->trigger(); // no component yet
        tpszForm->Edit1->setText("无此商品");
        tpszForm->BitBtn1->click(); // nothing in the filtered list
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(work()->isEmpty());
        // No script entry is needed for the window, since without an open goods grid there is no
        // current row to change and none must open.
        ChangeSetMeal(); // goods grid closed
        QVERIFY(ui.modals.isEmpty());
    }
};

// Supplies main() with a QApplication for the widgets. The .moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSetMeal)
#include "tst_setmeal.moc"
