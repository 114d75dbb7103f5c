/*
 * Drives the split-payment dialog of the checkout through its widgets and checks what it shows,
 * what it refuses and what ends up in the database. Each test lays out a bill with bill() and
 * starts from the checkout's BitBtn2; the posting tests then click BitBtn3 in the dialog and read
 * the stored bill back. The forms are globals created once in initTestCase(), so they carry their
 * widget state from test to test, while init() supplies a new database and a fixed clock. A
 * TestUiScript supplies scripted answers and records messages and windows, so no test waits for a
 * user.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/windowopeners.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/lhjz.h"
#include "frontdesk/syjz.h"
#include "members/hycz.h"
#include "members/hyczreport.h"
#include "members/hymm.h"
#include "platform/sys/clock.h"
#include "tests/frontdesk/adjust_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// 联合结帐: opening from the checkout, the ways of payment, the refusals and the one posting with
// its stored columns.
class TestMixedPayment : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<CheckoutVenue> v;
    // Second name for the global lhjzForm, set in initTestCase(). It owns nothing.
    TlhjzForm *d = nullptr;

    // A1, bill KD1: coffee 2 x 50, wine 1 x (lines - 100), with a deposit.
    void bill(double lines, double deposit) {
        // The table and the goods come first, then the open bill, then its lines, and the checkout
        // is opened last so that it finds a complete bill. With lines = 250 the wine costs 150.
        // The deposit is kept apart from the lines, so the amount due is lines - deposit. Callers
        // need lines above 100, or the wine would have no price.
        v->table("A1");
        v->goods("C1", "咖啡");
        v->goods("W1", "红酒");
        v->openBill("KD1", "A1", deposit);
        v->line("KD1", "A1", "C1", "咖啡", "50.00", "1.00", "2", 100);
        v->line("KD1", "A1", "W1", "红酒", QString::number(lines - 100), "1.00", "1", lines - 100);
        v->openCheckout("A1");
    }
    // Opens the dialog through the checkout's 联合结帐; the script only records it.
    void openDialog(TestUiScript &ui) {
        // The handler returns Rejected without running the dialog, so control comes straight back
        // while the form keeps what the opening put into it. The tests then set its widgets and
        // click BitBtn3 directly on the form.
        ui.onModal["lhjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        // Counted before the click because one script can see several openings, as in
        // openingFillsTheDialog(). A bare "was shown" check would pass on the earlier one. A
        // failing QCOMPARE here returns only from this helper; the calling test goes on, although
        // it is marked as failed.
        const qsizetype shown = ui.modals.count("lhjzForm");
        syjzForm->BitBtn2->click();
        QCOMPARE(ui.modals.count("lhjzForm"), shown + 1);
    }
    // The tick must come before the text: ticking enables the field and fills it with the open
    // amount, which would overwrite anything typed earlier. An empty text keeps that filled
    // amount, which is how tests ask for "the rest".
    void pay(QCheckBox *way, CurrencyEdit *amount, const QString &text) {
        way->setChecked(true);
        if (!text.isEmpty()) amount->setText(text);
    }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>();
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        syjzForm = new TsyjzForm;
        jzdreportForm = new TjzdreportForm;
        hymmForm = new ThymmForm;
        hyczForm = new ThyczForm;
        hyczreportForm = new ThyczreportForm;
        lhjzForm = new TlhjzForm;
        d = lhjzForm;
        // Ties the name "TlhjzForm" to the function that opens the dialog. Done once here, since
        // the registration does not depend on the database that init() replaces.
        RegisterWindowOpener("TlhjzForm", OpenMixedPayment);
    }
    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees what another row posted.
    void init() {
        // The old database is destroyed before the next is built. With the assignment alone,
        // make_unique would create the second while the first still existed. The venue is made
        // from *db and therefore has to be rebuilt after it.
        db.reset();
        db = std::make_unique<TestDatabase>();
        v = std::make_unique<CheckoutVenue>(CheckoutVenue{*db});
        clock_control::setFixed(CheckoutVenue::now());
        LoginForm->czry = "收银员甲";
        v->roomType("大厅", 0);
        v->wholeHouse(false);
        syjzForm->CheckBox5->setChecked(true); // a mixed payment shows no receipt all the same
    }
    // Runs after a failed test as well, so a preview left open by one test cannot make a later
    // OpenReportPreviews().isEmpty() check fail. The dataset is closed here, before the next
    // init() destroys the database.
    void cleanup() {
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        norviDMForm->ADODS_tmpjzd->close();
        clock_control::release();
    }

    void openingRefusals_data() {
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("deposit above the lines")
            << 180.0 << 200.0 << "" << QStringList{"押金已足够支付消费金额，不用采取联合结帐！"};
        // The boundary case: a deposit of 180 against lines of 180 leaves 0 to pay, and that is
        // refused just like a deposit of 200.
        QTest::newRow("deposit equal to the lines")
            << 180.0 << 180.0 << "" << QStringList{"押金已足够支付消费金额，不用采取联合结帐！"};
        QTest::newRow("free") << 180.0 << 0.0 << "free"
                              << QStringList{"挂帐、免费或退单的帐单不能联合结帐！"};
        QTest::newRow("cancelled") << 180.0 << 0.0 << "cancelled"
                                   << QStringList{"挂帐、免费或退单的帐单不能联合结帐！"};
        QTest::newRow("stored value, deposit not added")
            << 180.0 << 50.0 << "stored"
            << QStringList{
                   "采用储值卡联合结帐时，押金必须被加回到结算金额中！\n是否将押金加回到结算金额中？"};
    }
    void openingRefusals() {
        QFETCH(double, lines);
        QFETCH(double, deposit);
        QFETCH(QString, what);
        bill(lines, deposit);
        TestUiScript ui;
        // The deposit of 50 stays below the 180 of the lines, so the first refusal does not apply
        // and the stored-value member brings up the question. Answering no ends the opening.
        if (what == "stored") {
            v->member("M001", "王小明", "储值卡", 500);
            v->enterMember("M001");
            ui.answers = {false};
        }
        if (what == "free") syjzForm->CheckBox3->setChecked(true);
        if (what == "cancelled") syjzForm->CheckBox4->setChecked(true);
        syjzForm->BitBtn2->click();
        QTEST(ui.texts(), "messages");
        // The stored-value case raises a question instead of a warning, so only plain messages are
        // held to the warning icon. The empty modal list afterwards proves that the dialog itself
        // was not shown.
        for (const auto &m : ui.messages)
            if (!m.question) QCOMPARE(m.icon, MsgIcon::Warning);
        QVERIFY(ui.modals.isEmpty());
    }

    // Every opening starts from nothing ticked; only a stored-value member may pay by card.
    void openingFillsTheDialog() {
        bill(250, 50);
        TestUiScript ui;
        openDialog(ui);
        // 250 of lines less the deposit of 50. No member has been entered yet, so the stored-value
        // way is locked.
        QCOMPARE(d->CurrencyEdit1->text(), QString("200.00"));
        QVERIFY(!d->CheckBox4->isEnabled());
        // Leaves ticks, amounts, a card number and a remark behind on purpose. The same form
        // object is used again, so the second opening has to wipe them.
        pay(d->CheckBox1, d->CurrencyEdit2, "120");
        pay(d->CheckBox3, d->CurrencyEdit4, "");
        d->Edit1->setText("6222");
        d->Edit2->setText("旧备注");
        openDialog(ui);
        for (QCheckBox *b : {d->CheckBox1, d->CheckBox2, d->CheckBox3, d->CheckBox4})
            QVERIFY(!b->isChecked());
        for (CurrencyEdit *e : {d->CurrencyEdit2, d->CurrencyEdit3, d->CurrencyEdit4, d->CurrencyEdit5}) {
            QCOMPARE(e->text(), QString("0.00"));
            QVERIFY(!e->isEnabled());
        }
        QVERIFY(!d->Edit1->isEnabled());
        QVERIFY(d->Edit1->text().isEmpty() && d->Edit2->text().isEmpty());
        QVERIFY(!d->gzjz);
        QVERIFY(ui.messages.isEmpty());

        v->member("M001", "王小明", "储值卡", 500);
        v->enterMember("M001");
        // Agreeing to add the deposit back lets the dialog open, yet the amount to be split stays
        // at 200.00. allFourWaysAreOnePosting() shows where the deposit goes: it is stored as
        // cash.
        ui.answers = {true};
        openDialog(ui);
        QCOMPARE(
            ui.texts(),
            QStringList{"采用储值卡联合结帐时，押金必须被加回到结算金额中！\n是否将押金加回到结算金额中？"});
        QVERIFY(d->CheckBox4->isEnabled());
        QCOMPARE(d->CurrencyEdit1->text(), QString("200.00"));
    }

    // Ticking a way fills it with what is still open; unticking empties and locks it.
    void waysFillWhatIsOpen() {
        bill(200, 0);
        TestUiScript ui;
        openDialog(ui);
        d->CheckBox1->setChecked(true);
        QCOMPARE(d->CurrencyEdit2->text(), QString("200.00"));
        QVERIFY(d->CurrencyEdit2->isEnabled());
        d->CheckBox3->setChecked(true);
        // Cash already covers the whole 200, so the next way ticked gets 0.00. It is still
        // unlocked, together with the card number, so the split can be moved by hand.
        QCOMPARE(d->CurrencyEdit4->text(), QString("0.00"));
        QVERIFY(d->CurrencyEdit4->isEnabled() && d->Edit1->isEnabled());
        // Typing a smaller cash amount does not refill the other ways by itself. The next tick
        // does the sum: 200 - 120 - 0 leaves 80.00 for the voucher.
        d->CurrencyEdit2->setText("120");
        d->CheckBox2->setChecked(true);
        QCOMPARE(d->CurrencyEdit3->text(), QString("80.00"));
        d->CheckBox2->setChecked(false);
        QCOMPARE(d->CurrencyEdit3->text(), QString("0.00"));
        QVERIFY(!d->CurrencyEdit3->isEnabled());
        d->Edit1->setText("6222");
        d->CheckBox3->setChecked(false);
        QVERIFY(!d->Edit1->isEnabled());
        QVERIFY(d->Edit1->text().isEmpty());
        QCOMPARE(d->CurrencyEdit4->text(), QString("0.00"));
    }

    // A refused posting leaves the database, the dialog and the checkout as they were.
    void postingRefusals_data() {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("messages");
        // One cent to either side of 200.00 is refused: 150 + 49.99 = 199.99 here and 150 + 50.01
        // = 200.01 in the next row.
        QTest::newRow("150.00 + 49.99 against 200.00")
            << "150"
            << "49.99"
            << "6222" << true << QStringList{"确定要结帐吗？", "付款金额不等于结算金额，请重新输入！"};
        QTest::newRow("more than 200.00")
            << "150"
            << "50.01"
            << "6222" << true << QStringList{"确定要结帐吗？", "付款金额不等于结算金额，请重新输入！"};
        // The amounts add up to 200, so only the card number can be at fault. Three blanks count
        // as no number.
        QTest::newRow("card without its number")
            << "120"
            << "80"
            << "   " << true << QStringList{"确定要结帐吗？", "请填写信用卡卡号！"};
        QTest::newRow("not confirmed") << "120"
                                       << "80"
                                       << "6222" << false << QStringList{"确定要结帐吗？"};
    }
    void postingRefusals() {
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(QString, cardNo);
        QFETCH(bool, confirm);
        bill(200, 0);
        TestUiScript ui;
        openDialog(ui);
        pay(d->CheckBox1, d->CurrencyEdit2, cash);
        pay(d->CheckBox3, d->CurrencyEdit4, card);
        d->Edit1->setText(cardNo);
        // Drops what the opening recorded, so the texts compared below come from the posting
        // alone. The dump is taken as late as possible, right before the click, to cover just what
        // the click does.
        ui.clear();
        ui.answers = {confirm};
        const QString before = DatabaseDump(db->connection());
        d->BitBtn3->click();
        QTEST(ui.texts(), "messages");
        // A refusal after the confirmation ends on a warning. If the user declines, the question
        // is the only message, so its icon is also the last one.
        QCOMPARE(ui.lastIcon(), ui.messages.size() > 1 ? MsgIcon::Warning : MsgIcon::Question);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(d->CurrencyEdit2->value(), cash.toDouble());
        QCOMPARE(d->Edit1->text(), cardNo);
        // The checkout's working dataset must still be open and its total unchanged, so that the
        // user can correct the split and post again.
        QVERIFY(norviDMForm->ADODS_tmpjzd->isActive());
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString("200.00"));
    }

    // A walk-in's split: the ticks decide the payment kind; the deposit is in the cash.
    void postsASplit_data() {
        QTest::addColumn<QStringList>("ways"); // way=amount, in the order ticked
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("voucher");
        QTest::addColumn<double>("card");
        QTest::newRow("cash alone") << QStringList{"cash="} << ""
                                    << ""
                                    << "现金" << 200.0 << 0.0 << 0.0;
        QTest::newRow("voucher alone") << QStringList{"voucher="} << ""
                                       << " 满减 "
                                       << "代金券" << 0.0 << 200.0 << 0.0;
        QTest::newRow("cash 120 and card 80")
            << QStringList{"cash=", "card=", "cash=120", "card=80"} << " 6222 0001 "
            << ""
            << "联合" << 120.0 << 0.0 << 80.0;
        // The kind follows the ticks and not the amounts: cash fills with 200 and the voucher with
        // 0, and the bill is still stored as 联合.
        QTest::newRow("a way ticked at 0 still counts") << QStringList{"cash=", "voucher="} << ""
                                                        << ""
                                                        << "联合" << 200.0 << 0.0 << 0.0;
        // -20 + 220 = 200, so the split is accepted. With the deposit of 30 the stored cash
        // becomes -20 + 30 = 10.
        QTest::newRow("cash given back: -20 and a voucher of 220")
            << QStringList{"cash=", "voucher=", "cash=-20", "voucher=220"} << ""
            << ""
            << "联合" << -20.0 << 220.0 << 0.0;
    }
    void postsASplit() {
        QFETCH(QStringList, ways);
        QFETCH(QString, cardNo);
        QFETCH(QString, remark);
        bill(230, 30);
        TestUiScript ui;
        // A remark typed in the checkout window must not reach a split bill. Rows without a remark
        // in the dialog expect "*", which would fail if this text were taken over.
        syjzForm->Edit2->setText("窗口备注");
        openDialog(ui);
        // A way may appear twice in a row's list: the first entry ticks it and takes the filled
        // amount, the second only types a new one. "cash=", "card=", "cash=120", "card=80" goes
        // from 200 / 0 to 120 / 80.
        for (const QString &w : ways) {
            const QString way = w.section('=', 0, 0), amount = w.section('=', 1);
            QCheckBox *b = way == "cash" ? d->CheckBox1 : way == "voucher" ? d->CheckBox2 : d->CheckBox3;
            CurrencyEdit *e = way == "cash"      ? d->CurrencyEdit2
                              : way == "voucher" ? d->CurrencyEdit3
                                                 : d->CurrencyEdit4;
            if (!b->isChecked()) b->setChecked(true);
            if (!amount.isEmpty()) e->setText(amount);
        }
        d->Edit1->setText(cardNo);
        d->Edit2->setText(remark);
        ui.clear();
        // No answer is scripted in this test, so the confirmation has to count as yes for the
        // posting to go through. Both the dialog and the checkout behind it must end as accepted.
        d->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(syjzForm->result(), int(QDialog::Accepted));
        QVERIFY(OpenReportPreviews().isEmpty());
        QFETCH(double, cash);
        QFETCH(double, voucher);
        QFETCH(double, card);
        const QVariantMap b = v->bill();
        QTEST(b["收款方式"].toString(), "kind");
        QCOMPARE(b["押金"].toDouble(), 30.0);
        // The dialog splits only the 200 still due, while the stored cash also holds the 30 paid
        // beforehand. Cash of 120 is stored as 150, and a bill paid by voucher alone still shows
        // 30 in cash.
        QCOMPARE(b["现金"].toDouble(), cash + 30);
        QCOMPARE(b["实收金额"].toDouble(), cash + 30);
        QCOMPARE(b["代金券"].toDouble(), voucher);
        QCOMPARE(b["信用卡"].toDouble(), card);
        QCOMPARE(b["储值卡"].toDouble(), 0.0);
        QCOMPARE(b["信用卡号"].toString(), cardNo.trimmed());
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["结帐备注"].toString(), remark.trimmed().isEmpty() ? QString("*") : remark.trimmed());
        QCOMPARE(b["消费金额"].toDouble(), 230.0);
        QCOMPARE(b["会员编号"].toString(), QString("*"));
        // The coffee and the wine have moved to the settled lines, and the open bill and its lines
        // are gone.
        QCOMPARE(v->count("结帐清单"), 2);
        QCOMPARE(v->count("顾客开单"), 0);
        QCOMPARE(v->count("顾客消费"), 0);
    }

    // The split is compared at cents: 100.10 + 0.20 settles 100.30.
    void centsDecideTheSplit() {
        // None of 100.3, 100.1 and 0.2 has an exact binary value, so comparing the raw sums would
        // hang on rounding.
        bill(100.3, 0);
        TestUiScript ui;
        openDialog(ui);
        pay(d->CheckBox1, d->CurrencyEdit2, "100.1");
        pay(d->CheckBox2, d->CurrencyEdit3, "0.2");
        ui.clear();
        d->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill();
        QCOMPARE(b["现金"].toDouble(), 100.1);
        QCOMPARE(b["代金券"].toDouble(), 0.2);
        QCOMPARE(b["收款方式"].toString(), QString("联合"));
    }

    // Cash, voucher, credit card and stored value at once, for a stored-value member with a deposit:
    // every statement failing in turn leaves everything as it was; the completed run stores it all.
    void allFourWaysAreOnePosting() {
        bill(250, 50);
        v->points(true, 10);
        v->member("M001", "王小明", "储值卡", 500, 100, 3);
        TestUiScript ui;
        v->enterMember("M001");
        ui.answers = {true};
        openDialog(ui);
        pay(d->CheckBox1, d->CurrencyEdit2, "50");
        pay(d->CheckBox2, d->CurrencyEdit3, "30");
        pay(d->CheckBox3, d->CurrencyEdit4, "70");
        d->Edit1->setText("6222 0002");
        // Ticked last and left as filled, so it takes the rest: 200 - 50 - 30 - 70 = 50.00. Ticked
        // earlier, it would have claimed a larger share.
        pay(d->CheckBox4, d->CurrencyEdit5, "");
        QCOMPARE(d->CurrencyEdit5->text(), QString("50.00"));
        d->Edit2->setText("生日宴");
        // The block is run again after each forced failure. The checks at its start therefore
        // prove that the attempt before did not clear the entries, and the click then posts with
        // the same split.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            QCOMPARE(d->CurrencyEdit4->value(), 70.0);
            QCOMPARE(d->Edit1->text(), QString("6222 0002"));
            d->BitBtn3->click();
        });
        const QVariantMap b = v->bill();
        QCOMPARE(b["收款方式"].toString(), QString("联合"));
        // Adding the deposit back turns it into cash: 押金 is 0 and cash is 50 + 50 = 100. The four
        // ways then cover the whole bill, 100 + 30 + 70 + 50 = 250.
        QCOMPARE(b["押金"].toDouble(), 0.0);
        QCOMPARE(b["现金"].toDouble(), 100.0);
        QCOMPARE(b["实收金额"].toDouble(), 100.0);
        QCOMPARE(b["代金券"].toDouble(), 30.0);
        QCOMPARE(b["信用卡"].toDouble(), 70.0);
        QCOMPARE(b["信用卡号"].toString(), QString("6222 0002"));
        QCOMPARE(b["储值卡"].toDouble(), 50.0);
        QCOMPARE(b["结帐备注"].toString(), QString("生日宴"));
        QCOMPARE(b["会员编号"].toString(), QString("M001"));
        QCOMPARE(b["会员姓名"].toString(), QString("王小明"));
        QCOMPARE(b["消费金额"].toDouble(), 250.0);
        // Balance 500 - 50 = 450. The total spent grows by the whole bill, 100 + 250 = 350, and so
        // do the points, 3 + 250 / 10 = 28, whichever way was used to pay.
        QCOMPARE(v->memberValue("储值卡余额"), 450.0);
        QCOMPARE(v->memberValue("累计消费金额"), 350.0);
        QCOMPARE(v->memberValue("当前积分"), 28.0);
        // One bill and one bill number, although the posting was attempted many times: a failed
        // attempt must not leave either behind.
        QCOMPARE(v->count("结帐单"), 1);
        QCOMPARE(v->count("结帐单号"), 1);
        QCOMPARE(v->count("结帐清单"), 2);
        QCOMPARE(v->scalar("select [当前库存] from [商品信息] where [项目编码]='C1'").toDouble(), 18.0);
        QCOMPARE(v->scalar("select [餐台状态] from [包间信息] where [餐台号]='A1'").toString(),
                 QString("可供"));
        QCOMPARE(v->count("顾客开单"), 0);
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // The card pays from its stored balance: short, the top-up question; nothing is written either way.
    // A negative card amount is taken off what the card pays: the card gets it back (balance less
    // the amount), the rest is paid in cash.
    void negativeCardAmount() {
        bill(200, 0);
        v->member("M001", "王小明", "储值卡", 100);
        TestUiScript ui;
        v->enterMember("M001");
        ui.answers = {true};
        openDialog(ui);
        // The card comes first, so ticking cash fills in 200 - (-20) = 220.00.
        pay(d->CheckBox4, d->CurrencyEdit5, "-20");
        pay(d->CheckBox1, d->CurrencyEdit2, "");
        QCOMPARE(d->CurrencyEdit2->text(), QString("220.00"));
        ui.clear();
        d->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill();
        QCOMPARE(b["收款方式"].toString(), QString("联合"));
        QCOMPARE(b["储值卡"].toDouble(), -20.0);
        QCOMPARE(b["现金"].toDouble(), 220.0);
        QCOMPARE(v->memberValue("储值卡余额"), 120.0);
    }

    void shortCardAsksForATopUp_data() {
        QTest::addColumn<bool>("topUp");
        QTest::newRow("no top-up") << false;
        QTest::newRow("top-up window shown, closed") << true;
    }
    void shortCardAsksForATopUp() {
        QFETCH(bool, topUp);
        bill(300, 0);
        v->member("M001", "王小明", "储值卡", 250);
        TestUiScript ui;
        v->enterMember("M001");
        syjzForm->Label23->setText("1000.00"); // the label shows enough; the stored balance decides
        ui.answers = {true};
        openDialog(ui);
        pay(d->CheckBox4, d->CurrencyEdit5, "");
        ui.clear();
        // The first answer confirms the posting, the second replies to the top-up question. The
        // card is asked for 300 but holds 250.
        ui.answers = {true, topUp};
        const QString before = DatabaseDump(db->connection());
        d->BitBtn3->click();
        // The extra parentheses are needed: without them the preprocessor would take the comma
        // inside the braces as separating macro arguments.
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？"}));
        QCOMPARE(ui.modals, topUp ? QStringList{"hyczForm"} : QStringList{});
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The misleading 1000.00 has been replaced by the stored balance, even when the top-up is
        // declined. The amount typed for the card stays.
        QCOMPARE(syjzForm->Label23->text(), QString("250.00"));
        QCOMPARE(d->CurrencyEdit5->text(), QString("300.00"));
    }
};

// The .moc file is included at the end because the Q_OBJECT class is declared in this .cpp and its
// meta-object code needs the full class definition.
QTEST_MAIN(TestMixedPayment)
#include "tst_lhjz.moc"
