/*
 * Checks the members' rules that need neither a window nor a database: reserved card numbers,
 * money amounts, card passwords, birthdays and redemption quantities. The tests are independent of
 * each other and share no state; most take their cases from a data table whose row names tell what
 * is special about the input.
 */
#include "members/memberrules.h"
#include "platform/sys/password.h"

#include <QtTest>

// The numbers and checks of members' cards.
class TestMemberRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Blanks around the number and the case of letters are ignored, but the whole text must match.
    // A star inside a longer number, or two stars, is therefore an ordinary number.
    void reservedNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("reserved");
        QTest::newRow("walk-in marker") << "*" << true;
        QTest::newRow("walk-in marker with blanks") << " * " << true;
        QTest::newRow("walk-in text") << "普通宾客" << true;
        QTest::newRow("no-row key") << "XXXYYYZZZ" << true;
        QTest::newRow("no-row key in small letters") << "xxxyyyzzz" << true;
        QTest::newRow("a card number") << "1001" << false;
        QTest::newRow("a star inside") << "10*1" << false;
        QTest::newRow("two stars") << "**" << false;
    }
    void reservedNumbers() {
        QFETCH(QString, number);
        QFETCH(bool, reserved);
        QCOMPARE(IsReservedMemberNo(number), reserved);
    }

    void credited_data() {
        QTest::addColumn<bool>("ratioOn");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("credited");
        // With the switch off the stored ratio of 1.2 must have no effect, and 100 stays 100.
        QTest::newRow("ratio off") << false << 1.2 << 100.0 << 100.0;
        QTest::newRow("ratio 1.2") << true << 1.2 << 100.0 << 120.0;
        // 33.33 × 1.2 = 39.996, which becomes 40.00 at whole cents.
        QTest::newRow("a third of a cent is dropped") << true << 1.2 << 33.33 << 40.0;
        // 0.01 × 1.5 = 0.015 lies midway between two cents and ends as 0.02.
        QTest::newRow("half a cent to even, down") << true << 1.5 << 0.01 << 0.02;
        QTest::newRow("binary noise") << true << 1.1 << 0.3 << 0.33;
        QTest::newRow("nothing paid") << true << 1.2 << 0.0 << 0.0;
    }
    void credited() {
        QFETCH(bool, ratioOn);
        QFETCH(double, ratio);
        QFETCH(double, paid);
        QFETCH(double, credited);
        // The switch is settled first, by TopUpRatio(), so CreditedAmount() gets one factor and
        // need not know whether the ratio is on.
        const double c = CreditedAmount(paid, TopUpRatio(ratioOn, ratio));
        QCOMPARE(c, credited);
        // stored at cents: no binary tail left behind
        QCOMPARE(c * 100, std::round(c * 100));
    }

    void balances_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("after");
        // In doubles 0.1 + 0.2 gives 0.30000000000000004, so a plain sum would carry a tail into
        // the stored balance.
        QTest::newRow("tenths that do not add up in binary") << 0.1 << 0.2 << 0.3;
        // QCOMPARE allows doubles a relative difference, which is nothing at zero: an emptied card
        // has to come out at exactly 0.
        QTest::newRow("the whole balance out") << 50.5 << -50.5 << 0.0;
        QTest::newRow("a top-up") << 19.99 << 40.0 << 59.99;
    }
    void balances() {
        QFETCH(double, balance);
        QFETCH(double, change);
        QFETCH(double, after);
        QCOMPARE(BalanceAfter(balance, change), after);
    }

    // A blank entry counts as no password and matches a card that has none, but typing something
    // for such a card is refused. On a card with a password, surrounding blanks are ignored and
    // letter case counts.
    void cardPasswords_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("no password, nothing typed") << ""
                                                    << "" << true;
        QTest::newRow("no password, blanks typed") << ""
                                                   << "  " << true;
        QTest::newRow("no password, something typed") << ""
                                                      << "123" << false;
        QTest::newRow("right password") << "8642"
                                        << "8642" << true;
        QTest::newRow("typed with blanks around") << "8642"
                                                  << " 8642 " << true;
        QTest::newRow("wrong password") << "8642"
                                        << "8643" << false;
        QTest::newRow("nothing typed") << "8642"
                                       << "" << false;
        QTest::newRow("letter case counts") << "abC"
                                            << "abc" << false;
    }
    void cardPasswords() {
        QFETCH(QString, set);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // No password is stored as an empty text and not as the hash of one, so an empty field is
        // enough to tell that the card has none.
        const QString stored = StoredCardPassword(set);
        QCOMPARE(stored.isEmpty(), set.trimmed().isEmpty());
        if (!stored.isEmpty()) {
            // The prefix names the hash scheme in the stored text. The password must not be
            // readable in it.
            QVERIFY(stored.startsWith("pbkdf2-sha256$"));
            QVERIFY(!stored.contains(set));
        }
        QCOMPARE(CardPasswordMatches(typed, stored), matches);
    }

    // Cuts the year off and keeps month and day with their leading zeros, so the same birthday
    // gives the same text whatever the year.
    void birthdayFormat() {
        QCOMPARE(BirthdayFormat("1980-01-01"), QString("01-01"));
        QCOMPARE(BirthdayFormat("1992-12-31"), QString("12-31"));
    }

    // Zero is refused however many digits it is written with, while a leading zero before another
    // digit is accepted: "03" is 3. 99999999999 is a proper number but exceeds 2147483647, the
    // largest 32-bit integer.
    void redeemQuantity_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("one") << "1" << true << qint64(1);
        QTest::newRow("leading zero") << "03" << true << qint64(3);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("0") << "0" << false << qint64(0);
        QTest::newRow("00") << "00" << false << qint64(0);
        QTest::newRow("000") << "000" << false << qint64(0);
        QTest::newRow("not a number") << "2a" << false << qint64(0);
        QTest::newRow("beyond a stored integer") << "99999999999" << false << qint64(0);
    }
    void redeemQuantity() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, quantity);
        qint64 q = 0;
        QCOMPARE(ParseRedeemQuantity(text, &q), ok);
        // The quantity is compared only after a success; a refused text is judged by the return
        // value alone.
        if (ok) QCOMPARE(q, quantity);
    }

    void linePointsDoNotWrap() {
        // The factors must be widened before they are multiplied: widening a product already
        // formed in 32 bits would keep the wrapped value.
        QCOMPARE(LinePoints(3, 50), qint64(150));
        // 100000 × 100000 is past 32 bits
        QCOMPARE(LinePoints(100000, 100000), qint64(10000000000));
    }
};

QTEST_MAIN(TestMemberRules)
#include "tst_memberrules.moc"
