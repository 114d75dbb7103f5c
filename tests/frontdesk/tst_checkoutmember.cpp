/*
 * Checks card refusal, the daily use limit, discount factors and credit settlement against fixed
 * expected values, including the exact Chinese wording shown to staff. Qt Test pairs a slot with
 * the one of the same name ending in _data and runs it once for each row, fetching columns by name
 * and type. The rule tests build a MemberCard in memory, while the two reading tests insert rows
 * through the shared db member and read them back. Database setup and teardown surround every run,
 * so no row depends on what another one stored.
 */
#include "core/norviDM.h"
#include "frontdesk/checkoutmember.h"
#include "tests/support/testdb.h"

#include <QtTest>
#include <memory>

// The member of a checkout without its window: the card checks, the discount factors, and the
// figures a credit bill is settled with.
class TestCheckoutMember : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Passed in as the current day, so the expiry and day-count results don't change with the date
    // of the run.
    const QDate kToday{2026, 12, 21};

    // A usable, permanent card that each test then spoils in one respect. Level, limit and factor
    // fields keep the MemberCard defaults, so a test that depends on them has to set them.
    static MemberCard card(const QString &type = "储值卡") {
        MemberCard c;
        c.found = true;
        c.no = "M001";
        c.name = "王小明";
        c.cardType = type;
        c.level = "金卡";
        c.status = "可用";
        c.permanent = true;
        return c;
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(), so the global is set before any TestDatabase is built.
    void initTestCase() { norviDMForm = new TnorviDMForm; }
    void init() { db = std::make_unique<TestDatabase>(); }
    // Drops the database before the next init(). Without this, make_unique would build the new one
    // while the old one still existed, as the assignment frees the old object last.
    void cleanup() { db.reset(); }

    void cardRefusal_data() {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("refusal");
        // Must stay the same day as kToday: the rows are laid out around this date, but
        // cardRefusal() checks against kToday.
        const QDate today(2026, 12, 21);
        QTest::newRow("valid") << true << "可用" << false << today.addDays(30) << "";
        QTest::newRow("no such member")
            << false << "" << false << QDate() << "没有此会员，请查看会员输入是否有误！";
        QTest::newRow("stopped") << true << "停用" << true << QDate() << "此会员卡已经停用！";
        // Both reasons apply here, so the row fixes the order of the checks: status comes before
        // expiry.
        QTest::newRow("stopped and expired: stopped first")
            << true << "停用" << false << today.addDays(-1) << "此会员卡已经停用！";
        QTest::newRow("expired yesterday")
            << true << "可用" << false << today.addDays(-1) << "此会员卡已经过期！";
        // The expiry date is itself still a valid day; refusal starts the day after.
        QTest::newRow("expires today") << true << "可用" << false << today << "";
        QTest::newRow("permanent, long expired") << true << "可用" << true << QDate(2001, 1, 1) << "";
        // A null QDate sorts before every valid date, so a bare "expiry < today" would wrongly
        // refuse this card.
        QTest::newRow("no expiry stored") << true << "可用" << false << QDate() << "";
    }
    void cardRefusal() {
        QFETCH(bool, found);
        QFETCH(QString, status);
        QFETCH(bool, permanent);
        QFETCH(QDate, expiry);
        MemberCard c = card();
        c.found = found;
        c.status = status;
        c.permanent = permanent;
        c.expiry = expiry;
        QTEST(CardRefusal(c, kToday), "refusal");
    }

    void dailyLimit_data() {
        QTest::addColumn<bool>("hasLevel");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("not limited") << true << false << 0 << 9 << "";
        // Zero is a real limit, not a sign for unlimited: with 0 uses, 0 >= 0 already refuses.
        QTest::newRow("limit 0 refuses always")
            << true << true << 0 << 0 << "此卡每天限制使用0次，今天已使用0次！";
        // The count excludes the checkout being made: 1 used of 2 passes, 2 used of 2 is refused.
        QTest::newRow("second of 2") << true << true << 2 << 1 << "";
        QTest::newRow("third of 2") << true << true << 2 << 2 << "此卡每天限制使用2次，今天已使用2次！";
        QTest::newRow("limit lowered after five")
            << true << true << 2 << 5 << "此卡每天限制使用2次，今天已使用5次！";
        // The limit belongs to the level, so without a level row it is ignored even though limited
        // is set and 3 uses exceed 0.
        QTest::newRow("no level row") << false << true << 0 << 3 << "";
    }
    void dailyLimit() {
        QFETCH(bool, hasLevel);
        QFETCH(bool, limited);
        QFETCH(int, limit);
        QFETCH(int, used);
        MemberCard c = card();
        c.hasLevel = hasLevel;
        c.limited = limited;
        c.limit = limit;
        QTEST(DailyLimitRefusal(c, used), "refusal");
    }

    // The day's checkouts count credit, free and cancelled bills, not top-ups nor other days.
    void checkoutsOfTheDay() {
        const auto bill = [&](const QString &no, const QString &state, const QString &time) {
            db->exec("insert into [结帐单] ([帐单号],[会员编号],[结帐状态],[收款时间]) values (:z,:m,:s,:t)",
                     {{"z", no}, {"m", "M001"}, {"s", state}, {"t", time}});
        };
        // Bills 1 and 3 sit on the first and last second of the day and both count; 6 and 7 lie
        // one second outside it. Bill 5 falls within the day but is left out for its state, which
        // leaves 1 to 4.
        bill("1", "已结帐", "2026-12-21 00:00:00");
        bill("2", "挂帐", "2026-12-21 12:00:00");
        bill("3", "免费", "2026-12-21 23:59:59");
        bill("4", "退单", "2026-12-21 18:00:00");
        bill("5", "充值卡充值", "2026-12-21 18:00:00");
        bill("6", "已结帐", "2026-12-20 23:59:59");
        bill("7", "已结帐", "2026-12-22 00:00:00");
        QCOMPARE(CheckoutsOfTheDay("M001", kToday), qint64(4));
        QCOMPARE(CheckoutsOfTheDay("M002", kToday), qint64(0));
    }

    void readsTheCardAndItsLevel() {
        db->exec("insert into [会员等级] ([会员等级],[商品打折],[房间费打折],[限制使用],[限制次数]) values "
                 "('金卡',0.85,0.5,1,2)");
        // The level name '金卡' is what links this member to the level row above, from which the
        // limit and both factors come.
        db->exec(
            "insert into [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
            "[当前积分],[密码],[当前状态],[永久会员],[有效日期]) values ('M001','王小明','储值卡',12.5,1,"
            "'金卡',7,'pw','可用',0,'2027-01-31 00:00:00')");
        const MemberCard c = ReadMemberCard("M001");
        QVERIFY(c.found && c.hasLevel && c.limited && c.cardDiscount);
        QCOMPARE(c.name, QString("王小明"));
        QCOMPARE(c.balance, 12.5);
        QCOMPARE(c.points, qint64(7));
        QCOMPARE(c.limit, qint64(2));
        QCOMPARE(c.goodsFactor, 0.85);
        QCOMPARE(c.roomFactor, 0.5);
        QCOMPARE(c.expiry, QDate(2027, 1, 31));
        // An unknown number yields a card with found false, which callers can still pass on to
        // PaysByStoredValue.
        const MemberCard gone = ReadMemberCard("M404");
        QVERIFY(!gone.found && !gone.hasLevel);
        QVERIFY(!PaysByStoredValue(gone));
    }

    void discountFactors_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cardDiscount");
        QTest::addColumn<bool>("hasLevel");
        QTest::addColumn<bool>("discounts");
        QTest::addColumn<double>("goods");
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("label");
        QTest::newRow("discount card") << "折扣卡" << false << true << true << 0.85 << 0.5 << "0.85";
        QTest::newRow("stored value") << "储值卡" << false << true << false << 1.0 << 1.0 << "无";
        QTest::newRow("stored value with card discount")
            << "储值卡" << true << true << true << 0.85 << 0.5 << "0.85";
        // Whether lines are discounted and by how much are separate answers: this card type
        // discounts, but with no level row both factors stay 1.0, labelled "无".
        QTest::newRow("discount card, no level row")
            << "折扣卡" << false << false << true << 1.0 << 1.0 << "无";
    }
    void discountFactors() {
        QFETCH(QString, type);
        QFETCH(bool, cardDiscount);
        QFETCH(bool, hasLevel);
        MemberCard c = card(type);
        c.cardDiscount = cardDiscount;
        c.hasLevel = hasLevel;
        // Set for every row, so an expected 1.0 proves that the stored factors were deliberately
        // passed over.
        c.goodsFactor = 0.85;
        c.roomFactor = 0.5;
        QTEST(DiscountsTheLines(c), "discounts");
        const DiscountFactors f = MemberDiscountFactors(c);
        QTEST(f.goods, "goods");
        QTEST(f.room, "room");
        QTEST(RateLabel(f.goods), "label");
    }

    // What a credit bill opens with in the checkout window; a member who is gone pays in cash.
    void creditSettlement_data() {
        QTest::addColumn<QString>("type"); // empty: the member is gone
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("round");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("collect");
        QTest::addColumn<bool>("storedValue");
        QTest::addColumn<QString>("memberLabel");
        QTest::addColumn<QString>("rateLabel");
        QTest::newRow("300 less 20, stored value")
            << "储值卡" << 300.0 << 0.0 << 20.0 << false << 280.0 << 280.0 << true << "王小明(储值卡)"
            << "0.9";
        // 300.5 - 20 = 280.5 is collected as 281, which rules out both truncation and rounding
        // halves to even (280). The due figure keeps its fraction.
        QTest::newRow("280.50 in whole yuan")
            << "储值卡" << 300.5 << 0.0 << 20.0 << true << 280.5 << 281.0 << true << "王小明(储值卡)"
            << "0.9";
        QTest::newRow("with a deposit")
            << "折扣卡" << 300.0 << 50.0 << 20.0 << false << 230.0 << 230.0 << false << "王小明(折扣卡)"
            << "0.9";
        QTest::newRow("67.50 in whole yuan")
            << "储值卡" << 67.5 << 0.0 << 0.0 << true << 67.5 << 68.0 << true << "王小明(储值卡)"
            << "0.9";
        QTest::newRow("member gone") << "" << 90.0 << 0.0 << 0.0 << false << 90.0 << 90.0 << false
                                     << "王小明()"
                                     << "无";
    }
    void creditSettlement() {
        QFETCH(QString, type);
        QFETCH(double, amount);
        QFETCH(double, deposit);
        QFETCH(double, discount);
        QFETCH(bool, round);
        CreditBill b;
        b.billNo = "ZD9";
        b.memberNo = "M001";
        b.memberName = "王小明";
        b.amount = amount;
        b.deposit = deposit;
        b.discount = discount;
        MemberCard m;
        // For an empty type m stays a default card, so the name in "王小明()" can only come from the
        // bill.
        if (!type.isEmpty()) {
            m = card(type);
            m.hasLevel = true;
            // The factor reaches the label only: 300 less 20 is due as 280, with no further 0.9
            // applied.
            m.goodsFactor = 0.9;
        }
        const CreditSettlement s = CreditSettlementFigures(b, m, round);
        QTEST(s.due, "due");
        QTEST(s.collect, "collect");
        QTEST(s.storedValue, "storedValue");
        QTEST(s.memberLabel, "memberLabel");
        QTEST(s.rateLabel, "rateLabel");
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included below it to
// see the full declaration.
QTEST_MAIN(TestCheckoutMember)
#include "tst_checkoutmember.moc"
