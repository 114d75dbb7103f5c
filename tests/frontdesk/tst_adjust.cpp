/*
 * Drives the checkout window through its own widgets and checks the amounts on screen, the
 * messages shown and, after a posting, the stored bill. A test sets the rounding and lays out a
 * bill first and opens the checkout last, because the opening already works out the amount to
 * collect. From there it ticks boxes, signs off, discounts a line or enters a member.
 * CurrencyEdit1 then holds the amount to collect, CurrencyEdit2 the amount paid, and Label28 the
 * second less the first. The windows are made once and shared by the tests, while init gives each
 * test and data row a new database.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/syjz.h"
#include "members/hymm.h"
#include "platform/sys/clock.h"
#include "tests/frontdesk/adjust_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The checkout's adjustments: 挂帐, 免费 and 退单, the sign-off panel, the boxes excluding each
// other, and the discount of a single line.
class TestAdjust : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Built from the database in db, so init has to make it again after db has been replaced.
    std::unique_ptr<CheckoutVenue> v;
    // Another name for syjzForm, set in initTestCase; it is the same window throughout, so what
    // one test leaves in it can reach the next.
    TsyjzForm *f = nullptr;

    // A1, bill KD1 with no deposit: coffee 2 x price, cake 10, a goods item that takes no discount,
    // the room fee 20.
    void bill(const QString &coffeePrice, double deposit = 0) {
        v->table("A1");
        v->goods("C1", "咖啡");
        v->goods("K1", "蛋糕");
        v->goods("N1", "特价酒", true);
        v->openBill("KD1", "A1", deposit);
        // The lines add up to twice the coffee price plus 30: a price of 15.00 gives 30 + 10 + 0 +
        // 20 = 60.00. The third goods item costs nothing, so it can be picked as a line without
        // changing any total.
        const double coffee = coffeePrice.toDouble() * 2;
        v->line("KD1", "A1", "C1", "咖啡", coffeePrice, "1.00", "2", coffee);
        v->line("KD1", "A1", "K1", "蛋糕", "10.00", "1.00", "1", 10);
        v->line("KD1", "A1", "N1", "特价酒", "0.00", "1.00", "1", 0);
        // Price and quantity are dashes here, so the 20 can come from the amount column alone.
        v->line("KD1", "A1", "cde345", "房间费", "---", "1.00", "---", 20);
        // Comes last, when the lines are already stored: the tests read the collected amount
        // straight after bill returns.
        v->openCheckout("A1");
    }
    QString collect() { return f->CurrencyEdit1->text(); }
    // QVERIFY in a helper such as this one records the failure and returns from the helper, not
    // from the calling test, so the test's next steps may still run and fail as well.
    void selectLine(const QString &name) { QVERIFY(norviDMForm->ADODS_tmpjzd->locate("消费项目", name)); }
    // Gives a line of the work table as rate and amount, such as 0.80/24. The rate is taken as
    // text and keeps its two decimals; the amount goes through a number, so 24.40 reads 24.4. Only
    // the first line of that name counts, and a missing line gives an empty string, which fails
    // the comparison.
    QString lineOf(const QString &name) {
        Dataset *w = norviDMForm->ADODS_tmpjzd;
        for (int r = 0; r < w->recordCount(); ++r)
            if (w->value(r, 3).toString() == name)
                return w->value(r, 5).toString() + "/" + QString::number(w->value(r, 7).toDouble());
        return {};
    }
    // Discounts a line the way the operator does: make it current, open the panel, type the rate,
    // confirm. It expects the panel to open, so it suits only lines that may be discounted; the
    // refusal tests go through the same steps themselves.
    void discountLine(const QString &name, const QString &rate) {
        selectLine(name);
        f->N1->trigger();
        QVERIFY(f->Panel5->isVisible());
        f->Edit4->setText(rate);
        f->BitBtn7->click();
    }
    // Signs as whoever ComboBox1 offers, which is the current operator, 收银员甲, with password 1234.
    // The box is ticked first because the panel opens with an empty password and a zero amount.
    // With two parameters this is a plain helper; Qt Test runs the slot of the same name that has
    // none.
    void signOff(const QString &password, const QString &amount) {
        f->CheckBox1->setChecked(true);
        f->Edit3->setText(password);
        f->CurrencyEdit3->setText(amount);
        f->BitBtn5->click();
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
        // Only the windows outlive a test; the database made above is replaced by init before the
        // first test runs.
        f = syjzForm;
    }
    void init() {
        // The old database goes before the new one is made. With the assignment alone, make_unique
        // would build the new one while the old one was still there.
        db.reset();
        db = std::make_unique<TestDatabase>();
        v = std::make_unique<CheckoutVenue>(CheckoutVenue{*db});
        clock_control::setFixed(CheckoutVenue::now());
        // The current operator has to be one of those added below: the sign-off panel preselects
        // this name, and its password is checked against the stored one.
        LoginForm->czry = "收银员甲";
        v->operatorWith("收银员甲", "1234");
        v->operatorWith("领班", "8888");
        v->roomType("大厅", 0);
        v->wholeHouse(false);
        // The window is reused, so a tick left by an earlier test would otherwise still be set
        // when this one opens its checkout.
        f->CheckBox5->setChecked(false);
        f->show();
    }
    // Qt Test calls this after each test and data row, also after a failed one, so previews, the
    // visible window, the open work table and the fixed clock do not carry over even when a test
    // stops halfway.
    void cleanup() {
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        f->hide();
        norviDMForm->ADODS_tmpjzd->close();
        clock_control::release();
    }

    // 挂帐, 免费 and 退单 zero the amounts and lock them; unticking gives back the amount of the
    // lines less the deposit, exactly: the whole-yuan rounding is the opening's only.
    void boxesZeroAndRestore_data() {
        // The number picks CheckBox2, CheckBox3 or CheckBox4. With whole yuan on, the bill of
        // 80.45 opens as 80.00 but comes back as 80.45, so opened and restored differ in just
        // those rows.
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("round");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("restored");
        QTest::newRow("挂帐") << 2 << false << false << "80.45"
                              << "80.45";
        QTest::newRow("免费, whole yuan") << 3 << true << false << "80.00"
                                          << "80.45";
        QTest::newRow("退单, stored value") << 4 << false << true << "80.45"
                                            << "80.45";
        QTest::newRow("挂帐, stored value, whole yuan") << 2 << true << true << "80.00"
                                                        << "80.45";
    }
    void boxesZeroAndRestore() {
        QFETCH(int, box);
        QFETCH(bool, round);
        QFETCH(bool, stored);
        // Set before bill, since the amount is rounded while the checkout opens.
        v->wholeHouse(round);
        bill("25.225"); // 50.45 + 10 + 20
        TestUiScript ui;
        if (stored) {
            v->member("M001", "王小明", "储值卡", 500);
            v->enterMember("M001");
        }
        QCheckBox *b = box == 2 ? f->CheckBox2 : box == 3 ? f->CheckBox3 : f->CheckBox4;
        QFETCH(QString, restored);
        QTEST(collect(), "opened");
        // Puts a payment in place that ticking the box must wipe: the full amount for a
        // stored-value card, otherwise 100.
        f->CurrencyEdit2->setText(stored ? collect() : "100");
        b->setChecked(true);
        QCOMPARE(collect(), QString("0.00"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("0.00"));
        QCOMPARE(f->Label28->text(), QString("0.00"));
        QVERIFY(!f->CurrencyEdit1->isEnabled() && !f->CurrencyEdit2->isEnabled());
        b->setChecked(false);
        QCOMPARE(collect(), restored);
        QVERIFY(f->CurrencyEdit1->isEnabled() && f->CurrencyEdit2->isEnabled());
        // A stored-value card is again charged the whole restored amount, so the difference is
        // 80.45 - 80.45 = 0.00. Without a card the 100 typed earlier is not brought back: the
        // payment stays at 0.00 and the difference is -80.45.
        if (stored) {
            QCOMPARE(f->CurrencyEdit2->text(), restored);
            QCOMPARE(f->Label28->text(), QString("0.00"));
        } else {
            QCOMPARE(f->CurrencyEdit2->text(), QString("0.00"));
            QCOMPARE(f->Label28->text(), "-" + restored);
        }
        QVERIFY(ui.messages.isEmpty());
    }

    // At most one of the four boxes is ticked, whether pressed by mouse or toggled by keyboard;
    // pressing another box clears a sign-off and hides its panel.
    void boxesExcludeEachOther() {
        bill("51.75"); // 103.50 + 10 + 20
        TestUiScript ui;
        // 133.50 less 3.50 gives the 130.00 checked below. The sign-off must really be in force
        // here, or the later checks that it was cleared would prove nothing.
        signOff("1234", "3.5");
        QCOMPARE(f->qdr, QString("收银员甲"));
        QCOMPARE(collect(), QString("130.00"));
        QTest::mouseClick(f->CheckBox2, Qt::LeftButton);
        QVERIFY(f->CheckBox2->isChecked());
        QVERIFY(!f->CheckBox1->isChecked());
        QVERIFY(f->qdr.isEmpty());
        QCOMPARE(f->qdje, 0.0);
        QVERIFY(f->Edit2->text().isEmpty());
        QVERIFY(!f->Panel4->isVisible());
        QCOMPARE(collect(), QString("0.00"));
        f->CheckBox3->setFocus();
        QTest::keyClick(f->CheckBox3, Qt::Key_Space);
        QVERIFY(f->CheckBox3->isChecked());
        QVERIFY(!f->CheckBox2->isChecked());
        QCOMPARE(collect(), QString("0.00"));
        QVERIFY(!f->CurrencyEdit1->isEnabled());
        QTest::keyClick(f->CheckBox4, Qt::Key_Space);
        QVERIFY(f->CheckBox4->isChecked() && !f->CheckBox3->isChecked());
        // 签单 by keyboard unticks 退单 and opens its panel over the restored amount
        QTest::keyClick(f->CheckBox1, Qt::Key_Space);
        QVERIFY(f->CheckBox1->isChecked() && !f->CheckBox4->isChecked());
        QVERIFY(f->Panel4->isVisible());
        // The full 133.50 shows two things at once: the zero set by 退单 is undone, and the first
        // sign-off of 3.50 no longer counts.
        QCOMPARE(collect(), QString("133.50"));
        QVERIFY(f->CurrencyEdit1->isEnabled());
        int ticked = 0;
        for (QCheckBox *b : {f->CheckBox1, f->CheckBox2, f->CheckBox3, f->CheckBox4})
            ticked += b->isChecked();
        QCOMPARE(ticked, 1);
    }

    // The sign-off panel: the signer's password, the amount, and what the window is left with.
    void signOff_data() {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("collect");
        QTest::addColumn<QString>("remark");
        // The icon is compared only when a message is expected; in the rows that succeed, none
        // just fills the column.
        const int err = int(MsgIcon::Error), warn = int(MsgIcon::Warning), none = int(MsgIcon::None);
        QTest::newRow("3.50 off 103.50") << "收银员甲"
                                         << "1234"
                                         << "3.5" << false << "" << none << "100.00"
                                         << "收银员甲签单金额：3.5";
        QTest::newRow("another operator, password trimmed") << "领班"
                                                            << "  8888 "
                                                            << "3.5" << false << "" << none << "100.00"
                                                            << "领班签单金额：3.5";
        QTest::newRow("-5 raises the amount") << "领班"
                                              << "8888"
                                              << "-5" << false << "" << none << "108.50"
                                              << "领班签单金额：-5";
        // 103.45 - 3.50 = 99.95. Starting from the 103 that the checkout opened with would give
        // 99.50.
        QTest::newRow("whole yuan: 103.45 less 3.50 exactly") << "收银员甲"
                                                              << "1234"
                                                              << "3.5" << true << "" << none << "99.95"
                                                              << "收银员甲签单金额：3.5";
        // 1234 is the password of 收银员甲, the current operator; it must not sign for 领班, whose
        // password is 8888.
        QTest::newRow("wrong password") << "领班"
                                        << "1234"
                                        << "3.5" << false << "签单密码不正确！" << err << "103.50"
                                        << "";
        // 12345 begins with the right password, so a comparison of the first characters alone
        // would let it through.
        QTest::newRow("password of another case") << "收银员甲"
                                                  << "12345"
                                                  << "3.5" << false << "签单密码不正确！" << err << "103.50"
                                                  << "";
        QTest::newRow("no amount") << "收银员甲"
                                   << "1234"
                                   << "0" << false << "请填写签单金额！" << warn << "103.50"
                                   << "";
        QTest::newRow("signer deleted meanwhile") << "gone"
                                                  << "1234"
                                                  << "3.5" << false << "不存在该签单人员！" << err << "103.50"
                                                  << "";
    }
    void signOff() {
        QFETCH(QString, signer);
        QFETCH(QString, password);
        QFETCH(QString, amount);
        QFETCH(bool, round);
        QFETCH(QString, message);
        QFETCH(int, icon);
        v->wholeHouse(round);
        v->exec("delete from [包间信息]");
        v->table("A1");
        v->openBill("KD1", "A1", 0);
        v->line("KD1", "A1", "C1", "咖啡", "51.725", "1.00", "2", 103.45); // 103 in whole yuan
        // The rounding row keeps 103.45, which differs from its whole-yuan 103; the other rows
        // work with an even 103.50. The bill has a single line, so the update needs no condition.
        if (!round) v->exec("update [顾客消费] set [消费金额]=103.5");
        v->openCheckout("A1");
        TestUiScript ui;
        f->Edit2->setText("原备注");
        f->CheckBox1->setChecked(true);
        QVERIFY(f->Panel4->isVisible());
        QVERIFY(f->Edit2->text().isEmpty());
        // every operator is listed; the current one is chosen
        QCOMPARE(f->ComboBox1->currentText(), QString("收银员甲"));
        QVERIFY(f->ComboBox1->findText("领班") >= 0);
        QVERIFY(f->ComboBox1->findText("超级用户") >= 0);
        QVERIFY(f->Edit3->text().isEmpty());
        QCOMPARE(f->CurrencyEdit3->value(), 0.0);
        // The signer is chosen from the filled list and deleted only then. The name is still on
        // screen, so the refusal has to come from looking the operator up when the sign-off is
        // confirmed.
        if (signer == "gone") {
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("领班"));
            v->exec("delete from [操作人员] where [操作人员]='领班'");
        } else {
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(signer));
        }
        f->Edit3->setText(password);
        f->CurrencyEdit3->setText(amount);
        // ticking 签单 asks the exact amount of the lines, whole yuan or not
        QCOMPARE(collect(), QString(round ? "103.45" : "103.50"));
        f->BitBtn5->click();
        if (message.isEmpty()) {
            QVERIFY(ui.messages.isEmpty());
            QVERIFY(!f->Panel4->isVisible());
            QCOMPARE(f->qdr, signer);
            QCOMPARE(f->qdje, amount.toDouble());
        } else {
            // A refusal keeps the panel open and the box ticked, so the operator can correct the
            // entry, but no signer is recorded and the amount stays whole.
            QCOMPARE(ui.texts(), QStringList{message});
            QCOMPARE(int(ui.lastIcon()), icon);
            QVERIFY(f->Panel4->isVisible());
            QVERIFY(f->qdr.isEmpty());
        }
        QVERIFY(f->CheckBox1->isChecked());
        QTEST(collect(), "collect");
        QTEST(f->Edit2->text(), "remark");
        QCOMPARE(f->Label28->text(), "-" + collect());
    }

    // With whole-yuan rounding on, a line of 60.50 opens as 61.00; ticking and unticking 挂帐 asks
    // the exact 60.50, and that pays it.
    void untickedBoxAsksTheExactAmount() {
        v->wholeHouse(true);
        v->table("A1");
        v->goods("C1", "咖啡");
        v->openBill("KD1", "A1", 0);
        v->line("KD1", "A1", "C1", "咖啡", "60.50", "1.00", "1", 60.5);
        v->openCheckout("A1");
        TestUiScript ui;
        // The half goes up: rounding 60.50 to the nearest even yuan would give 60.00.
        QCOMPARE(collect(), QString("61.00"));
        f->CheckBox2->setChecked(true);
        f->CheckBox2->setChecked(false);
        QCOMPARE(collect(), QString("60.50"));
        QCOMPARE(f->Label28->text(), QString("-60.50"));
        f->CurrencyEdit2->setText("60.50");
        f->BitBtn1->click();
        // The confirmation is the only message, so 60.50 was accepted as full payment. No answer
        // is scripted, and the bill still ends as 已结帐: an unscripted question counts as a yes.
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill();
        QCOMPARE(b["实收金额"].toDouble(), 60.5);
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
    }

    // A negative sign-off raises what the card pays; a card that cannot pay it is never taken
    // below zero: the short-balance question, and nothing written when it is declined.
    void negativeSignOffOnAStoredValueCard() {
        bill("35.00"); // 70 + 10 + 20
        v->member("M001", "王小明", "储值卡", 100);
        TestUiScript ui;
        v->enterMember("M001");
        QCOMPARE(f->CurrencyEdit2->text(), QString("100.00"));
        // Taking off -5 adds 5: 100.00 becomes 105.00, and the card's payment follows it to
        // 105.00, which is 5 more than the card holds.
        signOff("1234", "-5");
        QCOMPARE(collect(), QString("105.00"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("105.00"));
        ui.clear();
        // Yes to the checkout, then no to topping up the card.
        ui.answers = {true, false};
        const QString before = DatabaseDump(db->connection());
        f->BitBtn1->click();
        // The extra parentheses keep the comma between the two texts from being read by the
        // preprocessor as another argument of QCOMPARE.
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？"}));
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(v->memberValue("储值卡余额"), 100.0);
    }

    // Unticking or cancelling drops the sign-off; a posting stores it.
    void signOffCancelledAndPosted() {
        bill("51.75");
        TestUiScript ui;
        signOff("1234", "3.5");
        f->BitBtn6->click(); // the panel is hidden already: 取消 still clears
        QVERIFY(!f->CheckBox1->isChecked());
        QVERIFY(f->qdr.isEmpty());
        QCOMPARE(collect(), QString("133.50"));
        QVERIFY(f->Edit2->text().isEmpty());
        signOff("1234", "3.5");
        f->CheckBox1->setChecked(false);
        QVERIFY(f->qdr.isEmpty());
        QCOMPARE(collect(), QString("133.50"));
        signOff("1234", "3.5");
        // The third sign-off on the same bill again gives 133.50 - 3.50 = 130.00; had the two
        // dropped ones still counted, it would be 123.00.
        QCOMPARE(collect(), QString("130.00"));
        f->CurrencyEdit2->setText("130");
        f->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        // The stored figures have to agree with each other: 133.50 consumed less 3.50 discount is
        // the 130.00 received, and the sign-off is the whole of that discount.
        const QVariantMap b = v->bill();
        QCOMPARE(b["签单/抹零"].toDouble(), 3.5);
        QCOMPARE(b["签单人"].toString(), QString("收银员甲"));
        QCOMPARE(b["优惠金额"].toDouble(), 3.5);
        QCOMPARE(b["实收金额"].toDouble(), 130.0);
        QCOMPARE(b["消费金额"].toDouble(), 133.5);
        QCOMPARE(b["结帐备注"].toString(), QString("收银员甲签单金额：3.5"));
    }

    // A line's own discount: from its undiscounted price, replacing any earlier one; the totals
    // follow from the lines.
    void lineDiscount_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QStringList>("rates");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("due");      // Label25
        QTest::addColumn<QString>("discount"); // Label27
        QTest::addColumn<QString>("collect");
        QTest::newRow("0.8 on 2 x 15.00") << "15.00" << false << QStringList{"0.8"} << "0.80/24"
                                          << "54.00"
                                          << "6.00"
                                          << "54.00";
        QTest::newRow("then 0.5: 15.00, not 12.00")
            << "15.00" << false << QStringList{"0.8", "0.5"} << "0.50/15"
            << "45.00"
            << "15.00"
            << "45.00";
        QTest::newRow("1 restores it") << "15.00" << false << QStringList{"0.8", "1"} << "1.00/30"
                                       << "60.00"
                                       << "0.00"
                                       << "60.00";
        QTest::newRow("0 makes it free") << "15.00" << false << QStringList{"0"} << "0.00/0"
                                         << "30.00"
                                         << "30.00"
                                         << "30.00";
        // 2 x 1.125 x 0.5 = 1.125 is stored as 1.13. The discount is what remains of 2.25, so
        // 1.12, and the two still add up to the undiscounted amount.
        QTest::newRow("a tie stored as it shows: 1.125 is 1.13")
            << "1.125" << false << QStringList{"0.5"} << "0.50/1.13"
            << "31.13"
            << "1.12"
            << "31.13";
        QTest::newRow("whole yuan from the lines: 54.32 is 54")
            << "15.20" << true << QStringList{"0.8"} << "0.80/24.32"
            << "54.32"
            << "6.08"
            << "54.00";
        // 30.50 x 0.8 = 24.40 makes 54.40 due, collected as 54.00. Taking the 6.10 off the
        // opening's 61.00 would leave 54.90, which rounds to 55.00, so this row tells the two ways
        // apart.
        QTest::newRow("whole yuan, 60.50 opens as 61, 54.40 is 54")
            << "15.25" << true << QStringList{"0.8"} << "0.80/24.4"
            << "54.40"
            << "6.10"
            << "54.00";
    }
    void lineDiscount() {
        QFETCH(QString, price);
        QFETCH(bool, round);
        QFETCH(QStringList, rates);
        v->wholeHouse(round);
        bill(price);
        TestUiScript ui;
        for (const QString &r : rates)
            discountLine("咖啡", r);
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(!f->Panel5->isVisible());
        QTEST(lineOf("咖啡"), "line");
        // Label25 keeps the exact sum of the lines, such as 54.40; only the amount to collect is
        // rounded to whole yuan.
        QTEST(f->Label25->text(), "due");
        QTEST(f->Label27->text(), "discount");
        QTEST(collect(), "collect");
        QCOMPARE(f->Panel9->text(), "结帐区包间  消费清单  合计：" + f->Label25->text());
        QCOMPARE(f->Label28->text(), "-" + collect());
        // the other lines are untouched
        QCOMPARE(lineOf("蛋糕"), QString("1.00/10"));
        QCOMPARE(lineOf("房间费"), QString("1.00/20"));
    }

    // Refusals leave the amounts, the panel and the work table as they were.
    void lineDiscountRefusals_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("anyDiscount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        // An empty rate marks a row that is refused on opening, so the panel never shows; a rate
        // that is filled in is refused on confirming.
        QTest::newRow("room fee") << "房间费" << true << ""
                                  << "该商品不允许打折！";
        QTest::newRow("goods not discounted") << "特价酒" << true << ""
                                              << "该商品不允许打折！";
        QTest::newRow("no free discounts") << "咖啡" << false << ""
                                           << "您没有此打折权限！";
        // The operator's right is checked before the line: without it, even a line that takes no
        // discount gives the message about the right.
        QTest::newRow("no free discounts, room fee") << "房间费" << false << ""
                                                     << "您没有此打折权限！";
        QTest::newRow("no free discounts, goods not discounted") << "特价酒" << false << ""
                                                                 << "您没有此打折权限！";
        QTest::newRow("above 1") << "咖啡" << true << "1.5"
                                 << "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！";
        QTest::newRow("malformed") << "咖啡" << true << "0.8.1"
                                   << "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！";
        // A point alone gets past a filter that allows digits and one point, yet it is no number,
        // so confirming has to check the rate itself.
        QTest::newRow("a point alone") << "咖啡" << true << "."
                                       << "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！";
    }
    void lineDiscountRefusals() {
        QFETCH(QString, line);
        QFETCH(bool, anyDiscount);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        v->wholeHouse(false, anyDiscount);
        bill("15.00");
        TestUiScript ui;
        // Taken after the checkout is open, so that only the refused discount could make the later
        // dumps differ.
        const QString before = DatabaseDump(db->connection());
        selectLine(line);
        f->N1->trigger();
        if (rate.isEmpty()) {
            QVERIFY(!f->Panel5->isVisible());
        } else {
            QVERIFY(f->Panel5->isVisible());
            f->Edit4->setText(rate); // pasted: the key filter keeps typing to digits and one point
            f->BitBtn7->click();
            // After a bad rate the panel stays open for another try.
            QVERIFY(f->Panel5->isVisible());
        }
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(f->Label25->text(), QString("60.00"));
        QCOMPARE(collect(), QString("60.00"));
        // an empty rate just closes the panel
        if (!rate.isEmpty()) {
            ui.clear();
            f->Edit4->clear();
            f->BitBtn7->click();
            QVERIFY(!f->Panel5->isVisible());
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(DatabaseDump(db->connection()), before);
        }
    }

    // The discount goes to the line current when it is confirmed, checked again there.
    void discountFollowsTheCurrentLine() {
        bill("15.00");
        TestUiScript ui;
        selectLine("咖啡");
        f->N1->trigger();
        f->Edit4->setText("0.5");
        // The panel was opened on 咖啡, which may be discounted; moving to the room fee before
        // confirming means the check made on opening no longer covers the line.
        selectLine("房间费");
        const QString before = DatabaseDump(db->connection());
        f->BitBtn7->click();
        QCOMPARE(ui.texts(), QStringList{"该商品不允许打折！"});
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(f->Label25->text(), QString("60.00"));
        ui.clear();
        f->N1->trigger(); // refused on the room-fee line: the panel stays closed
        QVERIFY(!f->Panel5->isVisible());
        selectLine("蛋糕");
        f->N1->trigger();
        f->Edit4->setText("0.5");
        f->BitBtn7->click();
        // 10 x 0.5 = 5, so 30 + 5 + 20 = 55.00 is collected. 咖啡 stays at 30 although the panel was
        // first opened on it.
        QCOMPARE(lineOf("蛋糕"), QString("0.50/5"));
        QCOMPARE(lineOf("咖啡"), QString("1.00/30"));
        QCOMPARE(collect(), QString("55.00"));
    }

    // A stored-value card's deduction follows a line discount; the posting stores the line as
    // discounted and the card pays that.
    void lineDiscountStoredValuePosted() {
        bill("15.00");
        v->member("M001", "王小明", "储值卡", 500);
        TestUiScript ui;
        v->enterMember("M001");
        QCOMPARE(f->CurrencyEdit2->text(), QString("60.00"));
        discountLine("咖啡", "0.8");
        QCOMPARE(collect(), QString("54.00"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("54.00"));
        f->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        // 500 - 54 = 446: the card pays the discounted amount, while the bill keeps the full 60 as
        // consumption and 6 as discount.
        QCOMPARE(v->memberValue("储值卡余额"), 446.0);
        const QVariantMap b = v->bill();
        QCOMPARE(b["储值卡"].toDouble(), 54.0);
        QCOMPARE(b["消费金额"].toDouble(), 60.0);
        QCOMPARE(b["优惠金额"].toDouble(), 6.0);
        // The rate and the amount are joined inside the query, so the amount shows as the database
        // writes it, 24.0, where lineOf would give 24.
        QCOMPARE(v->scalar("select [打折比例]||'/'||[应收金额] from [结帐清单] where [消费项目]='咖啡'")
                     .toString(),
                 QString("0.80/24.0"));
    }

    // Entering a member after 挂帐 was ticked keeps the bill collecting nothing.
    void memberAfterCreditBox() {
        bill("15.00");
        v->member("M001", "王小明", "储值卡", 500);
        TestUiScript ui;
        f->CheckBox2->setChecked(true);
        // With no box ticked, entering this card fills the payment with the whole 60.00, as in the
        // test above; here it must stay at 0.00 and the amount must stay locked.
        v->enterMember("M001");
        QVERIFY(f->CheckBox2->isChecked());
        QCOMPARE(collect(), QString("0.00"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("0.00"));
        QVERIFY(!f->CurrencyEdit1->isEnabled());
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included here, after the
// class definition; without it the class's meta-object code is missing and the program does not
// link.
QTEST_MAIN(TestAdjust)
#include "tst_adjust.moc"
