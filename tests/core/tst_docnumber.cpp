/*
 * Checks document numbering against a new TestDatabase in each test, so no counter row carries
 * over from one case to the next. Rows are put into the counter tables by raw inserts or through
 * the numbering functions, and the resulting number is then compared as whole text.
 * NextDocumentNumber works out the number to show and must leave the table as it was,
 * IssueDocumentNumber works it out and stores it, and RecordDocumentNumber stores a number chosen
 * earlier. The sequence lives in those rows, so the order of the calls in a test decides the
 * numbers it expects.
 */
#include "core/docnumber.h"
#include "core/norviDM.h"
#include "core/schema.h"
#include "tests/support/testdb.h"

#include <QtTest>

// Document numbers: the day's sequence, its counter rows, and the cases where a plain
// "greatest plus one" would hand out a number twice.
class TestDocNumber : public QObject {
    Q_OBJECT

    static void record(TestDatabase &db, const QString &table, const QString &day, const QString &number) {
        // The table name is put into the statement as text because SQL cannot bind an identifier,
        // while the day and the number are bound. The row skips the numbering functions, so a test
        // can plant numbers they would not produce themselves.
        db.exec(QString("insert into [%1] ([开单日期],[单据号]) values (:d,:n)").arg(table),
                {{"d", day}, {"n", number}});
    }

private Q_SLOTS:
    void next_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("rows"); // counter rows already there: "day|number"
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("want");
        const QDate d15(2024, 3, 15);
        QTest::newRow("first of the day") << "ZD" << QStringList{} << d15 << "ZD202403150001";
        QTest::newRow("second of the day")
            << "ZD" << QStringList{"2024-03-15 00:00:00|ZD202403150001"} << d15 << "ZD202403150002";
        QTest::newRow("greatest, not latest")
            << "PK" << QStringList{"2024-03-15 00:00:00|PK202403150007", "2024-03-15 00:00:00|PK202403150003"}
            << d15 << "PK202403150008";
        QTest::newRow("new day starts again") << "JH" << QStringList{"2024-03-15 00:00:00|JH202403150005"}
                                              << QDate(2024, 3, 16) << "JH202403160001";
        // The stored value carries 10:20, so looking for the day's midnight alone would miss this
        // row and start again at 0001.
        QTest::newRow("a row with a time of day counts for its day")
            << "TH" << QStringList{"2024-03-15 10:20:00|TH202403150003"} << d15 << "TH202403150004";
        QTest::newRow("other prefixes' tables do not count")
            << "DB" << QStringList{} << d15 << "DB202403150001";
        // 0009 is followed by 0010: the sequence grows as a number and is padded back to four
        // digits.
        QTest::newRow("carries past 9")
            << "SY" << QStringList{"2024-03-15 00:00:00|SY202403150009"} << d15 << "SY202403150010";
        QTest::newRow("the day's last number")
            << "ZD" << QStringList{"2024-03-15 00:00:00|ZD202403159998"} << d15 << "ZD202403159999";
        // Before numbers followed the counting day, a stock document dated the 15th and saved on
        // the 20th was numbered under the 20th's digits; the 20th must not reuse that number.
        QTest::newRow("number issued under another day's count is skipped")
            << "JH" << QStringList{"2024-03-15 00:00:00|JH202403200001"} << QDate(2024, 3, 20)
            << "JH202403200002";
        // Both rows are dated the 15th, but the first carries the digits of the 20th. Its sequence
        // 4 still beats the 2 of the day's own number, so the answer is 5, written with the digits
        // of the 15th.
        QTest::newRow("its sequence counts for its day")
            << "JH" << QStringList{"2024-03-15 00:00:00|JH202403200004", "2024-03-15 00:00:00|JH202403150002"}
            << d15 << "JH202403150005";
    }
    void next() {
        QFETCH(QString, prefix);
        QFETCH(QStringList, rows);
        QFETCH(QDate, day);
        QFETCH(QString, want);
        TestDatabase db;
        const QString table = CounterTableOf(prefix);
        for (const QString &r : rows)
            record(db, table, r.section('|', 0, 0), r.section('|', 1, 1));
        // Another prefix's day full of numbers changes nothing.
        const QString other = CounterTableOf(prefix == "ZD" ? "PK" : "ZD");
        // This row has the right date digits but sits in a table the call does not name. If it
        // were read, the sequence would go on at 0043.
        record(db, other, "2024-03-15 00:00:00", "XX202403150042");
        QCOMPARE(NextDocumentNumber(prefix, table, day, day), want);
        // Showing a number records nothing.
        QCOMPARE(db.scalar(QString("select count(*) from [%1]").arg(table)).toInt(), rows.size());
    }

    // One sequence runs through all three functions: 1 is shown, then issued, 2 is issued, 3 is
    // recorded from outside, and 4 is shown.
    void issueRecordsTheCounterRow() {
        TestDatabase db;
        const QDate day(2024, 3, 15);
        const QString shown = NextDocumentNumber("PK", "销售单号", day, day);
        QCOMPARE(IssueDocumentNumber("PK", day), shown); // shown when opened, stored when saved
        QCOMPARE(IssueDocumentNumber("PK", day), QString("PK202403150002"));
        QCOMPARE(db.scalar("select count(*) from [销售单号]").toInt(), 2);
        QCOMPARE(db.scalar("select [开单日期] from [销售单号] where [单据号]='PK202403150001'").toString(),
                 QString("2024-03-15 00:00:00"));
        RecordDocumentNumber("销售单号", day, "PK202403150003");
        QCOMPARE(NextDocumentNumber("PK", "销售单号", day, day), QString("PK202403150004"));
    }

    // Two numbers are issued per prefix before the tables are emptied. A sequence remembered
    // anywhere but in the rows would answer 0003 afterwards instead of 0001.
    void emptiedCountersStartAgain() {
        TestDatabase db;
        const QDate day(2024, 3, 15);
        for (const QString &prefix : DocumentPrefixes()) {
            IssueDocumentNumber(prefix, day);
            IssueDocumentNumber(prefix, day);
        }
        for (const QString &prefix : DocumentPrefixes()) {
            // A prefix whose counter table is missing from the clean-up list would go on counting
            // after a clean-up, so the list is checked for all prefixes.
            QVERIFY(CleanupTables().contains(CounterTableOf(prefix)));
            db.exec(QString("delete from [%1]").arg(CounterTableOf(prefix)));
        }
        for (const QString &prefix : DocumentPrefixes())
            QCOMPARE(IssueDocumentNumber(prefix, day), prefix + "202403150001");
    }

    // A stock document dated back gets the date digits of its own day, so a number issued today
    // and one of the back-dated day never meet.
    void backDatedDocumentNumberIsItsOwn() {
        TestDatabase db;
        const QDate today(2024, 3, 20), back(2024, 3, 15);
        const QString todays = IssueDocumentNumber("JH", today);
        QCOMPARE(todays, QString("JH202403200001"));
        // The document's day comes first and the current day second. The number takes the digits
        // of the 15th and starts at 1, although the same table already holds a number issued for
        // the 20th.
        const QString backs = NextDocumentNumber("JH", "进货单号", back, today);
        QCOMPARE(backs, QString("JH202403150001"));
        RecordDocumentNumber("进货单号", back, backs);
        QCOMPARE(IssueDocumentNumber("JH", today), QString("JH202403200002"));
        QCOMPARE(IssueDocumentNumber("JH", back), QString("JH202403150002"));
        // By now two numbers of the 20th and two of the 15th share the table. Equal counts of rows
        // and of distinct numbers mean none was given twice.
        QCOMPARE(db.scalar("select count(distinct [单据号]) from [进货单号]").toInt(),
                 db.scalar("select count(*) from [进货单号]").toInt());
    }

    void nineThousandNineHundredNinetyNineIsTheLast() {
        TestDatabase db;
        const QDate day(2024, 3, 15);
        // Planting the last number directly reaches the limit without issuing the 9998 before it.
        record(db, "结帐单号", "2024-03-15 00:00:00", "ZD202403159999");
        try {
            IssueDocumentNumber("ZD", day);
            QFAIL("a tenth thousand number was issued");
        } catch (const DocumentNumberError &e) {
            QCOMPARE(e.message(),
                     QString("2024年3月15日的ZD单据号已用完（每天最多9999张），不能再生成新的单据号！"));
        }
        // Still one row: the refusal must come before anything is stored.
        QCOMPARE(db.scalar("select count(*) from [结帐单号]").toInt(), 1);
        // The next day numbers again.
        QCOMPARE(IssueDocumentNumber("ZD", day.addDays(1)), QString("ZD202403160001"));
    }

    // The last column says whether the table itself is a counter table. Where it is true the fault
    // lies in the prefix or the pairing, and RecordDocumentNumber, which is given no prefix, is
    // not tried.
    void onlyTheSixCounterTables_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("counterTable");
        QTest::newRow("prefix with another's table") << "ZD"
                                                     << "销售单号" << true;
        QTest::newRow("not a counter table") << "ZD"
                                             << "操作人员" << false;
        QTest::newRow("text in place of a name") << "ZD"
                                                 << "结帐单号] where 1=1; --" << false;
        QTest::newRow("unknown prefix") << "KD"
                                        << "结帐单号" << true;
    }
    void onlyTheSixCounterTables() {
        QFETCH(QString, prefix);
        QFETCH(QString, table);
        QFETCH(bool, counterTable);
        TestDatabase db;
        const QDate day(2024, 3, 15);
        QVERIFY_THROWS_EXCEPTION(DbError, NextDocumentNumber(prefix, table, day, day));
        if (!counterTable) {
            QVERIFY_THROWS_EXCEPTION(DbError, RecordDocumentNumber(table, day, "ZD202403150001"));
            // A new test database holds one operator, so a count of 1 means the refused call
            // inserted nothing there.
            QCOMPARE(db.scalar("select count(*) from [操作人员]").toInt(), 1);
        }
    }
};

QTEST_MAIN(TestDocNumber)
#include "tst_docnumber.moc"
