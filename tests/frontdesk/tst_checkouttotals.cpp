/*
 * Checks the checkout arithmetic by calling the pricing functions directly on hand-built lines and
 * plain numbers. Where a slot has a _data partner, Qt Test runs the partner first to fill a table,
 * then calls the slot once for each row, and QFETCH reads the columns by name, so names and types
 * must agree on both sides. No state passes between slots: each builds its own lines. Doubles go
 * through QCOMPARE, which allows a tiny relative error but none when the expected value is zero.
 */
#include "frontdesk/checkouttotals.h"

#include <QtTest>

// The checkout's arithmetic: line discounts, the minimum-spend top-up, totals, rounding, points.
class TestCheckoutTotals : public QObject {
    Q_OBJECT

    static CheckoutLine line(const QString &name, const QString &rate, double amount, bool noDiscount = false,
                             bool noMinimum = false) {
        // The amount is taken as already carrying the rate: "0.80" with 24 means 30 before
        // discount. Only the price text is cut to two decimals; the amount keeps full precision.
        CheckoutLine l;
        l.name = name;
        l.priceText = QString::number(amount, 'f', 2);
        l.rateText = rate;
        l.amount = amount;
        l.noDiscount = noDiscount;
        l.noMinimum = noMinimum;
        return l;
    }

private Q_SLOTS:
    // Halves go toward plus infinity, not away from zero: 123.50 gives 124, but -2.5 gives -2. The
    // negative rows matter because a deposit can exceed the bill.
    void wholeYuan_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("123.45 down") << 123.45 << 123.0;
        QTest::newRow("123.50 up") << 123.50 << 124.0;
        QTest::newRow("123.49") << 123.49 << 123.0;
        QTest::newRow("noise below the half") << (0.1 + 0.2 + 122.2) << 123.0; // 122.50000000000001
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("-2.5 toward plus") << -2.5 << -2.0;
        QTest::newRow("-2.6") << -2.6 << -3.0;
        QTest::newRow("-0.4 is no minus zero") << -0.4 << 0.0;
    }
    void wholeYuan() {
        QFETCH(double, x);
        QFETCH(double, expected);
        const double r = RoundWholeYuan(x);
        QCOMPARE(r, expected);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is tested separately; this fails
        // only for minus zero.
        QVERIFY(!std::signbit(r) || r != 0);
    }

    void amountToCollect_data() {
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<bool>("round");
        QTest::addColumn<double>("expected");
        QTest::newRow("walk-in 180 less 100") << 180.0 << 100.0 << false << 80.0;
        QTest::newRow("123.45 rounded") << 123.45 << 0.0 << true << 123.0;
        QTest::newRow("123.50 rounded") << 123.50 << 0.0 << true << 124.0;
        QTest::newRow("123.45 kept") << 123.45 << 0.0 << false << 123.45;
        QTest::newRow("deposit above the bill") << 80.0 << 100.0 << false << -20.0;
        // 77.5 - 100 is -22.5, which rounds to -22. The result stays negative instead of stopping
        // at zero.
        QTest::newRow("deposit above, rounded") << 77.5 << 100.0 << true << -22.0;
        QTest::newRow("cents of noise") << (0.1 + 0.2) << 0.0 << false << 0.3;
    }
    void amountToCollect() {
        QFETCH(double, lines);
        QFETCH(double, deposit);
        QFETCH(bool, round);
        QFETCH(double, expected);
        QCOMPARE(AmountToCollect(lines, deposit, round), expected);
    }

    void lineDiscount_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("expected");
        QTest::newRow("30 at 0.85") << 30.0 << 1.0 << 0.85 << 25.5;
        // Ties on the cent go to the even digit: 0.525 becomes 0.52, while 0.575 in the next row
        // becomes 0.58.
        QTest::newRow("1.05 at 0.5, half to even") << 1.05 << 1.0 << 0.5 << 0.52;
        QTest::newRow("1.15 at 0.5, half to even up") << 1.15 << 1.0 << 0.5 << 0.58;
        // The rate is what the amount already carries and the factor replaces it: 24 / 0.8 = 30,
        // then 30 * 0.9 = 27.
        QTest::newRow("24 at 0.8 taken to 0.9") << 24.0 << 0.8 << 0.9 << 27.0;
        QTest::newRow("no change at 1") << 12.34 << 1.0 << 1.0 << 12.34;
        QTest::newRow("return line") << -30.0 << 1.0 << 0.85 << -25.5;
    }
    void lineDiscount() {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, factor);
        QFETCH(double, expected);
        QCOMPARE(DiscountedLineAmount(amount, rate, factor), expected);
    }

    // Which lines a member discount leaves alone, and the factor of the room-fee line.
    void memberDiscountOfLines() {
        // One line for each case: plain goods, a no-discount item, a gift at rate zero, the
        // minimum-spend line, the room fee, and goods already discounted. The checks below go by
        // index, so keep this order.
        QVector<CheckoutLine> lines = {line("咖啡", "1.00", 30),       line("红酒", "1.00", 100, true),
                                       line("果盘(赠)", "0.00", 0),    line(kMinimumSpendLine, "1.00", 50),
                                       line(kRoomFeeLine, "1.00", 40), line("蛋糕", "0.80", 24)};
        QVERIFY(ApplyMemberDiscount(lines, 0.85, 0.5));
        QCOMPARE(lines[0].amount, 25.5);
        QCOMPARE(lines[0].rateText, QString("0.85"));
        QCOMPARE(lines[1].amount, 100.0);
        QCOMPARE(lines[1].rateText, QString("1.00"));
        QCOMPARE(lines[2].rateText, QString("0.00"));
        QCOMPARE(lines[3].amount, 50.0);
        // The room fee takes the third argument, not the goods factor: 40 * 0.5 = 20.
        QCOMPARE(lines[4].amount, 20.0);
        QCOMPARE(lines[4].rateText, QString("0.50"));
        QCOMPARE(lines[5].amount, 25.5); // 30 before discount
        // applied again with the same factors, nothing moves: the amount comes from the stored rate
        QVector<CheckoutLine> again = lines;
        // 25.5 at the stored 0.85 goes back to 30 and ends at 25.5 again; stacking the factor
        // would give about 21.68. This works only if the rate text is updated together with the
        // amount.
        ApplyMemberDiscount(again, 0.85, 0.5);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(again[i].amount, lines[i].amount);
    }

    void minimumSpend_data() {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("goods");
        QTest::addColumn<QString>("firstTopUp");
        QTest::newRow("150 of 200") << 200.0 << 150.0 << "50.00";
        // Spending above the minimum gives a top-up of zero, not -50.
        QTest::newRow("250 of 200") << 200.0 << 250.0 << "0.00";
        QTest::newRow("exactly 200") << 200.0 << 200.0 << "0.00";
        QTest::newRow("cents") << 100.0 << 66.67 << "33.33";
    }
    void minimumSpend() {
        QFETCH(double, minimum);
        QFETCH(double, goods);
        QFETCH(QString, firstTopUp);
        // the room fee, a [不最低消费] item and the top-up lines themselves do not count
        QVector<CheckoutLine> lines = {line(kMinimumSpendLine, "1.00", 9), line("咖啡", "1.00", goods),
                                       line(kRoomFeeLine, "1.00", 500), line("烟", "1.00", 80, false, true),
                                       line(kMinimumSpendLine, "1.00", 7)};
        RecalcCheckoutMinimumSpend(lines, minimum);
        // The first top-up line takes the whole shortfall, 200 - 150 = 50, replacing its old 9.
        // Text and amount are both checked, since they are separate fields that must agree.
        QCOMPARE(lines[0].priceText, firstTopUp);
        QCOMPARE(lines[0].amount, firstTopUp.toDouble());
        // A second top-up line is zeroed, so its old 7 can't charge the guest twice.
        QCOMPARE(lines[4].priceText, QString("0.00"));
        QCOMPARE(lines[4].amount, 0.0);
    }

    void totals_data() {
        QTest::addColumn<double>("gross");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<bool>("round");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("collect");
        QTest::newRow("no discount") << 180.0 << QList<double>{100, 80} << 100.0 << false << 180.0 << 0.0
                                     << 80.0;
        // Rounding touches only the sum to collect: the lines total stays 85.55 and the discount
        // is 100 - 85.55 = 14.45, while 85.55 is collected as 86.
        QTest::newRow("discounted, rounded")
            << 100.0 << QList<double>{25.5, 60.05} << 0.0 << true << 85.55 << 14.45 << 86.0;
        QTest::newRow("deposit above")
            << 50.0 << QList<double>{42.5} << 100.0 << false << 42.5 << 7.5 << -57.5;
        // In binary 0.1 + 0.2 is slightly above 0.3, so a bare subtraction would leave a tiny
        // negative discount and fail against the expected zero.
        QTest::newRow("noise") << 0.3 << QList<double>{0.1, 0.2} << 0.0 << false << 0.3 << 0.0 << 0.3;
    }
    void totals() {
        QFETCH(double, gross);
        QFETCH(QList<double>, amounts);
        QFETCH(double, deposit);
        QFETCH(bool, round);
        QVector<CheckoutLine> lines;
        for (double a : amounts)
            lines << line("x", "1.00", a);
        const CheckoutTotals t = ComputeCheckoutTotals(gross, lines, deposit, round);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(t.linesTotal, "total");
        QTEST(t.discount, "discount");
        QTEST(t.collect, "collect");
    }

    void changeAndPoints() {
        QCOMPARE(ChangeDue(100, 80), 20.0);
        // Paying too little gives a negative result, the amount still owed.
        QCOMPARE(ChangeDue(0, 80), -80.0);
        QCOMPARE(ChangeDue(0.3, 0.1 + 0.2), 0.0);
        QCOMPARE(PointsEarned(123.5, 10), 12);
        QCOMPARE(PointsEarned(30, 0.1), 300); // 299.99999999999994 in binary
        QCOMPARE(PointsEarned(9.99, 10), 0);
        // Points drop the fraction toward zero: -2.5 becomes -2, not -3, just as 12.35 becomes 12
        // above.
        QCOMPARE(PointsEarned(-25, 10), -2);
        // A second argument of zero earns no points, so it must be handled before any division.
        QCOMPARE(PointsEarned(100, 0), 0);
    }
};

// Generates a main() that creates no application object, so tests here can't rely on an event
// loop. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestCheckoutTotals)
#include "tst_checkouttotals.moc"
