/*
 * Runs the transaction and dataset code against a TestDatabase built anew in each test and checks
 * the outcome with plain SQL on the table, not just with what the dataset says of itself. The
 * transaction and batch tests make a write fail, or change a row twice before it is sent, and then
 * look at what is left in the connection, the dataset and the table. The remaining tests use the
 * shared norviDMForm->ADOQ_change, so each sets its own SQL before opening it. Those cover rows
 * that cannot be written back and the form in which numbers, blanks and dates are stored.
 */
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>
#include <QtTest>

#include <ctime>

#include <sqlite3.h>

// Faults of the data layer that lose or misstate data: a commit that fails, edits that never reach
// the table, values stored in another form than the one the dataset shows.
class TestDatasetReview : public QObject {
    Q_OBJECT

    static int count(TestDatabase &db, const QString &sql, const QVariantMap &p = {}) {
        // A NULL result also becomes 0 here, so an expected 0 does not tell a stored zero from a
        // missing value; an expected 1 is exact.
        return db.scalar(sql, p).toInt();
    }

private Q_SLOTS:
    // The raw ROLLBACK goes past the Transaction object, which still counts itself as open while
    // SQLite has already dropped the insert. A commit that returned quietly here would tell the
    // caller that E1 was saved.
    void transactionUndoneByTheEngineIsNotReportedAsSaved() {
        TestDatabase db;
        Transaction tx(db.connection());
        db.exec("insert into [包间信息] ([餐台号]) values ('E1')");
        // what the engine does by itself after a disk-full or I/O error
        sqlite3_exec(db.connection()->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        // tx is still in scope, so the failed commit itself has to bring the depth back to 0;
        // waiting for the destructor would make the next transaction a nested one.
        QCOMPARE(db.connection()->transactionDepth(), 0);
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 0);
        Transaction next(db.connection()); // the next command starts a transaction of its own
        db.exec("insert into [包间信息] ([餐台号]) values ('E2')");
        next.commit();
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 1);
    }

    // Both causes let the insert through and fail at the commit: a lock held by another reader of
    // the file, and a foreign key that SQLite checks only when the transaction ends.
    void failedCommitLeavesNothingOpen_data() {
        QTest::addColumn<bool>("busy");
        QTest::newRow("another program reads the file") << true;
        QTest::newRow("a deferred constraint") << false;
    }
    void failedCommitLeavesNothingOpen() {
        QFETCH(bool, busy);
        TestDatabase db;
        Connection *c = db.connection();
        QScopedPointer<FileReader> reader;
        if (busy) {
            reader.reset(new FileReader(db.path()));
            // Without the lock the commit would succeed, and the later check on threw would fail
            // with no hint of the cause.
            QVERIFY(reader->holdsLock());
        } else {
            db.exec("PRAGMA foreign_keys=ON");
            db.exec("create table [父] (id integer primary key)");
            // Being deferred, the constraint lets the insert of 99 pass although no such parent
            // exists. An immediate one would fail in db.exec(), outside the try block, and never
            // reach the commit.
            db.exec("create table [子] (pid integer references [父](id) deferrable initially deferred)");
        }
        bool threw = false;
        {
            Transaction tx(c);
            db.exec("insert into [包间信息] ([餐台号]) values ('T1')");
            if (!busy) db.exec("insert into [子] values (99)");
            try {
                tx.commit();
            } catch (const DbError &) {
                threw = true;
            }
            // what the caller does next (re-reading its list, say) must see the state before the command
            QCOMPARE(c->transactionDepth(), 0);
            // The depth is the wrapper's own count; this asks SQLite itself. Nonzero means
            // autocommit is on, so no transaction is open in the engine either.
            QVERIFY(sqlite3_get_autocommit(c->handle()) != 0);
            QCOMPARE(count(db, "select count(*) from [包间信息]"), 0);
        }
        // The reader has to let go of the file before the next transaction, or that commit would
        // fail on the same lock. In the constraint case the pointer is null and the reset does
        // nothing.
        reader.reset();
        QVERIFY(threw);

        // The next command's transaction is a transaction of its own that lands on disk.
        {
            Transaction tx(c);
            db.exec("insert into [包间信息] ([餐台号]) values ('T2')");
            tx.commit();
        }
        // Reopening makes the query read what reached the file. A T2 still sitting in an outer
        // transaction would look fine on the old connection and be gone here.
        c->close();
        c->open(db.path(), TestDatabase::kKey);
        // One string checks both commands: "T1,T2" would mean that the failed insert came back,
        // and an empty result that the second one was lost.
        QCOMPARE(db.scalar("select group_concat([餐台号]) from [包间信息]").toString(), QString("T2"));
    }

    // In batch mode post() keeps the change in the dataset and updateBatch() writes it. A failed
    // write must therefore leave the change pending, so that calling updateBatch() again is
    // enough.
    void failedBatchKeepsItsChanges() {
        TestDatabase db;
        db.exec("insert into [工作人员操作权限] values ('甲','g','顾客开单',0)");
        Dataset q(db.connection(), "batch");
        q.setBatchMode(true);
        q.setSql("select * from [工作人员操作权限] where [操作人员]=:czry");
        q.setParam("czry", "甲");
        q.open();
        q.edit();
        q.fieldByName("操作权限").setValue(true);
        q.post();
        {
            // The lock lasts to the end of this block, which is why the retry below can go
            // through.
            FileReader reader(db.path());
            QVERIFY(reader.holdsLock());
            QVERIFY_THROWS_EXCEPTION(DbError, q.updateBatch());
        }
        QVERIFY(q.hasPendingUpdates());
        QCOMPARE(db.connection()->transactionDepth(), 0);
        // Nothing is edited again before this call; the stored 0 becomes 1 only if the change from
        // the first attempt was kept.
        q.updateBatch();
        QCOMPARE(count(db, "select [操作权限] from [工作人员操作权限]"), 1);
    }

    // The second edit hits a row that exists only in the dataset so far. It has to be merged into
    // the pending insert, since an update sent for it would find no row in the table.
    void batchEditOfAppendedRowIsSent() {
        TestDatabase db;
        Dataset q(db.connection(), "batch");
        q.setBatchMode(true);
        q.setSql("select * from [工作人员操作权限] where [操作人员]=:czry");
        q.setParam("czry", "甲");
        q.open();
        q.append();
        q.fieldByName("操作人员").setValue("甲");
        q.fieldByName("系统功能名称").setValue("顾客开单");
        q.fieldByName("操作权限").setValue(false);
        q.post();
        q.edit(); // the same row again before the batch goes
        q.fieldByName("操作权限").setValue(true);
        q.fieldByName("系统功能类别").setValue("前台营业");
        q.post();
        q.updateBatch();
        // One row rules out a second insert for the second edit; the next two checks show that the
        // insert carried the later values, true in place of false and the category added
        // afterwards.
        QCOMPARE(count(db, "select count(*) from [工作人员操作权限]"), 1);
        QCOMPARE(count(db, "select [操作权限] from [工作人员操作权限]"), 1);
        QCOMPARE(db.scalar("select [系统功能类别] from [工作人员操作权限]").toString(), QString("前台营业"));

        // once sent, the row is an ordinary row of the next batch
        q.edit();
        q.fieldByName("操作权限").setValue(false);
        q.post();
        q.updateBatch();
        // The value goes from 1 to 0 only if this batch finds the row that the previous batch
        // inserted and does not insert it again.
        QCOMPARE(count(db, "select [操作权限] from [工作人员操作权限]"), 0);
    }

    // An insert and a delete of the same unsent row cancel out, and the row that was in the table
    // before must not be touched.
    void appendedAndDeletedInOneBatchSendsNothing() {
        TestDatabase db;
        db.exec("insert into [工作人员操作权限] values ('甲','g','宾客结帐',0)");
        Dataset q(db.connection(), "batch");
        q.setBatchMode(true);
        q.setSql("select * from [工作人员操作权限] order by rowid");
        q.open();
        q.append();
        q.fieldByName("操作人员").setValue("乙");
        q.post();
        // The current record after post() is the appended one. If its insert were still sent the
        // list would read "甲,乙"; if the delete hit the stored row, 甲 would be missing.
        q.deleteRecord();
        q.updateBatch();
        QCOMPARE(db.scalar("select group_concat([操作人员]) from [工作人员操作权限]").toString(),
                 QString("甲"));
    }

    void rowsWithoutRowidAreReadOnly_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("subquery") << "select * from (select * from [包间信息] where [餐台状态]='可供')";
        QTest::newRow("view") << "select * from [可供餐台]";
        // With no rows there is no record to inspect, so the dataset has to know from the query
        // result itself that it is read-only.
        QTest::newRow("empty subquery") << "select * from (select * from [包间信息] where 0)";
    }
    void rowsWithoutRowidAreReadOnly() {
        QFETCH(QString, sql);
        TestDatabase db;
        db.exec("insert into [包间信息] ([餐台号],[餐台状态]) values ('A01','可供')");
        db.exec("create view [可供餐台] as select * from [包间信息] where [餐台状态]='可供'");
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql(sql);
        q->open();
        // such rows cannot be found again in the table: an edit would change nothing and look saved
        QVERIFY(!q->canModify());
        QVERIFY_THROWS_EXCEPTION(DbError, q->edit());
        QVERIFY_THROWS_EXCEPTION(DbError, q->deleteRecord());
        // Appending is refused too, although a new row would need no lookup; the count below shows
        // that none of the three calls touched the table.
        QVERIFY_THROWS_EXCEPTION(DbError, q->append());
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 1);
    }

    // An update that matches no row is not an error to SQLite, so post() has to notice it and
    // throw.
    void editOfRowGoneFromTableFails() {
        TestDatabase db;
        db.exec("insert into [包间信息] ([餐台号],[餐台状态]) values ('A01','占用')");
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [包间信息]");
        q->open();
        db.exec("delete from [包间信息]"); // another statement of the command took it meanwhile
        // edit() does not notice that the row is gone, as it works on the loaded copy; the failure
        // comes at post().
        q->edit();
        q->fieldByName("餐台状态").setValue("可供");
        QVERIFY_THROWS_EXCEPTION(DbError, q->post());
        QCOMPARE(q->state(), Dataset::Edit); // the typed change is still there to retry or cancel
        // The dataset outlives this test, so it must not be left in Edit state.
        q->cancel();
    }

    void emptyTextIntoNumberOrDateIsNull_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("double") << "押金金额"
                                << "";
        QTest::newRow("double, blanks") << "消费金额"
                                        << "  ";
        QTest::newRow("date-time") << "离店时间"
                                   << "";
    }
    // An emptied input box hands over "" or blanks. For a number or date column that has to become
    // NULL already in the field, before post().
    void emptyTextIntoNumberOrDateIsNull() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        TestDatabase db;
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [顾客开单]");
        q->open();
        q->append();
        q->fieldByName("帐单号").setValue("KD1");
        q->fieldByName(column).setValue(text);
        QVERIFY(q->fieldByName(column).isNull());
        q->post();
        const QString col = "[" + column + "]";
        // typeof() is needed because NULL and an empty text would both come back as an empty
        // string.
        QCOMPARE(db.scalar("select typeof(" + col + ") from [顾客开单]").toString(), QString("null"));
        // stored text would compare above every number, and a bill would not read as still open
        QCOMPARE(count(db, "select count(*) from [顾客开单] where " + col + ">0"), 0);
        QCOMPARE(count(db, "select count(*) from [顾客开单] where " + col + " is null"), 1);
    }

    void numberIntoTextFieldIsStoredAsShown_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("fraction") << 12.5 << "12.5";
        // The sum is 0.30000000000000004 as a double; neither the field nor the table may show
        // that tail.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -1.0 << "-1";
    }
    // The value must have one text form in the dataset, in the table and in a search. Left to
    // SQLite, 2.0 in a text column becomes "2.0", and the last check, which looks for "2", would
    // not find it.
    void numberIntoTextFieldIsStoredAsShown() {
        QFETCH(double, value);
        QFETCH(QString, text);
        TestDatabase db;
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [顾客消费]");
        q->open();
        q->append();
        q->fieldByName("帐单号").setValue("KD1");
        q->fieldByName("消费数量").setValue(value);
        q->post();
        QCOMPARE(q->fieldByName("消费数量").asString(), text);
        QCOMPARE(db.scalar("select [消费数量] from [顾客消费]").toString(), text);
        QCOMPARE(count(db, "select count(*) from [顾客消费] where [消费数量]=:t", {{"t", text}}), 1);
    }

    void filterAndLocateByDateMeanMidnight_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("equal") << int(Filter::Equal) << QStringList({"ZD202612210001"});
        QTest::newRow("up to the day")
            << int(Filter::LessEqual) << QStringList({"ZD202612200001", "ZD202612210001"});
        QTest::newRow("after the day") << int(Filter::Greater) << QStringList({"ZD202612220001"});
    }
    void filterAndLocateByDateMeanMidnight() {
        QFETCH(int, op);
        QFETCH(QStringList, want);
        TestDatabase db;
        // For d = 21 this stores 2026-12-21 under number ZD202612210001, so the last digits of the
        // day name the row in the expected lists.
        for (int d : {20, 21, 22})
            db.exec("insert into [结帐单号] ([开单日期],[单据号]) values (:d,:n)",
                    {{"d", QDate(2026, 12, d)}, {"n", "ZD202612" + QString::number(d) + "0001"}});
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [结帐单号] order by rowid");
        q->open();
        // A date without a time is compared as that day's midnight, which is also how the rows
        // were stored: Equal gives the 21st, LessEqual the 20th and 21st, Greater the 22nd.
        const QDate day(2026, 12, 21);
        QVERIFY(q->locate("开单日期", day));
        QCOMPARE(q->fieldByName("单据号").asString(), QString("ZD202612210001"));
        q->setFilter(Filter::condition("开单日期", Filter::Op(op), day));
        q->setFiltered(true);
        auto unfilter = qScopeGuard([q] { q->setFiltered(false); }); // the statement is shared
        QStringList got;
        for (q->first(); !q->eof(); q->next())
            got << q->fieldByName("单据号").asString();
        QCOMPARE(got, want);
    }

    // Where summer time begins at midnight (Beirut, Havana, Santiago), that day's 00:00 is a wall-clock
    // time the zone skips; a date alone is still that day's midnight, in text and when read back.
    void dateOfTheDaySummerTimeBeginsAtMidnight_data() {
        QTest::addColumn<QVariant>("bound");
        QTest::newRow("date") << QVariant(QDate(2026, 3, 29));
        QTest::newRow("date and midnight") << QVariant(QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
    }
    void dateOfTheDaySummerTimeBeginsAtMidnight() {
        QFETCH(QVariant, bound);
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "Asia/Beirut");
        tzset();
        // Runs on a failed check too, so the zone does not leak into later tests. A null oldTz
        // means that TZ was not set at all, which differs from set but empty.
        auto restore = qScopeGuard([&] {
            if (oldTz.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", oldTz);
            tzset();
        });
        TestDatabase db;
        db.exec("insert into [结帐单号] ([开单日期],[单据号]) values (:d,'ZD202603280001')",
                {{"d", QDate(2026, 3, 28)}});
        db.exec("insert into [结帐单号] ([开单日期],[单据号]) values (:d,'ZD202603290001')", {{"d", bound}});
        QCOMPARE(db.scalar("select [开单日期] from [结帐单号] where [单据号]='ZD202603290001'").toString(),
                 QString("2026-03-29 00:00:00"));
        // a day's range must not reach back over every earlier day
        QCOMPARE(db.scalar("select count(*) from [结帐单号] where [开单日期]>=:d", {{"d", bound}}).toInt(),
                 1);
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [结帐单号] where [单据号]='ZD202603290001'");
        q->open();
        const QDateTime read = q->fieldByName("开单日期").asDateTime();
        // The time of day is not compared, since 00:00 does not exist on this day in this zone;
        // the value must be valid and keep its date.
        QVERIFY(read.isValid());
        QCOMPARE(read.date(), QDate(2026, 3, 29));
        // The first insert went through a statement parameter; this sends the same value through a
        // field and post(), which must give the same text.
        q->edit();
        q->fieldByName("开单日期").setValue(bound);
        q->post();
        QCOMPARE(q->fieldByName("开单日期").asString(), QString("2026-03-29 00:00:00"));
    }
};

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDatasetReview)
#include "tst_dataset_review.moc"
