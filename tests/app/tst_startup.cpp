#include "app/appsetup.h"
#include "app/forms.h"
#include "config/bjjflx.h"
#include "config/xtsz.h"
#include "core/czsz.h"
#include "core/login.h"
#include "core/main.h"
#include "core/srf.h"
#include "core/windowopeners.h"
#include "platform/sys/inputmethod.h"
#include "platform/sys/instancelock.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QMainWindow>
#include <QtTest>

// The whole start-up: every window created once, the input method given to the boxes, the
// commands reaching their windows.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowOnceAndTheInputMethod() {
        TestDatabase db;
        TestUiScript ui;
        CreateForms();
        QVERIFY(LoginForm && mainForm && srfForm && xtszForm && czszForm);
        QVERIFY(!mainForm->isVisible());
        ApplyInputMethod("拼音");
        QCOMPARE(InputMethodName(xtszForm->findChild<QWidget *>("Edit5")), QString("拼音"));
        QCOMPARE(InputMethodName(bjjflxForm->findChild<QWidget *>("Edit1")), QString("拼音"));
        QCOMPARE(InputMethodName(mainForm->Edit1), QString()); // not one of the listed boxes

        // Each window exactly once: a second instance would replace the first behind its name.
        QStringList names;
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((qobject_cast<QDialog *>(w) || qobject_cast<QMainWindow *>(w)) && !w->objectName().isEmpty())
                names << w->objectName();
        for (const QString &n : names)
            QVERIFY2(names.count(n) == 1, qPrintable(n + " created twice"));

        // Every command of the main window reaches its window.
        for (const char *key : {"TxtszForm",        "TczszForm",
                                "TchangemmForm",    "ThbdlForm",
                                "TbackupForm",      "TrestoreForm",
                                "TsjysForm",        "TsjqlForm",
                                "TuserinfoForm",    "TbqxxForm",
                                "TxtjsForm",        "TgkkdForm.new",
                                "TxzydbkForm",      "TgkkdForm.reservation",
                                "TgkkdForm.modify", "TzjxfForm",
                                "TsyjzForm",        "TkcwmForm",
                                "TydglForm",        "TyddjlrForm",
                                "ThtForm",          "TctztForm",
                                "TbtjsForm",        "TgzdjzForm",
                                "TdjqglForm",       "ThyglForm",
                                "TfsdxForm",        "TyycxForm",
                                "TspglForm",        "TcwzhglForm"})
            QVERIFY2(HasWindowOpener(key), key);
        mainForm->N11Click(); // the super user opens the rights editor
        QVERIFY(ui.modals.contains("czszForm"));
        mainForm->ToolButton7Click();
        QVERIFY(ui.modals.contains("xtszForm"));
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
    }

    // Qt's own dialogs speak the system's language: the printer set-up and the file dialog.
    void qtDialogsInChinese() {
        SetUpApplication();
        QPrinter printer;
        QPrintDialog print(&printer);
        QStringList texts;
        for (QAbstractButton *b : print.findChildren<QAbstractButton *>())
            texts << b->text();
        for (QLabel *l : print.findChildren<QLabel *>())
            texts << l->text();
        for (QGroupBox *g : print.findChildren<QGroupBox *>())
            texts << g->title();
        for (const char *chinese : {"打印机", "输出文件(&F)：", "打印(&P)", "取消", "份数："})
            QVERIFY2(texts.contains(chinese), qPrintable(texts.join(',')));
        for (const char *english : {"Printer", "Output &file:", "&Print", "Cancel", "Copies:"})
            QVERIFY2(!texts.contains(english), english);

        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        texts.clear();
        for (QAbstractButton *b : files.findChildren<QAbstractButton *>())
            texts << b->text();
        for (QLabel *l : files.findChildren<QLabel *>())
            texts << l->text();
        for (const char *chinese : {"打开(&O)", "取消", "查找范围：", "文件名称(&N)："})
            QVERIFY2(texts.contains(chinese), qPrintable(texts.join(',')));
    }

    // While one copy has the database file the next start is refused with a message and
    // opens nothing; once the first lets go, a start goes on silently.
    void secondStartOnTheSameDatabase() {
        TestDatabase db;
        TestUiScript ui;
        InstanceLock running(db.path());
        QVERIFY(LockDatabaseForRun(running));
        QVERIFY(ui.messages.isEmpty());

        InstanceLock next(db.path());
        QVERIFY(!LockDatabaseForRun(next));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.lastText(), QString("此数据库已被另一个正在运行的本系统打开，不能重复启动！"));
        QCOMPARE(ui.messages.last().caption, kMessageCaption);
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QVERIFY(!next.isLocked());

        running.unlock();
        ui.clear();
        QVERIFY(LockDatabaseForRun(next));
        QVERIFY(ui.messages.isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
