/*
 * Checks the number, money, date, clock, INI and password helpers by calling them directly and
 * comparing their results with fixed expected values. Most number tests are table driven: Qt Test
 * runs a slot once for each row of the slot whose name ends in _data, and QFETCH picks the columns
 * by name and type. The clock test replaces the time behind Now() and Today() and has to hand it
 * back. The INI test works in a temporary folder, so it leaves nothing behind.
 */
#include "platform/db/dberror.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/inifile.h"
#include "platform/sys/password.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatFloat_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("want");
        // 1.125 is exact in binary, so this is a real tie. Rounding half to even would give 1.12;
        // FormatFloat goes away from zero, and the next row shows the same for negatives.
        QTest::newRow("tie away from zero") << "0.00" << 1.125 << "1.13";
        QTest::newRow("negative tie") << "0.00" << -1.125 << "-1.13";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The expected 1.01 needs the number taken to 15 digits first.
        QTest::newRow("15-digit form of 1.005") << "0.00" << 1.005 << "1.01";
        QTest::newRow("binary sum") << "0.00" << (0.7 + 0.1) << "0.80";
        // The value rounds to zero, and the sign has to go with it: "-0.00" would be wrong.
        QTest::newRow("no minus zero") << "0.00" << -0.001 << "0.00";
        QTest::newRow("zero") << "0.00" << 0.0 << "0.00";
        QTest::newRow("carry") << "0.00" << 9.995 << "10.00";
        QTest::newRow("large") << "0.00" << 123456.789 << "123456.79";
        QTest::newRow("whole") << "0" << 2.5 << "3";
        QTest::newRow("percent") << "0.00" << 33.3333333 << "33.33";
        QTest::newRow("thousands") << "#,##0.00" << 1234567.5 << "1,234,567.50";
        // A # decimal prints only when needed, so 2.50 loses its last zero, while 0 in a pattern
        // forces the digit.
        QTest::newRow("optional decimals") << "0.##" << 2.5 << "2.5";
    }
    void formatFloat() {
        QFETCH(QString, pattern);
        QFETCH(double, x);
        QFETCH(QString, want);
        QCOMPARE(FormatFloat(pattern, x), want);
    }

    void floatToStr_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("want");
        QTest::newRow("0.3") << 0.3 << "0.3";
        QTest::newRow("12") << 12.0 << "12";
        QTest::newRow("-2.5") << -2.5 << "-2.5";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; the text must not show that tail.
        QTest::newRow("sum") << (0.1 + 0.2) << "0.3";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void floatToStr() {
        QFETCH(double, x);
        QFETCH(QString, want);
        QCOMPARE(FloatToStr(x), want);
    }

    void roundCents_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("want");
        // RoundCents sends ties to the even cent: 12.5 cents become 12, and 13.5 in the next row
        // become 14. FormatFloat rounds ties differently, so the two are not interchangeable.
        QTest::newRow("half to even down") << 0.125 << 0.12;
        QTest::newRow("half to even up") << 0.135 << 0.14;
        QTest::newRow("plain") << 12.344 << 12.34;
        QTest::newRow("negative") << -0.125 << -0.12;
    }
    void roundCents() {
        QFETCH(double, x);
        QFETCH(double, want);
        QVERIFY(SameMoney(RoundCents(x), want));
        QCOMPARE(Cents(RoundCents(x)), Cents(want));
    }

    // One rule for every text that becomes a number: what is no number never passes as 0.
    void strToFloat_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "15" << true << 15.0;
        QTest::newRow("decimal") << "0.125" << true << 0.125;
        QTest::newRow("blanks") << "  3.5 " << true << 3.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("minus") << "-5" << true << -5.0;
        QTest::newRow("plus") << "+2" << true << 2.0;
        QTest::newRow("exponent") << "1.5E2" << true << 150.0;
        // A point may stand before or after the digits, as in ".5" and "5.", but at least one
        // digit is required.
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("lone minus") << "-" << false << 0.0;
        QTest::newRow("minus point") << "-." << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("NaN") << "NaN" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("-infinity") << "-infinity" << false << 0.0;
        // Well formed, but beyond the range of a double; it is refused instead of becoming
        // infinity.
        QTest::newRow("overflow") << "1e999" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("text after") << "12abc" << false << 0.0;
    }
    void strToFloat() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        // -1 is a marker that no failing row expects: if TryStrToFloat wrote 0 on failure, the
        // check below would notice.
        double d = -1;
        QCOMPARE(TryStrToFloat(text, d), number);
        if (number) {
            QCOMPARE(d, value);
            QCOMPARE(StrToFloat(text), value);
        } else {
            QCOMPARE(d, -1.0); // untouched
            QCOMPARE(StrToFloatDef(text, 7), 7.0);
            // QFAIL is reached only when StrToFloat returns normally; the expected path is the
            // exception, whose message quotes the trimmed text.
            try {
                StrToFloat(text);
                QFAIL("no error");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), "“" + text.trimmed() + "”不是有效的数值。");
            }
        }
    }

    void sameMoney() {
        // The sum is 0.7999999999999999, so == would fail here; a whole cent of difference still
        // has to count.
        QVERIFY(SameMoney(0.7 + 0.1, 0.8));
        QVERIFY(!SameMoney(0.8, 0.81));
    }

    void formatDateTime() {
        // Every part but the year has one digit, which makes missing zero padding visible, and
        // month 3 and minute 5 differ, so a mix-up of the two shows.
        const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
        QCOMPARE(FormatDateTime("yyyy-mm-dd hh:nn:ss", dt), QString("2026-03-07 09:05:04"));
        QCOMPARE(FormatDateTime("mm-dd hh:nn", dt), QString("03-07 09:05"));
        QCOMPARE(FormatDateTime("yyyymmdd", dt), QString("20260307"));
        QCOMPARE(FormatDateTime("yymmdd", dt), QString("260307"));
        QCOMPARE(FormatDateTime("hh:mm", dt), QString("09:05")); // mm after hh is minutes
    }

    void clockCanBeSet() {
        clock_control::setFixed(QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)));
        QCOMPARE(Now(), QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)));
        // The step is in seconds: 10:00:00 plus 90 is 10:01:30.
        clock_control::advance(90);
        QCOMPARE(Now().time(), QTime(10, 1, 30));
        QCOMPARE(Today(), QDate(2026, 1, 2));
        // Gives Now() back to the system clock; without it, tests run later in this process would
        // still see January 2026.
        clock_control::release();
        QVERIFY(qAbs(Now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void iniRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/velmo.INI";
        IniFile ini(path);
        // The file does not exist yet, so reading falls back to the default instead of failing.
        QCOMPARE(ini.readString("norvi", "Input", "none"), QString("none"));
        QVERIFY(ini.writeString("norvi", "sign", "【Velmo】,谢谢;再见"));
        QVERIFY(ini.writeString("norvi", "url", "http://127.0.0.1:8080/smsgbk.aspx"));
        QVERIFY(ini.writeString("other", "k", "v"));
        QVERIFY(ini.writeString("norvi", "Input", ""));
        // Section names ignore case: this replaces the value under [norvi] and must not open a
        // second section, which the count at the end confirms.
        QVERIFY(ini.writeString("NORVI", "sign", "A,B"));
        // A second object on the same path shows that the values reached the disk and not just the
        // first object's memory.
        IniFile again(path);
        QCOMPARE(again.readString("norvi", "sign"), QString("A,B"));
        QCOMPARE(again.readString("norvi", "url"), QString("http://127.0.0.1:8080/smsgbk.aspx"));
        // A key stored with an empty value counts as present, so the default "x" is not used.
        QCOMPARE(again.readString("norvi", "Input", "x"), QString(""));
        QCOMPARE(again.readString("other", "k"), QString("v"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).count("[norvi]"), 1);
    }

    void passwords() {
        const QString h = HashPassword("Ab c", 1000);
        // The second argument of HashPassword is written into the result after the scheme name.
        QVERIFY(h.startsWith("pbkdf2-sha256$1000$"));
        QVERIFY(!h.contains("Ab c"));
        QVERIFY(CheckPassword("Ab c", h));
        QVERIFY(!CheckPassword("ab c", h));
        QVERIFY(!CheckPassword("Ab c ", h));
        // An empty stored hash matches no password, not even the empty one.
        QVERIFY(!CheckPassword("", ""));
        QVERIFY(!CheckPassword("x", ""));
        QVERIFY(HashPassword("x", 1000) != HashPassword("x", 1000)); // salted
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
