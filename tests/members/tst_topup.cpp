/*
 * Drives the top-up dialog hyczForm against a fresh test database and checks what ends up in the
 * tables, the messages and the printed slip. The dialog is reached in three ways: through
 * hyglForm's button, through OpenCheckoutTopUp, or by calling prepare directly and clicking
 * BitBtn1. Where it opens modally, a script must be registered in ui.onModal beforehand, because
 * the call that opens the dialog comes back only after the script has run. The tests share the
 * global forms and the fixed clock, so init and cleanup rebuild and release them around each data
 * row. Expected balances start from member 1001's 19.99.
 */
#include "core/main.h"
#include "core/mypreview.h"
#include "members/checkouttopup.h"
#include "platform/ui/dbgrid.h"
#include "tests/members/memberfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace memberfixture;

// The stored-value top-up from the members window and from the checkout: the balance, the top-up
// row, the top-up bill with its number, the slip, and the checks before it.
class TestTopUp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Has no where clause, so it sets whatever rows the settings table holds. It must run before
    // the dialog is prepared or opened for the new ratio to show in that top-up.
    void setRatio(bool on, double ratio) {
        db->exec("update [会员设置] set [启用比例]=:on, [折对比例]=:r", {{"on", on}, {"r", ratio}});
    }
    // The members window open on a member, as the operator sees it.
    void openOn(const QString &number) {
        // prepare comes first so that the list is loaded when locate moves to the member;
        // SpeedButton4 then acts on the row the list stands on.
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", number));
    }
    // Types the cash paid as the operator does, key by key.
    static void typePaid(const QString &text) {
        // Clearing first keeps the result independent of what the box held or had selected. The
        // key clicks then raise the edit's change signals as typing does, and the credited amount
        // in CurrencyEdit2 follows from them.
        hyczForm->CurrencyEdit1->clear();
        QTest::keyClicks(hyczForm->CurrencyEdit1, text);
    }
    // Rows come back in insertion order, each as one string with its columns joined by "|", so a
    // single comparison covers the whole bill.
    QStringList bill() {
        return rows(*db,
                    "select [帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],[签单人],"
                    "[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],[收款人],"
                    "[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注] from [结帐单] order by rowid");
    }

private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        // Bill numbers and stored times derive from the clock: this moment gives ZD20240315 plus a
        // four-digit counter, and 2024-03-15 09:07:30 in the rows.
        clock_control::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 7, 30)));
        LoginForm->czry = "超级用户";
        // One card of each kind: 1001 can be topped up, 2001 is there for the refusal.
        addMember(*db, card("1001", "李四", kStoredValueCard, 19.99));
        addMember(*db, card("2001", "王五", kDiscountCard));
    }
    void cleanup() {
        // Previews go before the windows and the database are taken down. Tests that create a
        // TmainForm leave its deletion to this slot; where none was made, deleting a null pointer
        // does nothing.
        qDeleteAll(OpenReportPreviews());
        hyglForm->reject();
        hyczForm->hide();
        delete mainForm;
        mainForm = nullptr;
        db.reset();
        clock_control::release();
    }

    void fromTheMembersWindow_data() {
        QTest::addColumn<bool>("ratioOn");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("ratioText");
        QTest::addColumn<QString>("credited");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("balance");
        // The switch is off while 1.2 is still stored, so the dialog must show 1 and credit
        // exactly what was paid: 19.99 + 100 = 119.99.
        QTest::newRow("ratio off") << false << 1.2 << "100"
                                   << "1"
                                   << "100"
                                   << "0"
                                   << "119.99";
        // Credited is 100 * 1.2 = 120, the discount is the difference of 20, and the balance
        // becomes 19.99 + 120 = 139.99.
        QTest::newRow("ratio 1.2") << true << 1.2 << "100"
                                   << "1.2"
                                   << "120"
                                   << "20"
                                   << "139.99";
        // 33.33 * 1.2 is 39.996, which has to be rounded to 40 before it is stored. Discount and
        // balance build on the rounded figure: 40 - 33.33 = 6.67 and 19.99 + 40 = 59.99.
        QTest::newRow("credit at cents") << true << 1.2 << "33.33"
                                         << "1.2"
                                         << "40"
                                         << "6.67"
                                         << "59.99";
    }
    void fromTheMembersWindow() {
        QFETCH(bool, ratioOn);
        QFETCH(double, ratio);
        QFETCH(QString, paid);
        QFETCH(QString, ratioText);
        QFETCH(QString, credited);
        QFETCH(QString, discount);
        QFETCH(QString, balance);
        setRatio(ratioOn, ratio);
        TestUiScript ui;
        openOn("1001");
        // Runs while the dialog is open, inside the click on SpeedButton4 below. The checks before
        // typePaid see the dialog as prepared, with nothing credited yet.
        ui.onModal["hyczForm"] = modal([&] {
            QCOMPARE(hyczForm->czms, 1);
            QCOMPARE(hyczForm->Label7->text(), QString("1001"));
            QCOMPARE(hyczForm->Label8->text(), QString("李四"));
            QCOMPARE(hyczForm->Label9->text(), QString("19.99"));
            QCOMPARE(hyczForm->Label10->text(), ratioText);
            QCOMPARE(hyczForm->CurrencyEdit2->value(), 0.0);
            typePaid(paid);
            hyczForm->BitBtn1->click();
        });
        hyglForm->SpeedButton4->click();
        // Exactly one modal dialog opened. Without this check a click that opened nothing would
        // skip the script and its comparisons.
        QCOMPARE(ui.modals, QStringList{"hyczForm"});
        QCOMPARE(ui.texts(),
                 QStringList{"充值成功！当前卡内总金额为：" + FormatFloat("0.00", balance.toDouble())});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);

        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), balance.toDouble());
        QCOMPARE(rows(*db, "select * from [会员充值]"),
                 QStringList{"1001|李四|2024-03-15 09:07:30|" + paid + "|" + credited + "|超级用户"});
        // The number row carries the day at midnight, not the time of the top-up, next to the
        // number that was given out.
        QCOMPARE(rows(*db, "select [开单日期],[单据号] from [结帐单号]"),
                 QStringList{"2024-03-15 00:00:00|ZD202403150001"});
        // The bill counts the credited amount as consumption, the bonus as discount and the paid
        // amount as both received and cash. With ratio 1.2 and 100 paid that reads 120, 20, 100
        // and 100.
        QCOMPARE(
            bill(),
            QStringList{"ZD202403150001|*|0|" + credited + "|" + discount + "|" + paid + "|0|*|现金|" + paid +
                        "|0|0|0|*|2024-03-15 09:07:30|2024-03-15 09:07:30|超级用户|充值卡充值|已离店|1001|"
                        "李四|*"});
        // A top-up bill has no item lines, only its head row.
        QCOMPARE(count(*db, "select count(*) from [结帐清单]"), 0);

        // the members list shows the new balance on the same member; page 4 shows today's top-up
        Dataset *list = norviDMForm->ADODS_hyxx;
        // Read without locating again, so this also proves that refreshing the list kept its
        // position on the member.
        QCOMPARE(list->fieldByName("会员编号").asString(), QString("1001"));
        QCOMPARE(list->fieldByName("储值卡余额").asFloat(), balance.toDouble());
        QCOMPARE(norviDMForm->ADOQ_hycz->recordCount(), 1);

        // the slip
        QCOMPARE(OpenReportPreviews().size(), 1);
        // The reference points into the preview, which lives until cleanup deletes it.
        const RenderedReport &slip = OpenReportPreviews().last()->report();
        QCOMPARE(slip.paper.width, 58.0);
        QCOMPARE(slip.paper.height, 69.8);
        QCOMPARE(slip.pageCount(), 1);
        // Times on the slip leave out the century and the seconds, unlike the stored ones, and
        // amounts have two decimals.
        const QStringList texts = slip.texts(0);
        for (const QString &t :
             {QString("会员充值"), QString("1001"), QString("李四"), QString("24-03-15 09:07"),
              FormatFloat("0.00", paid.toDouble()), FormatFloat("0.00", credited.toDouble()),
              FormatFloat("0.00", balance.toDouble()), QString("超级用户")})
            QVERIFY2(texts.contains(t), qPrintable(t + " not in " + texts.join(",")));
        QCOMPARE(hyczForm->result(), int(QDialog::Accepted));
    }

    // The computed credit is only a proposal. After 50 is typed it stands at 50; overwriting it
    // with 55.5 leaves the paid amount alone, and the balance grows by the credited figure: 19.99
    // + 55.5 = 75.49.
    void creditedCanBeTypedOver() {
        TestUiScript ui;
        openOn("1001");
        ui.onModal["hyczForm"] = modal([&] {
            typePaid("50");
            QCOMPARE(hyczForm->CurrencyEdit2->value(), 50.0);
            hyczForm->CurrencyEdit2->setText("55.5");
            hyczForm->BitBtn1->click();
        });
        hyglForm->SpeedButton4->click();
        QCOMPARE(rows(*db, "select [本次充值金额],[折兑后金额] from [会员充值]"), QStringList{"50|55.5"});
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 75.49);
    }

    void secondTopUpOfTheDayTakesTheNextNumber() {
        TestUiScript ui;
        openOn("1001");
        // The script stays registered and serves both clicks below. The member is selected only
        // once, so the first top-up must leave the list on 1001 for the second: 19.99 + 10 + 10 =
        // 39.99.
        ui.onModal["hyczForm"] = modal([&] {
            typePaid("10");
            hyczForm->BitBtn1->click();
        });
        hyglForm->SpeedButton4->click();
        hyglForm->SpeedButton4->click();
        QCOMPARE(rows(*db, "select [帐单号] from [结帐单] order by rowid"),
                 QStringList({"ZD202403150001", "ZD202403150002"}));
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 39.99);
    }

    // The boxes start at "0.00": what the operator types replaces it, also after a click.
    void typingReplacesTheZero() {
        // Selection follows focus, so the dialog has to be really on screen and active here,
        // unlike in the tests that only call prepare.
        hyczForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(hyczForm));
        hyczForm->activateWindow();
        hyczForm->prepare(1, "1001", "李四", "19.99");
        // Keys go straight to the box instead of through typePaid, whose clear would hide whether
        // the initial zero gets replaced.
        QTest::keyClicks(hyczForm->CurrencyEdit1, "100");
        QCOMPARE(hyczForm->CurrencyEdit1->value(), 100.0);
        QCOMPARE(hyczForm->CurrencyEdit2->value(), 100.0);
        QTest::mouseClick(hyczForm->CurrencyEdit2, Qt::LeftButton);
        QCoreApplication::processEvents(); // the selection follows the click
        // The whole text must be selected. Only then does typing 90 give 90 instead of being
        // inserted into the 100.00.
        QCOMPARE(hyczForm->CurrencyEdit2->selectedText(), QString("100.00"));
        QTest::keyClicks(hyczForm->CurrencyEdit2, "90");
        QCOMPARE(hyczForm->CurrencyEdit2->value(), 90.0);
    }

    void refusals_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("textSwitch");
        QTest::addColumn<QString>("message");
        // Text messages are switched off in this row, so the card's kind is the one reason left to
        // refuse.
        QTest::newRow("a discount card") << "2001" << false << "非储值卡不能进行充值！";
        // The card is fine here; the refusal comes from messages being switched on while dlzt says
        // not logged in.
        QTest::newRow("texts on, gateway not logged in") << "1001" << true << "请先登录再发短信！";
    }
    void refusals() {
        QFETCH(QString, member);
        QFETCH(bool, textSwitch);
        QFETCH(QString, message);
        LoginForm->czry = "超级用户";
        mainForm = new TmainForm;
        mainForm->czdx = textSwitch;
        mainForm->dlzt = "未登录";
        TestUiScript ui;
        openOn(member);
        // Registered for both rows, so the test holds whether the refusal comes from the members
        // window or from the dialog's own button.
        ui.onModal["hyczForm"] = modal([&] {
            typePaid("100");
            hyczForm->BitBtn1->click();
        });
        // A dump of the whole database also catches side effects such as a bill number used up by
        // a refused top-up.
        const QString before = DatabaseDump(db->connection());
        hyglForm->SpeedButton4->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // Amounts may be negative: the card gives back, but never below zero.
    void negativeTopUp_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balance"); // empty: refused
        // 19.99 - 10 = 9.99.
        QTest::newRow("part of the balance") << "-10"
                                             << "9.99";
        // Exactly zero is still allowed. The text "0.00" is not empty, so this row takes the
        // success path of the test.
        QTest::newRow("the whole balance") << "-19.99"
                                           << "0.00";
        // 19.99 - 20 = -0.01, the smallest step below zero.
        QTest::newRow("a cent more") << "-20"
                                     << "";
    }
    void negativeTopUp() {
        QFETCH(QString, paid);
        QFETCH(QString, balance);
        TestUiScript ui;
        openOn("1001");
        hyczForm->prepare(1, "1001", "李四", "19.99");
        // The form outlives a single top-up, so its result is reset first; otherwise an earlier
        // Accepted could be mistaken for this one's outcome.
        hyczForm->setResult(0);
        typePaid(paid);
        QCOMPARE(hyczForm->CurrencyEdit2->value(), paid.toDouble());
        const QString before = DatabaseDump(db->connection());
        hyczForm->BitBtn1->click();
        // A refusal leaves the dialog unaccepted and puts the focus back on the paid amount, ready
        // for another entry.
        if (balance.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{"充值后卡内总金额不能小于零！"});
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QCOMPARE(DatabaseDump(db->connection()), before);
            QCOMPARE(hyczForm->result(), 0);
            QCOMPARE(hyczForm->focusWidget(), static_cast<QWidget *>(hyczForm->CurrencyEdit1));
            QVERIFY(OpenReportPreviews().isEmpty());
            return;
        }
        QCOMPARE(ui.texts(), QStringList{"充值成功！当前卡内总金额为：" + balance});
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), balance.toDouble());
        QCOMPARE(rows(*db, "select [本次充值金额],[折兑后金额] from [会员充值]"),
                 QStringList{paid + "|" + paid});
        // Negative amounts are stored with their sign in every amount column of the bill that a
        // normal top-up fills, and there is no discount as the ratio is 1.
        QCOMPARE(rows(*db, "select [消费金额],[优惠金额],[实收金额],[现金] from [结帐单]"),
                 QStringList{paid + "|0|" + paid + "|" + paid});
    }

    // A member who no longer exists (deleted, their credit bill kept) gets no top-up: not from the
    // checkout, and not when deleted while the dialog was open.
    void noSuchMember_data() {
        QTest::addColumn<bool>("fromCheckout");
        QTest::newRow("opened from the checkout") << true;
        QTest::newRow("deleted while the dialog was open") << false;
    }
    void noSuchMember() {
        QFETCH(bool, fromCheckout);
        TestUiScript ui;
        if (fromCheckout) {
            db->exec("delete from [会员信息] where [会员编号]='1001'");
            // Not expected to run: the member is already gone, so the call must return before any
            // dialog opens, which the check on ui.modals confirms. The script only keeps a dialog
            // that did open from waiting for input.
            ui.onModal["hyczForm"] = modal([&] {
                typePaid("100");
                hyczForm->BitBtn1->click();
            });
            const QString before = DatabaseDump(db->connection());
            // -1 stands for "no top-up" and cannot be confused with a new balance, which may not
            // fall below zero.
            QCOMPARE(OpenCheckoutTopUp("1001"), -1.0);
            QCOMPARE(DatabaseDump(db->connection()), before);
            QVERIFY(ui.modals.isEmpty());
        } else {
            openOn("1001");
            // The dialog holds its own copy of number, name and balance from here on, so it has to
            // look the member up again when BitBtn1 is clicked.
            hyczForm->prepare(1, "1001", "李四", "19.99");
            typePaid("100");
            db->exec("delete from [会员信息] where [会员编号]='1001'");
            // Taken after the delete, so the comparison sees only what the button does.
            const QString before = DatabaseDump(db->connection());
            hyczForm->BitBtn1->click();
            QCOMPARE(DatabaseDump(db->connection()), before);
            // Unlike the refusal of a negative balance, this one closes the dialog, since no other
            // amount could succeed.
            QCOMPARE(hyczForm->result(), int(QDialog::Rejected));
            QVERIFY(!hyczForm->stored);
        }
        QCOMPARE(ui.texts(), QStringList{"该会员不存在，不能充值！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(count(*db, "select count(*) from [会员充值]"), 0);
        QCOMPARE(count(*db, "select count(*) from [结帐单]"), 0);
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // Nothing after the top-up's commit reads the database (the text's phone included): a failure
    // there would report an error over a stored top-up.
    void nothingAfterTheCommit() {
        mainForm = new TmainForm;
        mainForm->czdx = true;
        mainForm->dlzt = "已登录";
        mainForm->wgdz.clear(); // no gateway: the text fails at once
        TestUiScript ui;
        openOn("1001");
        hyczForm->prepare(1, "1001", "李四", "19.99");
        typePaid("10");
        // The click is repeated with a different statement failing each time. The last argument
        // removes open previews, so the single slip counted afterwards belongs to the run that
        // went through.
        const AllOrNothingResult r = RunFailingEachStatement(
            db->connection(), [&] { hyczForm->BitBtn1->click(); }, [&] { qDeleteAll(OpenReportPreviews()); });
        QVERIFY2(r.ok, qPrintable(r.failure));
        // Counts the statements issued once the commit is done.
        QCOMPARE(r.afterCommit, 0);
        // One credit of 10 in spite of the repeated clicks: 19.99 + 10 = 29.99.
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 29.99);
        QCOMPARE(hyczForm->result(), int(QDialog::Accepted));
        QCOMPARE(OpenReportPreviews().size(), 1);
        // Failed runs add messages of their own, so only the last two are compared. The failed
        // text is reported after the success message and changes neither the stored balance nor
        // the Accepted result.
        QCOMPARE(ui.texts().mid(ui.texts().size() - 2),
                 QStringList({"充值成功！当前卡内总金额为：29.99", "短信发送失败！"}));
    }

    // Counterpart of the refusal for a gateway that is not logged in: with dlzt at "已登录" the same
    // switch no longer blocks the top-up.
    void textsWhenLoggedIn() {
        mainForm = new TmainForm;
        mainForm->czdx = true;
        mainForm->dlzt = "已登录";
        TestUiScript ui;
        openOn("1001");
        ui.onModal["hyczForm"] = modal([&] {
            typePaid("10");
            hyczForm->BitBtn1->click();
        });
        hyglForm->SpeedButton4->click();
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 29.99);
    }

    // The right is checked before the dialog opens, so this operator gets the message and no modal
    // appears.
    void rightIsChecked() {
        LoginForm->czry = "收银员";
        TestUiScript ui;
        openOn("1001");
        hyglForm->SpeedButton4->click();
        QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行会员充值操作！"});
        QVERIFY(ui.modals.isEmpty());
    }

    void cancelWritesNothing() {
        TestUiScript ui;
        openOn("1001");
        ui.onModal["hyczForm"] = modal(
            [&] {
                // An amount is entered first, so that cancelling has something to discard.
                typePaid("10");
                hyczForm->BitBtn2->click();
            },
            QDialog::Rejected);
        const QString before = DatabaseDump(db->connection());
        hyglForm->SpeedButton4->click();
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void allOrNothing() {
        setRatio(true, 1.2);
        TestUiScript ui;
        openOn("1001");
        hyczForm->prepare(1, "1001", "李四", "19.99");
        typePaid("100");
        // Runs the click with failing statements until one run succeeds, which is why the checks
        // below expect the traces of exactly one top-up.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { hyczForm->BitBtn1->click(); });
        // every failed run left the typed amounts for the operator to try again
        QCOMPARE(hyczForm->CurrencyEdit1->value(), 100.0);
        // 100 * 1.2 = 120 was worked out while typing and survives the failed runs, so the balance
        // ends at 19.99 + 120 = 139.99.
        QCOMPARE(hyczForm->CurrencyEdit2->value(), 120.0);
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 139.99);
        QCOMPARE(count(*db, "select count(*) from [会员充值]"), 1);
        // Number row and bill stand or fall together: failed runs use up no number, and the stored
        // bill is still 0001.
        QCOMPARE(count(*db, "select count(*) from [结帐单号]"), 1);
        QCOMPARE(rows(*db, "select [帐单号],[消费金额],[实收金额] from [结帐单]"),
                 QStringList{"ZD202403150001|120|100"});
        QCOMPARE(ui.messages.last().text, QString("充值成功！当前卡内总金额为：139.99"));
    }

    // The checkout opens the dialog on a short balance and gets the new balance back.
    void fromTheCheckout() {
        setRatio(true, 1.2);
        TestUiScript ui;
        ui.onModal["hyczForm"] = modal([&] {
            // czms tells the two ways in apart: 2 from the checkout, 1 from the members window.
            QCOMPARE(hyczForm->czms, 2);
            QCOMPARE(hyczForm->Label7->text(), QString("1001"));
            QCOMPARE(hyczForm->Label8->text(), QString("李四"));
            QCOMPARE(hyczForm->Label9->text(), QString("19.99"));
            QCOMPARE(hyczForm->Label10->text(), QString("1.2"));
            typePaid("50");
            hyczForm->BitBtn1->click();
        });
        // Spaces around the number are dropped before the lookup, as the label and the bill both
        // show plain 1001. The return value is the new balance: 19.99 + 50 * 1.2 = 79.99.
        QCOMPARE(OpenCheckoutTopUp(" 1001 "), 79.99);
        QCOMPARE(memberValue(*db, "1001", "储值卡余额").toDouble(), 79.99);
        QCOMPARE(rows(*db, "select [结帐状态],[实收金额],[会员编号] from [结帐单]"),
                 QStringList{"充值卡充值|50|1001"});

        // closed without a top-up: nothing stored, nothing to show
        ui.onModal["hyczForm"] = modal([&] { hyczForm->BitBtn2->click(); }, QDialog::Rejected);
        // Cancelling gives the same -1 as a missing member, and the count stays at the one top-up
        // from before.
        QCOMPARE(OpenCheckoutTopUp("1001"), -1.0);
        QCOMPARE(count(*db, "select count(*) from [会员充值]"), 1);
    }

    // The slip is shown once the top-up dialog has closed, owned by the window the top-up was opened
    // from, which is still open and modal: only then is it in front of that window and takes clicks.
    void slipBelongsToTheWindowUnderneath_data() {
        QTest::addColumn<bool>("fromCheckout");
        QTest::newRow("members window") << false;
        QTest::newRow("checkout") << true;
    }
    void slipBelongsToTheWindowUnderneath() {
        QFETCH(bool, fromCheckout);
        // A plain dialog plays the checkout window. The slip becomes its child in that row, so Qt
        // destroys the slip together with this local when the test function ends.
        QDialog checkout;
        QDialog *underneath = fromCheckout ? &checkout : static_cast<QDialog *>(hyglForm);
        TestUiScript ui;
        if (!fromCheckout) openOn("1001");
        // Qt applies a window's modality when it is shown, so it has to be set before show.
        underneath->setWindowModality(Qt::ApplicationModal);
        underneath->show();
        QVERIFY(QTest::qWaitForWindowExposed(underneath));
        ui.onModal["hyczForm"] = modal([&] {
            // shown for real, as exec() does
            hyczForm->setWindowModality(Qt::ApplicationModal);
            hyczForm->show();
            QVERIFY(QTest::qWaitForWindowExposed(hyczForm));
            // At this moment the top-up dialog is the active modal window. A slip that took its
            // owner now would belong to the dialog and not to the window underneath.
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(hyczForm));
            typePaid("10");
            hyczForm->BitBtn1->click();
        });
        // Both branches return only after the dialog has closed, so the slip must be open by then.
        if (fromCheckout)
            QCOMPARE(OpenCheckoutTopUp("1001"), 29.99);
        else
            hyglForm->SpeedButton4->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        TVaskPreview *slip = OpenReportPreviews().last();
        // The dialog is gone while the slip is still visible, so the slip does not depend on it.
        QVERIFY(hyczForm->isHidden());
        QVERIFY(slip->isVisible());
        QCOMPARE(slip->parentWidget(), static_cast<QWidget *>(underneath));
        underneath->hide();
    }
};

// QTEST_MAIN supplies the application object the widgets need and runs the private slots, each
// once per row of its _data slot if it has one. The class is declared in a .cpp file, so its moc
// output has to be included after it.
QTEST_MAIN(TestTopUp)
#include "tst_topup.moc"
