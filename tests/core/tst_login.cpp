/*
 * Drives the login, main and input-method forms through their click handlers and checks widgets,
 * recorded message boxes, the ini file and the database connection. The forms are process-wide
 * globals, so makeForms replaces them at the start of a scenario. Rows that a test wants in the
 * operator list go into TestDatabase before makeForms, because the list is already filled once the
 * form is built. TestUiScript takes the place of message boxes and modal windows: it records them
 * and supplies the answers, so a test runs without a user.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/splash.h"
#include "core/srf.h"
#include "platform/sys/inifile.h"
#include "platform/sys/password.h"
#include "platform/ui/appstyle.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QFile>
#include <QtTest>

// The login window, the main window's frame, the input-method window and leaving the system.
class TestLogin : public QObject {
    Q_OBJECT

    void makeForms() {
        delete LoginForm;
        delete mainForm;
        delete srfForm;
        // LoginForm is rebuilt before mainForm, so the pointer is nulled here; anything that looks
        // at mainForm in between finds null rather than a freed window.
        mainForm = nullptr;
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        srfForm = new TsrfForm;
    }
    void addOperator(TestDatabase &db, const QString &name, const QString &pw) {
        // The column receives the output of HashPassword, not the plain text. Tests type the plain
        // text into Edit1 and leave the comparison to the form.
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:a,:b)",
                {{"a", name}, {"b", HashPassword(pw, 1000)}});
    }

private Q_SLOTS:
    void listInTableOrderFirstPreselected() {
        TestDatabase db;
        addOperator(db, "王五", "1");
        addOperator(db, "李四", "2");
        makeForms();
        // Two operators were added, so the third entry is 超级用户, which TestDatabase brings along.
        // 王五 precedes 李四 because that is the insertion order.
        QCOMPARE(LoginForm->ComboBox1->count(), 3);
        QCOMPARE(LoginForm->ComboBox1->itemText(0), QString("超级用户"));
        QCOMPARE(LoginForm->ComboBox1->itemText(2), QString("李四"));
        QCOMPARE(LoginForm->czry, QString("超级用户"));
        QVERIFY(LoginForm->Edit1->text().isEmpty());
        QCOMPARE(LoginForm->Edit1->echoMode(), QLineEdit::Password);
        InstallAppStyle();
        LoginForm->Edit1->setText("ab");
        // The mask character is supplied by the style, not by the line edit, so InstallAppStyle
        // has to run before this check.
        QCOMPARE(LoginForm->Edit1->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), int('*'));
        LoginForm->Edit1->clear();
        QVERIFY(!LoginForm->Panel2->text().isEmpty());
        LoginForm->ComboBox1->setCurrentIndex(2);
        // The handler is called by hand, since setting the index in code is not a user's click;
        // czry is compared only after it.
        LoginForm->ComboBox1Click();
        QCOMPARE(LoginForm->czry, QString("李四"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "超级用户"
                                        << "0000"
                                        << "您输入的密码不对，不能登录！";
        QTest::newRow("letter case counts") << "王五"
                                            << "abc"
                                            << "您输入的密码不对，不能登录！";
        QTest::newRow("blanks count") << "王五"
                                      << "Abc "
                                      << "您输入的密码不对，不能登录！";
        // The stored value is an empty string, and an empty entry must not count as a match for
        // it.
        QTest::newRow("empty stored password") << "空密码"
                                               << ""
                                               << "您输入的密码不对，不能登录！";
        QTest::newRow("deleted after opening") << "李四"
                                               << "x"
                                               << "查无此人！";
    }
    void refusals() {
        QFETCH(QString, who);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "王五", "Abc");
        addOperator(db, "李四", "x");
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values ('空密码', '')");
        makeForms();
        LoginForm->show();
        // The row goes after the form is shown, so the list still offers 李四 while the table no
        // longer has it. This is the one way here to reach 查无此人！.
        db.exec("delete from [操作人员] where [操作人员]='李四'");
        LoginForm->ComboBox1->setCurrentIndex(LoginForm->ComboBox1->findText(who));
        LoginForm->ComboBox1Click();
        LoginForm->Edit1->setText(typed);
        LoginForm->BitBtn1Click();
        QCOMPARE(ui.lastText(), message);
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(ui.messages.first().caption, QString("提示信息"));
        QVERIFY(LoginForm->isVisible());
        QVERIFY(!mainForm->isVisible());
        // The two refusals leave different states: an unknown operator loses the list selection,
        // while a wrong password empties only the password field.
        if (message == "查无此人！")
            QCOMPARE(LoginForm->ComboBox1->currentIndex(), -1);
        else
            QVERIFY(LoginForm->Edit1->text().isEmpty());
        LoginForm->hide();
    }

    void successShowsTheMainWindow() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("update [用户信息] set [用户名称]='蓝山咖啡'");
        db.exec("update [会员设置] set [启用提醒]=1, [生日提醒]=5");
        int remindedFor = -1;
        // The hook is static and captures a local by reference, so it must be reset to nullptr
        // before this test returns. The value -1 means that it was not called.
        TLoginForm::birthdayReminder = [&](int days) { remindedFor = days; };
        makeForms();
        splashForm = new TsplashForm;
        splashForm->show();
        LoginForm->show();
        LoginForm->Edit1->setText(TestDatabase::kAdminPassword);
        LoginForm->BitBtn1Click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(!LoginForm->isVisible());
        // A successful login also disposes of the splash window and nulls its global pointer.
        QVERIFY(splashForm == nullptr);
        QVERIFY(mainForm->isVisible());
        QCOMPARE(mainForm->windowTitle(), QString("Velmo咖啡厅管理系统5.7版     用户名称：蓝山咖啡"));
        QCOMPARE(mainForm->statusPanel(1), QString(" 操作人员：超级用户"));
        QCOMPARE(mainForm->statusPanel(2), QString(" 本软件使用单位：蓝山咖啡"));
        QCOMPARE(remindedFor, 5);
        mainForm->hide();

        // Only the flag changes; 生日提醒 still holds 5. The -1 set next must therefore survive,
        // because the flag alone decides whether the hook runs.
        db.exec("update [会员设置] set [启用提醒]=0");
        remindedFor = -1;
        LoginForm->BitBtn1Click();
        QCOMPARE(remindedFor, -1);
        mainForm->hide();
        TLoginForm::birthdayReminder = nullptr;
    }

    void inputMethodWindowWritesTheIni() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        const QString ini = programIniPath();
        // Starts without an ini file, so a later "unset" can only be the default handed to
        // readString.
        QFile::remove(ini);
        QCOMPARE(srfForm->windowTitle(), QString("设置输入法"));
        QCOMPARE(srfForm->ComboBox1->currentIndex(), -1);
        srfForm->ComboBox1->addItem("  拼音  ");
        srfForm->ComboBox1->setCurrentIndex(srfForm->ComboBox1->count() - 1);
        srfForm->BitBtn2Click();
        // BitBtn2 leaves without writing. The default "unset" tells a missing key from a stored
        // empty value, which is what the last read below expects.
        QCOMPARE(IniFile(ini).readString("norvi", "Input", "unset"), QString("unset"));
        srfForm->BitBtn1Click();
        QCOMPARE(IniFile(ini).readString("norvi", "Input"), QString("拼音"));
        QCOMPARE(g_inputMethodName, QString()); // the running program is not changed
        // With nothing selected, BitBtn1 overwrites 拼音 with an empty string instead of keeping the
        // earlier name.
        srfForm->ComboBox1->setCurrentIndex(-1);
        srfForm->BitBtn1Click();
        QCOMPARE(IniFile(ini).readString("norvi", "Input", "unset"), QString(""));
        QFile::remove(ini);

        mainForm->N5Click();
        QCOMPARE(ui.modals, QStringList({"srfForm"}));
    }

    void leavingAsksOnce_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<bool>("answer");
        QTest::newRow("menu, cancel") << true << false;
        QTest::newRow("menu, ok") << true << true;
        QTest::newRow("close box, cancel") << false << false;
        QTest::newRow("close box, ok") << false << true;
    }
    void leavingAsksOnce() {
        QFETCH(bool, byMenu);
        QFETCH(bool, answer);
        TestDatabase db;
        TestUiScript ui;
        ui.defaultAnswer = answer;
        makeForms();
        mainForm->show();
        LoginForm->hide();
        if (byMenu)
            mainForm->N7Click();
        else
            mainForm->close();
        // Exactly one question is allowed on either route. If the menu asked and the close it
        // triggers asked again, the size would be 2.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].text, QString("您确定退出本系统吗？"));
        QVERIFY(ui.messages[0].question);
        // With answer false the window stays visible and the connection open; with true both are
        // gone. The route taken makes no difference.
        QCOMPARE(mainForm->isVisible(), !answer);
        // leaving closes the connection (the exit backup copies a closed file)
        QCOMPARE(db.connection()->isOpen(), !answer);
        mainForm->hide();
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
