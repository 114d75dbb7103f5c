#include "app/forms.h"
#include "config/bjjflx.h"
#include "config/xtsz.h"
#include "core/czsz.h"
#include "core/login.h"
#include "core/main.h"
#include "core/srf.h"
#include "core/windowopeners.h"
#include "platform/sys/inputmethod.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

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

        for (const char *key :
             {"TxtszForm", "TczszForm", "TchangemmForm", "ThbdlForm", "TbackupForm", "TrestoreForm",
              "TsjysForm", "TsjqlForm", "TuserinfoForm", "TbqxxForm", "TxtjsForm"})
            QVERIFY2(HasWindowOpener(key), key);
        mainForm->N11Click(); // the super user opens the rights editor
        QVERIFY(ui.modals.contains("czszForm"));
        mainForm->ToolButton7Click();
        QVERIFY(ui.modals.contains("xtszForm"));
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
