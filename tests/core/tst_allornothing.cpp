/*
 * Runs core commands against test databases while statements are made to fail, and checks the
 * stored data, the windows and the messages afterwards. A typical test fills a database, builds
 * the windows, hands the command to QVERIFY_ALL_OR_NOTHING as a lambda, and then checks what the
 * completed run stored. The windows and norviDMForm are globals shared by the tests, so a test
 * that needs windows builds them anew after its TestDatabase exists. The crash test instead starts
 * this same executable as a child process; environment variables tell the child which file to open
 * and at which statement to die.
 */
#define OPENSSL_SUPPRESS_DEPRECATED // a fixed random source through the old interface
#include "core/czsz.h"
#include "core/gzrysingle.h"
#include "core/hbdl.h"
#include "core/jbxxhzreport.h"
#include "core/jbxxreport.h"
#include "core/login.h"
#include "core/main.h"
#include "core/minutetimer.h"
#include "core/norviDM.h"
#include "core/relogin.h"
#include "core/rights.h"
#include "core/schema.h"
#include "core/sjql.h"
#include "core/ysgc.h"
#include "platform/db/faulthook.h"
#include "platform/sys/clock.h"
#include "platform/sys/password.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/guard.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <openssl/rand.h>

// The core's commands that write more than one row land wholly or not at all: each statement in
// turn fails, and the database is as before; the minute's pass also survives the process dying at
// any of its statements.
namespace {
// Fixed time for the parent and the child alike, so that fees and stored times come out the same
// in each run and dumps can be compared.
const QDateTime kNow(QDate(2026, 12, 21), QTime(20, 0, 0));
// Its mere presence in the environment makes main() act as the child; its value is the path of the
// database to open.
const char *kChildDb = "VELMO_AON_CHILD_DB";
const char *kChildCrashAt = "VELMO_AON_CHILD_CRASH_AT";

// 10 yuan an hour in slices of 15 minutes; bills opened `minutesAgo`, with a room-fee line.
void addPricedBills(TestDatabase &db, int bills) {
    // With the tariff row below, 10 yuan an hour in 15-minute slices makes 2.50 a slice. The cap
    // and rounding columns are 0 here.
    db.exec(
        "insert into [包间计费类型] ([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
        "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
        "values ('小时', 15, 0, 0, '按时间片', 0, 0, 0, 0, 0, 0)");
    // One period from hour 0 to 24, so the price does not depend on the time of day at which a
    // bill was opened.
    db.exec("insert into [计费时间段] values ('小时', 0, 24, 1, 10)");
    for (int i = 0; i < bills; ++i) {
        const QString cth = QStringLiteral("A%1").arg(i + 1);
        // The number is padded to two digits, so the first bill is KD202612210001.
        const QString zdh = QStringLiteral("KD2026122100%1").arg(i + 1, 2, 10, QChar('0'));
        // Bill i was opened 30 + 20 * i minutes before kNow: three bills start at 19:30, 19:10 and
        // 18:50. The total of 30 is the coffee line alone, as the room-fee line starts at 0.
        db.exec("insert into [顾客开单] ([餐台号],[计费类型],[消费金额],[帐单号],[进店时间],[当前状态]) "
                "values (:c, '小时', 30, :z, :t, '正在消费')",
                {{"c", cth}, {"z", zdh}, {"t", kNow.addSecs(-60 * (30 + 20 * i))}});
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:z, :c, 'A01', '咖啡', '30.00', '1.00', '1.00', 30)",
                {{"z", zdh}, {"c", cth}});
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:z, :c, 'cde345', '房间费', '---', '1.00', '---', 0)",
                {{"z", zdh}, {"c", cth}});
    }
}

// The child: re-prices the open bills of the file it is given, dying at the armed statement.
int runChild(int argc, char **argv) {
    // The child shows no windows, so a QCoreApplication is enough; it is the only application
    // object in this process because main() branches here before making its own.
    QCoreApplication app(argc, argv);
    norviDMForm = new TnorviDMForm;
    norviDMForm->mainADOC->open(qEnvironmentVariable(kChildDb), TestDatabase::kKey);
    clock_control::setFixed(kNow);
    // Read before the hook is armed, so that the armed statement number is spent on the re-pricing
    // and not on reading the discount.
    const DiscountRate r = CurrentDiscountRate();
    faulthook::crashAt(qEnvironmentVariableIntValue(kChildCrashAt));
    RepriceOpenBills(r.rate, r.text);
    // Reached only when the pass has fewer statements than the armed number. Disarming first keeps
    // the close from setting off the crash, and the return value 0 then tells the parent that the
    // pass ran to its end.
    faulthook::disarm();
    norviDMForm->mainADOC->close();
    return 0;
}

QString dumpOf(const QString &path, QString *integrity) {
    // A connection of its own, opened and closed here, so the file is read as it stands on disk
    // and can be copied or removed afterwards.
    Connection c;
    c.open(path, TestDatabase::kKey);
    *integrity = c.scalar("PRAGMA integrity_check").toString();
    const QString dump = DatabaseDump(&c);
    c.close();
    return dump;
}
} // namespace

// Each slot builds its own TestDatabase, so the tests do not depend on each other's rows; what
// they do share is the global windows, the clock and the fault hook.
class TestCoreAllOrNothing : public QObject {
    Q_OBJECT

    static void makeWindows() {
        // Windows left by an earlier test are removed before new ones are made; deleting a null
        // pointer does nothing. LoginForm goes last and comes first, so it outlives the others,
        // and its czry is set before they are constructed.
        delete czszForm;
        delete gzrysingleForm;
        delete hbdlForm;
        delete reloginForm;
        delete jbxxreportForm;
        delete jbxxhzreportForm;
        delete sjqlForm;
        delete ysgcForm;
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        mainForm = new TmainForm;
        czszForm = new TczszForm;
        gzrysingleForm = new TgzrysingleForm;
        hbdlForm = new ThbdlForm;
        reloginForm = new TreloginForm;
        jbxxreportForm = new TjbxxreportForm;
        jbxxhzreportForm = new TjbxxhzreportForm;
        sjqlForm = new TsjqlForm;
        ysgcForm = new TysgcForm;
    }
    static void addOperator(TestDatabase &db, const QString &name, const QString &pw) {
        // The password is stored hashed, as the relogin in the hand-over test has to accept the
        // same text typed in.
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:a,:b)",
                {{"a", name}, {"b", HashPassword(pw, 1000)}});
        // One row for each right in the catalogue table, all with 0, so a new operator starts with
        // no right granted.
        db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                "select :a, [系统功能类别], [系统功能名称], 0 from [操作权限集合表]",
                {{"a", name}});
    }
    static int dbErrors(const TestUiScript &ui) {
        // The messages pile up over the runs of a test, so callers take the count before a command
        // and compare it afterwards: a higher count means that this run failed.
        int n = 0;
        for (const auto &m : ui.messages)
            n += m.dbError ? 1 : 0;
        return n;
    }
    static int count(TestDatabase &db, const QString &sql, const QVariantMap &p = {}) {
        return db.scalar(sql, p).toInt();
    }

private Q_SLOTS:
    void init() { clock_control::setFixed(kNow); }
    // Qt Test calls this after a failed test too, so an armed fault or the fixed clock cannot leak
    // into the next one.
    void cleanup() {
        faulthook::disarm();
        clock_control::release();
    }

    // ---- operators and rights

    void addingAnOperatorWithHisRights() {
        TestDatabase db;
        TestUiScript ui;
        // The same salt in every run, so that a run failing after its commit stores what the completed
        // one does.
        static RAND_METHOD fixed = {};
        // Fills the buffer with the same byte each time and reports success with 1, as OpenSSL
        // expects. The table is static because OpenSSL keeps the pointer and not a copy.
        fixed.bytes = [](unsigned char *buf, int n) {
            memset(buf, 7, size_t(n));
            return 1;
        };
        fixed.status = [] { return 1; };
        const RAND_METHOD *old = RAND_get_rand_method();
        QVERIFY(RAND_set_rand_method(&fixed));
        // QVERIFY and QCOMPARE return from the function when they fail, so the old random source
        // is put back by a guard and not by a last line.
        auto restore = qScopeGuard([old] { RAND_set_rand_method(old); });
        makeWindows();
        czszForm->OpenState();
        int failedRuns = 0;
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                const int errorsBefore = dbErrors(ui);
                gzrysingleForm->BitBtn1->click();
                if (dbErrors(ui) > errorsBefore) {
                    ++failedRuns;
                    // After a failure the window still holds what was typed, so the user can
                    // simply try again.
                    QCOMPARE(gzrysingleForm->Edit1->text(), QString("张三"));
                    QCOMPARE(gzrysingleForm->Edit2->text(), QString("12ab"));
                    // An open list must agree with the stored operators, so a rolled-back operator
                    // may not linger in it. The count leaves out 超级用户, whom the list does not
                    // show.
                    if (norviDMForm->ADODS_gzry->isActive())
                        QCOMPARE(norviDMForm->ADODS_gzry->recordCount(),
                                 count(db, "select count(*) from [操作人员] where [操作人员]<>'超级用户'"));
                }
            },
            [&] {
                gzrysingleForm->Edit1->setText("张三");
                gzrysingleForm->Edit2->setText("12ab");
                gzrysingleForm->Edit3->setText("12ab");
            });
        // Shows that the faults reached the rows of the rights as well, and not just the
        // operator's own row.
        QVERIFY(failedRuns > 40); // one row a right
        QCOMPARE(count(db, "select count(*) from [操作人员] where [操作人员]='张三'"), 1);
        QCOMPARE(count(db, "select count(*) from [工作人员操作权限] where [操作人员]='张三'"),
                 int(RightsCatalogue().size()));
        // The stored value is a hash, so it is checked against the plain text instead of being
        // compared with it.
        QVERIFY(CheckPassword(
            "12ab", db.scalar("select [操作密码] from [操作人员] where [操作人员]='张三'").toString()));
    }

    void deletingAnOperatorWithHisRights() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "1");
        addOperator(db, "李四", "1");
        makeWindows();
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                czszForm->BitBtn2->click();
                // the list shows who is stored, deleted or not
                QStringList shown;
                Dataset *list = norviDMForm->ADODS_gzry;
                for (int r = 0; r < list->recordCount(); ++r)
                    shown << list->value(r, list->fieldIndex("操作人员")).toString();
                QCOMPARE(shown.size(),
                         count(db, "select count(*) from [操作人员] where [操作人员]<>'超级用户'"));
            },
            [&] {
                czszForm->OpenState();
                // The row is selected again by name, since the delete button acts on the operator
                // chosen in the list.
                QVERIFY(norviDMForm->ADODS_gzry->locate("操作人员", "张三"));
                czszForm->DBGrid1CellClick();
            });
        QCOMPARE(count(db, "select count(*) from [操作人员] where [操作人员]='张三'"), 0);
        QCOMPARE(count(db, "select count(*) from [工作人员操作权限] where [操作人员]='张三'"), 0);
        // The other operator keeps his full set, which shows that the delete is limited to the
        // chosen name.
        QCOMPARE(count(db, "select count(*) from [工作人员操作权限] where [操作人员]='李四'"),
                 int(RightsCatalogue().size()));
    }

    void theRightsBatch() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "1");
        makeWindows();
        czszForm->OpenState();
        QVERIFY(norviDMForm->ADODS_gzry->locate("操作人员", "张三"));
        czszForm->DBGrid1CellClick();
        Dataset *q = norviDMForm->ADOQ_czqx;
        const int tickColumn = czszForm->DBGrid2->columnIndex("操作权限");
        // Each click changes a tick in the dataset only; the rows stay pending until SendRights
        // writes them.
        for (const char *right : {"宾客结帐", "数据备份", "会员充值"}) {
            QVERIFY(q->locate("系统功能名称", right));
            czszForm->DBGrid2CellClick(tickColumn);
        }
        QVERIFY(q->hasPendingUpdates());
        auto ticked = [&] {
            QStringList out;
            for (int r = 0; r < q->recordCount(); ++r)
                if (q->value(r, q->fieldIndex("操作权限")).toInt())
                    out << q->value(r, q->fieldIndex("系统功能名称")).toString();
            return out;
        };
        // No preparation step is passed: the ticks are set once, so a run after a failed one can
        // only succeed if the failure left them pending.
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] {
            const int errorsBefore = dbErrors(ui);
            RunGuarded([] { czszForm->SendRights(); });
            if (dbErrors(ui) > errorsBefore) {
                // the ticks wait in the grid to be sent again
                QVERIFY(q->hasPendingUpdates());
                // The ticks come in the order of the grid's rows, not in the order of the clicks
                // above, where 宾客结帐 came first.
                QCOMPARE(ticked(), QStringList({"数据备份", "宾客结帐", "会员充值"}));
            }
        });
        QVERIFY(!q->hasPendingUpdates());
        QStringList stored;
        Statement st(db.connection()->handle(), "select [系统功能名称] from [工作人员操作权限] where "
                                                "[操作人员]='张三' and [操作权限]<>0 order by rowid");
        while (st.step())
            stored << st.value(0).toString();
        QCOMPARE(stored, QStringList({"数据备份", "宾客结帐", "会员充值"}));
    }

    // ---- hand-over, clean-up

    void theHandover() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "张三", "123");
        db.exec("insert into [结帐单] ([帐单号],[结帐状态],[收款时间],[现金]) values ('ZD1','已结帐',:t,300)",
                {{"t", kNow.addSecs(-3600)}});
        makeWindows();
        // Answers the relogin dialog that the hand-over opens: the next cashier is picked and
        // signs in with the password given to addOperator.
        ui.onModal["reloginForm"] = [](QDialog *) {
            reloginForm->ComboBox1->setCurrentIndex(reloginForm->ComboBox1->findText("张三"));
            reloginForm->Edit1->setText("123");
            reloginForm->BitBtn1->click();
            return int(QDialog::Accepted);
        };
        OpenHandoverWindow();
        hbdlForm->CurrencyEdit1->setText("250");
        // Setting the text from code moves no focus, so the handler for leaving the field is
        // called by hand.
        hbdlForm->CurrencyEdit1Exit();
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] {
            const int errorsBefore = dbErrors(ui);
            hbdlForm->BitBtn1->click();
            if (dbErrors(ui) > errorsBefore) {
                // not handed over: the same cashier, the amounts as typed
                QCOMPARE(LoginForm->czry, QString("超级用户"));
                QCOMPARE(hbdlForm->CurrencyEdit1->text(), QString("250"));
            }
        });
        // The completed run has switched the cashier to the one who signed in, and left exactly
        // one hand-over row in spite of the failed runs before it.
        QCOMPARE(LoginForm->czry, QString("张三"));
        QCOMPARE(count(db, "select count(*) from [交班信息]"), 1);
        QCOMPARE(db.scalar("select [上交营业款] from [交班信息]").toDouble(), 250.0);
    }

    void theCleanup() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        // One occupied and one reserved table, so that both states have to be turned back to 可供.
        // The rows added to the four other tables likewise give each of them something to lose.
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values ('A1','大厅','占用'), "
                "('A2','大厅','预订')");
        addPricedBills(db, 2);
        db.exec("insert into [结帐单] ([帐单号],[现金]) values ('ZD1',99)");
        db.exec("insert into [预订包间] ([预订单号],[餐台编号]) values ('Y1','A2')");
        makeWindows();
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] { sjqlForm->BitBtn1->click(); });
        for (const char *t : {"顾客开单", "顾客消费", "结帐单", "预订包间"})
            QCOMPARE(count(db, QStringLiteral("select count(*) from [%1]").arg(t)), 0);
        QCOMPARE(count(db, "select count(*) from [包间信息] where [餐台状态]='可供'"), 2);
    }

    // ---- the minute's pass

    void theMinutePass() {
        TestDatabase db;
        addPricedBills(db, 3);
        const QString before = DatabaseDump(db.connection());
        int repriced = 0;
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] {
            const DiscountRate r = CurrentDiscountRate();
            repriced = RepriceOpenBills(r.rate, r.text);
        });
        QCOMPARE(repriced, 3);
        // Without this the test could pass on a pass that changes nothing, as a database that
        // stays the same satisfies the rollback check trivially.
        QVERIFY(DatabaseDump(db.connection()) != before);
        // 30, 50 and 70 minutes at 10 yuan an hour in slices of 15 minutes
        QCOMPARE(
            db.scalar(
                  "select group_concat([消费金额]) from (select [消费金额] from [顾客开单] order by rowid)")
                .toString(),
            QString("35.0,37.5,40.0"));
    }

    void theExpiryOfReservations() {
        TestDatabase db;
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values ('A1','大厅','预订'), "
                "('A2','大厅','预订'), ('A3','大厅','占用')");
        // A1 has only an expired reservation and becomes free. A2 has an expired one and one that
        // runs another hour, so it stays reserved. A3 is occupied, and losing its expired
        // reservation must not change that.
        db.exec("insert into [预订包间] ([预订状态],[房间类型],[餐台编号],[保留时间]) values "
                "('预订中','大厅','A1',:past), ('预订中','大厅','A2',:past), ('预订中','大厅','A2',:later), "
                "('预订中','大厅','A3',:past)",
                {{"past", kNow.addSecs(-60)}, {"later", kNow.addSecs(3600)}});
        QVERIFY_ALL_OR_NOTHING(db.connection(), [&] { ExpireReservations(); });
        QCOMPARE(count(db, "select count(*) from [预订包间]"), 1);
        QCOMPARE(
            db.scalar(
                  "select group_concat([餐台状态]) from (select [餐台状态] from [包间信息] order by rowid)")
                .toString(),
            QString("可供,预订,占用"));
    }

    // The process ends abruptly at each statement of the pass in turn: the reopened file is sound and
    // holds the pass wholly or not at all.
    void theMinutePassSurvivesDyingAtAnyStatement() {
        TestDatabase db;
        addPricedBills(db, 3);
        // Closed before the file is copied, so that the copies are taken from a complete file that
        // no connection is using.
        db.connection()->close();
        const QString source = db.path();
        QString integrity;
        const QString before = dumpOf(source, &integrity);
        QCOMPARE(integrity, QString("ok"));
        QString after;
        QStringList changed; // dumps of crashed runs that hold something of the pass
        int crashes = 0;
        // k is the statement at which the child dies. It rises until a child ends by itself, which
        // fills `after` and stops the loop; the bound of 1000 keeps a child that always crashes
        // from looping forever.
        for (int k = 1; k < 1000 && after.isEmpty(); ++k) {
            // Each run gets a fresh copy, so no crash builds on what an earlier one left behind.
            const QString path = db.folder() + QStringLiteral("/run%1.wvd").arg(k);
            QVERIFY(QFile::copy(source, path));
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kChildDb, path);
            env.insert(kChildCrashAt, QString::number(k));
            child.setProcessEnvironment(env);
            // Starts this test program again without arguments; the variables set above send it
            // into runChild.
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(60000));
            // The hook ends the process with an exit code of its own, so a planned death still
            // counts as a normal exit, while a real crash such as a segmentation fault fails here.
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            const int code = child.exitCode();
            // A code other than these two means that the child failed for some unplanned reason,
            // and its error output is shown.
            QVERIFY2(code == 0 || code == faulthook::CrashExitCode, qPrintable(child.readAllStandardError()));
            // reopening rolls a hot journal back, as the program's next start would
            const QString dump = dumpOf(path, &integrity);
            QCOMPARE(integrity, QString("ok"));
            if (code == 0)
                after = dump; // ran to its end: the pass done
            else if (dump != before)
                changed << dump;
            crashes += code == 0 ? 0 : 1;
            QFile::remove(path);
            QFile::remove(path + "-journal");
        }
        // Proves that the hook really fired inside the pass; a child that finished at once would
        // otherwise make the test pass with nothing tried.
        QVERIFY(crashes > 10);
        QVERIFY(!after.isEmpty());
        QVERIFY(after != before);
        for (const QString &d : std::as_const(changed))
            QCOMPARE(d, after); // all of the pass, never a part
    }
};

int main(int argc, char **argv) {
    // Has to come before the QApplication, since a process may hold only one application object
    // and runChild creates its own.
    if (qEnvironmentVariableIsSet(kChildDb)) return runChild(argc, argv);
    QApplication app(argc, argv);
    TestCoreAllOrNothing t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_allornothing.moc"
