/*
 * Drives three editor windows and their add, change and delete commands, then reads the result
 * back from the database with SQL. The windows and the data module are built once and shared by
 * the tests, while the database is new for each one, so leftover field texts and dialog results
 * have to be reset or overwritten. A TestUiScript stands in for the user: its onModal entries act
 * while a dialog is open, and it records the messages and windows that appeared. Rows are put in
 * with plain SQL, after which a list dataset must be reopened before a command can find them.
 */
#include "config/fwsdj.h"
#include "config/fwssz.h"
#include "config/hydj.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// Member levels, waiter levels and waiters: their editors and the delete commands.
class TestLevels : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Runs a query that yields one number; named parameters are optional, so a plain count needs
    // only the SQL.
    int count(const QString &sql, const QVariantMap &p = {}) { return db->scalar(sql, p).toInt(); }
    // Qt's focusWidget() gives the child that would hold the focus even when the window is not the
    // active one, so the check does not depend on the window system. With no such child the name
    // is empty, which fails a comparison with "Edit1".
    QString focusName(QWidget *form) {
        return form->focusWidget() ? form->focusWidget()->objectName() : QString();
    }
    // The insert names no columns, so the six values must stay in the column order of the table:
    // name, points, goods discount, room discount, limit flag, limit count.
    void addMemberLevel(const QString &name, int points, double goods, double room, bool limited, int times) {
        db->exec("insert into [会员等级] values (:a,:b,:c,:d,:e,:f)",
                 {{"a", name}, {"b", points}, {"c", goods}, {"d", room}, {"e", limited}, {"f", times}});
    }
    void addWaiterLevel(const QString &code, const QString &name) {
        db->exec("insert into [服务生等级] values (:a,:b)", {{"a", code}, {"b", name}});
    }
    // Gender, phone, identity number and description are fixed, and changeWaiter relies on 女 and
    // 老员工 coming back in the form. Without a pay date a null is bound, which the editor has to
    // show as an empty date.
    void addWaiter(const QString &name, const QString &level, const QVariant &payDate = QVariant()) {
        db->exec(
            "insert into [服务生设置] ([姓名],[性别],[服务级别],[联系电话],[身份证号],[计薪日期],[描述]) "
            "values (:a,'女',:b,'138','4401',:c,'老员工')",
            {{"a", name}, {"b", level}, {"c", payDate}});
    }
    // Borrows the data module's ADOQ_change rather than making a dataset, so the next call
    // replaces the result of the last. The caller doesn't own the pointer, and closes the dataset
    // once its fields are read. After open() the first record is current, which is why single rows
    // are read without next().
    Dataset *row(const QString &sql, const QVariantMap &p = {}) {
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql(sql);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q->setParam(it.key(), it.value());
        q->open();
        return q;
    }
    // Puts the cursor where a user would have clicked in the list. The close and open come first
    // because the rows were inserted behind the dataset's back and would not be found in an older
    // result.
    void select(Dataset *ds, const QString &field, const QVariant &value) {
        ds->close();
        ds->open();
        QVERIFY(ds->locate(field, value));
    }

private Q_SLOTS:
    // Runs once before the first test. The four objects are the globals that the commands work on,
    // and the fixed clock makes code that reads it see the same moment, 7 March 2026 at 10:00, in
    // every run.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        hydjForm = new ThydjForm;
        fwsdjForm = new TfwsdjForm;
        fwsszForm = new TfwsszForm;
        clock_control::setFixed(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
    }
    // Qt Test calls this before each test function and again for each data row, so row counts and
    // automatic numbers start afresh.
    void init() { db = std::make_unique<TestDatabase>(); }
    // The list datasets are closed before the database they read from goes away. The windows are
    // only hidden, since the next test uses the same objects.
    void cleanup() {
        for (Dataset *ds : {norviDMForm->ADODS_hydj, norviDMForm->ADODS_fwsdj, norviDMForm->ADODS_fwssz})
            ds->close();
        for (QWidget *w : {static_cast<QWidget *>(hydjForm), static_cast<QWidget *>(fwsdjForm),
                           static_cast<QWidget *>(fwsszForm)})
            w->hide();
        db.reset();
    }

    // ---- member levels

    void addMemberLevelThroughCommand() {
        TestUiScript ui;
        // Acts as the user while AddMemberLevel has the window open. The lambda has to return a
        // dialog result, so it can't use QVERIFY; a wrong starting state returns -1 before the
        // click instead. No row is stored then, and the record count below fails.
        ui.onModal["hydjForm"] = [](QDialog *) {
            ThydjForm *f = hydjForm;
            if (!f->tjbz || !f->Edit1->isEnabled() || !f->Edit1->text().isEmpty() ||
                !f->Edit2->text().isEmpty() || f->Edit3->text() != "1" || f->Edit4->text() != "1" ||
                f->CheckBox1->isChecked() || f->RxSpinEdit1->value() != 0)
                return -1;
            // Typed with blanks around it and expected back as 金卡, so the name is trimmed before
            // it is stored.
            f->Edit1->setText(" 金卡 ");
            f->Edit2->setText("100");
            f->Edit3->setText("0.8");
            f->Edit4->setText("0.9");
            f->CheckBox1->setChecked(true);
            f->RxSpinEdit1->setValue(3);
            f->BitBtn1->click();
            return f->result();
        };
        // Leftovers the command has to clear: the script above insists on an empty name and a
        // limit of 0, although the window now holds "stale" and 7.
        hydjForm->Edit1->setText("stale");
        hydjForm->RxSpinEdit1->setValue(7);
        AddMemberLevel();
        QCOMPARE(ui.modals, QStringList{"hydjForm"});
        QVERIFY(ui.messages.isEmpty());
        Dataset *r = row("select * from [会员等级]");
        QCOMPARE(r->recordCount(), 1);
        QCOMPARE(r->fieldByName("会员等级").asString(), QString("金卡"));
        QCOMPARE(r->fieldByName("初始积分").asInteger(), 100);
        QCOMPARE(r->fieldByName("商品打折").asFloat(), 0.8);
        QCOMPARE(r->fieldByName("房间费打折").asFloat(), 0.9);
        QVERIFY(r->fieldByName("限制使用").asBoolean());
        QCOMPARE(r->fieldByName("限制次数").asInteger(), 3);
        r->close();
        // The test doesn't open this list itself, so the command must leave it open and already
        // showing the new row.
        QVERIFY(norviDMForm->ADODS_hydj->isActive());
        QCOMPARE(norviDMForm->ADODS_hydj->recordCount(), 1);
    }

    // A blank discount box is no discount, not a free card.
    void blankMemberBoxes() {
        TestUiScript ui;
        // Prepares the window directly, without the command, so no modal script is needed and the
        // button can be clicked from here.
        hydjForm->prepareAdd();
        hydjForm->Edit1->setText("银卡");
        for (QLineEdit *e : {hydjForm->Edit2, hydjForm->Edit3, hydjForm->Edit4})
            e->setText(" ");
        hydjForm->RxSpinEdit1->setValue(2); // stored even without the limit ticked
        hydjForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        Dataset *r = row("select * from [会员等级]");
        // Blank points become 0 while blank discounts become 1.0: the discount is a factor, 0.8
        // meaning 80 percent of the price, so a 0 would cancel the price.
        QCOMPARE(r->fieldByName("初始积分").asInteger(), 0);
        QCOMPARE(r->fieldByName("商品打折").asFloat(), 1.0);
        QCOMPARE(r->fieldByName("房间费打折").asFloat(), 1.0);
        QVERIFY(!r->fieldByName("限制使用").asBoolean());
        QCOMPARE(r->fieldByName("限制次数").asInteger(), 2);
        r->close();
    }

    void memberLevelRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "  "
                                    << "0.8"
                                    << "会员等级不能为空！";
        QTest::newRow("existing name") << " 金卡 "
                                       << "0.8"
                                       << "该会员等级已存在！";
        // "vip" meets the stored "VIP", so the duplicate check must ignore case as well as
        // surrounding blanks.
        QTest::newRow("existing name, other case") << "vip"
                                                   << "0.8"
                                                   << "该会员等级已存在！";
        // An empty message marks the row that fails in another way: "0.8.1" is not a number, so a
        // conversion error is expected in place of one of the form's own texts.
        QTest::newRow("malformed discount") << "银卡"
                                            << "0.8.1"
                                            << "";
    }
    void memberLevelRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        TestUiScript ui;
        // Two levels stand in the table before the attempt, so a count of 2 at the end means that
        // nothing was added.
        addMemberLevel("金卡", 0, 0.8, 1, false, 0);
        addMemberLevel("VIP", 0, 0.8, 1, false, 0);
        hydjForm->show();
        hydjForm->prepareAdd();
        hydjForm->Edit1->setText(name);
        hydjForm->Edit3->setText(discount);
        // The window is shared, and an earlier test may have left it with Accepted. Only from a
        // known 0 does the final check show that the refusal did not close the dialog as accepted.
        hydjForm->setResult(0);
        hydjForm->BitBtn1->click();
        // One message exactly: a refusal stops at the first problem and does not go on to the
        // insert.
        QCOMPARE(ui.messages.size(), 1);
        if (message.isEmpty()) {
            QVERIFY(ui.messages[0].dbError); // the conversion error
        } else {
            QCOMPARE(ui.lastText(), message);
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QCOMPARE(focusName(hydjForm), QString("Edit1"));
        }
        QCOMPARE(count("select count(*) from [会员等级]"), 2);
        QCOMPARE(hydjForm->result(), 0);
    }

    // The command opens the window on the selected level, but the script dismisses it at once. The
    // filled fields remain in the shared window, so the test can inspect them, edit them and click
    // the button afterwards.
    void changeMemberLevel() {
        TestUiScript ui;
        addMemberLevel("金卡", 100, 0.85, 0.9, true, 2);
        addMemberLevel("银卡", 0, 0.95, 1, false, 0);
        select(norviDMForm->ADODS_hydj, "会员等级", "金卡");
        ui.onModal["hydjForm"] = [](QDialog *) { return QDialog::Rejected; };
        ChangeMemberLevel();
        QCOMPARE(ui.modals, QStringList{"hydjForm"});
        ThydjForm *f = hydjForm;
        // The same window serves both modes: tjbz is true after an add was prepared and false
        // here. The name can't be edited in this mode, as it identifies the row to update.
        QVERIFY(!f->tjbz);
        QVERIFY(!f->Edit1->isEnabled());
        QCOMPARE(f->Edit1->text(), QString("金卡"));
        QCOMPARE(f->Edit2->text(), QString("100"));
        QCOMPARE(f->Edit3->text(), QString("0.85"));
        QCOMPARE(f->Edit4->text(), QString("0.9"));
        QVERIFY(f->CheckBox1->isChecked());
        QCOMPARE(f->RxSpinEdit1->value(), 2);
        f->Edit3->setText("0.7");
        f->CheckBox1->setChecked(false);
        f->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(f->result(), int(QDialog::Accepted));
        Dataset *r = row("select * from [会员等级] where [会员等级]='金卡'");
        QCOMPARE(r->fieldByName("商品打折").asFloat(), 0.7);
        QCOMPARE(r->fieldByName("房间费打折").asFloat(), 0.9);
        QVERIFY(!r->fieldByName("限制使用").asBoolean());
        r->close();
        // The other level keeps 0.95, so the update must be limited to the level being edited.
        QCOMPARE(db->scalar("select [商品打折] from [会员等级] where [会员等级]='银卡'").toDouble(), 0.95);
    }

    // ---- waiter levels

    void addAndChangeWaiterLevel() {
        // Runs an add and then a change on the same row; the second onModal entry for fwsdjForm
        // replaces the first between the two commands.
        TestUiScript ui;
        ui.onModal["fwsdjForm"] = [](QDialog *) {
            if (!fwsdjForm->tjbz || !fwsdjForm->Edit1->isEnabled() || !fwsdjForm->Edit1->text().isEmpty())
                return -1;
            // Code and name are both typed with blanks and must be stored as 01 and 领班, the values
            // the queries below look for.
            fwsdjForm->Edit1->setText(" 01 ");
            fwsdjForm->Edit2->setText(" 领班 ");
            fwsdjForm->BitBtn1->click();
            return fwsdjForm->result();
        };
        fwsdjForm->Edit1->setText("stale");
        AddWaiterLevel();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [服务级别] from [服务生等级] where [等级编号]='01'").toString(),
                 QString("领班"));
        QCOMPARE(norviDMForm->ADODS_fwsdj->recordCount(), 1);

        // A waiter stores the name of the level, not its code, so renaming 01 from 领班 to 主管 shows
        // whether the change reaches waiters too.
        addWaiter("小王", "领班");
        ui.onModal["fwsdjForm"] = [](QDialog *) {
            if (fwsdjForm->tjbz || fwsdjForm->Edit1->isEnabled() || fwsdjForm->Edit2->text() != "领班")
                return -1;
            fwsdjForm->Edit2->setText("主管");
            fwsdjForm->BitBtn1->click();
            return fwsdjForm->result();
        };
        // Makes 01 the current row, as ChangeWaiterLevel takes no argument and works on the
        // selected one.
        select(norviDMForm->ADODS_fwsdj, "等级编号", "01");
        ChangeWaiterLevel();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [服务级别] from [服务生等级] where [等级编号]='01'").toString(),
                 QString("主管"));
        // waiters keep the name they carry
        QCOMPARE(db->scalar("select [服务级别] from [服务生设置]").toString(), QString("领班"));
    }

    // Each row has a single fault, so the message and the focused field can be tied to it. The
    // focus column holds the object name of the field the user is sent back to.
    void waiterLevelRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank code") << " "
                                    << "领班"
                                    << "等级编号不能为空！"
                                    << "Edit1";
        QTest::newRow("blank name") << "02"
                                    << " "
                                    << "等级名称不能为空！"
                                    << "Edit2";
        // Code 01 is already in the table; the blanks around it must not let it pass as a new one.
        QTest::newRow("existing code") << " 01 "
                                       << "领班"
                                       << "重复的等级编号！"
                                       << "Edit1";
    }
    void waiterLevelRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestUiScript ui;
        addWaiterLevel("01", "服务员");
        fwsdjForm->show();
        fwsdjForm->prepareAdd();
        fwsdjForm->Edit1->setText(code);
        fwsdjForm->Edit2->setText(name);
        fwsdjForm->setResult(0);
        fwsdjForm->BitBtn1->click();
        // Comparing the whole list also proves that no second message followed the first.
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(focusName(fwsdjForm), focus);
        QCOMPARE(count("select count(*) from [服务生等级]"), 1);
        QCOMPARE(fwsdjForm->result(), 0);
    }

    // ---- waiters

    void addWaitersOneAfterAnother() {
        // The command opens the window and the script dismisses it, leaving a prepared add form.
        // The rest of the test works on that form directly and enters two waiters without
        // preparing it again.
        TestUiScript ui;
        addWaiterLevel("01", "服务员");
        addWaiterLevel("02", "领班");
        ui.onModal["fwsszForm"] = [](QDialog *) { return QDialog::Rejected; };
        AddWaiter();
        TfwsszForm *f = fwsszForm;
        QVERIFY(f->tjbz);
        QCOMPARE(f->ComboBox1->currentText(), QString("男"));
        QCOMPARE(f->ComboBox2->count(), 2);
        QCOMPARE(f->ComboBox2->itemText(1), QString("领班"));
        // No level is preselected even though two exist, so the user has to choose one;
        // waiterRefusals covers saving without a choice.
        QCOMPARE(f->ComboBox2->currentIndex(), -1);
        QVERIFY(f->payDateEmpty());
        // The text is trimmed first, so blanks in an empty date editor are accepted too.
        QCOMPARE(f->DateEdit1->text().trimmed(), QString());

        f->show();
        f->Edit1->setText(" 小王 ");
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("女"));
        f->ComboBox2->setCurrentIndex(1);
        f->Edit2->setText(" 13800000000 ");
        f->Edit3->setText(" 440101 ");
        f->DateEdit1->setDate(QDate(2026, 3, 1));
        // The outer blanks are to go and the inner line break is to stay: " 早班\n周末 " is read back
        // as "早班\n周末".
        f->Memo1->setPlainText(" 早班\n周末 ");
        // A saved waiter must not close the window, unlike a saved level. Starting from 0, the
        // result check after the click shows that the dialog was not accepted.
        f->setResult(0);
        f->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"已成功录入服务生信息！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // the window stays for the next waiter, gender and level kept
        QCOMPARE(f->result(), 0);
        QVERIFY(f->Edit1->text().isEmpty() && f->Edit2->text().isEmpty() && f->Edit3->text().isEmpty());
        QVERIFY(f->payDateEmpty() && f->Memo1->toPlainText().isEmpty());
        QCOMPARE(f->ComboBox1->currentText(), QString("女"));
        QCOMPARE(f->ComboBox2->currentText(), QString("领班"));
        QCOMPARE(focusName(f), QString("Edit1"));

        // Only the name is typed: gender and level carry over from the first waiter, while the
        // emptied date and notes are expected as null and an empty text in the second row.
        f->Edit1->setText("小李");
        f->BitBtn1->click();
        // Messages add up over the test, so 2 means one success message for each waiter and no
        // refusal.
        QCOMPARE(ui.messages.size(), 2);

        // Ordered by the running number, the rows come in the order of entry: 小王 first, 小李 after
        // next().
        Dataset *r = row("select * from [服务生设置] order by [编号]");
        QCOMPARE(r->recordCount(), 2);
        QCOMPARE(r->fieldByName("姓名").asString(), QString("小王"));
        QCOMPARE(r->fieldByName("性别").asString(), QString("女"));
        QCOMPARE(r->fieldByName("服务级别").asString(), QString("领班"));
        QCOMPARE(r->fieldByName("联系电话").asString(), QString("13800000000"));
        QCOMPARE(r->fieldByName("身份证号").asString(), QString("440101"));
        // The editor holds only a date, which reads back as midnight of that day.
        QCOMPARE(r->fieldByName("计薪日期").asDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(r->fieldByName("描述").asString(), QString("早班\n周末"));
        r->next();
        QCOMPARE(r->fieldByName("姓名").asString(), QString("小李"));
        QVERIFY(r->fieldByName("计薪日期").isNull());
        QCOMPARE(r->fieldByName("描述").asString(), QString());
        r->close();
        QCOMPARE(norviDMForm->ADODS_fwssz->recordCount(), 2);
    }

    void waiterRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("levelDefined");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank name") << "  " << true << "服务生姓名不能为空！"
                                    << "Edit1";
        QTest::newRow("no level chosen") << "小李" << true << "服务级别不能为空！"
                                         << "ComboBox2";
        // With no level in the table the list is empty, and the user gets the same message as for
        // a forgotten choice.
        QTest::newRow("no level defined") << "小李" << false << "服务级别不能为空！"
                                          << "ComboBox2";
        QTest::newRow("existing name") << " 小王 " << true << "重复的服务生姓名！"
                                       << "Edit1";
    }
    void waiterRefusals() {
        QFETCH(QString, name);
        QFETCH(bool, levelDefined);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestUiScript ui;
        if (levelDefined) addWaiterLevel("01", "服务员");
        addWaiter("小王", "服务员");
        fwsszForm->show();
        fwsszForm->prepareAdd();
        fwsszForm->Edit1->setText(name);
        // A level is picked except where its absence is the point. The blank and the duplicate
        // name thus have no second fault that could produce the message instead.
        if (message != "服务级别不能为空！") fwsszForm->ComboBox2->setCurrentIndex(0);
        fwsszForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(focusName(fwsszForm), focus);
        QCOMPARE(count("select count(*) from [服务生设置]"), 1);
    }

    void changeWaiter() {
        TestUiScript ui;
        addWaiterLevel("01", "服务员");
        addWaiter("小王", "服务员", QDate(2025, 12, 1));
        // The level 已删等级 is in no catalogue row, which imitates a level deleted after the waiter
        // was entered.
        addWaiter("小李", "已删等级");
        select(norviDMForm->ADODS_fwssz, "姓名", "小李");
        ui.onModal["fwsszForm"] = [](QDialog *) { return QDialog::Rejected; };
        ChangeWaiter();
        TfwsszForm *f = fwsszForm;
        QCOMPARE(ui.modals, QStringList{"fwsszForm"});
        QVERIFY(!f->tjbz);
        QVERIFY(f->Edit1->isEnabled());
        // In a new database the two waiters get the numbers 1 and 2 in insertion order, so 小李 is
        // 2. The form keeps that number in xgbh, which identifies the row even when the name is
        // edited.
        QCOMPARE(f->xgbh, 2);
        QCOMPARE(f->Edit1->text(), QString("小李"));
        QCOMPARE(f->ComboBox1->currentText(), QString("女"));
        QCOMPARE(f->ComboBox2->currentIndex(), -1); // its level is gone
        QVERIFY(f->payDateEmpty());
        QCOMPARE(f->Memo1->toPlainText(), QString("老员工"));

        select(norviDMForm->ADODS_fwssz, "姓名", "小王");
        // Fills the form from the current row without the command, so no dialog opens; number and
        // date must replace those of 小李.
        f->prepareChange(norviDMForm->ADODS_fwssz);
        QCOMPARE(f->xgbh, 1);
        QCOMPARE(f->DateEdit1->text(), QString("2025-12-01"));
        // a name may become another waiter's; an emptied date is stored as none
        f->Edit1->setText("小李");
        f->clearPayDate();
        f->setResult(0);
        f->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // Both waiters now bear the name 小李: row 1 was renamed and row 2 left alone. The duplicate
        // check of an add does not apply to a change.
        QCOMPARE(count("select count(*) from [服务生设置] where [姓名]='小李'"), 2);
        QVERIFY(db->scalar("select [计薪日期] from [服务生设置] where [编号]=1").isNull());
        QCOMPARE(db->scalar("select [服务级别] from [服务生等级] where [等级编号]='01'").toString(),
                 QString("服务员"));
    }

    void deleteKeyEmptiesPayDate() {
        // A date is set first, so the key has something to clear whatever an earlier test left in
        // the shared window.
        fwsszForm->DateEdit1->setDate(QDate(2026, 1, 5));
        QVERIFY(!fwsszForm->payDateEmpty());
        QTest::keyClick(fwsszForm->DateEdit1, Qt::Key_Delete);
        QVERIFY(fwsszForm->payDateEmpty());
    }

    // ---- deletes of the three catalogues

    void deletes_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        // The two arrays are matched by index. Each table gives two rows, one confirmed and one
        // cancelled, six in all; the table name also picks the command and goes into the count
        // query.
        const char *tables[] = {"会员等级", "服务生等级", "服务生设置"};
        const char *questions[] = {"确定删除该等级信息吗？", "确定删除该等级信息吗？",
                                   "确定删除该服务人员吗？"};
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s OK", tables[i]) << tables[i] << questions[i] << true;
            QTest::addRow("%s Cancel", tables[i]) << tables[i] << questions[i] << false;
        }
    }
    void deletes() {
        QFETCH(QString, table);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        TestUiScript ui;
        // The delete commands ask before acting, and this value answers the question: true for OK,
        // false for Cancel.
        ui.defaultAnswer = answer;
        // Each catalogue gets two rows, so a confirmed delete leaves 1 and a cancelled one 2. The
        // second row is the one deleted, and 银卡 and 领班 are also used by a member and a waiter.
        addMemberLevel("金卡", 0, 0.8, 1, false, 0);
        addMemberLevel("银卡", 0, 0.9, 1, false, 0);
        addWaiterLevel("01", "服务员");
        addWaiterLevel("02", "领班");
        addWaiter("小王", "服务员");
        addWaiter("小李", "领班");
        db->exec("insert into [会员信息] ([会员编号],[会员姓名],[会员等级]) values ('M1','张三','银卡')");
        Dataset *ds = nullptr;
        if (table == "会员等级") {
            // The assignment inside the call keeps the dataset in ds, so the checks after the
            // branches can use whichever list was chosen.
            select(ds = norviDMForm->ADODS_hydj, "会员等级", "银卡");
            DeleteMemberLevel();
        } else if (table == "服务生等级") {
            select(ds = norviDMForm->ADODS_fwsdj, "等级编号", "02");
            DeleteWaiterLevel();
        } else {
            select(ds = norviDMForm->ADODS_fwssz, "姓名", "小李");
            DeleteWaiter();
        }
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].question);
        QCOMPARE(ui.messages[0].text, question);
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        // A table name can't be bound as a parameter, so it is put into the SQL text.
        QCOMPARE(count(QStringLiteral("select count(*) from [%1]").arg(table)), answer ? 1 : 2);
        QCOMPARE(ds->recordCount(), answer ? 1 : 2);
        // names that referred to the deleted row stay as they are
        QCOMPARE(count("select count(*) from [会员信息] where [会员等级]='银卡'"), 1);
        // 小李 is the only waiter with level 领班. The count falls to 0 only if that waiter was
        // deleted; deleting the level itself leaves it at 1.
        QCOMPARE(count("select count(*) from [服务生设置] where [服务级别]='领班'"),
                 table == "服务生设置" && answer ? 0 : 1);
    }

    void commandsWithoutRowsDoNothing() {
        TestUiScript ui;
        // First round: the three list datasets are closed, as cleanup() left them, and the
        // commands must cope with a list that has no current row.
        ChangeMemberLevel();
        DeleteMemberLevel();
        ChangeWaiterLevel();
        DeleteWaiterLevel();
        ChangeWaiter();
        DeleteWaiter();
        // Second round: the lists are open but the tables are empty. Neither round may ask a
        // question or open a window.
        norviDMForm->ADODS_hydj->open();
        norviDMForm->ADODS_fwsdj->open();
        norviDMForm->ADODS_fwssz->open();
        ChangeMemberLevel();
        DeleteMemberLevel();
        ChangeWaiterLevel();
        DeleteWaiterLevel();
        ChangeWaiter();
        DeleteWaiter();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(ui.modals.isEmpty());
    }
};

// The class has Q_OBJECT and lives in a source file, so its moc output is included after the
// class.
QTEST_MAIN(TestLevels)
#include "tst_levels.moc"
