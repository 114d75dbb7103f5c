/*
 * Checks the rules that price a line, top a bill up to its minimum spend, pick the billing type of
 * a day and hand out bill numbers. The plain calculations run from data tables; the other tests
 * write rows through Venue, InsertBillLine or SQL, call the rule and compare its result, and where
 * it stores something, the stored rows too. The rules take no database argument, so they depend on
 * the one that init() opens beforehand. Dates are fixed and passed in, which keeps the results
 * independent of the day the tests run.
 */
#include "core/docnumber.h"
#include "frontdesk/billrules.h"
#include "platform/db/transaction.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"

#include <QtTest>
#include <memory>

// The bill and line rules: amounts, the top-up, the billing type of the day, bill numbers.
class TestBillRules : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Dereferences db, so it may be called only between init() and cleanup().
    Venue venue() { return Venue{*db}; }
    // The amount is given on its own and does not follow from the price, rate and quantity texts,
    // which stay the same for every line. Tests using it therefore depend on totals being summed
    // from amounts.
    static BillLine line(const QString &zdh, const QString &cth, const QString &code, const QString &name,
                         double amount) {
        BillLine l;
        l.zdh = zdh;
        l.cth = cth;
        l.code = code;
        l.name = name;
        l.priceText = "0.00";
        l.rateText = "1.00";
        l.quantityText = "1.00";
        l.amount = amount;
        return l;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so bill numbers inserted
    // for one row cannot raise the number expected by the next.
    void init() { db = std::make_unique<TestDatabase>(); }
    // Frees the old database before the next init(). Otherwise make_unique would build the new one
    // while the old one still existed.
    void cleanup() { db.reset(); }

    void lineAmount_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("amount");
        QTest::newRow("discounted") << 3.0 << 12.5 << 0.9 << 33.75;
        QTest::newRow("undiscounted") << 3.0 << 12.5 << 1.0 << 37.5;
        QTest::newRow("no quantity") << 0.0 << 12.5 << 1.0 << 0.0;
        // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 cents goes to the even
        // 12, and 37.5 cents in the next row to the even 38.
        QTest::newRow("half cent down to even") << 1.0 << 0.125 << 1.0 << 0.12;
        QTest::newRow("half cent up to even") << 1.0 << 0.375 << 1.0 << 0.38;
        // The tie arises from the product here: 0.5 x 0.25 = 0.125, again 0.12.
        QTest::newRow("half a unit") << 0.5 << 0.25 << 1.0 << 0.12;
        // 12.345 × 100 is 1234.4999… in binary, as the stored price is
        QTest::newRow("three decimals of price") << 1.0 << 12.345 << 1.0 << 12.34;
        QTest::newRow("return") << -2.0 << 8.0 << 0.8 << -12.8;
    }
    void lineAmount() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, rate);
        QFETCH(double, amount);
        QCOMPARE(LineAmount(quantity, price, rate), amount);
    }

    void topUp_data() {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("topUp");
        QTest::newRow("short") << 200.0 << 150.0 << 50.0;
        QTest::newRow("reached") << 200.0 << 200.0 << 0.0;
        QTest::newRow("above") << 200.0 << 260.5 << 0.0;
        QTest::newRow("nothing yet") << 200.0 << 0.0 << 200.0;
        // Returns can push the counted sum below zero, and the top-up then exceeds the minimum
        // itself: 200 - (-20) = 220.
        QTest::newRow("returns below nothing") << 200.0 << -20.0 << 220.0;
        // In binary 0.1 + 0.2 lands slightly above 0.3. The tiny difference must come out as
        // exactly 0, because the tolerance QCOMPARE allows for doubles is relative and vanishes
        // when one side is 0.
        QTest::newRow("noise of sums") << 0.3 << 0.1 + 0.2 << 0.0;
        QTest::newRow("cents") << 100.0 << 33.33 << 66.67;
    }
    void topUp() {
        QFETCH(double, minimum);
        QFETCH(double, counted);
        QFETCH(double, topUp);
        QCOMPARE(MinimumSpendTopUp(minimum, counted), topUp);
    }

    // The flags are tried in the order special, set2, set1, and they select t4, t3 and t2. A flag
    // whose type is blank is passed over and the next one is tried; when none yields a type, the
    // first type applies.
    void billingChoice_data() {
        QTest::addColumn<QString>("t4");
        QTest::addColumn<QString>("t3");
        QTest::addColumn<QString>("t2");
        QTest::addColumn<bool>("special");
        QTest::addColumn<bool>("set2");
        QTest::addColumn<bool>("set1");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("ordinary day") << "节日"
                                      << "周末"
                                      << "工作日" << false << false << false << "标准";
        QTest::newRow("holiday and set 2") << "节日"
                                           << "周末"
                                           << "工作日" << true << true << false << "节日";
        // The day is special but t4 is blank, so the choice falls through to set2 and its type 周末.
        QTest::newRow("holiday without 计费4") << ""
                                               << "周末"
                                               << "工作日" << true << true << false << "周末";
        QTest::newRow("set 2 before set 1") << ""
                                            << "周末"
                                            << "工作日" << false << true << true << "周末";
        QTest::newRow("set 1") << ""
                               << ""
                               << "工作日" << false << true << true << "工作日";
        // All three flags are on, yet with no type to select the result is still the standard one.
        QTest::newRow("nothing offered") << ""
                                         << ""
                                         << "" << true << true << true << "标准";
    }
    void billingChoice() {
        QFETCH(QString, t4);
        QFETCH(QString, t3);
        QFETCH(QString, t2);
        QFETCH(bool, special);
        QFETCH(bool, set2);
        QFETCH(bool, set1);
        QFETCH(QString, chosen);
        QCOMPARE(ChooseBillingType({"标准", t2, t3, t4}, {special, set2, set1}), chosen);
        // With the standard type blank too, nothing is left to choose. QString treats null and
        // empty as equal, so either passes.
        QCOMPARE(ChooseBillingType({"", "", "", ""}, {special, set2, set1}), QString());
    }

    // The holidays as the settings window stores them: the date as text, weekdays 1 to 7.
    void billingTypeOfTheDay() {
        Venue v = venue();
        v.roomType("包厢", 0, "标准", "工作日", "周末", "节日");
        v.roomType("散台", 0, "");
        const QDate monday(2026, 12, 21);
        QCOMPARE(BillingTypeForToday("包厢", monday), QString("标准"));
        // The holiday rows pile up through this test. Each new one has to win over those already
        // stored: pt2 over pt1, then the dated ts over both.
        v.holiday("pt1", "1");
        QCOMPARE(BillingTypeForToday("包厢", monday), QString("工作日"));
        v.holiday("pt2", "1");
        QCOMPARE(BillingTypeForToday("包厢", monday), QString("周末"));
        v.holiday("ts", "2026-12-21");
        QCOMPARE(BillingTypeForToday("包厢", monday), QString("节日"));
        QCOMPARE(BillingTypeForToday("包厢", monday.addDays(1)), QString("标准")); // Tuesday, no set
        // All three sets apply on this Monday, but this room type names no billing types, so the
        // answer is empty.
        QCOMPARE(BillingTypeForToday("散台", monday), QString());
        QCOMPARE(BillingTypeForToday("没有的类型", monday), QString());
    }

    void minimumFromTheRoomType() {
        Venue v = venue();
        v.roomType("包厢", 300);
        v.table("B1", "包厢", "可供");
        // This table refers to a room type that has no row. Like the unknown table number below,
        // it yields a minimum of 0 and not an error.
        v.table("X1", "已删类型", "可供");
        QCOMPARE(TableMinimumSpend("B1"), 300.0);
        QCOMPARE(TableMinimumSpend("X1"), 0.0);
        QCOMPARE(TableMinimumSpend("无此台"), 0.0);
    }

    // Numbers of checked-out bills live on in their lines' commission rows: never given again.
    void billNumbers_data() {
        // The next number is one above the highest found for the day in any of the three tables,
        // and it starts at 0001 when there is none.
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("commission");
        QTest::addColumn<QString>("next");
        QTest::newRow("first of the day")
            << QStringList{"KD202612200007"} << QStringList{} << QStringList{} << "KD202612210001";
        QTest::newRow("after open bills") << QStringList{"KD202612210001", "KD202612210002"} << QStringList{}
                                          << QStringList{} << "KD202612210003";
        // The commission row holds the highest number: 0005 beats the open bill's 0002, so the
        // answer is 0006 and not 0003.
        QTest::newRow("checked out later number") << QStringList{"KD202612210002"} << QStringList{}
                                                  << QStringList{"KD202612210005"} << "KD202612210006";
        // A line whose bill has no open row still blocks its number. The counter goes up as a
        // number and keeps four digits: 0009 to 0010.
        QTest::newRow("orphan lines")
            << QStringList{} << QStringList{"KD202612210009"} << QStringList{} << "KD202612210010";
        // The date inside the number decides. Neither 9999 of the following day nor 0050 of the
        // day before affects the 21st.
        QTest::newRow("other days ignored") << QStringList{"KD202612229999"} << QStringList{}
                                            << QStringList{"KD202612200050"} << "KD202612210001";
    }
    void billNumbers() {
        QFETCH(QStringList, open);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, commission);
        QFETCH(QString, next);
        for (const QString &z : open)
            db->exec("insert into [顾客开单] ([帐单号],[餐台号]) values (:z,'A1')", {{"z", z}});
        for (const QString &z : lines)
            db->exec("insert into [顾客消费] ([帐单号],[餐台号]) values (:z,'A1')", {{"z", z}});
        for (const QString &z : commission)
            db->exec("insert into [员工提成] ([帐单号],[餐台号]) values (:z,'A1')", {{"z", z}});
        QCOMPARE(NextOpenBillNumber(QDate(2026, 12, 21)), next);
    }

    void billNumbersUsedUp() {
        // 9999 is the last number four digits can hold, and a single commission row is enough to
        // use the day up. The error must be thrown rather than a number repeated or lengthened.
        db->exec("insert into [员工提成] ([帐单号],[餐台号]) values ('KD202612219999','A1')");
        QVERIFY_THROWS_EXCEPTION(DocumentNumberError, NextOpenBillNumber(QDate(2026, 12, 21)));
        // Running out concerns one day only; the next starts at 0001.
        QCOMPARE(NextOpenBillNumber(QDate(2026, 12, 22)), QString("KD202612220001"));
    }

    // The top-up and the total after goods, exempt goods, returns and the room fee.
    void recalcMinimumSpend() {
        Venue v = venue();
        v.goods("A01", "咖啡", "饮品", 30);
        v.goods("S01", "服务费", "服务类", 10, /*exempt*/ true);
        v.openBill("A1", "KD202612210001", 0, QDateTime(QDate(2026, 12, 21), QTime(18, 0)));
        // Hides the static helper of the same name and also inserts the line, always on the one
        // bill this test follows.
        auto line = [&](const QString &code, const QString &name, double amount) {
            BillLine l;
            l.zdh = "KD202612210001";
            l.cth = "A1";
            l.code = code;
            l.name = name;
            l.priceText = "0.00";
            l.rateText = "1.00";
            l.quantityText = "1.00";
            l.amount = amount;
            InsertBillLine(l);
        };
        // Reads the price and amount of the top-up line together, since a recalculation has to
        // change both. The price is text with two decimals and the amount a number, hence forms
        // such as 50.00|50.0.
        auto topUp = [&] {
            return db->scalar("select [项目单价]||'|'||[消费金额] from [顾客消费] where [项目编码]='abc123'")
                .toString();
        };
        line(kTopUpCode, kTopUpLine, 200);
        line(kRoomFeeCode, kRoomFeeLine, 80); // never counted towards the minimum
        line("A01", "咖啡", 150);
        // Only the 150 of coffee counts, so the top-up drops from 200 to 50. The total is 150 + 50
        // + 80 room fee = 280.
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, false), 280.0);
        QCOMPARE(topUp(), QString("50.00|50.0"));
        line("S01", "服务费", 10); // exempt goods leave the top-up, not the total
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, false), 290.0);
        QCOMPARE(topUp(), QString("50.00|50.0"));
        line("X99", "临时加菜", 60); // no goods row: counted
        // Counted are 150 + 60 = 210, above the minimum, so the top-up line stays with amount 0.
        // The total is 210 + 10 + 80 = 300.
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, false), 300.0);
        QCOMPARE(topUp(), QString("0.00|0.0"));
        line("A01", "咖啡(退)", -30); // a return brings the bill below the minimum again
        // Counted are 210 - 30 = 180, so the top-up returns at 20 and the total is 180 + 20 + 10 +
        // 80 = 290.
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, false), 290.0);
        QCOMPARE(topUp(), QString("20.00|20.0"));
        QCOMPARE(v.billTotal("KD202612210001", "A1"), 290.0);
        // an exempt change or a minimum of 0 stores only the total
        line("A01", "咖啡(退)", -30);
        // The counted sum is now 150, which would call for a top-up of 50, but the last argument
        // leaves the line at 20. The total is 150 + 20 + 10 + 80 = 260.
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, true), 260.0);
        QCOMPARE(topUp(), QString("20.00|20.0"));
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 0, false), 260.0);
        QCOMPARE(topUp(), QString("20.00|20.0"));
    }

    void recalcWithoutTopUpLine() {
        Venue v = venue();
        v.openBill("A1", "KD202612210001", 0, QDateTime(QDate(2026, 12, 21), QTime(18, 0)));
        InsertBillLine(line("KD202612210001", "A1", "A01", "咖啡", 30));
        // The bill is 170 short of its minimum, but a recalculation only adjusts an existing
        // top-up line and never adds one. The count below confirms that the coffee is still the
        // only line.
        QCOMPARE(RecalcMinimumSpend("KD202612210001", "A1", 200, false), 30.0);
        QCOMPARE(v.count("select count(*) from [顾客消费]"), 1);
        QCOMPARE(RecalcMinimumSpend("KD202612210009", "A1", 200, false), 0.0); // no lines: total 0
    }

    void recalcIsAllOrNothing() {
        Venue v = venue();
        v.openBill("A1", "KD202612210001", 0, QDateTime(QDate(2026, 12, 21), QTime(18, 0)));
        InsertBillLine(line("KD202612210001", "A1", kTopUpCode, kTopUpLine, 200));
        InsertBillLine(line("KD202612210001", "A1", "A01", "咖啡", 30));
        QVERIFY_ALL_OR_NOTHING(db->connection(),
                               [&] { RecalcMinimumSpend("KD202612210001", "A1", 200, false); });
        // The recalculation has gone through by now: the top-up went from 200 to 170, and with the
        // coffee's 30 the stored total is 200. Summing the lines as inserted would give 230.
        QCOMPARE(v.billTotal("KD202612210001", "A1"), 200.0);
    }
};

QTEST_MAIN(TestBillRules)
#include "tst_billrules.moc"
