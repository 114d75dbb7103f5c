/*
 * Drives the right check, the rights editor, the add-operator dialog and the password window
 * through their real controls, then compares the database with what the forms show. A test fills
 * its own TestDatabase, rebuilds the global forms with makeForms, and sets LoginForm->czry when it
 * needs somebody other than the super user. Modal windows are answered by callbacks in ui.onModal,
 * which have to be registered before the command that opens the window. A tick in the rights grid
 * changes only the pending batch of ADOQ_czqx; reopening or closing that dataset sends it, so
 * tests read the table both before and after that moment.
 */
#include "core/changemm.h"
#include "core/czsz.h"
#include "core/gzrysingle.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "core/schema.h"
#include "platform/sys/password.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/guard.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>

// The right check, the rights editor with its add-operator dialog, and the password window.
class TestRights : public QObject {
    Q_OBJECT

    void makeForms() {
        // The forms are globals that outlive a test, so the old ones are deleted first; on a
        // pointer that is still null the delete does nothing. Text, results or the logged-in name
        // left by one test would otherwise reach the next. A test that needs another operator has
        // to set czry after this call, which puts the super user back.
        delete czszForm;
        delete gzrysingleForm;
        delete changemmForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        czszForm = new TczszForm;
        gzrysingleForm = new TgzrysingleForm;
        changemmForm = new TchangemmForm;
        LoginForm->czry = "超级用户";
    }
    // An operator with one row per right of the catalogue, the named ones granted.
    static void addOperator(TestDatabase &db, const QString &name, const QString &pw = "1",
                            const QStringList &granted = {}) {
        // The rows go in following the catalogue, and the editor test later expects the grid in
        // that same order. With granted = {"宾客结帐"} an operator gets 44 rows, one holding 1 and 43
        // holding 0. A name in granted that the catalogue lacks adds nothing, because the loop
        // runs over the catalogue alone.
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:a,:b)",
                {{"a", name}, {"b", HashPassword(pw, 1000)}});
        for (const auto &[group, right] : RightsCatalogue())
            db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                    "values (:a,:b,:c,:d)",
                    {{"a", name}, {"b", group}, {"c", right}, {"d", granted.contains(right)}});
    }
    // Gives -1 when the row is missing, so a comparison with 0 proves that the right is there and
    // refused, not that it has vanished.
    static int stored(TestDatabase &db, const QString &name, const QString &right) {
        const QVariant v =
            db.scalar("select [操作权限] from [工作人员操作权限] where [操作人员]=:a and [系统功能名称]=:b",
                      {{"a", name}, {"b", right}});
        return v.isValid() ? v.toInt() : -1;
    }
    static int rightsRows(TestDatabase &db, const QString &name) {
        return db.scalar("select count(*) from [工作人员操作权限] where [操作人员]=:a", {{"a", name}})
            .toInt();
    }
    // Counts the super user too, who has a row in a new TestDatabase: after one addOperator the
    // result is 2.
    static int operatorRows(TestDatabase &db) { return db.scalar("select count(*) from [操作人员]").toInt(); }
    // The rights grid's row of a right, made current.
    static int rightRow(const QString &right) {
        // locate moves the dataset's cursor as well as searching, and tick depends on that. The
        // result is the row number, or -1 for a right that is not among the rows shown.
        Dataset *q = norviDMForm->ADOQ_czqx;
        if (!q->locate("系统功能名称", right)) return -1;
        return q->currentRow();
    }
    static int tickColumn() { return czszForm->DBGrid2->columnIndex("操作权限"); }
    static void tick(const QString &right) {
        // DBGrid2CellClick takes only a column and acts on the dataset's current row, so rightRow
        // must run first. The call toggles: a granted right is withdrawn and a refused one
        // granted. A failed QVERIFY leaves only this helper; the failure is recorded but the
        // calling test goes on.
        QVERIFY(rightRow(right) >= 0);
        czszForm->DBGrid2CellClick(tickColumn());
    }
    // The point is in viewport coordinates, as visualRect returns them. Send the click to
    // grid->viewport(), or map the point first when the event goes to the window.
    static QPoint cellCentre(DBGrid *grid, int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    // Item views create their cell editors as children of the viewport. Visibility is tested as
    // well, because an editor that was closed can still exist for a while before it is destroyed.
    static bool editorOpen(DBGrid *grid) {
        for (const QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible()) return true;
        return false;
    }
    static void addThroughDialog(TestUiScript &ui, const QString &name, const QString &pw,
                                 const QString &confirm) {
        // The callback copies its texts because ui keeps it after this function has returned. The
        // result is reset to 0 first, so an Accepted left from an earlier use of the same form
        // cannot make a refused entry look successful.
        ui.onModal["gzrysingleForm"] = [=](QDialog *) {
            gzrysingleForm->setResult(0);
            gzrysingleForm->Edit1->setText(name);
            gzrysingleForm->Edit2->setText(pw);
            gzrysingleForm->Edit3->setText(confirm);
            gzrysingleForm->BitBtn1->click();
            return gzrysingleForm->result();
        };
        czszForm->BitBtn1->click();
    }

private Q_SLOTS:
    void checkOperatorRight_data() {
        QTest::addColumn<QString>("czry");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("granted");
        QTest::newRow("super user without rows") << "超级用户"
                                                 << "数据备份" << true;
        QTest::newRow("granted") << "张三"
                                 << "宾客结帐" << true;
        QTest::newRow("refused") << "张三"
                                 << "数据备份" << false;
        // 李四 is given this right and then loses the row, which separates a missing row from one
        // that holds 0. Both must refuse.
        QTest::newRow("row missing for the right") << "李四"
                                                   << "数据备份" << false;
        // 王五 is never added, so neither table knows him.
        QTest::newRow("operator without rows") << "王五"
                                               << "宾客结帐" << false;
    }
    void checkOperatorRight() {
        QFETCH(QString, czry);
        QFETCH(QString, right);
        QFETCH(bool, granted);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "1", {"宾客结帐"});
        addOperator(db, "李四", "1", {"宾客结帐", "数据备份"});
        db.exec("delete from [工作人员操作权限] where [操作人员]='李四' and [系统功能名称]='数据备份'");
        makeForms();
        // Must follow makeForms, which has just set the super user.
        LoginForm->czry = czry;
        QCOMPARE(CheckOperatorRight(right), granted);
        // A granted right is silent, while a refused one gives exactly one error naming the right.
        // The check both answers and reports, so its callers need no message of their own.
        if (granted) {
            QVERIFY(ui.messages.isEmpty());
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.lastText(), "对不起，您无权进行" + right + "操作！");
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QCOMPARE(ui.messages[0].caption, QString("提示信息"));
        }
    }

    void superUserRunsNoStatement() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        db.connection()->close(); // any statement would now fail
        QVERIFY(CheckOperatorRight("数据清理"));
        QVERIFY(ui.messages.isEmpty());
    }

    void editorOpensWithTheRight() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        addOperator(db, "李四", "1", {"操作权限"});
        makeForms();
        // 张三 has a row for 操作权限 with 0 in it. The refusal has to come before the window opens,
        // hence the empty list of modals.
        LoginForm->czry = "张三";
        OpenRightsEditor();
        QCOMPARE(ui.lastText(), QString("对不起，您无权进行操作权限操作！"));
        QVERIFY(ui.modals.isEmpty());

        // Drops the refusal message; the check for no messages after the second call would
        // otherwise fail on it.
        ui.clear();
        LoginForm->czry = "李四";
        ui.onModal["czszForm"] = [](QDialog *) {
            DBGrid *g1 = czszForm->DBGrid1, *g2 = czszForm->DBGrid2;
            // the operators in table order, the super user left out
            [&] {
                // QVERIFY and QCOMPARE expand to a plain return, which does not compile in a
                // callback that returns a result. The inner lambda returns nothing, so they can be
                // used here, and after a failure the callback still goes on to reject the window.
                // Other callbacks below use the same wrapping.
                QCOMPARE(czszForm->windowTitle(), QString("操作人员权限设置"));
                QCOMPARE(g1->model()->rowCount(), 2);
                QCOMPARE(g1->cellText(0, 0), QString("张三"));
                QCOMPARE(g1->cellText(1, 0), QString("李四"));
                QCOMPARE(g1->columnWidth(0), 80);
                QCOMPARE(g1->columns()[0].titleAlignment, Qt::Alignment(Qt::AlignCenter));
                QCOMPARE(czszForm->ShownOperator(), QString("张三"));
                QCOMPARE(g2->model()->rowCount(), 44);
                // Column 0 holds the operator's name, the same in each row shown. It is hidden but
                // still readable, and later tests use cellValue(0, 0) to find out whose rights are
                // loaded.
                QVERIFY(g2->isColumnHidden(0));
                QCOMPARE(g2->columnWidth(g2->columnIndex("系统功能类别")), 120);
                QCOMPARE(g2->columnWidth(g2->columnIndex("系统功能名称")), 150);
                QCOMPARE(g2->columnWidth(g2->columnIndex("操作权限")), 80);
                for (const DBGridColumn &c : g2->columns())
                    QCOMPARE(c.titleAlignment, Qt::Alignment(Qt::AlignCenter));
                QCOMPARE(g1->property("gridLook").toString(), QString("S1 / L"));
                QCOMPARE(g2->property("gridLook").toString(), QString("S1 / C"));
                // the rights in catalogue order
                for (int i = 0; i < RightsCatalogue().size(); ++i)
                    QCOMPARE(g2->cellText(i, g2->columnIndex("系统功能名称")), RightsCatalogue()[i].second);
            }();
            czszForm->reject();
            return QDialog::Rejected;
        };
        OpenRightsEditor();
        QCOMPARE(ui.modals, QStringList({"czszForm"}));
        QVERIFY(ui.messages.isEmpty());
        // Closing the window has to close both datasets. They belong to norviDMForm, not to the
        // editor, so they would stay open after it.
        QVERIFY(!norviDMForm->ADOQ_czqx->isActive());
        QVERIFY(!norviDMForm->ADODS_gzry->isActive());
    }

    void editorWithoutOperators() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        czszForm->OpenState();
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 0);
        QCOMPARE(czszForm->DBGrid2->model()->rowCount(), 0);
        // With no operator to show, the open editor reports this fixed text. A closed editor
        // reports an empty name instead, as ticksAreSent checks.
        QCOMPARE(czszForm->ShownOperator(), QString("XXXYYYZZZ"));
        QVERIFY(czszForm->DBGrid2->isColumnHidden(0)); // the layout still applies to the title row
        // Clicks reach the handlers even when there is no current row; they must change nothing
        // and give no message.
        czszForm->DBGrid1CellClick();
        czszForm->DBGrid2CellClick(3);
        czszForm->reject();
        QVERIFY(ui.messages.isEmpty());
    }

    void addOperator() {
        // Shares its name with the helper above. Only this one is a slot without parameters, so Qt
        // Test runs it as a test, while the calls with a database go to the helper.
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        makeForms();
        czszForm->OpenState();
        // Text from an earlier use of the dialog, which the callback expects to be gone when the
        // window opens.
        gzrysingleForm->Edit1->setText("left over");
        ui.onModal["gzrysingleForm"] = [](QDialog *) {
            [] { QVERIFY(gzrysingleForm->Edit1->text().isEmpty()); }();
            // The blanks around the name and the password are cut before they are stored or
            // compared: the row is found under 赵六, and \" abc \" agrees with \"abc\".
            gzrysingleForm->Edit1->setText("  赵六 ");
            gzrysingleForm->Edit2->setText(" abc ");
            gzrysingleForm->Edit3->setText("abc");
            gzrysingleForm->BitBtn1->click();
            return gzrysingleForm->result();
        };
        czszForm->BitBtn1->click();
        QCOMPARE(ui.modals, QStringList({"gzrysingleForm"}));
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(gzrysingleForm->result(), int(QDialog::Accepted));
        const QString pw = db.scalar("select [操作密码] from [操作人员] where [操作人员]='赵六'").toString();
        // Only a hash may be stored. CheckPassword itself cuts no blanks, so \" abc \" fails
        // against the hash of \"abc\"; the trimming is the dialog's work.
        QVERIFY(pw != "abc");
        QVERIFY(CheckPassword("abc", pw));
        QVERIFY(!CheckPassword(" abc ", pw));
        // one row per right of the catalogue, in its order, none granted
        QCOMPARE(rightsRows(db, "赵六"), 44);
        QCOMPARE(
            db.scalar("select count(*) from [工作人员操作权限] where [操作人员]='赵六' and [操作权限]<>0")
                .toInt(),
            0);
        // A separate dataset reads the rows by rowid, the order of insertion. The count of 44
        // alone would not notice a right written twice in place of another, or a changed order.
        Dataset rows(db.connection());
        rows.setSql("select [系统功能类别],[系统功能名称] from [工作人员操作权限] where [操作人员]='赵六' "
                    "order by rowid");
        rows.open();
        for (const auto &[group, right] : RightsCatalogue()) {
            QCOMPARE(rows.fields(0).asString(), group);
            QCOMPARE(rows.fields(1).asString(), right);
            rows.next();
        }
        // the list is read again from its top; the rights are the first operator's
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 2);
        QCOMPARE(norviDMForm->ADODS_gzry->recNo(), 1);
        QCOMPARE(czszForm->ShownOperator(), QString("张三"));
        QVERIFY(czszForm->DBGrid2->isColumnHidden(0));
        // a new operator can do none of the guarded commands
        LoginForm->czry = "赵六";
        QVERIFY(!CheckOperatorRight("顾客开单"));
        czszForm->reject();
    }

    void addRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Lists by digit the edits that must be empty afterwards: \"23\" means Edit2 and Edit3 are
        // emptied and Edit1 keeps its text. Edits that are not listed must still hold something,
        // and blanks count as text.
        QTest::addColumn<QString>("emptied");
        QTest::newRow("blank name") << "   "
                                    << "a"
                                    << "a"
                                    << "操作人员不能为空！"
                                    << "Edit1"
                                    << "";
        QTest::newRow("blank password") << "赵六"
                                        << "  "
                                        << "  "
                                        << "操作密码不能为空！"
                                        << "Edit2"
                                        << "";
        QTest::newRow("passwords differ") << "赵六"
                                          << "abc"
                                          << "abd"
                                          << "两次密码不同,请重新输入！"
                                          << "Edit2"
                                          << "23";
        QTest::newRow("letter case counts") << "赵六"
                                            << "abc"
                                            << "ABC"
                                            << "两次密码不同,请重新输入！"
                                            << "Edit2"
                                            << "23";
        QTest::newRow("same name") << "张三"
                                   << "a"
                                   << "a"
                                   << "请输入不同的操作人员！"
                                   << "Edit1"
                                   << "123";
        // The name is trimmed before it is compared; without that, a second 张三 differing only in
        // blanks would get in.
        QTest::newRow("same name with blanks") << " 张三 "
                                               << "a"
                                               << "a"
                                               << "请输入不同的操作人员！"
                                               << "Edit1"
                                               << "123";
        // The editor's list leaves the super user out, but his name is taken all the same.
        QTest::newRow("the super user") << "超级用户"
                                        << "a"
                                        << "a"
                                        << "请输入不同的操作人员！"
                                        << "Edit1"
                                        << "123";
    }
    void addRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, pw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, emptied);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        makeForms();
        czszForm->OpenState();
        addThroughDialog(ui, name, pw, confirm);
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(gzrysingleForm->result() != QDialog::Accepted);
        QCOMPARE(gzrysingleForm->focusWidget()->objectName(), focus);
        const QLineEdit *edits[] = {gzrysingleForm->Edit1, gzrysingleForm->Edit2, gzrysingleForm->Edit3};
        // Edit number i + 1 must be empty exactly when its digit is in emptied. For \"123\" all
        // three are; for \"23\" the name survives, so only the passwords have to be typed again.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(edits[i]->text().isEmpty(), emptied.contains(QString::number(i + 1)));
        // The super user and 张三, with the 44 rights of 张三: a refused entry has written to neither
        // table.
        QCOMPARE(operatorRows(db), 2);
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限]").toInt(), 44);
        czszForm->reject();
    }

    // Ticks wait in the batch and reach the table whenever the rights grid is reopened or closed.
    void ticksAreSent_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("another operator clicked") << "click";
        QTest::newRow("the same operator clicked") << "same";
        QTest::newRow("list moved with the keys") << "keys";
        QTest::newRow("another operator right-clicked") << "right";
        QTest::newRow("pressed on another operator, released off the list") << "off";
        QTest::newRow("operator added") << "add";
        QTest::newRow("window closed") << "close";
    }
    void ticksAreSent() {
        QFETCH(QString, action);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "1", {"顾客开单"});
        addOperator(db, "李四");
        makeForms();
        czszForm->OpenState();
        // The mouse and key events below need a window that is really on screen, so the test waits
        // until it is exposed.
        czszForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(czszForm));
        // One tick in each direction: 系统设置 goes from 0 to 1 and 顾客开单 from 1 to 0. Sending only the
        // newly granted rights would leave the second one wrong. Until an action below reopens or
        // closes the grid, the table keeps the old values.
        tick("系统设置");
        tick("顾客开单");
        QVERIFY(norviDMForm->ADOQ_czqx->hasPendingUpdates());
        QCOMPARE(stored(db, "张三", "系统设置"), 0);
        QCOMPARE(stored(db, "张三", "顾客开单"), 1);
        QString shownAfter = "张三";
        if (action == "click") {
            QTest::mouseClick(czszForm->DBGrid1->viewport(), Qt::LeftButton, {},
                              cellCentre(czszForm->DBGrid1, 1, 0));
            shownAfter = "李四";
        } else if (action == "same") {
            czszForm->DBGrid1CellClick();
        } else if (action == "keys") {
            czszForm->DBGrid1->setFocus();
            QTest::keyClick(czszForm->DBGrid1, Qt::Key_Down);
            shownAfter = "李四";
        } else if (action == "right" || action == "off") {
            // through the window, as the platform delivers it, with the buttons held while pressed
            QWindow *w = czszForm->windowHandle();
            // The cell's centre is relative to the viewport, while an event given to the window
            // needs window coordinates.
            const QPoint at =
                czszForm->DBGrid1->viewport()->mapTo(czszForm, cellCentre(czszForm->DBGrid1, 1, 0));
            if (action == "right") {
                QTest::mouseClick(w, Qt::RightButton, {}, at);
            } else {
                const QPoint away = czszForm->DBGrid2->mapTo(czszForm, czszForm->DBGrid2->rect().center());
                QTest::mousePress(w, Qt::LeftButton, {}, at);
                QTest::mouseMove(w, away);
                QTest::mouseRelease(w, Qt::LeftButton, {}, away);
            }
            // The press alone moves the highlight, whatever the button and wherever it is
            // released. The rights grid has to follow, or the next tick would go to an operator
            // other than the one highlighted.
            QCOMPARE(czszForm->DBGrid1->currentIndex().row(), 1);
            shownAfter = "李四";
        } else if (action == "add") {
            // Adding reads the list again from its top, so 张三 stays the one shown, but his rights
            // are reopened and the ticks have to be sent on the way.
            addThroughDialog(ui, "王五", "1", "1");
        } else {
            czszForm->reject();
            QVERIFY(!czszForm->isVisible());
            shownAfter = QString();
        }
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(stored(db, "张三", "系统设置"), 1);
        QCOMPARE(stored(db, "张三", "顾客开单"), 0);
        QCOMPARE(czszForm->ShownOperator(), shownAfter);
        QCOMPARE(stored(db, "李四", "系统设置"), 0);
        // Compares the rows really loaded, not only the name the form reports, since the two could
        // drift apart.
        if (!shownAfter.isEmpty()) QCOMPARE(czszForm->DBGrid2->cellValue(0, 0).toString(), shownAfter);
        if (shownAfter == "李四") { // the next tick is the highlighted operator's
            tick("财务管理");
            czszForm->reject();
            QCOMPARE(stored(db, "李四", "财务管理"), 1);
            QCOMPARE(stored(db, "张三", "财务管理"), 0);
        }
        czszForm->reject();
    }

    // The ticks of one operator reach the database together or not at all; a failed send keeps
    // them in the grid for the next one.
    void sendingTicksIsWhole() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "1", {"顾客开单"});
        makeForms();
        czszForm->OpenState();
        tick("系统设置");
        tick("顾客开单");
        tick("财务管理");
        // One send carries three updates. If each were committed on its own, a failure at the
        // second would leave 系统设置 changed and the others not. The checks below also need the ticks
        // to have survived the failed attempts, because they are made only once, before this line.
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] { RunGuarded([] { czszForm->SendRights(); }); });
        QVERIFY(!norviDMForm->ADOQ_czqx->hasPendingUpdates());
        QCOMPARE(stored(db, "张三", "系统设置"), 1);
        QCOMPARE(stored(db, "张三", "顾客开单"), 0);
        QCOMPARE(stored(db, "张三", "财务管理"), 1);
        QCOMPARE(czszForm->ShownOperator(), QString("张三"));
        czszForm->reject();
    }

    // A send that fails when the highlight moves keeps the ticks and the highlight together.
    void failedSendKeepsTheOperator() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        addOperator(db, "李四");
        makeForms();
        czszForm->OpenState();
        czszForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(czszForm));
        tick("系统设置");
        // The trigger aborts any update of the rights table, so the tick stays pending without
        // trouble and the error comes only when the Down key makes the editor send it.
        db.exec(
            "create trigger refuse before update on [工作人员操作权限] begin select raise(abort, 'refused'); "
            "end");
        czszForm->DBGrid1->setFocus();
        QTest::keyClick(czszForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        // The name shown, the list's cursor, the highlighted row and the pending batch have to
        // agree on 张三. Were the highlight to move on alone, his unsent ticks would stand beside
        // the name of 李四.
        QCOMPARE(czszForm->ShownOperator(), QString("张三"));
        QCOMPARE(norviDMForm->ADODS_gzry->fieldByName("操作人员").asString(), QString("张三"));
        QCOMPARE(czszForm->DBGrid1->currentIndex().row(), 0);
        QVERIFY(norviDMForm->ADOQ_czqx->hasPendingUpdates());
        db.exec("drop trigger refuse");
        // The same key tries again. The tick is not repeated, so the 1 stored for 张三 can come only
        // from the batch that was kept.
        QTest::keyClick(czszForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(czszForm->ShownOperator(), QString("李四"));
        QCOMPARE(stored(db, "张三", "系统设置"), 1);
        QCOMPARE(stored(db, "李四", "系统设置"), 0);
        czszForm->reject();
    }

    // Only the yes/no column responds to a click, and it toggles instead of opening an editor.
    void clicksToggleOnlyTheTick() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        makeForms();
        czszForm->OpenState();
        czszForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(czszForm));
        DBGrid *g = czszForm->DBGrid2;
        const int name = g->columnIndex("系统功能名称");
        // A double click is what would normally open a text editor in a grid, so both kinds are
        // tried on a column that must stay read-only.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, name));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, name));
        QVERIFY(!editorOpen(g));
        QVERIFY(!(g->model()->flags(g->model()->index(2, name)) & Qt::ItemIsEditable));
        QVERIFY(g->editing()); // the grid's own options while a text column is current
        QVERIFY(!norviDMForm->ADOQ_czqx->hasPendingUpdates());
        // Three clicks take the value 0, 1, 0, 1. An odd number is needed: after two, the cell
        // would look as if no click had worked.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, tickColumn()));
        // The grid's editing option is switched off while the tick column is current and comes
        // back when a text column is clicked.
        QVERIFY(!g->editing());
        QVERIFY(!editorOpen(g));
        QCOMPARE(g->cellValue(2, tickColumn()).toInt(), 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, name));
        QVERIFY(g->editing());
        // Grid row 2 is catalogue entry 2, since the grid lists the rights in catalogue order.
        const QString right = RightsCatalogue()[2].second;
        QCOMPARE(stored(db, "张三", right), 0);
        czszForm->reject();
        QCOMPARE(stored(db, "张三", right), 1);
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限] where [操作权限]<>0").toInt(), 1);
        QVERIFY(ui.messages.isEmpty());
    }

    void deleteOperator_data() {
        QTest::addColumn<int>("row"); // the operator picked, 1-based
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("cancel") << 1 << false << ""
                                << "张三";
        QTest::newRow("first") << 1 << true << "张三"
                               << "李四";
        QTest::newRow("middle") << 2 << true << "李四"
                                << "王五";
        // The next operator normally takes the place of the one deleted. After the last of three
        // there is none, so the one before him is shown.
        QTest::newRow("last") << 3 << true << "王五"
                              << "李四";
    }
    void deleteOperator() {
        QFETCH(int, row);
        QFETCH(bool, answer);
        QFETCH(QString, gone);
        QFETCH(QString, shownAfter);
        TestDatabase db;
        TestUiScript ui;
        const QStringList names{"张三", "李四", "王五"};
        for (const QString &n : names)
            addOperator(db, n);
        makeForms();
        czszForm->OpenState();
        // Moving the cursor selects the operator by record number, counted from 1; the click then
        // loads his rights. The tick that follows is therefore his.
        norviDMForm->ADODS_gzry->setRecNo(row);
        czszForm->DBGrid1CellClick();
        tick("系统设置"); // a tick of the operator deleted goes nowhere else
        ui.defaultAnswer = answer;
        czszForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].question);
        QCOMPARE(ui.messages[0].text, QString("确定删除该工作人员吗？"));
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        for (const QString &n : names) {
            QCOMPARE(rightsRows(db, n), n == gone ? 0 : 44);
            QCOMPARE(db.scalar("select count(*) from [操作人员] where [操作人员]=:a", {{"a", n}}).toInt(),
                     n == gone ? 0 : 1);
            // The picked operator is left out of this check: on cancel his tick is real and may
            // already have been sent. The last line of the test checks it once the window is
            // closed.
            if (n != gone && n != names[row - 1]) QCOMPARE(stored(db, n, "系统设置"), 0);
        }
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), gone.isEmpty() ? 3 : 2);
        QCOMPARE(czszForm->ShownOperator(), shownAfter);
        QCOMPARE(czszForm->DBGrid2->model()->rowCount(), 44);
        QCOMPARE(czszForm->DBGrid2->cellValue(0, 0).toString(), shownAfter);
        czszForm->reject();
        if (gone.isEmpty()) QCOMPARE(stored(db, "张三", "系统设置"), 1);
    }

    void deletingTheLastOperatorEmptiesBothGrids() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        makeForms();
        czszForm->OpenState();
        // No answer is set here, so the question gets the script's default, which lets the
        // deletion go ahead.
        czszForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 0);
        QCOMPARE(czszForm->DBGrid2->model()->rowCount(), 0);
        QCOMPARE(czszForm->ShownOperator(), QString("XXXYYYZZZ"));
        // The super user has no rights rows, so the table is empty although his operator row
        // remains.
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限]").toInt(), 0);
        QCOMPARE(operatorRows(db), 1); // the super user stays
        czszForm->BitBtn2->click();    // nothing to delete: no question
        QCOMPARE(ui.messages.size(), 1);
        czszForm->reject();
    }

    // Adding and deleting an operator each land whole or not at all.
    void writesAreWhole_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("add, last right refused") << "add";
        QTest::newRow("delete, operator row refused") << "delete";
    }
    void writesAreWhole() {
        QFETCH(QString, command);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三");
        makeForms();
        czszForm->OpenState();
        if (command == "add") {
            // The refusal comes at one named right. With that right last in the catalogue, 43 rows
            // are already written when it strikes, so the rollback has real work to undo.
            db.exec("create trigger refuse before insert on [工作人员操作权限] when "
                    "new.[系统功能名称]='挂帐单查询' "
                    "begin select raise(abort, 'refused'); end");
            addThroughDialog(ui, "赵六", "1", "1");
            QVERIFY(gzrysingleForm->result() != QDialog::Accepted);
        } else {
            // The rights table still accepts deletes; only the operator's own row is refused.
            // Without one transaction around both, he could remain without any rights rows.
            db.exec("create trigger refuse before delete on [操作人员] begin select raise(abort, 'refused'); "
                    "end");
            czszForm->BitBtn2->click();
        }
        // Adding shows just the error. Deleting asks its question first, so the error is the
        // second message.
        QCOMPARE(ui.messages.size(), command == "add" ? 1 : 2);
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(db.connection()->transactionDepth(), 0);
        QCOMPARE(operatorRows(db), 2);
        QCOMPARE(rightsRows(db, "张三"), 44);
        QCOMPARE(rightsRows(db, "赵六"), 0);
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 1);
        QCOMPARE(czszForm->DBGrid1->cellText(0, 0), QString("张三"));
        czszForm->reject();
    }

    void changePassword_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("emptied");
        QTest::newRow("wrong old password") << "abd"
                                            << "x"
                                            << "x"
                                            << "原密码不正确，不能更改密码！"
                                            << "Edit1"
                                            << "1";
        // The old password is compared exactly as typed, so a trailing blank makes it wrong. The
        // new one is trimmed, as the last case shows with \" xyz \" and \"xyz\".
        QTest::newRow("old password as typed") << "abc "
                                               << "x"
                                               << "x"
                                               << "原密码不正确，不能更改密码！"
                                               << "Edit1"
                                               << "1";
        QTest::newRow("old password case") << "ABC"
                                           << "x"
                                           << "x"
                                           << "原密码不正确，不能更改密码！"
                                           << "Edit1"
                                           << "1";
        // Edit3 is expected empty only because nothing is typed into it; the refusal itself clears
        // no edit, and the blanks in Edit2 remain.
        QTest::newRow("blank new password") << "abc"
                                            << "   "
                                            << ""
                                            << "操作密码不能为空！"
                                            << "Edit2"
                                            << "3";
        QTest::newRow("new passwords differ") << "abc"
                                              << "xyz"
                                              << "xy"
                                              << "两次密码不同,请重新输入！"
                                              << "Edit2"
                                              << "23";
        QTest::newRow("changed") << "abc"
                                 << " xyz "
                                 << "xyz"
                                 << ""
                                 << ""
                                 << "";
    }
    void changePassword() {
        QFETCH(QString, old);
        QFETCH(QString, pw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, emptied);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "abc");
        // Both operators start with the same password, so an update that forgot to name its
        // operator would show up in the check on 李四 at the end.
        addOperator(db, "李四", "abc");
        makeForms();
        QVERIFY(changemmForm->xgry.isEmpty());
        LoginForm->czry = "张三";
        changemmForm->Edit2->setText("left over");
        ui.onModal["changemmForm"] = [=](QDialog *) {
            [] {
                QCOMPARE(changemmForm->windowTitle(), QString("更改密码"));
                // xgry is empty in a new form and takes the logged-in name when the window opens.
                // The test sets czry after building the forms, so a name copied too early would
                // fail here.
                QCOMPARE(changemmForm->xgry, QString("张三"));
                QVERIFY(changemmForm->Edit2->text().isEmpty());
            }();
            changemmForm->setResult(0);
            changemmForm->Edit1->setText(old);
            changemmForm->Edit2->setText(pw);
            changemmForm->Edit3->setText(confirm);
            changemmForm->BitBtn1->click();
            return changemmForm->result();
        };
        OpenChangePassword();
        QCOMPARE(ui.modals, QStringList({"changemmForm"}));
        const QString now = db.scalar("select [操作密码] from [操作人员] where [操作人员]='张三'").toString();
        if (message.isEmpty()) {
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(changemmForm->result(), int(QDialog::Accepted));
            QVERIFY(now != "xyz");
            QVERIFY(CheckPassword("xyz", now));
            QVERIFY(!CheckPassword("abc", now));
        } else {
            QCOMPARE(ui.texts(), QStringList({message}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QVERIFY(changemmForm->result() != QDialog::Accepted);
            QCOMPARE(changemmForm->focusWidget()->objectName(), focus);
            const QLineEdit *edits[] = {changemmForm->Edit1, changemmForm->Edit2, changemmForm->Edit3};
            for (int i = 0; i < 3; ++i)
                QCOMPARE(edits[i]->text().isEmpty(), emptied.contains(QString::number(i + 1)));
            QVERIFY(CheckPassword("abc", now));
        }
        // only the operator logged in is changed
        QVERIFY(CheckPassword(
            "abc", db.scalar("select [操作密码] from [操作人员] where [操作人员]='李四'").toString()));
    }

    // The super user changes his password here; the next login takes the new one only.
    void newPasswordAtTheNextLogin() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        // A successful login shows the main window, which makeForms does not build.
        delete mainForm;
        mainForm = new TmainForm;
        ui.onModal["changemmForm"] = [](QDialog *) {
            changemmForm->Edit1->setText(TestDatabase::kAdminPassword);
            changemmForm->Edit2->setText("n3w");
            changemmForm->Edit3->setText("n3w");
            changemmForm->BitBtn1->click();
            return changemmForm->result();
        };
        OpenChangePassword();
        QVERIFY(ui.messages.isEmpty());
        LoginForm->show();
        // The list holds just the super user in this database, so index 0 is his. The handlers are
        // then called directly, in the order a user would cause them: choose the name, type the
        // password, confirm.
        LoginForm->ComboBox1->setCurrentIndex(0);
        LoginForm->ComboBox1Click();
        LoginForm->Edit1->setText(TestDatabase::kAdminPassword);
        LoginForm->BitBtn1Click();
        QCOMPARE(ui.lastText(), QString("您输入的密码不对，不能登录！"));
        QVERIFY(!mainForm->isVisible());
        // Without this, the refusal of the old password would still be in messages when the login
        // with the new one is checked.
        ui.clear();
        LoginForm->Edit1->setText("n3w");
        LoginForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(mainForm->isVisible());
        // mainForm is global and is not deleted at the end, so it would stay on screen during
        // whatever runs next.
        mainForm->hide();
    }
};

// Supplies main, which runs the private slots as tests and feeds each one the rows of its _data
// slot. The moc include after it is needed because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_MAIN(TestRights)
#include "tst_rights.moc"
