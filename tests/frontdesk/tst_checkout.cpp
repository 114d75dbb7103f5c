/*
 * Drives the checkout window through its controls against a test database and checks the labels,
 * messages, stored rows, stock, receipt and text message that result. A test first inserts tables,
 * goods, bills and members with the helper methods, then opens the bill with open() or the main
 * window's button, enters a member, presses BitBtn1 to post and reads the database back. The forms
 * are globals made once in initTestCase() and shared by the tests, while init() gives each test
 * and each data row a new database and a fixed clock. TestUiScript stands in for the operator: it
 * records messages, answers questions and plays modal dialogs. Expected amounts come from the
 * fixtures' own figures, so a change to a default price, rate or deposit changes the results of
 * many tests.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/minutetimer.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/syjz.h"
#include "members/hycz.h"
#include "members/hymm.h"
#include "members/smsgateway.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/clock.h"
#include "platform/sys/gbk.h"
#include "platform/sys/password.h"
#include "tests/support/allornothing.h"
#include "tests/support/fakegateway.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QListWidget>
#include <QPdfWriter>
#include <QtTest>
#include <memory>

namespace {
// The date part shows up in expected bill numbers (ZD20261221 and then 0001), and the time in
// stored payment times, the receipt and the text message. A new value here means changing those
// strings too.
const QDateTime kNow(QDate(2026, 12, 21), QTime(20, 15, 0));
// Two hours and a quarter before kNow. Bills opened by openBill() start at this time, and
// addLine() stamps its lines ten minutes later, at 18:10.
const QDateTime kEntered(QDate(2026, 12, 21), QTime(18, 0, 0));

// The defaults describe a card that is accepted without any dialog: in use, permanent, no
// password. It is a stored-value card holding 500 without the card discount, so entering it leaves
// line prices as they are. The level must exist in 会员等级; init() adds 金卡 for that reason.
struct Member {
    QString no = "M001";
    QString name = "王小明";
    QString type = "储值卡";
    double balance = 500;
    bool cardDiscount = false;
    QString level = "金卡";
    QString password;
    qint64 points = 0;
    bool collects = true;
    double spent = 0;
    QString phone = "13800000001";
    QString status = "可用";
    bool permanent = true;
    QDate expiry = QDate(2030, 1, 1);
};
} // namespace

// The checkout window: opening, member entry, the totals, every refusal, the posting with
// everything it stores, the receipt and the text to the member.
class TestCheckout : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // The helpers go through db at the time of the call, so they follow the database that init()
    // puts in place for the current test.
    void exec(const QString &sql, const QVariantMap &p = {}) { db->exec(sql, p); }
    QVariant scalar(const QString &sql, const QVariantMap &p = {}) { return db->scalar(sql, p); }

    // The minimum belongs to the room type, and a table gets it through its 房间类型. init() adds 大厅
    // with 0 and 包间 with 200.
    void addRoomType(const QString &type, double minimum) {
        exec("insert into [包间类型] ([房间类型],[最低消费]) values (:t,:m)", {{"t", type}, {"m", minimum}});
    }
    // Occupied is the default state because a checkout starts from a table in use. No bill comes
    // with it; without openBill() the table is the refused case of tableWithoutBillIsRefused().
    void addTable(const QString &no, const QString &type = "大厅", const QString &status = "占用") {
        exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c,:t,:s)",
             {{"c", no}, {"t", type}, {"s", status}});
    }
    // Tracked goods hold their stock twice, in 当前库存 and in the 主仓库 row of 商品库存. Both start at the
    // same number and a posting must lower both, which goods() and warehouse() check separately.
    // Untracked goods get no warehouse row.
    void addGoods(const QString &code, const QString &name, bool tracked = true, bool noDiscount = false,
                  bool noMinimum = false, double stock = 20) {
        exec("insert into [商品信息] "
             "([项目编码],[项目名称],[预售单价],[项目类别],[是否参与库存计算],[当前库存],"
             "[销售总数],[不最低消费],[不打折]) values (:c,:n,10,'饮品',:t,:s,0,:nm,:nd)",
             {{"c", code}, {"n", name}, {"t", tracked}, {"s", stock}, {"nm", noMinimum}, {"nd", noDiscount}});
        if (tracked)
            exec("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (:c,'主仓库',:s)",
                 {{"c", code}, {"s", stock}});
    }
    // Calling this twice with one bill number and two tables makes a merged bill, with a deposit
    // on each table, as tablesOfTheBill() does.
    void openBill(const QString &bill, const QString &table, double deposit, const QString &billing = {}) {
        exec("insert into [顾客开单] "
             "([餐台号],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],[当前状态]) "
             "values (:c,:j,:d,0,:z,:t,'正在消费')",
             {{"c", table}, {"j", billing}, {"d", deposit}, {"z", bill}, {"t", kEntered}});
    }
    // Returns the line's [编号].
    qint64 addLine(const QString &bill, const QString &table, const QString &code, const QString &name,
                   const QString &price, const QString &rate, const QString &qty, double amount) {
        // Price, rate and quantity are text, since a room fee line holds "---" where goods hold a
        // number. The amount is passed in separately and is not worked out from them, so a fixture
        // may give a price of 1 and an amount of 123.45.
        exec("insert into [顾客消费] "
             "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
             "[消费金额],[服务生],[消费时间],[记帐人]) values (:z,:c,:x,:n,:p,:r,:q,:a,'小李',:t,'收银员甲')",
             {{"z", bill},
              {"c", table},
              {"x", code},
              {"n", name},
              {"p", price},
              {"r", rate},
              {"q", qty},
              {"a", amount},
              {"t", kEntered.addSecs(600)}});
        // The highest number is the line just added, as nothing else inserts between the two
        // statements. Commission rows refer to the line through it.
        return scalar("select max([编号]) from [顾客消费]").toLongLong();
    }
    // The rates are the part still to pay: 0.85 turns 100.00 into 85.00. The goods rate and the
    // room rate are separate, and limit counts uses per day, applied when limited is set.
    void addLevel(const QString &name, double goods, double room, bool limited = false, int limit = 0) {
        exec("insert into [会员等级] ([会员等级],[初始积分],[商品打折],[房间费打折],[限制使用],[限制次数]) "
             "values (:n,0,:g,:r,:l,:c)",
             {{"n", name}, {"g", goods}, {"r", room}, {"l", limited}, {"c", limit}});
    }
    // A password is stored as a hash and an empty one stays empty, in which case entry asks for
    // none. The expiry date is stored as midnight at the start of that day, which matters for a
    // card on its last day.
    void addMember(const Member &m) {
        exec(
            "insert into [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
            "[当前积分],[消费积分],[累计消费金额],[密码],[电话],[当前状态],[永久会员],[有效日期]) values "
            "(:no,:n,:t,:b,:d,:l,:p,:c,:s,:pw,:ph,:st,:pe,:e)",
            {{"no", m.no},
             {"n", m.name},
             {"t", m.type},
             {"b", m.balance},
             {"d", m.cardDiscount},
             {"l", m.level},
             {"p", m.points},
             {"c", m.collects},
             {"s", m.spent},
             {"pw", m.password.isEmpty() ? QString() : HashPassword(m.password, 1000)},
             {"ph", m.phone},
             {"st", m.status},
             {"pe", m.permanent},
             {"e", QDateTime(m.expiry, QTime(0, 0))}});
    }
    // Rounding sits in the same row as the whole-house discount but works by itself:
    // openingTotals() turns the discount off and still expects rounded totals. An update adds no
    // row, so this relies on the settings row being in the test database already.
    void setWholeHouse(bool on, double rate, bool round) {
        exec("update [全场打折] set [全场打折]=:o,[打折比率]=:r,[四舍五入]=:w",
             {{"o", on}, {"r", rate}, {"w", round}});
    }
    // yuanPerPoint is the spending that earns one point, and a started point is dropped: 123.50 at
    // 10 gives 12 points. Like setWholeHouse(), it changes an existing row.
    void setPoints(bool on, double yuanPerPoint) {
        exec("update [会员设置] set [启用积分]=:o,[消费积分]=:y", {{"o", on}, {"y", yuanPerPoint}});
    }
    // The board shows the table (its minimum spend too), then the window opens for it.
    void open(const QString &table) {
        // prepareTableCheckout() fills the window without running it as a modal dialog, so the
        // test carries on at once and can work the controls. The way through the real button is
        // ToolButton3Click(), used where the modal opening itself matters.
        RebuildTableBoard();
        mainForm->xzct = table;
        ShowTableInfo(table);
        syjzForm->prepareTableCheckout(table);
    }
    // The key handler is called directly, so no window focus or key event is needed. Whatever
    // entry asks or reports goes to the TestUiScript alive at that moment, which is why tests
    // create it first.
    void enterMember(const QString &no) {
        syjzForm->Edit1->setText(no);
        syjzForm->Edit1KeyPress();
    }
    // Without a number the newest row is taken by rowid, that is by insertion and not by bill
    // number. If there is no row the map stays empty and its values read as "" and 0, so a test
    // that expects zeros should also check a text such as 结帐状态.
    QVariantMap bill(const QString &no = {}) {
        Dataset q(db->connection());
        q.setSql(no.isEmpty() ? "select * from [结帐单] order by rowid desc limit 1"
                              : "select * from [结帐单] where [帐单号]=:z");
        q.setParam("z", no);
        q.open();
        QVariantMap out;
        if (!q.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i)
                out.insert(q.fieldName(i), q.fields(i).value());
        return out;
    }
    // A column name cannot be bound as a parameter and is joined into the SQL, so pass literal
    // column names here. The member number is bound as usual.
    double member(const QString &col, const QString &no = "M001") {
        return scalar("select [" + col + "] from [会员信息] where [会员编号]=:n", {{"n", no}}).toDouble();
    }
    // The default column is the stock on the goods row; 销售总数, the number sold, also moves for
    // goods whose stock is not tracked.
    double goods(const QString &code, const QString &col = "当前库存") {
        return scalar("select [" + col + "] from [商品信息] where [项目编码]=:c", {{"c", code}}).toDouble();
    }
    double warehouse(const QString &code) {
        return scalar("select [数量] from [商品库存] where [项目编码]=:c and [仓库名称]='主仓库'",
                      {{"c", code}})
            .toDouble();
    }
    QString status(const QString &table) {
        return scalar("select [餐台状态] from [包间信息] where [餐台号]=:c", {{"c", table}}).toString();
    }
    int count(const QString &table) { return scalar("select count(*) from [" + table + "]").toInt(); }
    QString label(QLabel *l) { return l->text(); }

    // A walk-in bill of 180.00 on A1 with a deposit of 100: coffee 2 x 30, wine 100, room fee 20.
    void walkInBill() {
        addTable("A1");
        addGoods("C1", "咖啡");
        // The wine is untracked on purpose: after posting its stock must still be 20 while its
        // number sold goes up by 1.
        addGoods("W1", "红酒", false);
        openBill("KD202612210001", "A1", 100);
        addLine("KD202612210001", "A1", "C1", "咖啡", "30.00", "1.00", "2", 60);
        addLine("KD202612210001", "A1", "W1", "红酒", "100.00", "1.00", "1", 100);
        // cde345 is the code of the room fee line. Its "---" price and quantity are not numbers,
        // and posting has to copy them as text to 结帐清单 without failing.
        addLine("KD202612210001", "A1", "cde345", "房间费", "---", "1.00", "---", 20);
    }

private Q_SLOTS:
    // The forms made here live until the program ends, so a ticked box or an open dataset would
    // carry over from one test to the next. init() and cleanup() put back what the tests change.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>();
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        syjzForm = new TsyjzForm;
        jzdreportForm = new TjzdreportForm;
        hymmForm = new ThymmForm;
        // Ties the name to the function that opens the checkout, so that a test pressing
        // ToolButton3 on the main window gets the modal syjzForm.
        RegisterWindowOpener("TsyjzForm", OpenTableCheckout);
        // Keeps the silent gateway row of textToTheMember() short: the gateway there holds its
        // reply for 60000 ms, and the program gives up after 1500 ms.
        SetSmsGatewayTimeoutMs(1500);
    }
    void init() {
        // The old database is destroyed before the new one is built. Assigning the new one alone
        // would construct it while the old one still exists.
        db.reset();
        db = std::make_unique<TestDatabase>();
        clock_control::setFixed(kNow);
        // The name has to match the 操作人员 of the rights row below. It is also what a posting stores
        // as 收款人 and what the receipt prints.
        LoginForm->czry = "收银员甲";
        exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values "
             "('收银员甲','前台','宾客结帐',1)");
        addRoomType("大厅", 0);
        addRoomType("包间", 200);
        // The level of a default Member: goods at 85%, the room fee at half. Most expected member
        // totals rest on these two rates.
        addLevel("金卡", 0.85, 0.5);
        // The box that asks for a receipt and the text message setting belong to forms that
        // outlive a test, so they are switched off here. Tests that need them switch them on
        // themselves.
        syjzForm->CheckBox5->setChecked(false);
        SmsLogout();
        mainForm->xfdx = false;
    }
    void cleanup() {
        // Previews stay open after printing, and several tests count them, so leftovers would
        // spoil the next count.
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        syjzForm->hide();
        // A checkout that was not posted leaves the work table active. It is closed while its
        // database still exists, since the next init() replaces that database.
        norviDMForm->ADODS_tmpjzd->close();
        clock_control::release();
    }

    void opensTheSelectedTablesBill() {
        walkInBill();
        TestUiScript ui;
        // The dialog is rejected as soon as it opens. The values filled in before that stay in the
        // controls, so they can be read afterwards.
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        RebuildTableBoard();
        mainForm->xzct = "A1";
        ShowTableInfo("A1");
        mainForm->ToolButton3Click();
        QCOMPARE(ui.modals, QStringList{"syjzForm"});
        // Two numbers are in play: zdh is the open bill in 顾客开单 (KD...), and Label17 shows the
        // number the posted bill would get (ZD...).
        QCOMPARE(syjzForm->zdh, QString("KD202612210001"));
        QCOMPARE(syjzForm->jdsj, kEntered);
        QCOMPARE(label(syjzForm->Label17), QString("ZD202612210001"));
        QCOMPARE(label(syjzForm->Label18), QString("A1"));
        QCOMPARE(label(syjzForm->Label19), QString("0.00"));
        // 60 + 100 + 20 = 180. The walk-in guest has no discount, so the amount due in Label25 is
        // the same, and less the deposit of 100 it leaves 80 to collect.
        QCOMPARE(label(syjzForm->Label20), QString("180.00"));
        QCOMPARE(label(syjzForm->Label21), QString("普通宾客"));
        QCOMPARE(label(syjzForm->Label24), QString("无"));
        QCOMPARE(label(syjzForm->Label25), QString("180.00"));
        QCOMPARE(label(syjzForm->Label26), QString("100.00"));
        QCOMPARE(label(syjzForm->Label27), QString("0.00"));
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString("80.00"));
        QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("0.00"));
        QCOMPARE(label(syjzForm->Label14), QString("宾客支付："));
        QCOMPARE(syjzForm->Panel9->text(), QString("结帐区餐台  消费清单  合计：180"));
        QCOMPARE(syjzForm->Edit1->text(), QString("普通宾客"));
        QCOMPARE(syjzForm->windowTitle(), QString("收银结帐"));
        QCOMPARE(norviDMForm->ADODS_tmpjzd->recordCount(), 3);
        QVERIFY(!syjzForm->DBGrid1->column(0).visible && !syjzForm->DBGrid1->column(2).visible);
        QCOMPARE(syjzForm->DBGrid1->column(3).width, 100);
        QCOMPARE(syjzForm->DBGrid1->column(9).width, 120);
        // the number is only shown: nothing is recorded by opening
        QCOMPARE(count("结帐单号"), 0);
        // typing what the guest pays shows the change
        syjzForm->CurrencyEdit2->setText("100");
        QCOMPARE(label(syjzForm->Label28), QString("20.00"));
    }

    void openingTotals_data() {
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QString>("collect");
        // 123.45 goes down to 123 and 123.50 goes up to 124, in whole yuan. With rounding off the
        // cents stay.
        QTest::newRow("123.45, rounding on") << 123.45 << 0.0 << true << "123.00";
        QTest::newRow("123.50, rounding on") << 123.50 << 0.0 << true << "124.00";
        QTest::newRow("123.45, rounding off") << 123.45 << 0.0 << false << "123.45";
        QTest::newRow("deposit above the bill") << 60.0 << 100.0 << false << "-40.00";
        // 59.50 less 100 is -40.50, and the window must show -40.00. Rounding that difference away
        // from zero would show -41.00, so this row fixes the direction for negative amounts.
        QTest::newRow("deposit above, rounded") << 59.5 << 100.0 << true << "-40.00";
    }
    void openingTotals() {
        QFETCH(double, lines);
        QFETCH(double, deposit);
        QFETCH(bool, round);
        // The whole-house discount is off here; what the rows vary is the rounding flag alone.
        setWholeHouse(false, 1, round);
        addTable("A2");
        openBill("KD1", "A2", deposit);
        addLine("KD1", "A2", "X", "茶", "1", "1.00", "1", lines);
        open("A2");
        QTEST(syjzForm->CurrencyEdit1->text(), "collect");
    }

    // A table marked occupied without an open bill is refused, as the ordering window refuses it:
    // the window does not open and nothing is stored.
    void tableWithoutBillIsRefused() {
        walkInBill();
        open("A1"); // an earlier checkout's copy is in the window
        addTable("B9", "大厅", "占用");
        RebuildTableBoard();
        mainForm->xzct = "B9";
        ShowTableInfo("B9");
        TestUiScript ui;
        // The whole content is compared before and after, so a write to any table in the dump
        // shows up, not just one to the bill tables.
        const QString before = DatabaseDump(db->connection());
        mainForm->ToolButton3Click();
        QCOMPARE(ui.texts(), QStringList{"该餐台没有未结帐单！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QVERIFY(ui.modals.isEmpty());
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The refused table leaves the earlier checkout in the window untouched, still tied to its
        // own bill.
        QCOMPARE(syjzForm->zdh, QString("KD202612210001"));
        // a bill that went while the window was open is refused at posting, with nothing stored
        exec("delete from [顾客开单]");
        ui.clear();
        // 100 covers the 80 to collect, so a short payment cannot be the reason for the refusal.
        // The bill is looked for after the operator has confirmed, hence the two messages in this
        // order.
        syjzForm->CurrencyEdit2->setText("100");
        const QString gone = DatabaseDump(db->connection());
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "该餐台没有未结帐单！"}));
        QCOMPARE(DatabaseDump(db->connection()), gone);
        QCOMPARE(count("结帐单"), 0);
    }

    void memberRefusals_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "unknown"
                                 << "没有此会员，请查看会员输入是否有误！";
        QTest::newRow("stopped") << "stopped"
                                 << "此会员卡已经停用！";
        QTest::newRow("expired yesterday") << "expired"
                                           << "此会员卡已经过期！";
        // A card is refused once today's uses reach its limit: 0 of 0, 2 of 2 and 5 of 2 are
        // refused, while 1 of 2 is accepted in cardValidity(). The message gives the real count,
        // so it can be higher than the limit.
        QTest::newRow("limit 0") << "limit0"
                                 << "此卡每天限制使用0次，今天已使用0次！";
        QTest::newRow("limit 2, two today") << "limit2"
                                            << "此卡每天限制使用2次，今天已使用2次！";
        QTest::newRow("limit 2, five today") << "limit5"
                                             << "此卡每天限制使用2次，今天已使用5次！";
    }
    void memberRefusals() {
        QFETCH(QString, fixture);
        walkInBill();
        Member m;
        if (fixture == "stopped") m.status = "停用";
        // Both settings are needed: a permanent card is accepted whatever its date, so the date
        // alone would not make this one expired.
        if (fixture == "expired") {
            m.permanent = false;
            m.expiry = kNow.date().addDays(-1);
        }
        if (fixture.startsWith("limit")) {
            addLevel("次卡", 1, 1, true, fixture == "limit0" ? 0 : 2);
            m.level = "次卡";
            const int today = fixture == "limit2" ? 2 : fixture == "limit5" ? 5 : 0;
            // Credit, free and cancelled bills count as uses just like paid ones. The limit2 row
            // takes the first two states, the limit5 row all five.
            const QStringList states = {"已结帐", "挂帐", "免费", "退单", "已结帐"};
            // The bills lie one minute apart, going back from 20:15, so all of them fall on the
            // same day.
            for (int i = 0; i < today; ++i)
                exec("insert into [结帐单] ([帐单号],[会员编号],[收款时间],[结帐状态]) values "
                     "(:z,'M001',:t,:s)",
                     {{"z", QString("ZDX%1").arg(i)}, {"t", kNow.addSecs(-60 * (i + 1))}, {"s", states[i]}});
            // neither top-ups nor yesterday count
            exec("insert into [结帐单] ([帐单号],[会员编号],[收款时间],[结帐状态]) values "
                 "('ZDT','M001',:t,'充值卡充值')",
                 {{"t", kNow.addSecs(-30)}});
            // In the limit0 row this bill and the top-up above are the member's only ones, and the
            // message must still say 0 uses today.
            exec("insert into [结帐单] ([帐单号],[会员编号],[收款时间],[结帐状态]) values "
                 "('ZDY','M001',:t,'已结帐')",
                 {{"t", kNow.addDays(-1)}});
        }
        if (fixture != "unknown") addMember(m);
        open("A1");
        TestUiScript ui;
        // The blanks around the number must be dropped by the entry; otherwise the stopped and
        // expired cards would be reported as unknown.
        enterMember(" M001 ");
        QFETCH(QString, message);
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(ui.messages.last().caption, QString("提示信息"));
        // A refused number is cleared and the field stays open for another try. The guest remains
        // a walk-in and the amount to collect stays at 80.00.
        QVERIFY(syjzForm->Edit1->text().isEmpty());
        QVERIFY(syjzForm->Edit1->isEnabled());
        QCOMPARE(label(syjzForm->Label21), QString("普通宾客"));
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString("80.00"));
    }

    void cardValidity_data() {
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<bool>("accepted");
        // The card is good through its last day. The stored date is midnight and the clock stands
        // at 20:15, so comparing date and time instead of days would refuse it.
        QTest::newRow("expires today") << false << 0 << true;
        QTest::newRow("expired, permanent") << true << -400 << true;
        QTest::newRow("limit 2 with one today") << false << 30 << true;
    }
    void cardValidity() {
        QFETCH(bool, permanent);
        QFETCH(int, daysLeft);
        QFETCH(bool, accepted);
        walkInBill();
        // The limited level and the one bill of today apply to all the rows, so each of them also
        // passes through the daily limit with 1 of 2 used.
        addLevel("次卡", 1, 1, true, 2);
        Member m;
        m.permanent = permanent;
        m.expiry = kNow.date().addDays(daysLeft);
        m.level = "次卡";
        addMember(m);
        exec("insert into [结帐单] ([帐单号],[会员编号],[收款时间],[结帐状态]) values "
             "('Z1','M001',:t,'已结帐')",
             {{"t", kNow.addSecs(-60)}});
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        QCOMPARE(ui.messages.isEmpty(), accepted);
        // Checked apart from the messages: the name with the card type shows that the member was
        // really taken, and the field is then locked.
        QCOMPARE(label(syjzForm->Label21), QString("王小明(储值卡)"));
        QVERIFY(!syjzForm->Edit1->isEnabled());
    }

    // A wrong or cancelled password leaves the walk-in guest, with no message of the window's own.
    void cardPassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "6688" << true;
        QTest::newRow("wrong, then cancelled") << "1234" << false;
    }
    void cardPassword() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        walkInBill();
        Member m;
        m.password = "6688";
        addMember(m);
        open("A1");
        TestUiScript ui;
        // Plays the password dialog: type, press OK, and if mmzq is still 0 the password was not
        // accepted and the dialog is cancelled. Without that second step the wrong password would
        // leave the dialog without an end.
        ui.onModal["hymmForm"] = [&](QDialog *) -> int {
            hymmForm->Edit1->setText(typed);
            hymmForm->BitBtn1->click();
            if (hymmForm->mmzq == 0) hymmForm->BitBtn2->click();
            return hymmForm->result();
        };
        enterMember("M001");
        QCOMPARE(ui.modals, QStringList{"hymmForm"});
        // The dialog is handed the stored hash, not the password in clear.
        QCOMPARE(hymmForm->kmm.startsWith("pbkdf2-sha256$"), true);
        if (accepted) {
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(label(syjzForm->Label21), QString("王小明(储值卡)"));
        } else {
            // This message comes from the password dialog. The checkout window adds none and puts
            // 普通宾客 back in the field, whereas a refused card leaves the field empty.
            QCOMPARE(ui.texts(), QStringList{"密码错误，请重新输入！"});
            QCOMPARE(syjzForm->Edit1->text(), QString("普通宾客"));
            QCOMPARE(label(syjzForm->Label21), QString("普通宾客"));
            QVERIFY(syjzForm->Edit1->isEnabled());
        }
    }

    // The member's labels, the line discounts, the top-up line and the totals after entry.
    void memberTotals_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cardDiscount");
        QTest::addColumn<bool>("wholeHouse");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QString>("rateLabel");
        QTest::addColumn<QString>("due");      // Label25
        QTest::addColumn<QString>("discount"); // Label27
        QTest::addColumn<QString>("collect");  // CurrencyEdit1
        QTest::addColumn<QString>("paid");     // CurrencyEdit2
        QTest::addColumn<QString>("topUp");    // the top-up line
        // lines: coffee 30 @1.00, cake 24 @0.80 (30 before), wine 100 [不打折], gift 0 @0.00, room fee 40,
        // top-up line 16 against a minimum of 200; deposit 50
        QTest::newRow("discount card") << "折扣卡" << false << false << false << "0.85"
                                       << "220.00"
                                       << "-4.00"
                                       << "170.00"
                                       << "0.00"
                                       << "49.00";
        // Both discount card rows: coffee 25.50, cake taken back to 30 and then 25.50, wine 100,
        // together 151. The top-up is 200 - 151 = 49 and the room fee 20, so 220 is due and 170
        // remains after the deposit. Before discounts the lines were 216, and 216 - 220 gives -4.
        // Rounding changes nothing, as 170 is already whole.
        QTest::newRow("discount card, rounded") << "折扣卡" << false << false << true << "0.85"
                                                << "220.00"
                                                << "-4.00"
                                                << "170.00"
                                                << "0.00"
                                                << "49.00";
        // Without the card discount the rates stay, so the cake keeps its 24: goods 154, top-up
        // 46, room fee 40, due 240. 216 - 240 gives -24: entry works the top-up out again, and it
        // may cost the guest more than the 16 recorded before.
        QTest::newRow("stored value, no card discount") << "储值卡" << false << false << true << "无"
                                                        << "240.00"
                                                        << "-24.00"
                                                        << "190.00"
                                                        << "190.00"
                                                        << "46.00";
        // The card discount gives the same lines as the discount card. The difference is the
        // payment: the 170 is entered as what the card pays, where a discount card leaves 0.00 for
        // the guest to fill in.
        QTest::newRow("stored value with card discount") << "储值卡" << true << false << false << "0.85"
                                                         << "220.00"
                                                         << "-4.00"
                                                         << "170.00"
                                                         << "170.00"
                                                         << "49.00";
        // The lines are 27 + 24 + 100 + 0 + 36 + 16 = 203, less 50 is 153. The top-up stays at 16,
        // since entry leaves the lines alone during a whole-house discount. The two empty columns
        // are not compared for this row.
        QTest::newRow("whole house") << "折扣卡" << false << true << false << "0.9"
                                     << ""
                                     << ""
                                     << "153.00"
                                     << "0.00"
                                     << "16.00";
    }
    void memberTotals() {
        QFETCH(QString, type);
        QFETCH(bool, cardDiscount);
        QFETCH(bool, wholeHouse);
        QFETCH(bool, round);
        addTable("P1", "包间");
        addGoods("C1", "咖啡");
        addGoods("K1", "蛋糕");
        // The last argument marks the wine 不打折, so it has to stay at 100 under any member rate.
        addGoods("W1", "红酒", false, true);
        openBill("KD9", "P1", 50);
        addLine("KD9", "P1", "C1", "咖啡", "30.00", "1.00", "1", 30);
        addLine("KD9", "P1", "K1", "蛋糕", "30.00", "0.80", "1", 24);
        addLine("KD9", "P1", "W1", "红酒", "100.00", "1.00", "1", 100);
        // A gift shares the code of the coffee sold above but has rate 0.00. It must stay at 0
        // when the coffee line is given the member's rate.
        addLine("KD9", "P1", "C1", "咖啡(赠)", "0.00", "0.00", "1", 0);
        addLine("KD9", "P1", "cde345", "房间费", "---", "1.00", "---", 40);
        addLine("KD9", "P1", "abc123", "最低消费补差", "16.00", "1.00", "1", 16);
        // Coffee goes from 30 to 27 and the room fee from 40 to 36. The gift is left out by its
        // rate, as it would otherwise be divided by zero.
        if (wholeHouse) {
            // the lines carry the rate from ordering; entry changes only the labels and the payment
            exec("update [顾客消费] set [消费金额]=round([消费金额]/[打折比例]*0.9,2),[打折比例]='0.90' "
                 "where [项目编码] in ('C1','cde345') and [打折比例]<>'0.00'");
        }
        setWholeHouse(wholeHouse, 0.9, round);
        Member m;
        m.type = type;
        m.cardDiscount = cardDiscount;
        m.balance = 1234.5;
        m.points = 77;
        addMember(m);
        open("P1");
        QCOMPARE(label(syjzForm->Label19), QString("200.00"));
        // Kept from before the entry, because under a whole-house discount the member must not
        // change the amount to collect.
        const QString collectBefore = syjzForm->CurrencyEdit1->text();
        TestUiScript ui;
        enterMember("M001");
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(label(syjzForm->Label21), "王小明(" + type + ")");
        QCOMPARE(label(syjzForm->Label22), QString("金卡"));
        const bool card = type == "储值卡";
        QCOMPARE(label(syjzForm->Label8), card ? QString("卡内余额：") : QString("当前积分："));
        QCOMPARE(label(syjzForm->Label23), card ? QString("1234.50") : QString("77"));
        QCOMPARE(label(syjzForm->Label14), card ? QString("扣除储值：") : QString("宾客支付："));
        // A stored-value card pays exactly the amount to collect, so the operator cannot type into
        // the payment field. For other cards it stays open.
        QCOMPARE(syjzForm->CurrencyEdit2->isReadOnly(), card);
        QTEST(label(syjzForm->Label24), "rateLabel");
        if (wholeHouse) {
            QCOMPARE(syjzForm->CurrencyEdit1->text(), collectBefore);
        } else {
            QTEST(label(syjzForm->Label25), "due");
            QTEST(label(syjzForm->Label27), "discount");
        }
        QTEST(syjzForm->CurrencyEdit1->text(), "collect");
        QTEST(syjzForm->CurrencyEdit2->text(), "paid");
        Dataset *w = norviDMForm->ADODS_tmpjzd;
        // fieldByName() reads the row the work table stands on, so a locate() has to come before
        // each group of reads.
        QVERIFY(w->locate("消费项目", "最低消费补差"));
        QTEST(QString::number(w->fieldByName("消费金额").asFloat(), 'f', 2), "topUp");
        QVERIFY(w->locate("项目编码", "W1"));
        QCOMPARE(w->fieldByName("消费金额").asFloat(), 100.0);
        if (!wholeHouse && (type == "折扣卡" || cardDiscount)) {
            QVERIFY(w->locate("消费项目", "房间费"));
            // The room fee takes the level's room rate, not its goods rate: 40 at 0.50 is 20.
            QCOMPARE(w->fieldByName("消费金额").asFloat(), 20.0);
            QCOMPARE(w->fieldByName("打折比例").asString(), QString("0.50"));
        }
        QVERIFY(!syjzForm->Edit1->isEnabled());
        QVERIFY(syjzForm->Panel6->isVisibleTo(syjzForm));
        // nothing outside the work table moved
        QCOMPARE(scalar("select sum([消费金额]) from [顾客消费]").toDouble(), wholeHouse ? 203.0 : 210.0);
    }

    // The posting takes only the bill's own lines from the work table, each once; when another
    // copy of the program has rewritten it, the posting is refused with nothing written.
    void workRowsMustBeTheBills_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("another bill's lines")
            << "insert into [临时结帐单] select [编号],[餐台号],[项目编码],"
               "[消费项目],[项目单价],[打折比例],[消费数量],[消费金额],[服务生],"
               "[消费时间],[记帐人] from [顾客消费] where [帐单号]='KD2'";
        // The bill's lines are all still there, so looking for missing lines would not be enough:
        // the check has to notice the repeated one too.
        QTest::newRow("a line twice")
            << "insert into [临时结帐单] select * from [临时结帐单] where [项目编码]='C1'";
        QTest::newRow("a line missing") << "delete from [临时结帐单] where [项目编码]='W1'";
        // Neither the number of lines nor their sum changes here; the table number alone gives the
        // change away.
        QTest::newRow("a line moved to another table")
            << "update [临时结帐单] set [餐台号]='B2' where [项目编码]='C1'";
        // In this row it is the bill that has grown, while the work table still holds the three
        // lines read at opening. Posting it would lose the new coffee.
        QTest::newRow("ordered since the window opened")
            << "insert into [顾客消费] "
               "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
               "[消费金额]) values ('KD202612210001','A1','C1','咖啡','30.00','1.00','1',30)";
    }
    void workRowsMustBeTheBills() {
        QFETCH(QString, change);
        walkInBill();
        addTable("B2");
        openBill("KD2", "B2", 0);
        addLine("KD2", "B2", "C1", "咖啡", "30.00", "1.00", "1", 30);
        open("A1");
        // The change has to come after open(), because opening fills the work table.
        exec(change);
        TestUiScript ui;
        // Enough for the 80 to collect, so the refusal can be traced to the lines and not to the
        // payment.
        syjzForm->CurrencyEdit2->setText("100");
        const QString before = DatabaseDump(db->connection());
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(),
                 (QStringList{"确定要结帐吗？", "结帐清单与此帐单的消费不符，请退出后重新结帐！"}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(count("结帐单"), 0);
    }

    // The minimum spend is the table's own, read from the database: a table whose room type row
    // is gone has none, whatever table the board showed before.
    void minimumSpendIsTheTablesOwn() {
        addRoomType("贵宾", 500);
        addTable("V1", "贵宾");
        // No row in 包间类型 has this type, so the table has no minimum to find.
        addTable("X9", "已删除");
        addGoods("C1", "咖啡");
        openBill("KD9", "X9", 0);
        addLine("KD9", "X9", "C1", "咖啡", "222.50", "1.00", "1", 222.5);
        addLine("KD9", "X9", "abc123", "最低消费补差", "0.00", "1.00", "1", 0);
        addMember(Member{});
        RebuildTableBoard();
        // Puts another table's 500 on the main window first. If the checkout took its minimum from
        // there, X9 would be given a top-up of 500 - 222.50 = 277.50.
        ShowTableInfo("V1");
        QCOMPARE(mainForm->Label11->text(), QString("￥500.00"));
        open("X9");
        QCOMPARE(label(syjzForm->Label19), QString("0.00"));
        TestUiScript ui;
        enterMember("M001");
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString("222.50"));
        QVERIFY(norviDMForm->ADODS_tmpjzd->locate("消费项目", "最低消费补差"));
        // The top-up line remains with the amount 0; it is neither removed nor turned negative
        // when there is no minimum to reach.
        QCOMPARE(norviDMForm->ADODS_tmpjzd->fieldByName("消费金额").asFloat(), 0.0);
        // and a table with a minimum gets its own, whatever the panel shows
        addTable("V2", "贵宾");
        openBill("KD10", "V2", 0);
        addLine("KD10", "V2", "C1", "咖啡", "30.00", "1.00", "1", 30);
        RebuildTableBoard();
        ShowTableInfo("X9");
        // Called directly, since open() would first show V2 on the main window and the two
        // minimums could no longer differ.
        syjzForm->prepareTableCheckout("V2");
        QCOMPARE(label(syjzForm->Label19), QString("500.00"));
    }

    // Every opening shows the change of the amounts it sets, also when they equal the last ones.
    void reopeningShowsTheChange() {
        walkInBill();
        exec("update [顾客开单] set [押金金额]=0");
        // The bill becomes 60 + 70 + 20 = 150 with no deposit. Nothing is paid yet, so the change
        // is 0 - 150 = -150.
        exec("update [顾客消费] set [消费金额]=70 where [项目编码]='W1'");
        open("A1");
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString("150.00"));
        QCOMPARE(label(syjzForm->Label28), QString("-150.00"));
        syjzForm->BitBtn4->click();
        // The same amounts are set a second time. A label refreshed just when an amount differs
        // from the last one could be left stale here.
        open("A1");
        QCOMPARE(label(syjzForm->Label28), QString("-150.00"));
        syjzForm->CurrencyEdit2->setText("200");
        QCOMPARE(label(syjzForm->Label28), QString("50.00"));
        syjzForm->BitBtn4->click();
        // The 200 typed before must not survive: opening puts the payment back to 0, and the
        // change is -150 again.
        open("A1");
        QCOMPARE(label(syjzForm->Label28), QString("-150.00"));
    }

    // The member photo stands beside the window, over none of its amounts; 关闭 and leaving hide it.
    void photoCoversNothing() {
        walkInBill();
        addMember(Member{});
        open("A1");
        syjzForm->show();
        syjzForm->move(300, 40);
        TestUiScript ui;
        enterMember("M001");
        QVERIFY(syjzForm->Panel6->isVisible());
        // Both frames are taken in screen coordinates, title bars included, so the photo may not
        // cover any part of the window.
        QVERIFY(!syjzForm->frameGeometry().intersects(syjzForm->Panel6->frameGeometry()));
        syjzForm->SpeedButton2->click();
        QVERIFY(!syjzForm->Panel6->isVisible());
        syjzForm->BitBtn4->click();
        open("A1");
        syjzForm->show();
        // The photo was closed by hand a moment ago; entering the member again after a new opening
        // must bring it back.
        enterMember("M001");
        QVERIFY(syjzForm->Panel6->isVisible());
        syjzForm->BitBtn4->click();
        QVERIFY(!syjzForm->Panel6->isVisible());
    }

    // Every change of the amount to collect is what the card pays.
    void deductionFollowsTheAmountToCollect() {
        walkInBill();
        addMember(Member{});
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("80.00"));
        // The operator lowers the 80 by hand. The payment follows to 70, the change stays 0, and
        // 500 - 70 = 430 is left on the card.
        syjzForm->CurrencyEdit1->setText("70");
        QCOMPARE(syjzForm->CurrencyEdit2->value(), 70.0);
        QCOMPARE(label(syjzForm->Label28), QString("0.00"));
        syjzForm->BitBtn1->click();
        QCOMPARE(member("储值卡余额"), 430.0);
        QCOMPARE(bill()["储值卡"].toDouble(), 70.0);
    }

    void postingRefusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("short payment")
            << "short" << QStringList{"确定要结帐吗？", "付款金额不足，不能结帐！"};
        QTest::newRow("credit for a walk-in")
            << "credit" << QStringList{"确定要结帐吗？", "请输入要挂帐的会员编号后再选择挂帐！"};
        QTest::newRow("short balance, no top-up")
            << "balance" << QStringList{"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？"};
        QTest::newRow("short balance, top-up")
            << "topup" << QStringList{"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？"};
        QTest::newRow("not confirmed") << "cancel" << QStringList{"确定要结帐吗？"};
    }
    void postingRefusals() {
        QFETCH(QString, what);
        walkInBill();
        Member m;
        // One cent less than the 80.00 to collect, to catch a comparison that is too generous.
        m.balance = 79.99;
        addMember(m);
        open("A1");
        TestUiScript ui;
        if (what == "balance" || what == "topup") {
            enterMember("M001");
            // the label shows enough; the stored balance decides
            syjzForm->Label23->setText("1000.00");
        }
        if (what == "short") syjzForm->CurrencyEdit2->setText("79.99");
        if (what == "credit") syjzForm->CheckBox2->setChecked(true);
        // The first answer is for the confirmation, the second for the top-up question. Rows that
        // ask one question never reach the second.
        ui.answers = {what != "cancel", what == "topup"};
        const QString before = DatabaseDump(db->connection());
        syjzForm->BitBtn1->click();
        QTEST(ui.texts(), "messages");
        for (const auto &msg : ui.messages)
            if (!msg.question) QCOMPARE(msg.icon, MsgIcon::Warning);
        // This holds for the topup row as well: agreeing to a top-up stores nothing as long as
        // none is made in its dialog.
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The refusal also puts the stored balance back in the label, in place of the 1000.00
        // written above.
        if (what == "balance" || what == "topup") QCOMPARE(label(syjzForm->Label23), QString("79.99"));
        // ticking 挂帐 itself sets the amount to collect to 0; the refusal leaves it so
        QCOMPARE(syjzForm->CurrencyEdit1->text(), QString(what == "credit" ? "0.00" : "80.00"));
    }

    // 180.00 with a deposit of 100: 80 to collect, 100 paid, 20 change.
    void postsAWalkIn() {
        walkInBill();
        open("A1");
        // No answers are set here, and the posting goes through: a question without a scripted
        // answer counts as confirmed.
        TestUiScript ui;
        syjzForm->CurrencyEdit2->setText("100");
        // The blanks must be gone from the stored 结帐备注, while the text between them is kept.
        syjzForm->Edit2->setText("  靠窗  ");
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        QCOMPARE(syjzForm->result(), int(QDialog::Accepted));
        const QVariantMap b = bill();
        QCOMPARE(b["帐单号"].toString(), QString("ZD202612210001"));
        QCOMPARE(b["餐台号"].toString(), QString("A1"));
        QCOMPARE(b["押金"].toDouble(), 100.0);
        QCOMPARE(b["消费金额"].toDouble(), 180.0);
        QCOMPARE(b["优惠金额"].toDouble(), 0.0);
        // The deposit counts as received: 100 + 80 = 180. The 20 given back as change is not
        // included, although 100 was typed as the payment.
        QCOMPARE(b["实收金额"].toDouble(), 180.0);
        QCOMPARE(b["现金"].toDouble(), 180.0);
        QCOMPARE(b["储值卡"].toDouble(), 0.0);
        QCOMPARE(b["代金券"].toDouble(), 0.0);
        QCOMPARE(b["信用卡"].toDouble(), 0.0);
        // Fields that do not apply to a bill hold "*" rather than an empty text, the member's
        // number and name among them.
        QCOMPARE(b["信用卡号"].toString(), QString("*"));
        QCOMPARE(b["签单人"].toString(), QString("*"));
        QCOMPARE(b["收款方式"].toString(), QString("现金"));
        QCOMPARE(b["收款时间"].toString(), QString("2026-12-21 20:15:00"));
        QCOMPARE(b["进店时间"].toString(), QString("2026-12-21 18:00:00"));
        QCOMPARE(b["收款人"].toString(), QString("收银员甲"));
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["当前状态"].toString(), QString("已离店"));
        QCOMPARE(b["会员编号"].toString(), QString("*"));
        QCOMPARE(b["会员姓名"].toString(), QString("*"));
        QCOMPARE(b["结帐备注"].toString(), QString("靠窗"));
        // The number shown at opening is recorded in 结帐单号 by the posting, not before.
        QCOMPARE(scalar("select [单据号] from [结帐单号]").toString(), QString("ZD202612210001"));
        // The inner select fixes the row order before group_concat joins the rows. 应收金额 is a real
        // number, hence 60.0, while the quantity is text and keeps the "---" of the room fee.
        QCOMPARE(
            scalar("select group_concat([消费项目]||'/'||[消费数量]||'/'||[应收金额]||'/'||[帐单号]||'/'||"
                   "[入帐时间]||'/'||[消费结束时间], '|') from (select * from [结帐清单] order by rowid)")
                .toString(),
            QString("咖啡/2/60.0/ZD202612210001/2026-12-21 18:10:00/2026-12-21 20:15:00|"
                    "红酒/1/100.0/ZD202612210001/2026-12-21 18:10:00/2026-12-21 20:15:00|"
                    "房间费/---/20.0/ZD202612210001/2026-12-21 18:10:00/2026-12-21 20:15:00"));
        QCOMPARE(goods("C1"), 18.0);
        QCOMPARE(goods("C1", "销售总数"), 2.0);
        QCOMPARE(warehouse("C1"), 18.0);
        // The untracked wine keeps its stock of 20, but its sale is still counted.
        QCOMPARE(goods("W1"), 20.0);
        QCOMPARE(goods("W1", "销售总数"), 1.0);
        QCOMPARE(status("A1"), QString("可供"));
        QCOMPARE(count("顾客开单"), 0);
        QCOMPARE(count("顾客消费"), 0);
        QVERIFY(!norviDMForm->ADODS_tmpjzd->isActive());
        QVERIFY(OpenReportPreviews().isEmpty()); // the print box is unticked
    }

    // A stored-value member: the card pays from its stored balance; spending and points credited;
    // the commission rows take the line's rate.
    void postsAStoredValueMember() {
        addTable("A1");
        addGoods("C1", "咖啡");
        openBill("KD1", "A1", 0);
        const qint64 line = addLine("KD1", "A1", "C1", "咖啡", "123.50", "1.00", "1", 123.5);
        // The commission row points to the line through 标记编号. Its rate starts at 1 and must become
        // the 0.9 that the line gets at checkout.
        exec("insert into [员工提成] ([员工姓名],[打折比例],[帐单号],[标记编号]) values ('小李',1,'KD1',:b)",
             {{"b", line}});
        setPoints(true, 10);
        Member m;
        m.balance = 200.1;
        m.spent = 3050;
        m.points = 5;
        m.cardDiscount = true;
        addMember(m);
        addLevel("九折", 0.9, 1);
        // Replaces the default level, so the line becomes 123.50 x 0.9 = 111.15.
        exec("update [会员信息] set [会员等级]='九折'");
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        QCOMPARE(label(syjzForm->Label25), QString("111.15"));
        QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("111.15"));
        syjzForm->BitBtn1->click();
        // 200.10 - 111.15 = 88.95 on the card and 3050 + 111.15 = 3161.15 spent. 111.15 at 10 yuan
        // a point gives 11 points, and with the 5 already there 16.
        QCOMPARE(member("储值卡余额"), 88.95);
        QCOMPARE(member("累计消费金额"), 3161.15);
        QCOMPARE(member("当前积分"), 16.0);
        const QVariantMap b = bill();
        QCOMPARE(b["收款方式"].toString(), QString("储值卡"));
        // 实收金额 leaves out what the card pays. There was no deposit, so nothing was received in
        // money and the whole 111.15 stands under 储值卡.
        QCOMPARE(b["实收金额"].toDouble(), 0.0);
        QCOMPARE(b["储值卡"].toDouble(), 111.15);
        QCOMPARE(b["消费金额"].toDouble(), 123.5);
        QCOMPARE(b["优惠金额"].toDouble(), 12.35);
        QCOMPARE(b["会员编号"].toString(), QString("M001"));
        QCOMPARE(b["会员姓名"].toString(), QString("王小明"));
        QCOMPARE(scalar("select [打折比例] from [员工提成]").toDouble(), 0.9);
        QCOMPARE(scalar("select [打折比例]||'/'||[应收金额] from [结帐清单]").toString(),
                 QString("0.90/111.15"));
    }

    void spendingAndPoints_data() {
        QTest::addColumn<bool>("collects");
        QTest::addColumn<bool>("pointsOn");
        QTest::addColumn<double>("points");
        // 123.50 at 10 yuan a point is 12.35, stored as 12. Points need both switches, the
        // member's own and the general one, whereas the spending is added in all three rows.
        QTest::newRow("10 yuan a point") << true << true << 12.0;
        QTest::newRow("member collects none") << false << true << 0.0;
        QTest::newRow("points off") << true << false << 0.0;
    }
    void spendingAndPoints() {
        QFETCH(bool, collects);
        QFETCH(bool, pointsOn);
        addTable("A1");
        openBill("KD1", "A1", 0);
        addLine("KD1", "A1", "X1", "茶", "123.50", "1.00", "1", 123.5);
        setPoints(pointsOn, 10);
        Member m;
        m.type = "折扣卡";
        m.spent = 3050;
        m.collects = collects;
        addMember(m);
        // A level with rate 1 keeps the bill at 123.50, so the figures depend on the points rules
        // alone.
        addLevel("原价", 1, 1);
        exec("update [会员信息] set [会员等级]='原价'");
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        syjzForm->CurrencyEdit2->setText("200");
        syjzForm->BitBtn1->click();
        QCOMPARE(member("累计消费金额"), 3173.5);
        QTEST(member("当前积分"), "points");
        QCOMPARE(member("储值卡余额"), 500.0);
        // The cash stored is the bill, not the 200 the guest handed over.
        QCOMPARE(bill()["现金"].toDouble(), 123.5);
    }

    // 80.00 to collect after a deposit of 100 from a stored-value card: 80 debited.
    // A deposit above the bill credits the card with the difference.
    void depositsAndTheCard_data() {
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("card");
        // 180 - 100 leaves 80 for the card, 500 - 80 = 420, and the deposit makes up the 100
        // received.
        QTest::newRow("deposit below") << 180.0 << 420.0 << 100.0 << 80.0;
        // 60 - 100 is -40: the card gains 40 and stands at 540, the bill stores -40 under 储值卡, and
        // the full deposit still counts as received. Received and card together give the bill in
        // both rows: 100 + 80 and 100 - 40.
        QTest::newRow("deposit above") << 60.0 << 540.0 << 100.0 << -40.0;
    }
    void depositsAndTheCard() {
        QFETCH(double, lines);
        addTable("A1");
        openBill("KD1", "A1", 100);
        addLine("KD1", "A1", "X1", "茶", "1", "1.00", "1", lines);
        addMember(Member{});
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        syjzForm->BitBtn1->click();
        QTEST(member("储值卡余额"), "balance");
        const QVariantMap b = bill();
        QTEST(b["实收金额"].toDouble(), "received");
        QTEST(b["现金"].toDouble(), "received");
        QTEST(b["储值卡"].toDouble(), "card");
        QCOMPARE(b["押金"].toDouble(), 100.0);
    }

    // Credit, free and cancelled bills pay nothing, keep no deposit, still write lines and move stock.
    void boxedBills_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("state");
        QTest::newRow("credit") << 2 << "挂帐";
        QTest::newRow("free") << 3 << "免费";
        QTest::newRow("cancelled") << 4 << "退单";
    }
    void boxedBills() {
        QFETCH(int, box);
        walkInBill();
        Member m;
        m.spent = 10;
        addMember(m);
        // At one yuan a point a bill credited by mistake would show at once in the points, which
        // must stay at 0.
        setPoints(true, 1);
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        // The two leading null entries make the index equal the number in the check box's name.
        QCheckBox *boxes[] = {nullptr, nullptr, syjzForm->CheckBox2, syjzForm->CheckBox3,
                              syjzForm->CheckBox4};
        boxes[box]->setChecked(true);
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = bill();
        // Comes before the zero checks on purpose: an empty result from bill() would also read as
        // 0, and the state shows that a bill was stored.
        QTEST(b["结帐状态"].toString(), "state");
        for (const char *col : {"押金", "实收金额", "现金", "储值卡", "代金券", "信用卡"})
            QCOMPARE(b[QString::fromUtf8(col)].toDouble(), 0.0);
        // The member's card still decides the stored method, even though no amount is taken from
        // it.
        QCOMPARE(b["收款方式"].toString(), QString("储值卡"));
        QCOMPARE(count("结帐清单"), 3);
        QCOMPARE(goods("C1"), 18.0);
        QCOMPARE(status("A1"), QString("可供"));
        QCOMPARE(count("顾客开单"), 0);
        QCOMPARE(member("储值卡余额"), 500.0);
        QCOMPARE(member("累计消费金额"), 10.0);
        QCOMPARE(member("当前积分"), 0.0);
    }

    // Every table of a merged bill is freed, or reserved when a reservation waits for it.
    void tablesOfTheBill() {
        addTable("A1");
        addTable("A2");
        addTable("A3");
        openBill("KD1", "A1", 30);
        openBill("KD1", "A2", 20);
        addLine("KD1", "A1", "X", "茶", "10", "1.00", "1", 10);
        addLine("KD1", "A2", "X", "茶", "10", "1.00", "1", 15);
        // A reservation that is still waiting (预订中) turns A2 to 预订. The guests of the one on A1
        // have arrived (已到), so that table is simply free.
        exec("insert into [预订包间] ([预订状态],[餐台编号]) values ('预订中','A2'), ('已到','A1')");
        open("A2");
        QCOMPARE(label(syjzForm->Label26), QString("50.00"));
        QCOMPARE(label(syjzForm->Label25), QString("25.00"));
        TestUiScript ui;
        syjzForm->BitBtn1->click();
        QCOMPARE(status("A1"), QString("可供"));
        QCOMPARE(status("A2"), QString("预订"));
        // Occupied, but not part of the bill, so its state must not move.
        QCOMPARE(status("A3"), QString("占用"));
        // Both stored lines carry A2, the table the checkout was opened for, also the one ordered
        // at A1.
        QCOMPARE(scalar("select group_concat([餐台号]) from [结帐清单]").toString(), QString("A2,A2"));
        QCOMPARE(bill()["实收金额"].toDouble(), 25.0);
        QCOMPARE(count("顾客开单"), 0);
        QCOMPARE(count("顾客消费"), 0);
        // the board shows the new images at once
        for (QListWidget *l : mainForm->ctlb)
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->text() == "A2") QVERIFY(!l->item(i)->icon().isNull());
    }

    // Each statement of a stored-value posting failing in turn leaves the database as it was and
    // the window as the operator filled it; the completed run stores everything.
    void postingIsAllOrNothing() {
        walkInBill();
        const qint64 id = scalar("select min([编号]) from [顾客消费]").toLongLong();
        // This row and the reservation below give the posting more to update, so failures in those
        // steps are tried as well.
        exec("insert into [员工提成] ([员工姓名],[打折比例],[标记编号]) values ('小李',1,:b)", {{"b", id}});
        exec("insert into [预订包间] ([预订状态],[餐台编号]) values ('预订中','A1')");
        setPoints(true, 10);
        Member m;
        m.cardDiscount = true;
        addMember(m);
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        syjzForm->Edit2->setText("生日");
        // 60 x 0.85 + 100 x 0.85 + 20 x 0.5 = 51 + 85 + 10 = 146, less the deposit of 100 gives 46
        // for the card.
        QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("46.00"));
        // The block runs again after each failed try. The two checks at its start therefore prove
        // that the remark and the payment survived the failure and the operator can simply press
        // the button again.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            QCOMPARE(syjzForm->Edit2->text(), QString("生日"));
            QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("46.00"));
            syjzForm->BitBtn1->click();
        });
        QCOMPARE(member("储值卡余额"), 454.0);
        // Spending counts the whole 146, deposit included, and earns 14 points at 10 yuan each;
        // the card is charged only 46.
        QCOMPARE(member("累计消费金额"), 146.0);
        QCOMPARE(member("当前积分"), 14.0);
        QCOMPARE(bill()["结帐备注"].toString(), QString("生日"));
        QCOMPARE(bill()["储值卡"].toDouble(), 46.0);
        QCOMPARE(count("结帐单"), 1);
        // The failed tries must not use up numbers: one is recorded, for the one bill that was
        // stored.
        QCOMPARE(count("结帐单号"), 1);
        QCOMPARE(count("结帐清单"), 3);
        QCOMPARE(goods("C1"), 18.0);
        QCOMPARE(warehouse("C1"), 18.0);
        QCOMPARE(status("A1"), QString("预订"));
        QCOMPARE(scalar("select [打折比例] from [员工提成]").toDouble(), 0.85);
        QCOMPARE(count("顾客开单"), 0);
    }

    // With the receipt asked for, whatever statement fails the checkout is either not stored (the
    // error shown, the window open) or stored and closed: the receipt's data is read before the
    // commit.
    void storedCheckoutIsNeverAnError() {
        walkInBill();
        exec("update [用户信息] set [用户名称]='咖啡馆'");
        syjzForm->CheckBox5->setChecked(true);
        TestUiScript ui;
        // Builds the starting point of a try. A stored checkout closes the work table and leaves a
        // preview open, so the bill is opened afresh, the previews are removed and the payment
        // typed again.
        const auto prepare = [&] {
            for (TVaskPreview *p : OpenReportPreviews())
                delete p;
            open("A1");
            syjzForm->CurrencyEdit2->setText("100");
        };
        prepare();
        int accepted = 0;
        const AllOrNothingResult r = RunFailingEachStatement(
            db->connection(),
            [&] {
                ui.clear();
                // -1 is neither Accepted nor Rejected, so an Accepted found afterwards was set by
                // this click and not left over from an earlier run.
                syjzForm->setResult(-1);
                syjzForm->BitBtn1->click();
                bool dbError = false;
                for (const TestUiScript::Message &m : ui.messages)
                    dbError = dbError || m.dbError;
                const bool done = syjzForm->result() == QDialog::Accepted;
                // Exactly one of the two must hold. Both together would be a stored checkout
                // reported as an error, and neither would be a failure nobody hears of.
                QVERIFY2(done != dbError, qPrintable(ui.texts().join(" / ")));
                if (done) ++accepted;
            },
            prepare);
        QVERIFY2(r.ok, qPrintable(r.failure));
        // The tries whose failure came after the commit are accepted too, and one more is the run
        // in which nothing failed.
        QCOMPARE(accepted, r.afterCommit + 1);
        QCOMPARE(count("结帐单"), 1);
        QCOMPARE(OpenReportPreviews().size(), 1);
    }

    // Opening fills the work table and member entry rewrites its lines: either is whole or not done.
    void openingAndEntryAreAllOrNothing() {
        addTable("P1", "包间");
        addGoods("C1", "咖啡");
        openBill("KD9", "P1", 0);
        addLine("KD9", "P1", "C1", "咖啡", "30.00", "1.00", "2", 60);
        addLine("KD9", "P1", "cde345", "房间费", "---", "1.00", "---", 40);
        addLine("KD9", "P1", "abc123", "最低消费补差", "100.00", "1.00", "1", 100);
        Member m;
        m.type = "折扣卡";
        addMember(m);
        RebuildTableBoard();
        mainForm->xzct = "P1";
        ShowTableInfo("P1");
        TestUiScript ui;
        // A row left from an earlier checkout. The count of 3 after opening shows that it was
        // cleared, and a failed opening must leave it in place.
        exec("insert into [临时结帐单] ([编号],[消费项目],[消费金额]) values (77,'上一张单',5)");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { syjzForm->prepareTableCheckout("P1"); });
        QCOMPARE(count("临时结帐单"), 3);
        // The last function opens the bill again, as an entry must start from the lines as ordered
        // and with the member field unlocked.
        QVERIFY_ALL_OR_NOTHING(
            db->connection(),
            [&] {
                syjzForm->Edit1->setText("M001");
                syjzForm->Edit1KeyPress();
            },
            [&] { syjzForm->prepareTableCheckout("P1"); });
        // Coffee 60 x 0.85 = 51, room fee 40 x 0.5 = 20 and top-up 200 - 51 = 149, together 220.
        // The room fee does not count towards the minimum.
        QCOMPARE(label(syjzForm->Label25), QString("220.00"));
        QCOMPARE(scalar("select group_concat([消费金额]) from (select * from [临时结帐单] order by rowid)")
                     .toString(),
                 QString("51.0,20.0,149.0"));
    }

    // The receipt after posting, and before it with 打印清单.
    void receipt() {
        addTable("A1");
        exec("update [用户信息] set "
             "[用户名称]='Velmo咖啡厅',[联系电话]='0571-88886666',[联系地址]='文三路1号'");
        openBill("KD1", "A1", 0);
        // The quantities run 1, 2, 3 over ten lines and add up to 19, so the bill is 19 x 12.50 =
        // 237.50.
        for (int i = 0; i < 10; ++i)
            addLine("KD1", "A1", "X" + QString::number(i), QString("拿铁咖啡%1号").arg(i), "12.50", "1.00",
                    QString::number(i % 3 + 1), 12.5 * (i % 3 + 1));
        addMember(Member{});
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        // Prints before anything is posted. The receipt already shows the balance as it will be,
        // 500 - 237.50 = 262.50, and the number the bill will get, yet no bill is stored.
        syjzForm->BitBtn3->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        RenderedReport before = OpenReportPreviews().first()->report();
        // The paper grows with the bill: ten lines give 140 here and four lines give 104 in
        // walkInReceiptAndFourLines(), which is 6 for each further line.
        QCOMPARE(before.paper.height, 140.0);
        QCOMPARE(before.paper.width, 58.0);
        QVERIFY(before.findText(0, "卡内余额：" + QString("%1").arg(500 - 237.5, 0, 'f', 2)));
        QVERIFY(before.findText(0, "结帐单号：ZD202612210001"));
        QCOMPARE(count("结帐单"), 0);

        syjzForm->CheckBox5->setChecked(true);
        syjzForm->BitBtn1->click();
        // The first preview is still open, so the receipt of the posting is the second and stands
        // last in the list.
        QCOMPARE(OpenReportPreviews().size(), 2);
        const RenderedReport r = OpenReportPreviews().last()->report();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.paper.height, 140.0);
        for (const QString &t :
             {QString("Velmo咖啡厅"), QString("结帐单号：ZD202612210001"), QString("结帐台位：A1"),
              QString("宾客姓名：王小明/M001"), QString("消费合计：237.50"), QString("卡内余额：262.50"),
              QString("收款时间：26-12-21 20:15"), QString("收 款 人：收银员甲"),
              QString("谢谢光临，欢迎再次惠顾！"), QString("电话：0571-88886666"), QString("地址：文三路1号"),
              QString("拿铁咖啡9号")})
            QVERIFY2(r.findText(0, t), qPrintable(t));
        // a page to look at
        QPdfWriter pdf(QDir::temp().filePath("checkout-receipt.pdf"));
        QVERIFY(printReport(r, &pdf));
    }

    void walkInReceiptAndFourLines() {
        addTable("A1");
        openBill("KD1", "A1", 0);
        for (int i = 0; i < 4; ++i)
            addLine("KD1", "A1", "X", "茶", "5", "1.00", "1", 5);
        open("A1");
        syjzForm->BitBtn3->click();
        const RenderedReport r = OpenReportPreviews().last()->report();
        QCOMPARE(r.paper.height, 104.0);
        QVERIFY(r.findText(0, "宾客姓名：普通宾客"));
        // The label may be missing or empty for a walk-in guest; both pass, and text in it fails.
        QCOMPARE(r.findNamed(0, "QRLabel5") ? r.findNamed(0, "QRLabel5")->text : QString(), QString());
    }

    // The member's text goes out after the commit; a gateway that fails never undoes the posting.
    void textToTheMember_data() {
        QTest::addColumn<bool>("gatewayUp");
        QTest::newRow("gateway up") << true;
        QTest::newRow("gateway silent") << false;
    }
    void textToTheMember() {
        QFETCH(bool, gatewayUp);
        FakeGateway gateway;
        mainForm->wgdz = gateway.url();
        mainForm->dxqm = "Velmo";
        // The login has to succeed before the delay is set, and its request is cleared afterwards,
        // so that the count below covers the member's message alone.
        QCOMPARE(SmsLogin("acct", "pw"), SmsLoginOutcome::LoggedIn);
        mainForm->xfdx = true;
        if (!gatewayUp) gateway.setDelayMs(60000);
        gateway.clearRequests();
        walkInBill();
        addMember(Member{});
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        syjzForm->BitBtn1->click();
        // One request in both rows: a silent gateway is not asked a second time.
        QCOMPARE(gateway.requestCount(), 1);
        // The body travels in GBK and is converted back before comparing. The amount in the text
        // is the whole bill of 180, not the 80 taken from the card.
        QCOMPARE(FromGbk(gateway.lastRequest().body),
                 QString("action=send&userid=\"\"&account=acct&password=pw&mobile=13800000001&content="
                         "会员：王小明(储值卡)"
                         "(M001)于12月21日 20:15消费￥180.00元【Velmo】&\r\n"));
        QCOMPARE(ui.lastText(), gatewayUp ? QString("短信发送成功！") : QString("短信发送失败！"));
        // The bill and the debit, 500 - 80 = 420, are the same whether or not the message was
        // delivered.
        QCOMPARE(count("结帐单"), 1);
        QCOMPARE(member("储值卡余额"), 420.0);
        QCOMPARE(syjzForm->result(), int(QDialog::Accepted));
        SmsLogout();
        mainForm->xfdx = false;
    }

    // A stored-value card short at checkout: the top-up question answered OK, a top-up stored in
    // the top-up dialog, then the posting started again pays from the new balance.
    void shortBalanceTopUpThenPost() {
        walkInBill(); // 80.00 to collect after the deposit of 100
        Member m;
        m.balance = 30;
        addMember(m);
        open("A1");
        TestUiScript ui;
        enterMember("M001");
        QCOMPARE(syjzForm->CurrencyEdit2->text(), QString("80.00"));
        QString shown;
        // Plays the top-up dialog. The values it opens with are noted before anything is typed, to
        // show that the checkout handed over the member and the stored balance.
        ui.onModal["hyczForm"] = [&](QDialog *) -> int {
            shown = QString("%1/%2/%3")
                        .arg(hyczForm->czms)
                        .arg(hyczForm->Label7->text(), hyczForm->Label9->text());
            hyczForm->CurrencyEdit1->setText("100");
            hyczForm->BitBtn1->click();
            return hyczForm->result();
        };
        // The first answer confirms the checkout, the second agrees to the top-up.
        ui.answers = {true, true};
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？",
                                          "充值成功！当前卡内总金额为：130.00"}));
        QCOMPARE(ui.modals, QStringList{"hyczForm"});
        QCOMPARE(shown, QString("2/M001/30.00"));
        // the top-up is stored; the checkout waits for the operator
        QCOMPARE(label(syjzForm->Label23), QString("130.00"));
        QCOMPARE(member("储值卡余额"), 130.0);
        QCOMPARE(scalar("select [本次充值金额]||'/'||[折兑后金额]||'/'||[收款人] from [会员充值]").toString(),
                 QString("100.0/100.0/收银员甲"));
        // The top-up may leave a row of its own in 结帐单 with the state 充值卡充值, so that state is
        // excluded when checking that the checkout itself is not stored yet.
        QCOMPARE(scalar("select count(*) from [结帐单] where [结帐状态]<>'充值卡充值'").toInt(), 0);
        QCOMPARE(count("顾客开单"), 1);
        QVERIFY(norviDMForm->ADODS_tmpjzd->isActive()); // the window stays open

        // The top-up does not resume the posting. The operator presses the button again and is
        // asked again.
        ui.clear();
        ui.answers = {true};
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        // 30 + 100 - 80 = 50. The spending is the full 180, since the deposit of 100 paid part of
        // the bill.
        QCOMPARE(member("储值卡余额"), 50.0);
        QCOMPARE(member("累计消费金额"), 180.0);
        const QVariantMap b = bill();
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["收款方式"].toString(), QString("储值卡"));
        QCOMPARE(b["储值卡"].toDouble(), 80.0);
        QCOMPARE(b["实收金额"].toDouble(), 100.0);
        QCOMPARE(b["会员编号"].toString(), QString("M001"));
        QCOMPARE(count("结帐清单"), 3);
        QCOMPARE(count("顾客开单"), 0);
        QCOMPARE(syjzForm->result(), int(QDialog::Accepted));
    }

    // Settling a credit bill updates the stored bill only, then credits spending and points.
    void settlesACreditBill() {
        // The guests left the day before, so the table is free and has no open bill. Settling must
        // not change its state.
        addTable("A1", "大厅", "可供");
        exec("insert into [结帐单] "
             "([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[收款方式],[现金],"
             "[储值卡],[收款时间],[进店时间],[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注]) values "
             "('ZD202612200003','A1',0,88,0,0,'现金',0,0,'2026-12-20 21:00:00','2026-12-20 19:00:00','挂帐',"
             "'已离店','M001','王小明','*')");
        exec("insert into [临时结帐单] ([编号],[餐台号],[项目编码],[消费项目],[消费数量],[消费金额]) values "
             "(1,'A1','C1','咖啡','1',88)");
        setPoints(true, 10);
        addMember(Member{});
        addGoods("C1", "咖啡");
        TestUiScript ui;
        syjzForm->prepareTableCheckout("A1");
        // With gzjz set, BitBtn1 settles the stored bill named in Label17 instead of creating a
        // new one. The labels below supply the amounts and the member, and are filled by hand
        // here.
        syjzForm->gzjz = true;
        syjzForm->Label17->setText("ZD202612200003");
        syjzForm->Label20->setText("88.00");
        syjzForm->Label21->setText("王小明(储值卡)");
        syjzForm->Label23->setText("500.00");
        syjzForm->Label25->setText("88.00");
        syjzForm->Label26->setText("0.00");
        syjzForm->Label27->setText("0.00");
        syjzForm->Label14->setText("扣除储值：");
        syjzForm->Edit1->setText("M001");
        syjzForm->CurrencyEdit1->setValue(88);
        exec("insert into [临时结帐单] ([编号],[餐台号],[项目编码],[消费项目],[消费数量],[消费金额]) values "
             "(1,'A1','C1','咖啡','1',88)");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { syjzForm->BitBtn1->click(); });
        const QVariantMap b = bill("ZD202612200003");
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["收款方式"].toString(), QString("储值卡"));
        QCOMPARE(b["储值卡"].toDouble(), 88.0);
        QCOMPARE(b["实收金额"].toDouble(), 0.0);
        // The payment time moves to the day of settling, while the time of arrival stays as it was
        // on the credit bill.
        QCOMPARE(b["收款时间"].toString(), QString("2026-12-21 20:15:00"));
        QCOMPARE(b["进店时间"].toString(), QString("2026-12-20 19:00:00"));
        QCOMPARE(count("结帐单"), 1);
        // Lines, number and stock belong to the day the credit was given. Writing them again would
        // count the same coffee twice, so all three must be unchanged.
        QCOMPARE(count("结帐清单"), 0);
        QCOMPARE(count("结帐单号"), 0);
        QCOMPARE(goods("C1"), 20.0);
        QCOMPARE(status("A1"), QString("可供"));
        // 500 - 88 = 412, and 88 at 10 yuan a point gives 8 points. Spending and points come at
        // this moment because a credit posting gives none.
        QCOMPARE(member("储值卡余额"), 412.0);
        QCOMPARE(member("累计消费金额"), 88.0);
        QCOMPARE(member("当前积分"), 8.0);
    }

    // A whole visit: a bill opened at 18:00 with a billing type, ordered, two hours by the clock
    // priced by the minute timer, then a stored-value member checks out from the main window.
    void wholeVisit() {
        exec("insert into [包间计费类型] "
             "([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
             "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
             "values "
             "('按时',60,0,0,'按计费单位',0,0,0,0,1,0)");
        // There is no column list, so the values must follow the order of the table's columns. The
        // slot covers the whole day at 30.
        exec("insert into [计费时间段] values ('按时',0,24,1,30)");
        addTable("P1", "包间");
        addGoods("C1", "咖啡");
        addGoods("K1", "蛋糕");
        // init() has set the clock to 20:15. It goes back to 18:00 so that the visit starts
        // together with its bill.
        clock_control::setFixed(kEntered);
        openBill("KD202612210001", "P1", 50, "按时");
        addLine("KD202612210001", "P1", "abc123", "最低消费补差", "200.00", "1.00", "1", 200);
        addLine("KD202612210001", "P1", "cde345", "房间费", "---", "1.00", "---", 0);
        const qint64 coffee = addLine("KD202612210001", "P1", "C1", "咖啡", "30.00", "1.00", "3", 90);
        addLine("KD202612210001", "P1", "K1", "蛋糕", "25.00", "1.00", "2", 50);
        // The goods are 90 + 50 = 140, so 60 is missing to the minimum of 200. The line is set to
        // what ordering would have left.
        exec("update [顾客消费] set [消费金额]=60,[项目单价]='60.00' where [项目编码]='abc123'");
        exec("insert into [员工提成] ([员工姓名],[打折比例],[帐单号],[标记编号]) values "
             "('小李',1,'KD202612210001',:b)",
             {{"b", coffee}});
        clock_control::advance(2 * 3600);
        // The tick is run by hand instead of waiting for a timer, and fills in the room fee that
        // was still 0. It is read right after, because posting deletes the guest's lines.
        QVERIFY(RunMinuteTick());
        const double roomFee =
            scalar("select [消费金额] from [顾客消费] where [项目编码]='cde345'").toDouble();
        QCOMPARE(roomFee, 60.0); // two hours at 30
        setPoints(true, 10);
        Member m;
        m.cardDiscount = true;
        m.balance = 1000;
        addMember(m);

        TestUiScript ui;
        // The whole checkout happens inside the modal call, as it does for an operator;
        // ToolButton3Click() returns once the posting has closed the window.
        ui.onModal["syjzForm"] = [&](QDialog *) -> int {
            enterMember("M001");
            syjzForm->BitBtn1->click();
            return syjzForm->result();
        };
        mainForm->xzct = "P1";
        ShowTableInfo("P1");
        mainForm->ToolButton3Click();
        QCOMPARE(ui.modals, QStringList{"syjzForm"});
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});

        // goods 140 at 0.85 = 119 against a minimum of 200: top-up 81; room fee at half
        const double fee = roomFee * 0.5;
        // 119 + 81 + 30 = 230. After the deposit of 50 the card pays 180, which leaves 820 of its
        // 1000.
        const double due = 119 + 81 + fee;
        const QVariantMap b = bill();
        QCOMPARE(b["帐单号"].toString(), QString("ZD202612210001"));
        QCOMPARE(b["餐台号"].toString(), QString("P1"));
        QCOMPARE(b["进店时间"].toString(), QString("2026-12-21 18:00:00"));
        QCOMPARE(b["收款时间"].toString(), QString("2026-12-21 20:00:00"));
        QCOMPARE(b["押金"].toDouble(), 50.0);
        QCOMPARE(b["储值卡"].toDouble(), due - 50);
        QCOMPARE(b["实收金额"].toDouble(), 50.0);
        // The amount before member discounts, 60 + 60 + 140 = 260, with the top-up as it stood
        // before the member was entered.
        QCOMPARE(b["消费金额"].toDouble(), 60 + roomFee + 140);
        QCOMPARE(member("储值卡余额"), 1000 - (due - 50));
        QCOMPARE(member("累计消费金额"), due);
        // 230 at 10 yuan a point is 23; the conversion to int drops any part of a point.
        QCOMPARE(member("当前积分"), double(int(due / 10)));
        QCOMPARE(scalar("select group_concat([消费项目]||':'||[应收金额]||':'||[打折比例], ' ') from "
                        "(select * from [结帐清单] order by rowid)")
                     .toString(),
                 QString("最低消费补差:81.0:1.00 房间费:%1:0.50 咖啡:76.5:0.85 蛋糕:42.5:0.85")
                     .arg(QString::number(fee, 'f', 1)));
        // Three coffees from 20 leave 17, and two cakes leave 18 in the warehouse.
        QCOMPARE(goods("C1"), 17.0);
        QCOMPARE(goods("C1", "销售总数"), 3.0);
        QCOMPARE(warehouse("K1"), 18.0);
        QCOMPARE(scalar("select [打折比例] from [员工提成]").toDouble(), 0.85);
        QCOMPARE(status("P1"), QString("可供"));
        QCOMPARE(count("顾客开单"), 0);
        QCOMPARE(count("顾客消费"), 0);
        QCOMPARE(scalar("select [单据号] from [结帐单号]").toString(), QString("ZD202612210001"));
    }
};

// Supplies main() with the application object that the forms need as widgets. The class with
// Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestCheckout)
#include "tst_checkout.moc"
