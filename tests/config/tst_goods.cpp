/*
 * Runs the goods category editor, the goods editor and the add, change and delete commands against
 * a test database, then checks the stored rows, the grid datasets and the messages raised. The
 * forms and the data module are globals built once and shared by the tests, while the database is
 * replaced around each test run. A test usually inserts rows by SQL, places a grid dataset on a
 * row, and then either calls a command or prepares a form and clicks its save button. TestUiScript
 * stands in for the user: it records messages and modal dialogs, and supplies dialog handlers and
 * the answer to questions. Values left in a form outlive a test, so a form must be prepared again,
 * directly or through a command, before it is filled.
 */
#include "config/splb.h"
#include "config/spsz.h"
#include "config/tpsz.h"
#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// Goods categories and goods: their editors and the settings window's commands on them.
class TestGoods : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Writes straight to the table, past the editor's checks, so an already open dataset has to be
    // reopened to show the row. Tests that use this once expect three categories, because a fresh
    // database already holds two.
    void addCategory(const QString &code, const QString &name) {
        db->exec("insert into [商品类别] ([类别编号],[类别名称]) values (:a,:b)", {{"a", code}, {"b", name}});
    }
    // Inserts a goods row without using the editor. The category is stored by name and need not
    // exist in the category table, which goodsOfRenamedCategoryNeedsOne relies on.
    void addGoods(const QString &code, const QString &name, const QString &category, double price = 10,
                  double stock = 0, double sold = 0) {
        // Columns without a parameter get fixed values: cost 1, alarm stock 2, commission 5 of
        // kind 1, counted in stock, no redemption. Tests that need other values update the row
        // afterwards.
        db->exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:a,:b,:p,1,:c,'杯',1,:s,:n,2,5,1,0,0,0,0)",
            {{"a", code}, {"b", name}, {"c", category}, {"p", price}, {"s", stock}, {"n", sold}});
    }
    int count(const QString &sql, const QVariantMap &p = {}) { return db->scalar(sql, p).toInt(); }
    int goodsCount() { return count("select count(*) from [商品信息]"); }
    int categoryCount() { return count("select count(*) from [商品类别]"); }
    // Puts the data module's grid dataset on the row whose `field` is `value`.
    void select(Dataset *ds, const QString &field, const QString &value) {
        // Reopening runs the query again, so rows just inserted by SQL can be located. Call this
        // after the test data is complete, or the dataset holds older values.
        ds->close();
        ds->open();
        QVERIFY(ds->locate(field, value));
    }
    // Fills the fields that the goods editor refuses to save without. findText gives -1 for a name
    // that is not in the list, which leaves the category box with no selection; goodsRefusals uses
    // this for its "no category" row. The form must be prepared first so that the list holds the
    // current categories.
    void fillGoods(const QString &code, const QString &name, const QString &category) {
        spszForm->Edit1->setText(code);
        spszForm->Edit2->setText(name);
        spszForm->ComboBox1->setCurrentIndex(spszForm->ComboBox1->findText(category));
    }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        splbForm = new TsplbForm;
        spszForm = new TspszForm;
        tpszForm = new TtpszForm;
    }
    // Qt Test calls this before each test function and again before each data row, so no row
    // inserted by one case reaches the next.
    void init() { db = std::make_unique<TestDatabase>(); }
    // The datasets outlive the database object, so they are closed before it is destroyed. This
    // also gives the next test closed grids, which commandsWithoutRowsDoNothing depends on.
    // Another dataset opened by a test has to be closed by that test.
    void cleanup() {
        for (Dataset *ds : {norviDMForm->ADODS_splb, norviDMForm->ADODS_spxx})
            ds->close();
        db.reset();
    }

    void addCategoryThroughCommand() {
        TestUiScript ui;
        // The handler runs in place of the user while the dialog is modal, and its return value
        // serves as the dialog's result. Returning -1 leaves before anything is saved, so a wrong
        // opening state shows up as a missing row in the checks below.
        ui.onModal["splbForm"] = [](QDialog *) {
            // the editor opens blank and ready for a new code
            if (!splbForm->Edit1->text().isEmpty() || !splbForm->Edit1->isEnabled() || !splbForm->tjbz)
                return -1;
            // The blanks around both values test trimming: the row is looked up below as 03 and
            // its name is compared without blanks.
            splbForm->Edit1->setText(" 03 ");
            splbForm->Edit2->setText(" 饮料 ");
            splbForm->BitBtn1->click();
            return splbForm->result();
        };
        // Puts text into the shared form beforehand, so the blank check in the handler proves that
        // the command cleared it.
        splbForm->Edit1->setText("left over");
        AddGoodsCategory();
        QCOMPARE(ui.modals, QStringList{"splbForm"});
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [类别名称] from [商品类别] where [类别编号]='03'").toString(),
                 QString("饮料"));
        // the caller's grid is open again on the new row set
        QVERIFY(norviDMForm->ADODS_splb->isActive());
        // Two categories from the fresh database plus the new one.
        QCOMPARE(norviDMForm->ADODS_splb->recordCount(), 3);
    }

    void categoryRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank code") << "  "
                                    << "饮料"
                                    << "类别编号不能为空！"
                                    << "Edit1";
        QTest::newRow("blank name") << "03"
                                    << " "
                                    << "类别名称不能为空！"
                                    << "Edit2";
        // Code 01 is already in a fresh database. The blanks show that the code is trimmed before
        // it is compared with stored codes.
        QTest::newRow("existing code") << " 01 "
                                       << "饮料"
                                       << "重复的类别编号！"
                                       << "Edit1";
        // Meets the lower-case "ab" that the test inserts, so codes differing only in case count
        // as duplicates.
        QTest::newRow("existing code, other case") << "AB"
                                                   << "饮料"
                                                   << "重复的类别编号！"
                                                   << "Edit1";
    }
    // Each row breaks one rule of the category editor. A refusal must give one error message,
    // write nothing, keep the dialog open and move the focus to the field at fault.
    void categoryRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestUiScript ui;
        addCategory("ab", "小吃");
        // The form is really shown here instead of going through the command, so that its
        // visibility and focus can be checked after the click.
        splbForm->show();
        splbForm->prepareAdd();
        splbForm->Edit1->setText(code);
        splbForm->Edit2->setText(name);
        // Clears any result left by an earlier use of the shared form; an accepted dialog would
        // turn it into 1.
        splbForm->setResult(0);
        splbForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // Two initial categories plus "ab"; the refused one would make four.
        QCOMPARE(categoryCount(), 3);
        QCOMPARE(splbForm->result(), 0);
        QVERIFY(splbForm->isVisible());
        QCOMPARE(splbForm->focusWidget() ? splbForm->focusWidget()->objectName() : QString(), focus);
        splbForm->hide();
    }

    // The code is the key and stays locked while changing, so only the name can be edited. Goods
    // refer to their category by name, so after the rename item 101 still says 饮料 while category
    // 03 says 酒水.
    void changeCategoryKeepsGoodsNames() {
        TestUiScript ui;
        addCategory("03", "饮料");
        addGoods("101", "可乐", "饮料");
        select(norviDMForm->ADODS_splb, "类别编号", "03");
        ui.onModal["splbForm"] = [](QDialog *) {
            if (splbForm->tjbz || splbForm->Edit1->isEnabled() || splbForm->Edit1->text() != "03" ||
                splbForm->Edit2->text() != "饮料")
                return -1;
            splbForm->Edit2->setText("酒水");
            splbForm->BitBtn1->click();
            return splbForm->result();
        };
        ChangeGoodsCategory();
        QCOMPARE(ui.modals, QStringList{"splbForm"});
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [类别名称] from [商品类别] where [类别编号]='03'").toString(),
                 QString("酒水"));
        QCOMPARE(categoryCount(), 3);
        // goods keep the name they were stored with
        QCOMPARE(db->scalar("select [项目类别] from [商品信息] where [项目编码]='101'").toString(),
                 QString("饮料"));
    }

    void reservedCategories_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changeable");
        QTest::newRow("服务类") << "服务类" << false;
        QTest::newRow("套餐") << "套餐" << true;
    }
    // The two built-in categories differ: 服务类 refuses both change and delete, while 套餐 opens the
    // editor but still refuses delete.
    void reservedCategories() {
        QFETCH(QString, name);
        QFETCH(bool, changeable);
        TestUiScript ui;
        addGoods("201", "茶位", name);
        select(norviDMForm->ADODS_splb, "类别名称", name);
        ChangeGoodsCategory();
        if (changeable) {
            QCOMPARE(ui.modals, QStringList{"splbForm"});
            QVERIFY(ui.messages.isEmpty());
        } else {
            QVERIFY(ui.modals.isEmpty());
            QCOMPARE(ui.texts(), QStringList{"[服务类]是系统保留类别，不能被修改！"});
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        }
        // Drops what the change command recorded, so the next comparison sees the delete command's
        // message alone.
        ui.clear();
        // neither can be deleted, and nobody is asked
        DeleteGoodsCategory();
        QCOMPARE(ui.texts(), QStringList{"该类别是系统保留类别，不能被删除！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // Both built-in categories and the one item filed under the tested name are still there.
        QCOMPARE(categoryCount(), 2);
        QCOMPARE(goodsCount(), 1);
    }

    void deleteCategoryTakesItsGoods_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // Starts with three categories and three goods. OK removes category 03 with items 101 and 102,
    // leaving two categories and item 201; Cancel leaves three of each.
    void deleteCategoryTakesItsGoods() {
        QFETCH(bool, answer);
        TestUiScript ui;
        ui.defaultAnswer = answer;
        addCategory("03", "饮料");
        addGoods("101", "可乐", "饮料", 5, 12); // with stock: goes all the same
        addGoods("102", "雪碧", "饮料");
        addGoods("201", "茶位", "服务类");
        // A set meal component that refers to item 101. It must survive in both cases, so deleting
        // a category does not touch the component table.
        db->exec("insert into [套餐商品] values ('T1','101','可乐',5)");
        // The goods grid is opened before the delete, so its row count below shows whether the
        // command refreshed it and not just the table.
        norviDMForm->ADODS_spxx->open();
        select(norviDMForm->ADODS_splb, "类别编号", "03");
        DeleteGoodsCategory();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].question);
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        QCOMPARE(ui.messages[0].text,
                 QString("删除此商品类型将连同属于此商品类型的商品全部删除！真的要删除？"));
        QCOMPARE(categoryCount(), answer ? 2 : 3);
        QCOMPARE(goodsCount(), answer ? 1 : 3);
        QCOMPARE(norviDMForm->ADODS_splb->recordCount(), answer ? 2 : 3);
        // the goods grid shows what is left; set meals keep their places
        QVERIFY(norviDMForm->ADODS_spxx->isActive());
        QCOMPARE(norviDMForm->ADODS_spxx->recordCount(), goodsCount());
        QCOMPARE(count("select count(*) from [套餐商品]"), 1);
    }

    // Deleting a category and deleting its goods must succeed or fail together. If the goods could
    // go while the category stayed, item 101 would be lost here.
    void failedCategoryDeleteKeepsItsGoods() {
        TestUiScript ui;
        addCategory("03", "饮料");
        addGoods("101", "可乐", "饮料");
        // Makes the database reject the delete of any category row, while deletes from the goods
        // table still work.
        db->exec("create trigger keep before delete on [商品类别] begin select raise(abort, 'locked'); end");
        select(norviDMForm->ADODS_splb, "类别编号", "03");
        // The command is expected to fail with a database error, and the guard is what turns that
        // into a recorded message. The check takes the last message because the confirmation
        // question comes before it.
        RunGuarded(DeleteGoodsCategory);
        QVERIFY(!ui.messages.isEmpty() && ui.messages.last().dbError);
        QCOMPARE(categoryCount(), 3);
        QCOMPARE(goodsCount(), 1);
        // Depth 0 means the failed command left no transaction open; an open one would take in
        // later work on the same connection.
        QCOMPARE(norviDMForm->mainADOC->transactionDepth(), 0);
    }

    void commandsWithoutRowsDoNothing() {
        TestUiScript ui;
        // closed datasets
        ChangeGoodsCategory();
        DeleteGoodsCategory();
        ChangeGoods();
        DeleteGoods();
        // open but empty
        db->exec("delete from [商品类别]");
        // The goods table is empty in a fresh database, so after the categories are deleted both
        // grids are open without a current row.
        norviDMForm->ADODS_splb->open();
        norviDMForm->ADODS_spxx->open();
        ChangeGoodsCategory();
        DeleteGoodsCategory();
        ChangeGoods();
        DeleteGoods();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(ui.modals.isEmpty());
    }

    // Dirties the shared form, opens it through the command and cancels at once. The widgets keep
    // their state after the dialog closes, so the defaults can be read afterwards.
    void addGoodsOpeningState() {
        TestUiScript ui;
        addCategory("03", "饮料");
        spszForm->Edit1->setText("stale");
        spszForm->CheckBox3->setChecked(true);
        spszForm->RadioButton2->setChecked(true);
        ui.onModal["spszForm"] = [](QDialog *) { return QDialog::Rejected; };
        AddGoods();
        QCOMPARE(ui.modals, QStringList{"spszForm"});
        TspszForm *f = spszForm;
        QVERIFY(f->tjbz);
        QVERIFY(f->Edit1->isEnabled());
        QVERIFY(f->Edit1->text().isEmpty() && f->Edit2->text().isEmpty() &&
                f->ComboBox2->currentText().isEmpty());
        // Two initial categories plus 饮料, which comes last at index 2, while the first entry is
        // preselected.
        QCOMPARE(f->ComboBox1->count(), 3);
        QCOMPARE(f->ComboBox1->itemText(2), QString("饮料"));
        QCOMPARE(f->ComboBox1->currentIndex(), 0);
        for (QLineEdit *e : {f->Edit4, f->Edit6, f->Edit7})
            QCOMPARE(e->text(), QString("0"));
        QCOMPARE(f->CurrencyEdit1->value(), 0.0);
        QVERIFY(f->RadioButton1->isChecked());
        for (QCheckBox *b : {f->CheckBox1, f->CheckBox2, f->CheckBox3, f->CheckBox4})
            QVERIFY(!b->isChecked());
        QVERIFY(!f->Edit7->isEnabled());
        QCOMPARE(f->Label8->text(), QString("提成比例："));
        // isHidden reports the label's own hidden flag. isVisible would be false here in any case,
        // because the form itself is closed.
        QVERIFY(!f->Label9->isHidden());
        QCOMPARE(f->Edit6->width(), 80);
        // The order counts as well as the content, since the entries are compared by index.
        const QStringList units{"杯", "壶", "份", "瓶", "包", "两", "个", "盒", "次"};
        QCOMPARE(f->ComboBox2->count(), units.size());
        for (int i = 0; i < units.size(); ++i)
            QCOMPARE(f->ComboBox2->itemText(i), units[i]);
    }

    // Gives the inputs values that differ from the defaults and from each other where possible, so
    // a value saved to the wrong column is noticed. CheckBox3 stays unticked, and its column 不最低消费
    // must read false.
    void addGoodsStoresEveryColumn() {
        TestUiScript ui;
        addCategory("03", "饮料");
        spszForm->prepareAdd();
        fillGoods(" 101 ", " 可乐 ", "饮料");
        spszForm->CurrencyEdit1->setValue(8.5);
        spszForm->CurrencyEdit2->setValue(3.25);
        spszForm->ComboBox2->setEditText(" 听");
        spszForm->CheckBox2->setChecked(true);
        spszForm->Edit4->setText("5.5");
        // click() emits clicked as a user's press does, which setChecked() does not. The same goes
        // for CheckBox1 below, whose click must enable Edit7 before points are entered.
        spszForm->RadioButton2->click();
        spszForm->Edit6->setText("1.5");
        spszForm->CheckBox1->click();
        QVERIFY(spszForm->Edit7->isEnabled());
        spszForm->Edit7->setText("300");
        spszForm->CheckBox4->setChecked(true);
        spszForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(goodsCount(), 1);
        // Borrows the data module's query to read the whole row back. It is closed before its SQL
        // is replaced, and closed again after the checks because cleanup() does not cover it.
        norviDMForm->ADOQ_change->close();
        norviDMForm->ADOQ_change->setSql("select * from [商品信息]");
        norviDMForm->ADOQ_change->open();
        Dataset *r = norviDMForm->ADOQ_change;
        QCOMPARE(r->fieldByName("项目编码").asString(), QString("101"));
        QCOMPARE(r->fieldByName("项目名称").asString(), QString("可乐"));
        QCOMPARE(r->fieldByName("预售单价").asFloat(), 8.5);
        QCOMPARE(r->fieldByName("单位成本").asFloat(), 3.25);
        QCOMPARE(r->fieldByName("项目类别").asString(), QString("饮料"));
        // Code and name lose their surrounding blanks, but the unit keeps its leading one.
        QCOMPARE(r->fieldByName("单位").asString(), QString(" 听")); // as typed
        QVERIFY(r->fieldByName("是否参与库存计算").asBoolean());
        // The form is given no stock or sales figure in this test; a new item starts with 0 for
        // both.
        QCOMPARE(r->fieldByName("当前库存").asFloat(), 0.0);
        QCOMPARE(r->fieldByName("销售总数").asFloat(), 0.0);
        QCOMPARE(r->fieldByName("报警库存").asFloat(), 5.5);
        QCOMPARE(r->fieldByName("提成比例/金额").asFloat(), 1.5);
        QCOMPARE(r->fieldByName("提成类别").asInteger(), 2);
        QVERIFY(r->fieldByName("是否允许兑换").asBoolean());
        QCOMPARE(r->fieldByName("兑换积分").asInteger(), 300);
        QVERIFY(!r->fieldByName("不最低消费").asBoolean());
        QVERIFY(r->fieldByName("不打折").asBoolean());
        r->close();
        // Saving leaves the goods grid open on the new row, even though no command was involved.
        QVERIFY(norviDMForm->ADODS_spxx->isActive());
        QCOMPARE(norviDMForm->ADODS_spxx->recordCount(), 1);
    }

    void goodsRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank code") << " "
                                    << "可乐"
                                    << "饮料"
                                    << "项目编码不能为空！"
                                    << "Edit1";
        QTest::newRow("blank name") << "101"
                                    << "  "
                                    << "饮料"
                                    << "项目名称不能为空！"
                                    << "Edit2";
        QTest::newRow("no category") << "101"
                                     << "可乐"
                                     << ""
                                     << "项目类别不能为空！"
                                     << "ComboBox1";
        // Matches item 900 inserted by the test once the blanks are trimmed.
        QTest::newRow("existing code") << " 900 "
                                       << "可乐"
                                       << "饮料"
                                       << "该项目编码已存在！"
                                       << "Edit1";
    }
    // The goods editor follows the same refusal pattern as the category editor. Item 900 is the
    // single row that must remain.
    void goodsRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestUiScript ui;
        addCategory("03", "饮料");
        addGoods("900", "旧货", "饮料");
        spszForm->show();
        spszForm->prepareAdd();
        fillGoods(code, name, category);
        spszForm->setResult(0);
        spszForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(goodsCount(), 1);
        QCOMPARE(spszForm->result(), 0);
        QCOMPARE(spszForm->focusWidget() ? spszForm->focusWidget()->objectName() : QString(), focus);
        spszForm->hide();
    }

    void blankNumbersSaveZero() {
        TestUiScript ui;
        addCategory("03", "饮料");
        spszForm->prepareAdd();
        fillGoods("101", "可乐", "饮料");
        // Turns redemption on, so the blank points field is enabled and takes part in the save.
        spszForm->CheckBox1->click();
        for (QLineEdit *e : {spszForm->Edit4, spszForm->Edit6, spszForm->Edit7})
            e->setText(" ");
        spszForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [报警库存]+[提成比例/金额]+[兑换积分] from [商品信息]").toDouble(), 0.0);
        // The form shows the zero too: a blank field is rewritten as "0" during the save.
        QCOMPARE(spszForm->Edit4->text(), QString("0"));
    }

    void malformedNumberWritesNothing_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("adding") << true;
        QTest::newRow("changing") << false;
    }
    // A number with two decimal points passes the blank checks but cannot be stored. The save must
    // then fail as a whole: adding leaves no row, and changing keeps the old name although the new
    // one was valid.
    void malformedNumberWritesNothing() {
        QFETCH(bool, adding);
        TestUiScript ui;
        addCategory("03", "饮料");
        if (adding) {
            spszForm->prepareAdd();
            fillGoods("101", "可乐", "饮料");
        } else {
            addGoods("101", "可乐", "饮料");
            select(norviDMForm->ADODS_spxx, "项目编码", "101");
            spszForm->prepareChange(norviDMForm->ADODS_spxx);
            spszForm->Edit2->setText("改名");
        }
        spszForm->Edit6->setText("1.2.3");
        spszForm->BitBtn1->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        QCOMPARE(goodsCount(), adding ? 0 : 1);
        QCOMPARE(count("select count(*) from [商品信息] where [项目名称]='改名'"), 0);
    }

    // Opens the editor on an item with stock 40 and 7 sold, checks what it shows, then saves a new
    // name and price. Stock and sales must come through unchanged; a save that reused the zeros of
    // a new item would wipe them.
    void changeGoodsKeepsStock() {
        TestUiScript ui;
        addCategory("03", "饮料");
        addGoods("101", "可乐", "饮料", 6, 40, 7);
        // Moves the item off the addGoods defaults before the dataset is opened, so the editor has
        // to load these values from the row.
        db->exec("update [商品信息] set [提成类别]=2, [提成比例/金额]=1.5, [是否允许兑换]=1, [兑换积分]=200, "
                 "[报警库存]=3 where [项目编码]='101'");
        select(norviDMForm->ADODS_spxx, "项目编码", "101");
        ui.onModal["spszForm"] = [](QDialog *) { return QDialog::Rejected; };
        ChangeGoods();
        QCOMPARE(ui.modals, QStringList{"spszForm"});
        TspszForm *f = spszForm;
        QVERIFY(!f->tjbz);
        QVERIFY(!f->Edit1->isEnabled());
        QCOMPARE(f->Edit1->text(), QString("101"));
        // Alarm stock and commission are shown with two decimals, 3 as "3.00" and 1.5 as "1.50",
        // while points stay whole as "200".
        QCOMPARE(f->Edit4->text(), QString("3.00"));
        QCOMPARE(f->Edit6->text(), QString("1.50"));
        QCOMPARE(f->Edit7->text(), QString("200"));
        QVERIFY(f->Edit7->isEnabled());
        QCOMPARE(f->ComboBox1->currentText(), QString("饮料"));
        QCOMPARE(f->ComboBox2->currentText(), QString("杯"));
        QCOMPARE(f->CurrencyEdit1->text(), QString("6.00"));
        QVERIFY(f->CheckBox1->isChecked() && f->CheckBox2->isChecked());
        QVERIFY(f->RadioButton2->isChecked());
        QCOMPARE(f->Label8->text(), QString("提成金额："));
        QVERIFY(f->Label9->isHidden());
        QCOMPARE(f->Edit6->width(), 100);

        f->Edit2->setText("百事可乐");
        f->CurrencyEdit1->setValue(7);
        // The dialog has already closed with Rejected, but the form still holds the loaded item,
        // so clicking its button saves directly and sets the result to Accepted.
        f->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(f->result(), int(QDialog::Accepted));
        const QVariantMap key{{"c", "101"}};
        QCOMPARE(db->scalar("select [项目名称] from [商品信息] where [项目编码]=:c", key).toString(),
                 QString("百事可乐"));
        QCOMPARE(db->scalar("select [预售单价] from [商品信息] where [项目编码]=:c", key).toDouble(), 7.0);
        QCOMPARE(db->scalar("select [当前库存] from [商品信息] where [项目编码]=:c", key).toDouble(), 40.0);
        QCOMPARE(db->scalar("select [销售总数] from [商品信息] where [项目编码]=:c", key).toDouble(), 7.0);
        QCOMPARE(db->scalar("select [兑换积分] from [商品信息] where [项目编码]=:c", key).toInt(), 200);
    }

    void untickingRedemptionStoresNoPoints() {
        TestUiScript ui;
        addGoods("101", "可乐", "服务类");
        db->exec("update [商品信息] set [是否允许兑换]=1, [兑换积分]=200");
        select(norviDMForm->ADODS_spxx, "项目编码", "101");
        spszForm->prepareChange(norviDMForm->ADODS_spxx);
        // The item loads with redemption ticked, so this click unticks it. The 200 points must
        // drop to 0 both in the field and in the stored row, not just be disabled.
        spszForm->CheckBox1->click();
        QCOMPARE(spszForm->Edit7->text(), QString("0"));
        QVERIFY(!spszForm->Edit7->isEnabled());
        spszForm->BitBtn1->click();
        QCOMPARE(db->scalar("select [兑换积分] from [商品信息]").toInt(), 0);
        QCOMPARE(db->scalar("select [是否允许兑换] from [商品信息]").toInt(), 0);
    }

    // Switches both ways, because the caption, the second label and the field width must return to
    // their first state. The amount layout hides Label9 and widens Edit6 from 80 to 100.
    void commissionKindFollowsTheRadioButtons() {
        spszForm->prepareAdd();
        spszForm->RadioButton2->click();
        QCOMPARE(spszForm->Label8->text(), QString("提成金额："));
        QVERIFY(spszForm->Label9->isHidden());
        QCOMPARE(spszForm->Edit6->width(), 100);
        spszForm->RadioButton1->click();
        QCOMPARE(spszForm->Label8->text(), QString("提成比例："));
        QVERIFY(!spszForm->Label9->isHidden());
        QCOMPARE(spszForm->Edit6->width(), 80);
    }

    void goodsOfRenamedCategoryNeedsOne() {
        TestUiScript ui;
        // This category name is not in the category table, which is how goods look after their
        // category has been renamed.
        addGoods("101", "可乐", "旧类别");
        select(norviDMForm->ADODS_spxx, "项目编码", "101");
        spszForm->prepareChange(norviDMForm->ADODS_spxx);
        // With no matching entry nothing is selected, so the item cannot be saved until the user
        // picks a current category. The second save below works on the same form once one is
        // chosen.
        QCOMPARE(spszForm->ComboBox1->currentIndex(), -1);
        spszForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"项目类别不能为空！"});
        spszForm->ComboBox1->setCurrentIndex(spszForm->ComboBox1->findText("服务类"));
        spszForm->BitBtn1->click();
        QCOMPARE(db->scalar("select [项目类别] from [商品信息]").toString(), QString("服务类"));
    }

    // The change command picks the editor by the row's category: goods in 套餐 go to tpszForm and
    // not spszForm. That form holds the code in Edit2, whereas spszForm holds it in Edit1.
    void changingSetMealOpensItsEditor() {
        TestUiScript ui;
        addGoods("T1", "双人餐", "套餐");
        select(norviDMForm->ADODS_spxx, "项目编码", "T1");
        ChangeGoods();
        QCOMPARE(ui.modals, QStringList{"tpszForm"});
        QCOMPARE(tpszForm->Edit2->text(), QString("T1"));
    }

    void deleteGoods_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("goodsLeft");
        QTest::addColumn<int>("componentsLeft");
        // Of three goods and three component rows, deleting 101 takes one item but no components,
        // even though T1 and T2 both list it.
        QTest::newRow("ordinary") << "101" << true << 2 << 3;
        // Deleting T1 also removes its two component rows and leaves the one that belongs to T2.
        QTest::newRow("set meal with its components") << "T1" << true << 2 << 1;
        QTest::newRow("Cancel") << "T1" << false << 3 << 3;
    }
    void deleteGoods() {
        QFETCH(QString, code);
        QFETCH(bool, answer);
        QFETCH(int, goodsLeft);
        QFETCH(int, componentsLeft);
        TestUiScript ui;
        ui.defaultAnswer = answer;
        addGoods("101", "可乐", "服务类");
        addGoods("102", "雪碧", "服务类");
        addGoods("T1", "双人餐", "套餐");
        // T2 has components but no goods row. It is there to show that deleting T1 removes
        // component rows by meal and not by the items they list.
        db->exec("insert into [套餐商品] values ('T1','101','可乐',5), ('T1','102','雪碧',5), "
                 "('T2','101','可乐',5)");
        select(norviDMForm->ADODS_spxx, "项目编码", code);
        DeleteGoods();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].question);
        QCOMPARE(ui.messages[0].text, QString("确定删除该商品信息吗？"));
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        QCOMPARE(goodsCount(), goodsLeft);
        // Checks that the selected item is the one that went, which the totals alone would not
        // show.
        QCOMPARE(count("select count(*) from [商品信息] where [项目编码]=:c", {{"c", code}}), answer ? 0 : 1);
        QCOMPARE(count("select count(*) from [套餐商品]"), componentsLeft);
    }
};

// Supplies main() with an application object, which must exist before initTestCase() can build the
// forms. The moc include after it is needed because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
