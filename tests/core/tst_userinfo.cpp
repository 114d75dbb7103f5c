/*
 * Drives the company information window as an operator would and compares three places: the stored
 * row, the window's boxes, and the main window's caption and status bar. Each test makes a
 * TestDatabase, then fresh windows, then a TestUiScript, which records modal windows and messages.
 * Opening a window returns at once under the script, so the tests type and press buttons
 * afterwards. The last slot covers the two help windows.
 */
#include "core/bqxx.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/userinfo.h"
#include "core/xtjs.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QDir>
#include <QtTest>

// The company information window and the help windows.
class TestUserinfo : public QObject {
    Q_OBJECT

    static void makeWindows() {
        // The windows are globals that outlive a test. Making them anew keeps typed text, captions
        // and status panels from reaching the next one; deleting a null pointer on the first call
        // does nothing.
        delete userinfoForm;
        delete bqxxForm;
        delete xtjsForm;
        delete mainForm;
        mainForm = new TmainForm;
        userinfoForm = new TuserinfoForm;
        bqxxForm = new TbqxxForm;
        xtjsForm = new TxtjsForm;
    }
    static void store(TestDatabase &db, const QStringList &v) {
        // There is no where clause: the table is expected to hold one row already, and on an empty
        // table this would store nothing.
        db.exec("update [用户信息] set [用户名称]=:a,[联系电话]=:b,[电子邮箱]=:c,[公司网址]=:d,[联系地址]=:e",
                {{"a", v[0]}, {"b", v[1]}, {"c", v[2]}, {"d", v[3]}, {"e", v[4]}});
    }
    static QStringList stored(TestDatabase &db) {
        Dataset row(db.connection());
        // Read through a data set of its own, not through the window, in the same column order as
        // store and the five boxes.
        row.setSql("select [用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址] from [用户信息]");
        row.open();
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << row.fields(i).asString();
        return out;
    }
    static QStringList boxes() {
        TuserinfoForm *w = userinfoForm;
        return {w->Edit1->text(), w->Edit2->text(), w->Edit3->text(), w->Edit4->text(), w->Edit5->text()};
    }
    static void type(const QStringList &v) {
        TuserinfoForm *w = userinfoForm;
        QLineEdit *e[] = {w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->Edit5};
        for (int i = 0; i < 5; ++i)
            e[i]->setText(v[i]);
    }

private Q_SLOTS:
    void openerShowsTheStoredRow() {
        TestDatabase db;
        store(db, {"老街咖啡", "0571-1234567", "a@b.cn", "www.b.cn", "西湖路1号"});
        makeWindows();
        TestUiScript ui;
        OpenCompanyInfoWindow();
        QCOMPARE(ui.modals, QStringList{"userinfoForm"});
        QCOMPARE(boxes(), (QStringList{"老街咖啡", "0571-1234567", "a@b.cn", "www.b.cn", "西湖路1号"}));
        QCOMPARE(userinfoForm->windowTitle(), QString("公司信息设置"));
    }

    // Saved trimmed, and the main window's caption and status bar follow.
    void saveRoundTrip() {
        TestDatabase db;
        makeWindows();
        // Panel 1 is filled beforehand to show that saving rewrites panel 2 and leaves its
        // neighbour alone.
        mainForm->setStatusPanel(1, " 操作人员：超级用户");
        TestUiScript ui;
        OpenCompanyInfoWindow();
        // Spaces and a tab surround some values to test the trimming. The third is left empty,
        // which is accepted; only the name is required.
        type({"  新店 ", " 12345 ", "", "\twww.x.cn", " 东路 "});
        userinfoForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(stored(db), (QStringList{"新店", "12345", "", "www.x.cn", "东路"}));
        QCOMPARE(userinfoForm->companyName(), QString("新店"));
        QCOMPARE(mainForm->windowTitle(), QString("Velmo咖啡厅管理系统5.7版     用户名称：新店"));
        QCOMPARE(mainForm->statusPanel(2), QString(" 本软件使用单位：新店"));
        QCOMPARE(mainForm->statusPanel(1), QString(" 操作人员：超级用户"));
        // reopening shows the stored values
        type({"x", "x", "x", "x", "x"});
        // Each box holds x by now, so the comparison passes only if opening loads the row again.
        OpenCompanyInfoWindow();
        QCOMPARE(boxes(), (QStringList{"新店", "12345", "", "www.x.cn", "东路"}));
    }

    void blankNameRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        // Blanks count as empty because the name is judged after trimming.
        QTest::newRow("blanks") << "   ";
    }
    void blankNameRefused() {
        QFETCH(QString, name);
        TestDatabase db;
        store(db, {"老店", "1", "2", "3", "4"});
        makeWindows();
        // A marker caption: had the refused save refreshed the main window, it would be gone.
        mainForm->setWindowTitle("before");
        TestUiScript ui;
        OpenCompanyInfoWindow();
        // The other boxes are changed as well, so a save of just the valid fields would show in
        // the stored row.
        type({name, "9", "9", "9", "9"});
        userinfoForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"公司名称不能为空！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(ui.messages.last().caption, QString("提示信息"));
        QCOMPARE(stored(db), (QStringList{"老店", "1", "2", "3", "4"}));
        QCOMPARE(mainForm->windowTitle(), QString("before"));
    }

    void cancelKeepsEverything() {
        TestDatabase db;
        store(db, {"老店", "1", "2", "3", "4"});
        makeWindows();
        mainForm->setWindowTitle("before");
        TestUiScript ui;
        OpenCompanyInfoWindow();
        type({"新店", "9", "9", "9", "9"});
        userinfoForm->BitBtn2->click();
        QCOMPARE(stored(db), (QStringList{"老店", "1", "2", "3", "4"}));
        QCOMPARE(mainForm->windowTitle(), QString("before"));
        // The window object is the same one and still had the cancelled text; opening must replace
        // it with the stored row.
        OpenCompanyInfoWindow();
        QCOMPARE(boxes(), (QStringList{"老店", "1", "2", "3", "4"}));
    }

    void helpWindows() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        OpenAboutWindow();
        OpenIntroWindow();
        QCOMPARE(ui.modals, (QStringList{"bqxxForm", "xtjsForm"}));
        QCOMPARE(bqxxForm->windowTitle(), QString("版权信息"));
        QCOMPARE(xtjsForm->windowTitle(), QString("软件简介"));
        // With this set, the label opens its link itself and needs no handler.
        QVERIFY(bqxxForm->Label5->openExternalLinks());
        QVERIFY(bqxxForm->Label6->text().contains("mailto:"));
        QVERIFY(xtjsForm->Memo1->isReadOnly());
        QVERIFY(!xtjsForm->Memo1->toPlainText().isEmpty());
        const QString shots = "/tmp/shots/maint";
        QDir().mkpath(shots);
        // Pictures for looking at, not checked: the result of save is ignored. grab also renders a
        // window that is not on screen, such as userinfoForm here.
        bqxxForm->grab().save(shots + "/bqxx.png");
        xtjsForm->grab().save(shots + "/xtjs.png");
        userinfoForm->grab().save(shots + "/userinfo.png");
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestUserinfo)
#include "tst_userinfo.moc"
