/*
 * Runs four free functions of the checkout arithmetic through tables of inputs and expected
 * results. Qt Test pairs each test slot with the slot of the same name ending in _data, and calls
 * the test once a row. The rows share no state, so a new case needs just a new row.
 */
#include "frontdesk/checkouttotals.h"

#include <QtTest>

// The numbers of the checkout's adjustments: the amount to collect after a sign-off, typed rates,
// a line at a rate of its own, and the payment kind of a mixed payment.
class TestAdjustRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adjustedCollect_data() {
        QTest::addColumn<double>("lines");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("signOff");
        QTest::addColumn<bool>("round");
        QTest::addColumn<double>("collect");
        // Values are streamed in the order of the addColumn calls and must match the column types
        // exactly: a plain 0 in a double column stops the run, hence 0.0.
        QTest::newRow("3.50 off 103.50") << 103.5 << 0.0 << 3.5 << false << 100.0;
        QTest::newRow("-5 raises it") << 103.5 << 0.0 << -5.0 << false << 108.5;
        QTest::newRow("whole yuan of the lines, then the sign-off") << 123.45 << 0.0 << 3.0 << true << 120.0;
        QTest::newRow("54.40 rounds to 54, not from an earlier 61") << 54.4 << 0.0 << 0.0 << true << 54.0;
        // Half to even would give 60 here.
        QTest::newRow("a tie rounds up") << 60.5 << 0.0 << 0.0 << true << 61.0;
        QTest::newRow("deposit first") << 180.0 << 100.0 << 0.3 << false << 79.7;
        // The lines round before the deposit comes off: 59.5 becomes 60, and 60 - 100 is -40. The
        // negative result is kept, not cut to zero.
        QTest::newRow("deposit above the lines") << 59.5 << 100.0 << 0.0 << true << -40.0;
        QTest::newRow("no binary noise") << 0.3 << 0.0 << 0.1 << false << 0.2;
    }
    void adjustedCollect() {
        QFETCH(double, lines);
        QFETCH(double, deposit);
        QFETCH(double, signOff);
        QFETCH(bool, round);
        QFETCH(double, collect);
        QCOMPARE(AdjustedCollect(lines, deposit, signOff, round), collect);
    }

    void rates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("rate");
        QTest::newRow("0.8") << "0.8" << true << 0.8;
        QTest::newRow("1") << "1" << true << 1.0;
        QTest::newRow("0 makes the line free") << "0" << true << 0.0;
        QTest::newRow(".5") << ".5" << true << 0.5;
        QTest::newRow("blanks around") << " 0.75 " << true << 0.75;
        // The accepted range is 0 to 1 with both ends included. The rate in a refused row is a
        // filler that is not compared.
        QTest::newRow("above 1") << "1.5" << false << 0.0;
        QTest::newRow("two points") << "0.8.1" << false << 0.0;
        QTest::newRow("a point alone") << "." << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("negative") << "-0.5" << false << 0.0;
    }
    void rates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, rate);
        // Starts outside the valid range, so a call that returns true without storing a rate fails
        // the comparison below.
        double k = -1;
        QCOMPARE(ParseDiscountRate(text, &k), valid);
        // QCOMPARE allows doubles a tiny relative difference, but an expected 0 is met only by an
        // exact 0.
        if (valid) QCOMPARE(k, rate);
    }

    void lineAtRate_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("amount");
        QTest::newRow("2 x 15.00 at 0.8") << "15.00"
                                          << "2" << 0.8 << true << 24.0;
        // 15.00 x 2 x 0.5 is 15; taking the new rate from the already reduced 24.00 would give 12.
        QTest::newRow("again at 0.5, from the price") << "15.00"
                                                      << "2" << 0.5 << true << 15.0;
        QTest::newRow("at 1") << "15.00"
                              << "2" << 1.0 << true << 30.0;
        QTest::newRow("at cents") << "3.33"
                                  << "3" << 0.85 << true << 8.49;
        QTest::newRow("a return") << "15.00"
                                  << "-1" << 0.8 << true << -12.0;
        QTest::newRow("a tie as it shows: 1.125 is 1.13") << "2.25"
                                                          << "1" << 0.5 << true << 1.13;
        // Ties go away from zero on both sides, so a return cancels its sale to the cent; rounding
        // half up would give -1.12.
        QTest::newRow("a returned tie: -1.125 is -1.13") << "2.25"
                                                         << "-1" << 0.5 << true << -1.13;
        // 0.225 has no exact binary form, so the tie must be judged on the decimal value.
        QTest::newRow("0.225 is 0.23") << "0.45"
                                       << "1" << 0.5 << true << 0.23;
        QTest::newRow("room fee") << "---"
                                  << "---" << 0.8 << false << 0.0;
        // An empty price is refused, not read as zero.
        QTest::newRow("no price") << ""
                                  << "1" << 0.8 << false << 0.0;
    }
    void lineAtRate() {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(double, rate);
        QFETCH(bool, ok);
        QFETCH(double, amount);
        double a = -1;
        QCOMPARE(LineAmountAtRate(price, quantity, rate, &a), ok);
        if (ok) QCOMPARE(a, amount);
    }

    void paymentKind_data() {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("voucher");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("kind");
        QTest::newRow("cash") << true << false << false << false << "现金";
        QTest::newRow("voucher") << false << true << false << false << "代金券";
        QTest::newRow("credit card") << false << false << true << false << "信用卡";
        QTest::newRow("stored value") << false << false << false << true << "储值卡";
        QTest::newRow("cash and card") << true << false << true << false << "联合";
        QTest::newRow("all four") << true << true << true << true << "联合";
        // No flag set gives the same kind as several; a kind of its own needs exactly one.
        QTest::newRow("none") << false << false << false << false << "联合";
    }
    void paymentKind() {
        QFETCH(bool, cash);
        QFETCH(bool, voucher);
        QFETCH(bool, card);
        QFETCH(bool, stored);
        // QTEST fetches the expected value from the named column itself, so "kind" has no QFETCH.
        QTEST(MixedPaymentKind(cash, voucher, card, stored), "kind");
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestAdjustRules)
#include "tst_adjust_rules.moc"
