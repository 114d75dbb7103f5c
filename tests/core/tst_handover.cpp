/*
 * Follows a shift change from the takings to the stored row: bills, deposits and earlier
 * hand-overs are written straight into a test database, OpenHandoverWindow() sums them, and the
 * labels, messages and rows in [交班信息] are compared with figures worked out by hand. Tests that
 * need the window create a TestDatabase, then call makeWindows(), then create a TestUiScript that
 * answers the modal windows. The clock stands at kNow unless a test advances it, so times can be
 * compared to the second. The last tests filter the history and render the two reports.
 */
#include "core/hbdl.h"
#include "core/jbxxhzreport.h"
#include "core/jbxxreport.h"
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/relogin.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/clock.h"
#include "platform/sys/password.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QtTest>

// The shift hand-over: its figures, the amount checks, the re-login that stores it, the history.
class TestHandover : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 0, 0)};

    // Rebuilds all windows so that no test inherits typed amounts, a filter date or an operator
    // from the one before. Deleting a null pointer does nothing, which covers the first call.
    // LoginForm comes first and gets its operator before the windows that follow are built.
    static void makeWindows() {
        delete hbdlForm;
        delete reloginForm;
        delete jbxxreportForm;
        delete jbxxhzreportForm;
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        mainForm = new TmainForm;
        hbdlForm = new ThbdlForm;
        reloginForm = new TreloginForm;
        jbxxreportForm = new TjbxxreportForm;
        jbxxhzreportForm = new TjbxxhzreportForm;
    }
    // One row of the takings record; every kind of bill is a row of [结帐单].
    static void bill(TestDatabase &db, const QString &no, const QString &status, const QDateTime &at,
                     double cash, double stored = 0, double voucher = 0, double card = 0,
                     double signedOff = 0) {
        // The amounts follow the order cash, stored value, voucher, credit card, signed off, and
        // those not given are 0. The status text alone tells a paid bill, a credit bill and a card
        // top-up apart.
        db.exec("insert into [结帐单] "
                "([帐单号],[结帐状态],[收款时间],[现金],[储值卡],[代金券],[信用卡],[签单/抹零]) "
                "values (:a,:b,:c,:d,:e,:f,:g,:h)",
                {{"a", no},
                 {"b", status},
                 {"c", at},
                 {"d", cash},
                 {"e", stored},
                 {"f", voucher},
                 {"g", card},
                 {"h", signedOff}});
    }
    // Only the time, the two names and the carried amount matter to the tests; the other four
    // amounts are 0. The latest such row sets where the next shift starts and what it carries
    // over.
    static void handover(TestDatabase &db, const QDateTime &at, const QString &from, const QString &to,
                         double amount) {
        db.exec(
            "insert into [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],[上交营业款],"
            "[下放营业款],[签单金额]) values (:a,:b,:c,:d,0,0,0,0)",
            {{"a", at}, {"b", from}, {"c", to}, {"d", amount}});
    }
    // An open bill with a deposit and nothing consumed yet; the table name also makes the bill
    // number, so "A01" gives "KDA01" and each table can be used once per test without clashing.
    static void openBill(TestDatabase &db, const QString &table, double deposit) {
        db.exec("insert into [顾客开单] ([餐台号],[帐单号],[押金金额],[消费金额]) values (:a,:b,:c,0)",
                {{"a", table}, {"b", "KD" + table}, {"c", deposit}});
    }
    // The password is stored hashed, while reloginAs() types the plain text, so a match goes
    // through the real check. 超级用户 need not be added: a new TestDatabase already has it.
    static void addOperator(TestDatabase &db, const QString &name, const QString &password) {
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:a,:b)",
                {{"a", name}, {"b", HashPassword(password, 1000)}});
    }
    // Joins the nine amounts in label order: carried over, cash, stored value, vouchers, credit
    // card, takings total, signed off, deposits and 交接金额. One comparison then shows every figure
    // that is off.
    static QString figures() {
        ThbdlForm *w = hbdlForm;
        return QStringList{w->Label17->text(), w->Label18->text(), w->Label19->text(),
                           w->Label20->text(), w->Label21->text(), w->Label22->text(),
                           w->Label23->text(), w->Label24->text(), w->Label25->text()}
            .join(' ');
    }
    // The re-login answers with this operator and password.
    static void reloginAs(TestUiScript &ui, const QString &name, const QString &password) {
        // The name and password are copied into the handler because it runs later, when the window
        // opens. findText() gives -1 for an unknown or empty name, which leaves nobody chosen. The
        // handler returns Accepted even after a refused password, so the refusal tests also show
        // that this result alone does not store a hand-over.
        ui.onModal["reloginForm"] = [name, password](QDialog *) {
            reloginForm->ComboBox1->setCurrentIndex(reloginForm->ComboBox1->findText(name));
            reloginForm->Edit1->setText(password);
            reloginForm->BitBtn1Click();
            return int(QDialog::Accepted);
        };
    }
    static int handoverRows(TestDatabase &db) { return db.scalar("select count(*) from [交班信息]").toInt(); }

private Q_SLOTS:
    // Runs before each test and data row; the end of the period, the date box and the stored time
    // all follow this clock.
    void init() { clock_control::setFixed(kNow); }
    // Runs after a failed test too, so a fixed clock never outlives its test.
    void cleanup() { clock_control::release(); }

    void noHandoverYet() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        // The script stands in for the modal loop, so this returns at once, yet the window keeps
        // its figures and its open history. The tests go on working with it as if it were on
        // screen.
        OpenHandoverWindow();
        // With no earlier hand-over the period starts at a fixed date in 2010, and nothing is
        // carried over.
        QCOMPARE(hbdlForm->Label16->text(), QString("2010-01-01 00:00:00 至 2026-12-21 20:00:00"));
        QCOMPARE(hbdlForm->Label26->text(), QString("超级用户"));
        QCOMPARE(figures(), QString("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
        QCOMPARE(hbdlForm->ComboBox1->itemText(0), QString("所有收银员"));
        QCOMPARE(hbdlForm->ComboBox1->currentIndex(), 0);
        QCOMPARE(hbdlForm->ComboBox1->count(), 2); // and 超级用户
        // The history query starts on today's date, while the grid is already open before any
        // query is made.
        QCOMPARE(hbdlForm->DateEdit1->date(), kNow.date());
        QCOMPARE(hbdlForm->PageControl1->currentIndex(), 0);
        QCOMPARE(hbdlForm->CurrencyEdit1->text(), QString("0.00"));
        QVERIFY(norviDMForm->ADODS_jbxx->isActive());
        QCOMPARE(hbdlForm->DBGrid1->columnByField("交班时间").width, 120);
        QCOMPARE(hbdlForm->DBGrid1->columnByField("本班收款金额").width, 80);
        QCOMPARE(hbdlForm->DBGrid1->columnByField("签单金额").width, 60);
    }

    // Checkout, credit and counter-sale bills and top-ups since the last hand-over, deposits held.
    void figuresSinceLastHandover() {
        TestDatabase db;
        const QDateTime last(QDate(2026, 12, 21), QTime(8, 0, 0));
        // Two hand-overs, so that the latest must be chosen: the period starts at its time, 08:00,
        // and carries its 100.50, not the 10 of the day before.
        handover(db, last.addDays(-1), "超级用户", "王五", 10);
        handover(db, last, "王五", "李四", 100.5);
        bill(db, "ZD0", "已结帐", last.addSecs(-60), 999, 999, 999, 999, 999); // before: the last shift's
        bill(db, "ZD1", "已结帐", last, 500); // at the hand-over: not counted
        // One second after the hand-over is enough to count, while ZD1 at the very same second
        // does not: the start of the period is exclusive, so no bill falls into two shifts.
        bill(db, "ZD2", "已结帐", last.addSecs(1), 80.7, 20, 10, 30, 0.3);
        bill(db, "ZD3", "挂帐", last.addSecs(3600), 0, 0, 0, 0, 45);
        bill(db, "ZD4", "充值卡充值", last.addSecs(7200), 200);
        // With this bill the sums are cash 80.70 + 0 + 200 + 12.30 = 293.00, stored value 20 + 5 =
        // 25.00 and signed off 0.30 + 45 + 0.20 = 45.50.
        bill(db, "PK1", "已结帐", last.addSecs(9000), 12.3, 5, 0, 0, 0.2);
        openBill(db, "A01", 50);
        openBill(db, "A02", 25.5);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        QCOMPARE(hbdlForm->Label16->text(), QString("2026-12-21 08:00:00 至 2026-12-21 20:00:00"));
        // The outgoing cashier is the one who took over last, 李四, and not the operator logged in
        // by makeWindows().
        QCOMPARE(hbdlForm->Label26->text(), QString("李四"));
        // takings total = carried + cash + vouchers + card; stored value stays out
        // 100.50 + 293.00 + 10.00 + 30.00 = 433.50; shown 交接金额 adds the deposits 75.50
        QCOMPARE(figures(), QString("100.50 293.00 25.00 10.00 30.00 433.50 45.50 75.50 509.00"));
    }

    void checkHandedIn_data() {
        QTest::addColumn<double>("handedIn");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("want");
        // The outcomes are passed as int, so the enum needs no registration as a Qt metatype.
        const int ok = int(HandoverAmountCheck::Ok);
        QTest::newRow("nothing") << 0.0 << 10.0 << ok;
        // In binary 0.70 + 0.10 comes out slightly below 0.80, so a plain "greater than" would
        // refuse a cashier who hands in exactly what was taken. The next row makes sure that the
        // tolerance stays under one cent.
        QTest::newRow("exactly the total, summed in binary") << 0.80 << (0.70 + 0.10) << ok;
        QTest::newRow("one cent more")
            << 0.81 << (0.70 + 0.10) << int(HandoverAmountCheck::HandedInAboveTotal);
        QTest::newRow("negative") << -0.01 << 10.0 << int(HandoverAmountCheck::HandedInNegative);
        QTest::newRow("anything when nothing was taken")
            << 0.01 << 0.0 << int(HandoverAmountCheck::HandedInAboveTotal);
    }
    // A plain function of two amounts: no database, window or script is needed.
    void checkHandedIn() {
        QFETCH(double, handedIn);
        QFETCH(double, total);
        QFETCH(int, want);
        QCOMPARE(int(CheckHandedIn(handedIn, total)), want);
    }

    // Leaving a box: the message (and 交接金额 unchanged), or the new 交接金额.
    void leavingTheBoxes_data() {
        // Untouched, the window shows 0.80 + 5.00 = 5.80. Handing in 0.80 takes it to 5.00,
        // leaving 20 for the next shift takes it to 25.80, and each refused amount leaves it at
        // 5.80. Box 1 is the amount handed in, box 2 the amount left.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // cash 0.70 + credit card 0.10 = 0.80 taken; deposits 5.00
        QTest::newRow("all handed in") << 1 << "0.80"
                                       << ""
                                       << "5.00";
        QTest::newRow("money left for the next shift") << 2 << "20"
                                                       << ""
                                                       << "25.80";
        QTest::newRow("one cent too much") << 1 << "0.81"
                                           << "上交营业款不能大于营业款总额！"
                                           << "5.80";
        QTest::newRow("negative handed in") << 1 << "-1"
                                            << "上交营业款不能为负数！"
                                            << "5.80";
        QTest::newRow("negative left") << 2 << "-2"
                                       << "下放营业款不能为负数！"
                                       << "5.80";
    }
    void leavingTheBoxes() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TestDatabase db;
        bill(db, "ZD1", "已结帐", kNow.addSecs(-60), 0.70, 0, 0, 0.10);
        openBill(db, "A01", 5);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        // typed key by key, as the operator does: the minus reaches the box
        CurrencyEdit *edit = box == 1 ? hbdlForm->CurrencyEdit1 : hbdlForm->CurrencyEdit2;
        // Selects the "0.00" so that the first key replaces it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Still the raw text: the refusal must come from leaving the box, not from the box
        // dropping a key.
        QCOMPARE(edit->text(), typed);
        if (box == 1)
            hbdlForm->CurrencyEdit1Exit();
        else
            hbdlForm->CurrencyEdit2Exit();
        // Holds for the accepted rows as well: with no message shown, the last text is empty.
        QCOMPARE(ui.lastText(), message);
        if (!message.isEmpty()) {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QCOMPARE(ui.messages.last().caption, QString("提示信息"));
        }
        QCOMPARE(hbdlForm->Label25->text(), shown);
    }

    // A refused amount also stops "确定交班", even when the box was never left.
    void confirmChecksTheAmounts() {
        TestDatabase db;
        bill(db, "ZD1", "已结帐", kNow.addSecs(-60), 10);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        // setText() runs no exit handler, so only the check made on confirming can catch the cent
        // too much.
        hbdlForm->CurrencyEdit1->setText("10.01");
        hbdlForm->BitBtn1Click();
        // The refusal is the only text: the question "确定交班吗？" is not reached, and the list of
        // windows below shows that the re-login never opened.
        QCOMPARE(ui.texts(), QStringList{"上交营业款不能大于营业款总额！"});
        QCOMPARE(ui.modals, QStringList{"hbdlForm"});
    }

    void cancelledConfirmation() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        // Every question is answered with No, so the hand-over has to stop at the confirmation.
        ui.defaultAnswer = false;
        OpenHandoverWindow();
        hbdlForm->BitBtn4->click();
        QCOMPARE(ui.texts(), QStringList{"确定交班吗？"});
        QVERIFY(ui.messages.last().question);
        QCOMPARE(ui.modals, QStringList{"hbdlForm"});
        QCOMPARE(handoverRows(db), 0);
    }

    void reloginRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "张三"
                                        << "124"
                                        << "您输入的密码不对，不能换班登录！";
        // A blank before the right password must count as wrong; trimming it would let this row
        // pass.
        QTest::newRow("password not trimmed") << "张三"
                                              << " 123"
                                              << "您输入的密码不对，不能换班登录！";
        QTest::newRow("no one chosen") << ""
                                       << "123"
                                       << "查无此人！";
    }
    void reloginRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestDatabase db;
        addOperator(db, "张三", "123");
        makeWindows();
        // The panel is filled by hand because the windows are new; without a text there,
        // "unchanged" could not be checked.
        mainForm->setStatusPanel(1, " 操作人员：超级用户");
        TestUiScript ui;
        // Must be set before the confirmation, which opens the re-login window and calls this
        // answer.
        reloginAs(ui, name, password);
        OpenHandoverWindow();
        hbdlForm->BitBtn1Click();
        // The last text, since the question about handing over was shown before the refusal.
        QCOMPARE(ui.lastText(), message);
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(handoverRows(db), 0);
        QCOMPARE(LoginForm->czry, QString("超级用户"));
        QCOMPARE(mainForm->statusPanel(1), QString(" 操作人员：超级用户"));
        // A wrong password is wiped for the next try; when nobody was chosen the box may keep its
        // text, so that row is let through.
        QVERIFY(reloginForm->Edit1->text().isEmpty() || name.isEmpty());
        if (name.isEmpty()) QCOMPARE(reloginForm->ComboBox1->currentIndex(), -1);
        QVERIFY(norviDMForm->ADODS_jbxx->isActive()); // the hand-over window is still open
    }

    void reloginListsEveryOperatorInTableOrder() {
        TestDatabase db;
        addOperator(db, "张三", "1");
        addOperator(db, "李四", "2");
        makeWindows();
        // Stands for text from an earlier use; FormFill() must empty the box so that no password
        // is carried to the next operator.
        reloginForm->Edit1->setText("left over");
        reloginForm->FormFill();
        QStringList names;
        for (int i = 0; i < reloginForm->ComboBox1->count(); ++i)
            names << reloginForm->ComboBox1->itemText(i);
        // 超级用户 comes first because it was in the table already, and 张三 before 李四 as they were
        // added, so no sorting takes place.
        QCOMPARE(names, (QStringList{"超级用户", "张三", "李四"}));
        QCOMPARE(reloginForm->ComboBox1->currentIndex(), 0);
        QVERIFY(reloginForm->Edit1->text().isEmpty());
    }

    // Sums of cents carry binary noise (0.1 + 0.2); the stored amounts are at cents, so a later
    // sum or comparison of the history finds 0.30 exactly.
    void storedAmountsAreAtCents() {
        TestDatabase db;
        addOperator(db, "张三", "123");
        bill(db, "ZD1", "已结帐", kNow.addSecs(-3600), 0.1, 0, 0, 0, 0.1);
        bill(db, "ZD2", "已结帐", kNow.addSecs(-1800), 0.2, 0, 0, 0, 0.2);
        // Guards the test itself: if the sum came out as exactly 0.3, the comparison further down
        // would pass even without rounding.
        QVERIFY(db.scalar("select sum([签单/抹零]) from [结帐单]").toDouble() != 0.3); // the noise is there
        makeWindows();
        TestUiScript ui;
        reloginAs(ui, "张三", "123");
        OpenHandoverWindow();
        // The label shows two decimals and would hide the noise, so only the stored row can prove
        // the rounding.
        QCOMPARE(hbdlForm->Label23->text(), QString("0.30"));
        hbdlForm->BitBtn1Click();
        QCOMPARE(handoverRows(db), 1);
        // SQL compares the numbers exactly, so a stored 0.30000000000000004 would not be counted.
        // Nothing is carried over and no deposit is held, which is why all three amounts are 0.30.
        QCOMPARE(db.scalar("select count(*) from [交班信息] where [签单金额]=0.3 and [本班收款金额]=0.3 "
                           "and [交接金额]=0.3")
                     .toInt(),
                 1);
    }

    // The stored hand-over, the new operator, and the next shift starting from it.
    void handoverStoredOnMatchingPassword() {
        TestDatabase db;
        addOperator(db, "张三", "123");
        bill(db, "ZD1", "已结帐", kNow.addSecs(-3600), 300.7, 40, 20, 50.1, 6);
        openBill(db, "A01", 30);
        makeWindows();
        TestUiScript ui;
        reloginAs(ui, "张三", "123");
        OpenHandoverWindow();
        // total 300.70 + 20.00 + 50.10 = 370.80
        hbdlForm->CurrencyEdit1->setText("350.8");
        // Called directly in place of moving the focus; it recomputes 交接金额 after the amount has
        // been checked.
        hbdlForm->CurrencyEdit1Exit();
        hbdlForm->CurrencyEdit2->setText("100");
        hbdlForm->CurrencyEdit2Exit();
        QCOMPARE(hbdlForm->Label25->text(), QString("150.00")); // 370.80 + 30 - 350.80 + 100
        // Moves the clock on after the window was opened, so that the moment of confirming can be
        // told from the end of the period shown in it.
        clock_control::advance(90);
        hbdlForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"确定交班吗？"}); // no message after the hand-over
        QCOMPARE(ui.modals, (QStringList{"hbdlForm", "reloginForm"}));

        QCOMPARE(handoverRows(db), 1);
        // A dataset of its own on the same connection, so reading the row does not disturb the
        // history dataset checked further down.
        Dataset row(db.connection());
        row.setSql("select * from [交班信息]");
        row.open();
        // The time of confirming, 20:01:30, and not the 20:00:00 at which the window was opened.
        QCOMPARE(row.fieldByName("交班时间").asDateTime(), kNow.addSecs(90));
        QCOMPARE(row.fieldByName("交班员工").asString(), QString("超级用户"));
        QCOMPARE(row.fieldByName("接班员工").asString(), QString("张三"));
        // 150.00 shown less 30.00 of deposits. Deposits are summed afresh from the open bills at
        // each hand-over, so storing them in the amount would count them twice in the next shift.
        QCOMPARE(row.fieldByName("交接金额").asFloat(), 120.0); // the shown amount less the deposits
        QCOMPARE(row.fieldByName("本班收款金额").asFloat(), 370.8);
        QCOMPARE(row.fieldByName("上交营业款").asFloat(), 350.8);
        QCOMPARE(row.fieldByName("下放营业款").asFloat(), 100.0);
        QCOMPARE(row.fieldByName("签单金额").asFloat(), 6.0);
        row.close();

        QCOMPARE(LoginForm->czry, QString("张三"));
        QCOMPARE(mainForm->statusPanel(1), QString(" 操作人员：张三"));
        // After a stored hand-over the window lets go of the history, and of any filter on it, so
        // the next opening starts with all rows.
        QVERIFY(!norviDMForm->ADODS_jbxx->isActive());
        QVERIFY(!norviDMForm->ADODS_jbxx->filtered());

        // the next shift: from the stored time, carrying the stored amount, handed over by 张三
        clock_control::advance(600);
        // Paid at 20:02:00, half a minute after the stored time, so it belongs to the new shift;
        // ZD1 lies before that time and must not be counted again.
        bill(db, "ZD2", "已结帐", kNow.addSecs(120), 9.9);
        // The windows are not rebuilt here, so the new operator and the stored row come from the
        // hand-over just made.
        OpenHandoverWindow();
        QCOMPARE(hbdlForm->Label16->text(), QString("2026-12-21 20:01:30 至 2026-12-21 20:11:30"));
        QCOMPARE(hbdlForm->Label26->text(), QString("张三"));
        QCOMPARE(hbdlForm->Label17->text(), QString("120.00"));
        // 120.00 carried + 9.90 cash = 129.90; the deposit of A01 is still held, which makes
        // 159.90 on the next line but one of the window.
        QCOMPARE(hbdlForm->Label22->text(), QString("129.90"));
        QCOMPARE(hbdlForm->Label25->text(), QString("159.90"));
    }

    void sameOperatorTakesOver() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        // The outgoing operator may log in again. There are no bills either, so a shift without
        // takings can be handed over too.
        reloginAs(ui, "超级用户", TestDatabase::kAdminPassword);
        OpenHandoverWindow();
        hbdlForm->BitBtn1Click();
        QCOMPARE(handoverRows(db), 1);
        QCOMPARE(db.scalar("select [接班员工] from [交班信息]").toString(), QString("超级用户"));
        QCOMPARE(LoginForm->czry, QString("超级用户"));
    }

    void cancelStoresNothing() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        // Puts a filter on the history first, so that the Cancel has something to clear.
        hbdlForm->BitBtn5Click(); // filtered
        hbdlForm->BitBtn6->click();
        QVERIFY(!norviDMForm->ADODS_jbxx->isActive());
        QVERIFY(!norviDMForm->ADODS_jbxx->filtered());
        QCOMPARE(handoverRows(db), 0);
        QVERIFY(ui.messages.isEmpty());
    }

    void historyQuery_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("cashier");
        // The expected order is the reverse of the order in which the rows are inserted.
        QTest::addColumn<QStringList>("want"); // 交班员工 of the rows shown, latest first
        QTest::newRow("all of the day")
            << QDate(2026, 12, 20) << "所有收银员" << QStringList{"李四", "O'Brien", "张三"};
        QTest::newRow("one cashier") << QDate(2026, 12, 20) << "张三" << QStringList{"张三"};
        // The apostrophe would end a quoted string in the filter, so it must be escaped for this
        // name to find its row.
        QTest::newRow("name with a quote") << QDate(2026, 12, 20) << "O'Brien" << QStringList{"O'Brien"};
        QTest::newRow("another day") << QDate(2026, 12, 19) << "所有收银员" << QStringList{"张三"};
        QTest::newRow("nobody that day") << QDate(2026, 12, 18) << "所有收银员" << QStringList{};
    }
    void historyQuery() {
        QFETCH(QDate, day);
        QFETCH(QString, cashier);
        QFETCH(QStringList, want);
        TestDatabase db;
        addOperator(db, "张三", "1");
        addOperator(db, "李四", "2");
        addOperator(db, "O'Brien", "3");
        // The rows sit on both edges of 20 December: 00:00:00 and 23:59:59 belong to the day,
        // while one second before and one second after fall to the 19th and the 21st. The
        // operators are added first because the cashier box is filled from them, and findText()
        // can only choose a name it holds.
        handover(db, QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59)), "张三", "李四", 1);
        handover(db, QDateTime(QDate(2026, 12, 20), QTime(0, 0, 0)), "张三", "O'Brien", 2);
        handover(db, QDateTime(QDate(2026, 12, 20), QTime(12, 0, 0)), "O'Brien", "李四", 3);
        handover(db, QDateTime(QDate(2026, 12, 20), QTime(23, 59, 59)), "李四", "张三", 4);
        handover(db, QDateTime(QDate(2026, 12, 21), QTime(0, 0, 0)), "张三", "张三", 5);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        hbdlForm->DateEdit1->setDate(day);
        hbdlForm->ComboBox1->setCurrentIndex(hbdlForm->ComboBox1->findText(cashier));
        hbdlForm->BitBtn5Click();
        Dataset *jbxx = norviDMForm->ADODS_jbxx;
        QStringList shown;
        for (jbxx->first(); !jbxx->eof(); jbxx->next())
            shown << jbxx->fieldByName("交班员工").asString();
        QCOMPARE(shown, want);
        // The grid must follow the filtered dataset and not keep the rows it had before the query.
        QCOMPARE(hbdlForm->DBGrid1->model()->rowCount(), want.size());
    }

    // The history report prints the rows the grid shows, with the totals of the five amounts.
    void historyReport() {
        TestDatabase db;
        handover(db, QDateTime(QDate(2026, 12, 19), QTime(9, 0, 0)), "张三", "李四", 1);
        handover(db, QDateTime(QDate(2026, 12, 20), QTime(9, 0, 0)), "李四", "张三", 2.5);
        handover(db, QDateTime(QDate(2026, 12, 20), QTime(21, 0, 0)), "张三", "李四", 4);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        hbdlForm->DateEdit1->setDate(QDate(2026, 12, 20));
        hbdlForm->BitBtn5Click();
        // Takes its rows from the filtered history, so the query must have been made before.
        const RenderedReport r = jbxxhzreportForm->Prepare();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.paper.width, 210.0);
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("交班信息汇总表"));
        // The titles are kept as char pointers because QVERIFY2 prints one, which names the title
        // that is missing.
        for (const char *title : {"交班时间", "交班员工", "接班员工", "交接金额", "本班收款金额",
                                  "上交营业款", "下放营业款", "签单金额", "合计：", "--------"})
            QVERIFY2(texts.contains(QString::fromUtf8(title)), title);
        // The total of the two rows on the 20th, 2.50 + 4.00. The 1.00 of the 19th must appear
        // nowhere, which shows that the filter reaches the report.
        QVERIFY(texts.contains("6.50"));
        QVERIFY(!texts.contains("1.00"));
    }

    void handoverSlip() {
        TestDatabase db;
        handover(db, QDateTime(QDate(2026, 12, 21), QTime(8, 0, 0)), "王五", "李四", 100.5);
        bill(db, "ZD1", "已结帐", kNow.addSecs(-60), 293, 25, 10, 30, 45.5);
        openBill(db, "A01", 75.5);
        makeWindows();
        TestUiScript ui;
        OpenHandoverWindow();
        // Both amounts are set before one exit handler runs, and that single call reads both
        // boxes: 433.50 + 75.50 - 400.00 + 50.00 = 159.00.
        hbdlForm->CurrencyEdit1->setText("400");
        hbdlForm->CurrencyEdit2->setText("50");
        hbdlForm->CurrencyEdit1Exit();
        // Five minutes pass so that the slip shows two different times: the period still ends at
        // 20:00, but the hand-over is printed as 20:05.
        clock_control::advance(5 * 60);
        // Copies the figures from the window, so it must come after the amounts are entered and
        // before Prepare() renders them.
        jbxxreportForm->Fill(*hbdlForm);
        const RenderedReport r = jbxxreportForm->Prepare();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.paper.width, 58.0);
        QCOMPARE(r.paper.height, 95.25);
        // Each caption is followed by its value, and the whole list is compared, so a missing,
        // extra or swapped field fails the test.
        const QStringList want = {"交班信息",       "起始时间：",   "26-12-21 08:00", "终止时间：",
                                  "26-12-21 20:00", "前班结余：",   "100.50",         "现金收入：",
                                  "293.00",         "储值卡收入：", "25.00",          "代金券收入：",
                                  "10.00",          "信用卡收入：", "30.00",          "营业款总额：",
                                  "433.50",         "签单金额：",   "45.50",          "上交营业款：",
                                  "400.00",         "下放营业款：", "50.00",          "账面押金：",
                                  "75.50",          "交接金额：",   "159.00",         "交班员工：",
                                  "李四",           "交班时间：",   "26-12-21 20:05"};
        QCOMPARE(r.texts(0), want);
        QVERIFY(r.findText(0, "交班信息")->font.bold);

        // the window and its slip as the cashier sees them
        const QString shots = "/tmp/shots/maint";
        // Creates missing parent folders and also succeeds when the folder is there. The pictures
        // are for looking at: whether they could be saved is not checked.
        QDir().mkpath(shots);
        hbdlForm->grab().save(shots + "/hbdl.png");
        // Page 1 holds the history; page 0, shown on opening, was grabbed just before.
        hbdlForm->PageControl1->setCurrentIndex(1);
        hbdlForm->grab().save(shots + "/hbdl-history.png");
        QPdfWriter pdf(shots + "/jbxx-slip.pdf");
        // Sends the slip through the real printing path into a PDF and, unlike the pictures, must
        // succeed.
        QVERIFY(printReport(r, &pdf));

        // the print button opens a preview of its own
        hbdlForm->BitBtn2Click();
        TVaskPreview *preview = nullptr;
        // The window keeps no pointer to the preview that the test could use, so it is found among
        // the top-level windows. Hidden ones are passed over, as they are not the one just opened.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TVaskPreview *>(w); p && p->isVisible()) preview = p;
        // Stops the test here if none was found, before the pointer is used.
        QVERIFY(preview);
        preview->resize(700, 600);
        preview->grab().save(shots + "/jbxx-preview.png");
        preview->close();
    }
};

QTEST_MAIN(TestHandover)
#include "tst_handover.moc"
