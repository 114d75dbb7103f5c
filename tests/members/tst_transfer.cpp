/*
 * Drives the transfer dialog through the real forms against a fresh test database, and calls
 * PostTransfer directly for a card sending to itself. The init slot supplies the forms, a fixed
 * clock and three cards; openOn puts the member list on the sender, fill enters the dialog's boxes
 * and BitBtn1 posts. Outcomes are read from the messages TestUiScript recorded, from the tables
 * and from the dialog's result code. Tests of a refusal compare a database dump taken before the
 * action with one taken after it, so a stray write shows up.
 */
#include "core/main.h"
#include "members/memberpost.h"
#include "tests/members/memberfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace memberfixture;

// The transfer between two stored-value cards: its checks, the two transfer rows and both balances.
class TestTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // The sender is the current row of the member list, so the list is prepared first and then
    // moved to the number. A failing QVERIFY returns from this helper only: the test is marked
    // failed, but its caller runs on.
    void openOn(const QString &number) {
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", number));
    }
    // Setting the text of Edit2 is enough to bring up the receiver's name in Edit3, with no key
    // presses; transfer() checks that straight after calling this.
    static void fill(const QString &password, double amount, const QString &receiver) {
        hyzzForm->Edit1->setText(password);
        hyzzForm->CurrencyEdit1->setValue(amount);
        hyzzForm->Edit2->setText(receiver);
    }
    // Asks the dialog for its own focus child instead of asking the application, so the answer
    // does not depend on which window is active. Gives an empty string when no child has had the
    // focus.
    static QString focused() {
        QWidget *w = hyzzForm->focusWidget();
        return w ? w->objectName() : QString();
    }

private Q_SLOTS:
    // The database comes first because the cards are written into it. The fixed time is the
    // 2024-03-15 14:00:00 expected in the transfer rows, and czry is their last column. Card 1001
    // holds 100 and has the password 8642, 1002 holds 5 and has none, and 2001 is a discount card.
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        clock_control::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 0)));
        LoginForm->czry = "超级用户";
        addMember(*db, card("1001", "李四", kStoredValueCard, 100, 0, "8642"));
        addMember(*db, card("1002", "王五", kStoredValueCard, 5));
        addMember(*db, card("2001", "赵六", kDiscountCard));
    }
    // QtTest runs this after a failed test too, so a dialog left open does not reach the next one.
    // The forms are closed before the database goes away.
    void cleanup() {
        hyglForm->reject();
        hyzzForm->hide();
        db.reset();
        clock_control::release();
    }

    // The cards start at 100 and 5, so the two expected balances add up to 105 in each row.
    // Sending the whole 100 is allowed and leaves exactly 0.
    void transfer_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("sender");
        QTest::addColumn<double>("receiver");
        QTest::newRow("part of the balance") << 30.0 << 70.0 << 35.0;
        QTest::newRow("the whole balance") << 100.0 << 0.0 << 105.0;
        QTest::newRow("cents") << 0.1 << 99.9 << 5.1;
        // a negative amount moves money from the receiver to the sender
        QTest::newRow("a negative amount") << -5.0 << 105.0 << 0.0;
    }
    void transfer() {
        QFETCH(double, amount);
        QFETCH(double, sender);
        QFETCH(double, receiver);
        TestUiScript ui;
        openOn("1001");
        // The handler has to be registered before the button is clicked, because it runs while
        // that click holds the modal dialog open.
        ui.onModal["hyzzForm"] = modal([&] {
            QCOMPARE(hyzzForm->Label7->text(), QString("1001"));
            QCOMPARE(hyzzForm->Label8->text(), QString("100"));
            QVERIFY(!hyzzForm->Edit3->isEnabled());
            // The blanks around the password and the number must be trimmed by the form; otherwise
            // the password would not match and 1002 would not be found.
            fill(" 8642 ", amount, " 1002 ");
            QCOMPARE(hyzzForm->Edit3->text(), QString("王五"));
            hyzzForm->BitBtn1->click();
        });
        hyglForm->SpeedButton5->click();
        QCOMPARE(ui.texts(), QStringList({"确定转帐吗？", "会员转帐成功！"}));
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), sender);
        QCOMPARE(memberValue(*db, "1002", "储值卡余额").toDouble(), receiver);
        // The sender's row holds the negated amount: 30 gives -30 and 30, while -5 gives 5 and -5
        // with the sender's row still marked 转出.
        QCOMPARE(rows(*db, "select * from [会员转帐] order by rowid"),
                 QStringList({"1001|李四|转出|" + FloatToStr(-amount) + "|2024-03-15 14:00:00|超级用户",
                              "1002|王五|转入|" + FloatToStr(amount) + "|2024-03-15 14:00:00|超级用户"}));
        // page 3 shows today's transfer; the list stays on the sender, with the new balance
        QCOMPARE(norviDMForm->ADOQ_hyzz->recordCount(), 2);
        QCOMPARE(norviDMForm->ADODS_hyxx->fieldByName("会员编号").asString(), QString("1001"));
        QCOMPARE(norviDMForm->ADODS_hyxx->fieldByName("储值卡余额").asFloat(), sender);
        QCOMPARE(hyzzForm->result(), int(QDialog::Accepted));
    }

    // The message list is the complete one expected. Where it begins with the question, the
    // refusal comes only after the user has confirmed.
    void refusals_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        QTest::newRow("wrong password")
            << "1234" << 10.0 << "1002" << QStringList{"转帐密码不正确，请重新输入！"} << "Edit1";
        QTest::newRow("no password typed")
            << "" << 10.0 << "1002" << QStringList{"转帐密码不正确，请重新输入！"} << "Edit1";
        QTest::newRow("nothing to transfer")
            << "8642" << 0.0 << "1002" << QStringList{"请输入转帐金额！"} << "CurrencyEdit1";
        QTest::newRow("a negative amount beyond the receiver's balance")
            << "8642" << -5.01 << "1002"
            << QStringList({"确定转帐吗？", "接收转帐人的储值卡余额不足，不能转帐！"}) << "CurrencyEdit1";
        // At two decimals 0.004 is 0.00, so it gets the same message as an amount of zero.
        QTest::newRow("less than a cent")
            << "8642" << 0.004 << "1002" << QStringList{"请输入转帐金额！"} << "CurrencyEdit1";
        QTest::newRow("more than the balance")
            << "8642" << 100.01 << "1002" << QStringList{"转帐金额不能大于转帐余额！"} << "CurrencyEdit1";
        QTest::newRow("no receiver") << "8642" << 10.0 << "  " << QStringList{"请输入接收转帐的编号！"}
                                     << "Edit2";
        QTest::newRow("to itself") << "8642" << 10.0 << "1001"
                                   << QStringList{"接收转帐的编号不能和转帐编号相同！"} << "Edit2";
        QTest::newRow("a discount card, after the question")
            << "8642" << 10.0 << "2001" << QStringList({"确定转帐吗？", "接收编号非储值卡，不能接收转帐！"})
            << "Edit2";
        // An unknown receiver ends the attempt with no message beyond the question. The empty
        // focus name tells refusals() to skip the focus check.
        QTest::newRow("no such receiver, after the question")
            << "8642" << 10.0 << "9999" << QStringList{"确定转帐吗？"} << "";
    }
    void refusals() {
        QFETCH(QString, password);
        QFETCH(double, amount);
        QFETCH(QString, receiver);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        TestUiScript ui;
        openOn("1001");
        // The dialog is shown without a modal loop, so it is still open after the click and its
        // focus can be read.
        hyzzForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(hyzzForm));
        // Starting from 0 lets the later check prove that the click did not accept the dialog.
        hyzzForm->setResult(0);
        fill(password, amount, receiver);
        const QString before = DatabaseDump(db->connection());
        hyzzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(hyzzForm->result(), 0);
        if (!focus.isEmpty()) QCOMPARE(focused(), focus);
        if (focus == "Edit1") QVERIFY(hyzzForm->Edit1->text().isEmpty());
    }

    // The service itself refuses a card sending to itself: both balances of one row would be
    // written and only the receiver's (balance + amount) kept.
    void sameCardInTheService_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("the same number") << "1001"
                                         << "1001";
        // Numbers that differ only in letter case count as one card, so comparing the two strings
        // exactly would not be enough.
        QTest::newRow("in other letters") << "K01"
                                          << "k01";
    }
    void sameCardInTheService() {
        QFETCH(QString, sender);
        QFETCH(QString, receiver);
        // K01 gets the same balance of 100 as card 1001, so one expected value serves both data
        // rows.
        addMember(*db, card("K01", "钱七", kStoredValueCard, 100));
        const QString before = DatabaseDump(db->connection());
        // Called without the dialog, whose own check refuses an equal number before the service is
        // reached.
        const TransferResult r = PostTransfer(sender, receiver, "李四", 40, "超级用户");
        QCOMPARE(int(r.outcome), int(TransferOutcome::SameMember));
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(memberValue(*db, sender, "储值卡余额").toDouble(), 100.0);
    }

    // Nothing after the transfer's commit reads the database, texts included: a failure there
    // would leave a stored transfer behind an error, with the dialog open for a second one.
    void nothingAfterTheCommit() {
        mainForm = new TmainForm;
        mainForm->czdx = true;
        mainForm->dlzt = "已登录";
        mainForm->wgdz.clear(); // no gateway: the texts fail at once
        TestUiScript ui;
        openOn("1001");
        OpenTransfer();
        fill("8642", 30, "1002");
        const AllOrNothingResult r =
            RunFailingEachStatement(db->connection(), [&] { hyzzForm->BitBtn1->click(); });
        // Deleted and reset before the checks, since a failing check returns at once and would
        // leave mainForm set for later tests.
        delete mainForm;
        mainForm = nullptr;
        QVERIFY2(r.ok, qPrintable(r.failure));
        QCOMPARE(r.afterCommit, 0);
        // The click is run repeatedly, yet 30 has moved only once: 100 - 30 and 5 + 30.
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 70.0);
        QCOMPARE(memberValue(*db, "1002", "储值卡余额").toDouble(), 35.0);
        QCOMPARE(hyzzForm->result(), int(QDialog::Accepted));
        // Only the last three texts are compared, because the failed attempts before them leave
        // texts of their own.
        QCOMPARE(ui.texts().mid(ui.texts().size() - 3),
                 QStringList({"会员转帐成功！", "短信发送失败！", "短信发送失败！"}));
    }

    void cancelAtTheQuestion() {
        TestUiScript ui;
        // The scripted answer declines the question; the equal dumps then show that nothing is
        // written ahead of the answer.
        ui.answers = {false};
        openOn("1001");
        ui.onModal["hyzzForm"] = modal([&] {
            fill("8642", 10, "1002");
            hyzzForm->BitBtn1->click();
        });
        const QString before = DatabaseDump(db->connection());
        hyglForm->SpeedButton5->click();
        QCOMPARE(ui.texts(), QStringList{"确定转帐吗？"});
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // Card 1002 was added without a password, so an empty box is accepted here, while 1001 refuses
    // one. The transfer runs the other way: 5 - 5 leaves 0 and 100 + 5 gives 105.
    void cardWithoutPassword() {
        TestUiScript ui;
        openOn("1002");
        ui.onModal["hyzzForm"] = modal([&] {
            fill("", 5, "1001");
            hyzzForm->BitBtn1->click();
        });
        hyglForm->SpeedButton5->click();
        QCOMPARE(ui.lastText(), QString("会员转帐成功！"));
        QCOMPARE(memberValue(*db, "1002", "储值卡余额").toDouble(), 0.0);
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 105.0);
    }

    // The refusal comes from the list's button, before a dialog opens, which is why no modal may
    // be recorded.
    void onlyStoredValueCardsSend() {
        TestUiScript ui;
        openOn("2001");
        hyglForm->SpeedButton5->click();
        QCOMPARE(ui.texts(), QStringList{"非储值卡不能进行转帐！"});
        QVERIFY(ui.modals.isEmpty());
    }

    // The name follows each change of the text and needs a full number: 100 is only the beginning
    // of 1001 and 1002, so the old name must be cleared.
    void receiverNameFollowsTheNumber() {
        hyzzForm->Edit2->setText("1002");
        QCOMPARE(hyzzForm->Edit3->text(), QString("王五"));
        hyzzForm->Edit2->setText("100");
        QVERIFY(hyzzForm->Edit3->text().isEmpty());
    }

    void allOrNothing() {
        TestUiScript ui;
        openOn("1001");
        OpenTransfer(); // scripted: the dialog is filled and left open
        fill("8642", 30, "1002");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { hyzzForm->BitBtn1->click(); });
        // The entries survive the failed attempts, so the user can press the button again without
        // retyping. Two rows in the table mean that a single transfer was stored.
        QCOMPARE(hyzzForm->CurrencyEdit1->value(), 30.0);
        QCOMPARE(hyzzForm->Edit2->text(), QString("1002"));
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 70.0);
        QCOMPARE(memberValue(*db, "1002", "储值卡余额").toDouble(), 35.0);
        QCOMPARE(count(*db, "select count(*) from [会员转帐]"), 2);
        QCOMPARE(ui.lastText(), QString("会员转帐成功！"));
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
