/*
 * Checks that the card password prompt lets the right password through and refuses everything
 * else, including closing the window. A handler hooked into the modal call plays the operator: it
 * looks at the freshly opened form, types, presses the buttons and returns the form's result. One
 * hymmForm serves all tests, so the prompt has to clear the earlier input and mmzq itself at each
 * opening.
 */
#include "members/hymm.h"
#include "platform/sys/password.h"
#include "tests/support/uiscript.h"

#include <QtTest>

// The card password prompt: the typed password against the stored salted hash.
class TestHymm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { hymmForm = new ThymmForm; }

    void prompt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "1234" << true;
        // Blanks around the typed password do not count.
        QTest::newRow("right with blanks") << " 1234 " << true;
        QTest::newRow("wrong") << "1235" << false;
        QTest::newRow("empty") << "" << false;
        // The stored text must not open the card when typed in. The marker is replaced in the
        // handler, because the hash is not known before the test runs.
        QTest::newRow("the hash itself") << "<hash>" << false;
    }
    void prompt() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        const QString stored = HashPassword("1234", 1000);
        TestUiScript ui;
        bool emptied = false, masked = false, reset = false;
        QStringList messagesWhileOpen;
        // Runs while AskCardPassword() waits, so the first three values show the form before
        // anything is typed. In later rows the box and mmzq would otherwise still hold what the
        // previous row left.
        ui.onModal["hymmForm"] = [&](QDialog *) -> int {
            emptied = hymmForm->Edit1->text().isEmpty();
            masked = hymmForm->Edit1->echoMode() == QLineEdit::Password;
            reset = hymmForm->mmzq == 0;
            hymmForm->Edit1->setText(typed == "<hash>" ? stored : typed);
            hymmForm->BitBtn1->click();
            // Read before the cancel click, to tie the message to the wrong password and not to
            // giving up.
            messagesWhileOpen = ui.texts();
            // after a wrong password the prompt stays open; the operator gives up
            if (hymmForm->mmzq == 0) hymmForm->BitBtn2->click();
            return hymmForm->result();
        };
        QCOMPARE(AskCardPassword(stored), accepted);
        QCOMPARE(hymmForm->mmzq, accepted ? 1 : 0);
        QVERIFY(emptied && masked && reset);
        QCOMPARE(messagesWhileOpen, accepted ? QStringList() : QStringList{"密码错误，请重新输入！"});
        if (!accepted) QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // A wrong password keeps the same window open; a second entry here would mean it was
        // opened again.
        QCOMPARE(ui.modals, QStringList{"hymmForm"});
        QCOMPARE(hymmForm->windowTitle(), QString("会员密码输入窗口"));
    }

    // A card with no stored password is accepted without showing the window.
    void noStoredPasswordNoPrompt() {
        TestUiScript ui;
        QVERIFY(AskCardPassword(QString()));
        QVERIFY(ui.modals.isEmpty());
    }

    void closedByItsBoxRefuses() {
        TestUiScript ui;
        // Neither button is pressed, so mmzq stays at the 0 set on opening and the answer is a
        // refusal.
        ui.onModal["hymmForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        QVERIFY(!AskCardPassword(HashPassword("1", 1000)));
        QCOMPARE(hymmForm->mmzq, 0);
    }
};

QTEST_MAIN(TestHymm)
#include "tst_hymm.moc"
