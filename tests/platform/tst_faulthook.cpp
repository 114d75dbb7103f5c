/*
 * Lets one chosen SQL statement fail and checks that a transaction then leaves nothing behind. The
 * first test counts the statements of a good run and replays the same block with each of them
 * armed in turn. The second gives two inserts without a transaction to the all-or-nothing helper,
 * which has to object.
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"
#include "platform/db/transaction.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"

#include <QtTest>

// The hook that fails the k-th statement, and the all-or-nothing check built on it.
class TestFaultHook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsAndFailsTheKthStatement() {
        TestDatabase db;
        faulthook::count();
        {
            Transaction t(db.connection());
            db.exec("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('9','九号')");
            db.scalar("select count(*) from [仓库信息]");
            t.commit();
        }
        QCOMPARE(faulthook::statements(), 4); // BEGIN, insert, select, COMMIT
        for (int k = 1; k <= 4; ++k) {
            // Runs while nothing is armed, so it clears the row committed by the counting run and
            // k still counts from BEGIN.
            db.exec("delete from [仓库信息] where [仓库编号]='9'");
            faulthook::failAt(k);
            try {
                Transaction t(db.connection());
                db.exec("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('9','九号')");
                db.scalar("select count(*) from [仓库信息]");
                t.commit();
                QFAIL("the armed statement did not fail");
            } catch (const DbError &) {
            }
            // Disarm first: the check below runs SQL of its own.
            faulthook::disarm();
            QCOMPARE(db.connection()->transactionDepth(), 0);
            QCOMPARE(db.scalar("select count(*) from [仓库信息] where [仓库编号]='9'").toInt(), 0);
        }
    }

    void checkFindsACommandThatIsNotAtomic() {
        TestDatabase db;
        // Failing statement 2 leaves row 8 stored, a half-done command.
        const AllOrNothingResult r = RunFailingEachStatement(db.connection(), [&] {
            db.exec("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('8','八号')");
            db.exec("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('9','九号')");
        });
        QVERIFY(!r.ok);
        QVERIFY(r.failure.contains("statement 2"));
    }
};

QTEST_MAIN(TestFaultHook)
#include "tst_faulthook.moc"
