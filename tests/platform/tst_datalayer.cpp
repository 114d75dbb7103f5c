/*
 * Checks the data layer by sending SQL through TestDatabase, Dataset and Statement and reading the
 * outcome back, mostly with separate queries. The datasets belong to the shared norviDMForm and
 * work on the TestDatabase that a test creates first. Failures are made on purpose: faulthook
 * breaks a chosen statement, a FileReader holds a lock that blocks the commit, and a replaced
 * random source delivers nothing. These switches reach beyond one object, so each has to be undone
 * before other code relies on normal behaviour. The define must stay above the includes to act on
 * the OpenSSL headers.
 */
#define OPENSSL_SUPPRESS_DEPRECATED // the test replaces the random source through the old interface
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"
#include "platform/db/transaction.h"
#include "platform/sys/password.h"
#include "tests/support/testdb.h"

#include <QScopeGuard>
#include <QtTest>
#include <openssl/rand.h>

// The data layer's own faults: statements cut short, dates stored in many forms, a grid that shows
// a delete its refused commit undid, statements kept for reuse, password hashing that fails quietly.
class TestDataLayer : public QObject {
    Q_OBJECT

    static int count(TestDatabase &db, const QString &sql) { return db.scalar(sql).toInt(); }

    // Every table gets the same type and the status 可供, so a changed status in a later check can
    // only come from the test itself.
    static void addTables(TestDatabase &db, const QStringList &names) {
        for (const QString &n : names)
            db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:a,'大厅','可供')",
                    {{"a", n}});
    }

    // Reads by row index and leaves the current row where it is, so a test can still check
    // afterwards which row is current.
    static QStringList column(Dataset *ds, const QString &field) {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, ds->fieldIndex(field)).toString();
        return out;
    }

private Q_SLOTS:
    // ---- one statement a text

    void secondStatementIsRefused_data() {
        // What counts is whether a second statement follows, not whether a semicolon does: blanks,
        // comments and further semicolons after the first statement are accepted.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        QTest::newRow("two statements")
            << "insert into [仓库信息] ([仓库编号]) values ('7'); delete from [包间信息]" << true;
        QTest::newRow("second after a comment")
            << "insert into [仓库信息] ([仓库编号]) values ('7') /* x */ ; delete from [包间信息]" << true;
        QTest::newRow("a closing semicolon") << "insert into [仓库信息] ([仓库编号]) values ('7');" << false;
        QTest::newRow("semicolons, blanks, comments")
            << "insert into [仓库信息] ([仓库编号]) values ('7') ;; -- the end\n /* more */ \n"
            << false;
    }
    void secondStatementIsRefused() {
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        TestDatabase db;
        // The table gives the trailing delete something to remove. Its count must stay at 1 in the
        // accepted cases as well, as those hold no delete.
        addTables(db, {"A01"});
        bool threw = false;
        try {
            db.exec(sql);
        } catch (const DbError &) {
            threw = true;
        }
        QCOMPARE(threw, refused);
        // refused means nothing of it ran, not even the first statement
        QCOMPARE(count(db, "select count(*) from [仓库信息] where [仓库编号]='7'"), refused ? 0 : 1);
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 1);
    }

    void datasetRefusesASecondStatement() {
        TestDatabase db;
        addTables(db, {"A01"});
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [包间信息]; delete from [包间信息]");
        // setSql takes the text without complaint; the refusal comes when it is run, by open and
        // by execSql alike, and leaves the dataset closed.
        QVERIFY_THROWS_EXCEPTION(DbError, q->open());
        QVERIFY(!q->isActive());
        QVERIFY_THROWS_EXCEPTION(DbError, q->execSql());
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 1);
    }

    // ---- date-time text in the one stored form

    void dateTextIsStoredInOneForm_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("hour of one digit, no seconds") << "2026-12-01 9:05"
                                                       << "2026-12-01 09:05:00";
        QTest::newRow("slashes") << "2026/12/01 09:05:00"
                                 << "2026-12-01 09:05:00";
        QTest::newRow("month and day of one digit") << "2026-2-3 7:08:09"
                                                    << "2026-02-03 07:08:09";
        QTest::newRow("a date alone is midnight") << "2026-12-01"
                                                  << "2026-12-01 00:00:00";
        // The fraction is dropped, as the stored form ends at whole seconds.
        QTest::newRow("T and fractions of a second") << "2026-12-01T09:05:07.250"
                                                     << "2026-12-01 09:05:07";
        QTest::newRow("the stored form itself") << "2026-12-01 23:59:59"
                                                << "2026-12-01 23:59:59";
        // A time without a date is placed on 1899-12-30, day zero of the OLE date count.
        QTest::newRow("a time alone, as read back") << "9:05"
                                                    << "1899-12-30 09:05:00";
        QTest::newRow("no such hour") << "25:00"
                                      << "";
        QTest::newRow("no such month") << "2026-13-01 09:05:00"
                                       << "";
        // The shape is right but the calendar has no such day, so it is refused and not moved on
        // into March.
        QTest::newRow("no such day") << "2026-02-30"
                                     << "";
        QTest::newRow("no date at all") << "tomorrow"
                                        << "";
    }
    void dateTextIsStoredInOneForm() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestDatabase db;
        const bool refused = stored.isEmpty();
        // Runs one way of writing and checks that it throws exactly when the data row says so. The
        // QCOMPARE leaves only the lambda, so the other ways are still tried after a mismatch.
        auto write = [&](const std::function<void()> &f) {
            bool threw = false;
            try {
                f();
            } catch (const DbError &) {
                threw = true;
            }
            QCOMPARE(threw, refused);
        };
        // a bound parameter: insert, update, and the comparison that finds the row again
        write([&] {
            db.exec("insert into [预订包间] ([预订单号],[保留时间]) values ('Y1', :t)", {{"t", typed}});
        });
        write([&] {
            // This insert succeeds even where the update is refused. Y2 then exists without a
            // time, which is why the check below counts times that are not null and not rows.
            db.exec("insert into [预订包间] ([预订单号]) values ('Y2')");
            db.exec("update [预订包间] set [保留时间]=:t where [预订单号]='Y2'", {{"t", typed}});
        });
        // a field of a dataset
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [交班信息]");
        q->open();
        write([&] {
            q->append();
            q->fieldByName("交班员工").setValue("甲");
            q->fieldByName("交班时间").setValue(typed);
            q->post();
        });
        // A refused write can leave the appended row still being edited; cancel drops it before
        // the dataset is closed.
        if (refused) q->cancel();
        q->close();
        if (refused) {
            QCOMPARE(count(db, "select count(*) from [预订包间] where [保留时间] is not null"), 0);
            QCOMPARE(count(db, "select count(*) from [交班信息]"), 0);
            return;
        }
        QCOMPARE(db.scalar("select [保留时间] from [预订包间] where [预订单号]='Y1'").toString(), stored);
        QCOMPARE(db.scalar("select [保留时间] from [预订包间] where [预订单号]='Y2'").toString(), stored);
        QCOMPARE(db.scalar("select [交班时间] from [交班信息]").toString(), stored);
        // Bounds and compared values must be brought to the stored form too. Compared as plain
        // text, "2026/12/01 09:05:00" would never equal "2026-12-01 09:05:00", and the rows just
        // written would not be found.
        QCOMPARE(db.scalar("select count(*) from [预订包间] where [保留时间]=:t", {{"t", typed}}).toInt(), 2);
        QCOMPARE(db.scalar("select count(*) from [预订包间] where [保留时间] between :a and :b",
                           {{"a", typed}, {"b", typed}})
                     .toInt(),
                 2);
    }

    // All three values go in through one insert, so the choice has to be made for each parameter
    // by the column it fills, not by how the value looks.
    void textColumnsKeepWhatIsWritten() {
        TestDatabase db;
        // a text column keeps date-like text as typed; only date-time columns are normalised
        db.exec("insert into [预订包间] ([预订单号],[备注],[保留时间]) values (:a, :b, :c)",
                {{"a", "2026/12/01"}, {"b", "2026-1-2 3:04"}, {"c", QString()}});
        QCOMPARE(db.scalar("select [预订单号] from [预订包间]").toString(), QString("2026/12/01"));
        QCOMPARE(db.scalar("select [备注] from [预订包间]").toString(), QString("2026-1-2 3:04"));
        QVERIFY(db.scalar("select [保留时间] from [预订包间]").isNull()); // an emptied box holds no date
    }

    // ---- statements kept for reuse

    void reusedStatementsCountAndFailEachRun() {
        TestDatabase db;
        const QString sql = "insert into [包间信息] ([餐台号]) values (:a)";
        // Counts runs, not preparations: one text executed three times must count as three even
        // when its statement is kept.
        faulthook::count();
        for (int i = 0; i < 3; ++i)
            db.exec(sql, {{"a", QString("R%1").arg(i)}});
        QCOMPARE(faulthook::statements(), 3);
        // Counting starts here, so S0 is the first statement and S1 the one that fails. S2 then
        // succeeds with the same text, which shows that a failed run does not spoil the kept
        // statement.
        faulthook::failAt(2);
        db.exec(sql, {{"a", "S0"}});
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec(sql, {{"a", "S1"}}));
        db.exec(sql, {{"a", "S2"}});
        // Disarmed before the checks, whose own queries are statements as well.
        faulthook::disarm();
        QCOMPARE(count(db, "select count(*) from [包间信息] where [餐台号] like 'S%'"), 2);
        QCOMPARE(count(db, "select count(*) from [包间信息] where [餐台号]='S1'"), 0);
    }

    void reusedStatementForgetsItsLastValues() {
        TestDatabase db;
        const QString sql = "insert into [包间信息] ([餐台号],[房间类型]) values (:a, :b)";
        db.exec(sql, {{"a", "A01"}, {"b", "大厅"}});
        db.exec(sql, {{"a", "A02"}}); // :b not given: Null, not the last run's value
        QVERIFY(db.scalar("select [房间类型] from [包间信息] where [餐台号]='A02'").isNull());
        {
            // The braces end this statement before the next one with the same text is made, so the
            // next may be given the kept one.
            Statement st(db.connection()->handle(), "select count(*) from [包间信息] where [餐台号]=:a");
            st.bind({{"a", "A01"}});
            QVERIFY(st.step());
            QCOMPARE(st.value(0).toInt(), 1);
        }
        Statement again(db.connection()->handle(), "select count(*) from [包间信息] where [餐台号]=:a");
        // An unbound parameter is Null, and a comparison with Null matches no row, hence 0. A
        // leftover "A01" would give 1.
        QVERIFY(again.step()); // not bound this time
        QCOMPARE(again.value(0).toInt(), 0);
    }

    // Two statements with one text are alive at once and must not share a cursor, or the inner
    // loop would move or reset the outer one. Starting from A02 the inner loop sees A02 and A03,
    // hence "A02:2".
    void sameTextInsideItsOwnLoop() {
        TestDatabase db;
        addTables(db, {"A01", "A02", "A03"});
        const QString sql = "select [餐台号] from [包间信息] where [餐台号]>=:a order by [餐台号]";
        QStringList pairs;
        Statement outer(db.connection()->handle(), sql);
        outer.bind({{"a", "A01"}});
        while (outer.step()) {
            Statement inner(db.connection()->handle(), sql);
            inner.bind({{"a", outer.value(0)}});
            int n = 0;
            while (inner.step())
                ++n;
            pairs << outer.value(0).toString() + ":" + QString::number(n);
        }
        QCOMPARE(pairs, QStringList({"A01:3", "A02:2", "A03:1"}));
    }

    void reopenedDatasetSeesAChangedSchemaAndAReopenedFile() {
        TestDatabase db;
        addTables(db, {"A01"});
        Dataset *q = norviDMForm->ADOQ_change;
        q->setSql("select * from [包间信息]");
        q->open();
        const int before = q->fieldCount();
        q->close();
        // The column is added while the dataset is closed but keeps its SQL. Opening it again must
        // read the columns anew, or "select *" would still give the old number.
        db.exec("alter table [包间信息] add column [备注] TEXT");
        q->open();
        QCOMPARE(q->fieldCount(), before + 1);
        // No edit() is needed first: setting a field of the current row starts the edit, and post
        // writes it.
        q->fieldByName("备注").setValue("靠窗");
        q->post();
        q->close();
        // a restore or a compaction closes the connection and opens the file again
        db.connection()->close();
        // A prepared statement belongs to the connection that made it, so none kept from before
        // the close can serve here. Finding the value again also shows that it reached the file.
        db.connection()->open(db.path(), TestDatabase::kKey);
        q->open();
        QCOMPARE(q->fieldByName("备注").asString(), QString("靠窗"));
        q->close();
    }

    // ---- a rolled back transaction takes the dataset's rows back

    void rolledBackWriteLeavesTheGridAsTheDatabase_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("refusedCommit"); // else a later statement of the command fails
        // Three writes, each with two ways to fail, make six data rows. In both ways the grid's
        // own write has already succeeded when the failure comes.
        for (const char *w : {"delete", "edit", "append"}) {
            QTest::newRow(qPrintable(QString("%1, commit refused by a reader").arg(w))) << w << true;
            QTest::newRow(qPrintable(QString("%1, next statement fails").arg(w))) << w << false;
        }
    }
    void rolledBackWriteLeavesTheGridAsTheDatabase() {
        QFETCH(QString, write);
        QFETCH(bool, refusedCommit);
        TestDatabase db;
        addTables(db, {"A01", "A02", "A03"});
        Dataset *grid = norviDMForm->ADODS_bjxx;
        grid->setSql("select * from [包间信息] order by [编号]");
        grid->open();
        grid->locate("餐台号", "A02");
        QScopedPointer<FileReader> reader;
        if (refusedCommit) {
            // While another reader holds its lock on the file the write can still be made, but the
            // commit is refused.
            reader.reset(new FileReader(db.path()));
            QVERIFY(reader->holdsLock());
        }
        bool threw = false;
        try {
            // Declared inside the try, so leaving through an exception destroys it and rolls back
            // before the catch runs. The checks further down therefore see the grid after the
            // rollback.
            Transaction tx(db.connection());
            if (write == "delete") {
                grid->deleteRecord();
            } else if (write == "edit") {
                grid->fieldByName("餐台状态").setValue("停用");
                grid->post();
            } else {
                grid->append();
                grid->fieldByName("餐台号").setValue("A04");
                grid->post();
            }
            if (!refusedCommit) {
                // Armed after the grid's write, so the first statement it meets is the update
                // below, and commit is never reached.
                faulthook::failAt(1);
                db.exec("update [包间信息] set [所在区域]='一楼'");
            }
            tx.commit();
        } catch (const DbError &) {
            threw = true;
        }
        faulthook::disarm();
        // The lock is given up before the checks, since the delete near the end has to be able to
        // write.
        reader.reset();
        QVERIFY(threw);
        // The rows and their order are compared: a deleted A02 must come back between its
        // neighbours and not at the end.
        QCOMPARE(column(grid, "餐台号"), QStringList({"A01", "A02", "A03"}));
        QCOMPARE(column(grid, "餐台状态"), QStringList({"可供", "可供", "可供"}));
        QCOMPARE(grid->state(), Dataset::Browse);
        // the row it was on; an appended row is gone as after cancel(), leaving the last one current
        QCOMPARE(grid->fieldByName("餐台号").asString(), QString(write == "append" ? "A03" : "A02"));
        // and the rows still write back: a later command finds them by their rowid
        grid->locate("餐台号", "A02");
        grid->deleteRecord();
        QCOMPARE(count(db, "select count(*) from [包间信息]"), 2);
        QCOMPARE(column(grid, "餐台号"), QStringList({"A01", "A03"}));
        grid->close();
    }

    void committedWriteStaysAndReopenedInsideIsReadAgain() {
        TestDatabase db;
        addTables(db, {"A01", "A02"});
        Dataset *grid = norviDMForm->ADODS_bjxx;
        grid->setSql("select * from [包间信息] order by [编号]");
        grid->open();
        {
            Transaction tx(db.connection());
            // Deletes A01, the current row after opening. After the commit the grid must keep its
            // shorter list.
            grid->deleteRecord();
            tx.commit();
        }
        QCOMPARE(column(grid, "餐台号"), QStringList({"A02"}));
        // opened again inside the transaction, after a write the rollback undoes
        {
            // Nothing commits this transaction, so the closing brace undoes A09. The grid had read
            // that row inside the transaction and has no earlier state of its own to return to, so
            // its rows must be read from the table again.
            Transaction tx(db.connection());
            db.exec("insert into [包间信息] ([餐台号]) values ('A09')");
            grid->open();
            QCOMPARE(column(grid, "餐台号"), QStringList({"A02", "A09"}));
        }
        QCOMPARE(column(grid, "餐台号"), QStringList({"A02"}));
        // an inner savepoint undone: only its own write comes back
        {
            Transaction outer(db.connection());
            db.exec("insert into [包间信息] ([餐台号]) values ('A05')");
            grid->open();
            {
                // A transaction inside another works as a savepoint. Its end without commit brings
                // A02 back but leaves A05, which belongs to the outer one and is committed with
                // it.
                Transaction inner(db.connection());
                grid->locate("餐台号", "A02");
                grid->deleteRecord();
            }
            QCOMPARE(column(grid, "餐台号"), QStringList({"A02", "A05"}));
            outer.commit();
        }
        QCOMPARE(column(grid, "餐台号"), QStringList({"A02", "A05"}));
        grid->close();
    }

    // ---- password hashing

    void failingRandomSourceIsAnError() {
        // Static because OpenSSL keeps the pointer and does not copy the structure. A return of 0
        // from bytes means that no random data was delivered.
        static RAND_METHOD broken = {};
        broken.bytes = [](unsigned char *, int) { return 0; };
        broken.status = [] { return 0; };
        const RAND_METHOD *old = RAND_get_rand_method();
        QVERIFY(RAND_set_rand_method(&broken));
        // A failing QVERIFY returns at once; the guard then still puts the real source back for
        // the tests that follow.
        auto restore = qScopeGuard([&] { RAND_set_rand_method(old); });
        QVERIFY_THROWS_EXCEPTION(DbError, HashPassword("secret", 1000));
        // The rest of this test needs working random numbers, so the source is restored here by
        // hand and the guard is stood down.
        restore.dismiss();
        RAND_set_rand_method(old);
        // Equal passwords give different texts, so a stored hash can be tested only through
        // CheckPassword, never by comparing two hashes.
        const QString a = HashPassword("secret", 1000), b = HashPassword("secret", 1000);
        QVERIFY(a != b); // salted
        QVERIFY(CheckPassword("secret", a));
        QVERIFY(!CheckPassword("Secret", a));
    }

    void failingKeyDerivationIsAnError() {
        // Asking for zero rounds throws, while a stored text that claims zero rounds simply does
        // not match: checking answers false where hashing raises an error.
        QVERIFY_THROWS_EXCEPTION(DbError, HashPassword("secret", 0));
        QVERIFY(!CheckPassword("secret", "pbkdf2-sha256$0$AAAA$AAAA")); // no rounds: matches nothing
    }
};

QTEST_MAIN(TestDataLayer)
#include "tst_datalayer.moc"
