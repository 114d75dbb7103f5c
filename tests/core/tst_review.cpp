/*
 * Deletes an operator through the editor's button while a reader holds a lock on the database
 * file, so the engine refuses the commit. The test then expects a database error, no open
 * transaction, and the tables and list as before. Once the lock is gone, the same click must
 * delete him without the editor being reopened.
 */
#include "core/changemm.h"
#include "core/czsz.h"
#include "core/gzrysingle.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/sys/password.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>

#include <sqlite3.h>

// Commands that write many rows, when the engine refuses their commit.
class TestReview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deletedOperatorStaysListedWhenTheCommitFails() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values ('张三',:b)",
                {{"b", HashPassword("1", 1000)}});
        for (const auto &[group, right] : RightsCatalogue())
            db.exec("insert into [工作人员操作权限] values ('张三',:b,:c,0)", {{"b", group}, {"c", right}});
        delete czszForm;
        delete gzrysingleForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        czszForm = new TczszForm;
        gzrysingleForm = new TgzrysingleForm;
        czszForm->OpenState();
        {
            // The reader lives only inside this block: its lock has to exist before the click and
            // be gone before the second one, which must commit.
            FileReader reader(db.path());
            QVERIFY(reader.holdsLock());
            czszForm->BitBtn2->click();
        }
        QVERIFY(ui.messages.last().dbError);
        // A depth above 0 would put the next click's statements inside the failed transaction.
        QCOMPARE(db.connection()->transactionDepth(), 0);
        QCOMPARE(db.scalar("select count(*) from [操作人员] where [操作人员]='张三'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限] where [操作人员]='张三'").toInt(),
                 int(RightsCatalogue().size()));
        // the list shows the operator who is still there, so he can be deleted again
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 1);
        QCOMPARE(czszForm->DBGrid1->cellText(0, 0), QString("张三"));
        czszForm->BitBtn2->click();
        QCOMPARE(db.scalar("select count(*) from [操作人员] where [操作人员]='张三'").toInt(), 0);
        QCOMPARE(czszForm->DBGrid1->model()->rowCount(), 0);
        czszForm->reject();
    }
};

QTEST_MAIN(TestReview)
#include "tst_review.moc"
