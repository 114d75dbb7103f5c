/*
 * Times the posting of one checkout and compares it with plain SQL, once on minimal tables and
 * once on the program's own schema. In each benchmark an iteration first opens a fresh ten-line
 * bill with the clock paused, then times only the transaction that settles it; the counter r keeps
 * the bill numbers distinct. PostCheckout and the schema variant start from the same fixture,
 * fillArchive and openTenLineBill, while the minimal variant creates and removes its own file in
 * the temporary directory.
 */
#include "core/login.h"
#include "core/norviDM.h"
#include "frontdesk/checkoutpost.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>

// The posting of a 10-line bill by a stored-value member, against an archive of `bills` checked-out
// bills with 10 lines each, beside the bare floor: the same rows written by plain SQL in one
// transaction on an encrypted file with synchronous=FULL.

namespace {
const QDateTime kDay(QDate(2026, 12, 21), QTime(20, 0, 0));

// Fills goods, one table, one member and the given number of settled bills. The balance of
// 1,000,000,000 covers ten million deductions of 100, and the stock of 100,000 per item covers as
// many postings of one piece, so neither runs out during a benchmark.
void fillArchive(TestDatabase &db, int bills) {
    Connection *c = db.connection();
    Transaction tx(c);
    for (int g = 0; g < 100; ++g) {
        c->execute("insert into [商品信息] ([项目编码],[项目名称],[是否参与库存计算],[当前库存],[销售总数]) "
                   "values (:c,'咖啡',1,100000,0)",
                   {{"c", QString("G%1").arg(g)}});
        c->execute("insert into [商品库存] values (:c,'主仓库',100000)", {{"c", QString("G%1").arg(g)}});
    }
    c->execute("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values ('A1','大厅','占用')");
    c->execute(
        "insert into [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],[消费积分],[累计消费金额],"
        "[当前积分]) values ('M1','王小明','储值卡',1000000000,1,0,0)");
    c->execute("update [会员设置] set [启用积分]=1,[消费积分]=10");
    for (int b = 0; b < bills; ++b) {
        // A hundred bills go to each day, counting back from the day before kDay, so kDay itself
        // starts with no numbers used. For b = 250 the day is 3 back, 2026-12-18, and the number
        // is ZD202612180051.
        const QDate day = kDay.date().addDays(-1 - b / 100);
        const QString no =
            QString("ZD%1%2").arg(day.toString("yyyyMMdd")).arg(b % 100 + 1, 4, 10, QChar('0'));
        const QDateTime when(day, QTime(12, 0));
        c->execute("insert into [结帐单号] values (:d,:n)", {{"d", QDateTime(day, QTime(0, 0))}, {"n", no}});
        c->execute(
            "insert into [结帐单] ([帐单号],[餐台号],[消费金额],[实收金额],[收款时间],[进店时间],[会员编号],"
            "[结帐状态]) values (:n,'A1',100,100,:t,:t,'M1','已结帐')",
            {{"n", no}, {"t", when}});
        for (int l = 0; l < 10; ++l)
            c->execute("insert into [结帐清单] "
                       "([帐单号],[餐台号],[项目编码],[消费项目],[消费数量],[应收金额],[入帐时间]) "
                       "values (:n,'A1',:g,'咖啡','1',10,:t)",
                       {{"n", no}, {"g", QString("G%1").arg(l)}, {"t", when}});
    }
    tx.commit();
}

// Opens bill KD<r> on table A1 with ten lines of 10.00 and puts the same lines into 临时结帐单. It
// commits its own transaction, so the timed part starts with none open.
void openTenLineBill(Connection *c, int r) {
    Transaction tx(c);
    const QString bill = QString("KD%1").arg(r);
    c->execute("insert into [顾客开单] ([餐台号],[押金金额],[帐单号],[进店时间]) values ('A1',0,:z,:t)",
               {{"z", bill}, {"t", kDay}});
    // The previous iteration's rows have to go first: the table must hold the lines of this bill
    // only.
    c->execute("delete from [临时结帐单]");
    for (int i = 0; i < 10; ++i) {
        c->execute("insert into [顾客消费] "
                   "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                   "[消费金额],[消费时间]) values (:z,'A1',:g,'咖啡','10.00','1.00','1',10,:t)",
                   {{"z", bill}, {"g", QString("G%1").arg(i)}, {"t", kDay}});
        // Read straight after the insert, because the next insert on this connection would replace
        // it. The number links the copy in 临时结帐单 to its line in 顾客消费.
        const qint64 id = c->lastInsertRowId();
        c->execute("insert into [临时结帐单] "
                   "([编号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                   "[消费金额],[消费时间]) values (:i,'A1',:g,'咖啡','10.00','1.00','1',10,:t)",
                   {{"i", id}, {"g", QString("G%1").arg(i)}, {"t", kDay}});
    }
    tx.commit();
}
} // namespace

static void BM_CheckoutPosting(benchmark::State &state) {
    TestDatabase db;
    fillArchive(db, int(state.range(0)));
    // A fixed clock puts the postings on a day without archived bills; it stays in force until the
    // release at the end.
    clock_control::setFixed(kDay);
    LoginForm = nullptr;
    CheckoutPostInput in;
    in.tableNo = "A1";
    in.entered = kDay;
    in.memberNo = "M1";
    in.memberName = "王小明";
    // The amounts have to agree with openTenLineBill: ten lines of 10 make 100, and the card
    // deduction covers all of it.
    in.grossAmount = 100;
    in.linesTotal = 100;
    in.cardDeduction = 100;
    in.payment = SinglePayment(true, false, false, 100, 100, 0);
    in.cashier = "收银员甲";
    int r = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The first 5,000 postings fall on kDay, and r = 5000, 10000 and so on each move the clock
        // a day further, which stays well inside a day's numbers.
        if (r > 0 && r % 5000 == 0) clock_control::advance(24 * 3600); // a day holds 9,999 numbers
        openTenLineBill(db.connection(), r);
        in.openBillNo = QString("KD%1").arg(r);
        ++r;
        state.ResumeTiming();
        // Each posting is checked, since one that was refused would return early and look fast.
        if (PostCheckout(in).status != CheckoutPostResult::Posted) state.SkipWithError("not posted");
    }
    state.counters["archived_bills"] = double(state.range(0));
    clock_control::release();
}
// The argument is the number of archived bills, so the three results show how the cost changes
// with the size of the archive. Real time is reported because waiting for the disk at commit uses
// hardly any processor time.
BENCHMARK(BM_CheckoutPosting)->Arg(0)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor's statements, as /work/shared/floors/bare_checkout.c runs them.
static void ex(sqlite3 *db, const char *s) {
    char *e = nullptr;
    // sqlite3_exec runs all the statements in the string, separated by semicolons, and stops at
    // the first error. Aborting there keeps a failed statement from being timed as a quick one.
    if (sqlite3_exec(db, s, nullptr, nullptr, &e) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", s, e);
        std::abort();
    }
}

static void BM_BareCheckoutFloor(benchmark::State &state) {
    const QByteArray path = QDir::temp().filePath("bench_bare_checkout.db").toUtf8();
    // A file left by an interrupted run would make create table fail and abort the benchmark.
    remove(path.constData());
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    // The key must be set right after opening, before any statement touches the file; the last
    // argument is its length in bytes.
    sqlite3_key(db, "mq47zp93kdxs", 12);
    ex(db, "PRAGMA synchronous=FULL;");
    ex(db,
       "create table bill(zdh text, cth text, je real, t text); create table line(zdh text, cth text, code "
       "text, je real, t text);"
       "create table goods(code text primary key, stock real, sold real); create table wh(code text, name "
       "text, qty real);"
       "create table ctr(d text, n text); create table tabl(cth text, st text); create table openbill(zdh "
       "text, cth text); create table openline(id integer primary key autoincrement, zdh text, cth text);"
       "create table member(no text, bal real, pts integer, spent real); create index i1 on line(zdh); "
       "create index i2 on openline(zdh); create index i3 on wh(code);");
    ex(db, "begin");
    for (int g = 0; g < 100; g++) {
        char q[200];
        snprintf(q, sizeof q,
                 "insert into goods values('G%d',100,0);insert into wh values('G%d','主仓库',100);", g, g);
        ex(db, q);
    }
    ex(db, "insert into tabl values('A1','占用'); insert into member values('M1',1000,0,0); commit");
    int r = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // snprintf cuts off what doesn't fit, so a longer statement needs a larger buffer.
        char q[300];
        snprintf(q, sizeof q, "begin; insert into openbill values('KD%d','A1');", r);
        ex(db, q);
        // These rows are written before the clock resumes so that the timed deletes below have an
        // open bill and ten lines to remove.
        for (int i = 0; i < 10; i++) {
            snprintf(q, sizeof q, "insert into openline(zdh,cth) values('KD%d','A1');", r);
            ex(db, q);
        }
        ex(db, "commit");
        state.ResumeTiming();
        ex(db, "begin");
        ex(db, "update member set bal=bal-100 where no='M1'");
        snprintf(q, sizeof q,
                 "insert into ctr values('2026-12-21','ZD%d'); insert into bill "
                 "values('ZD%d','A1',100,'2026-12-21 "
                 "12:00:00');",
                 r, r);
        ex(db, q);
        // One pass for each line of the bill: goods G0 to G9 each lose one piece in both stock
        // tables and gain one line in the archive.
        for (int i = 0; i < 10; i++) {
            snprintf(
                q, sizeof q,
                "update goods set stock=stock-1, sold=sold+1 where code='G%d'; update wh set qty=qty-1 where "
                "code='G%d' and name='主仓库'; insert into line values('ZD%d','A1','G%d',10,'2026-12-21 "
                "12:00:00');",
                i, i, r, i);
            ex(db, q);
        }
        snprintf(
            q, sizeof q,
            "update tabl set st='可供' where cth='A1'; delete from openbill where zdh='KD%d'; delete from "
            "openline where zdh='KD%d'; update member set pts=pts+100, spent=spent+100 where no='M1';",
            r, r);
        ex(db, q);
        ex(db, "commit");
        ++r;
    }
    // The connection is closed before its file is removed.
    sqlite3_close(db);
    remove(path.constData());
}
BENCHMARK(BM_BareCheckoutFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as the posting writes, by bare SQL on this program's own schema (its lookup
// indexes included) with the same archive: what the schema itself costs beside the floor's
// minimal tables.
static void BM_BareCheckoutOnSchema(benchmark::State &state) {
    TestDatabase tdb;
    fillArchive(tdb, int(state.range(0)));
    sqlite3 *db = tdb.connection()->handle();
    int r = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openTenLineBill(tdb.connection(), r);
        state.ResumeTiming();
        // The size counts bytes, not characters: a Chinese character takes three bytes in UTF-8,
        // so these statements are longer than they look.
        char q[600];
        ex(db, "begin");
        ex(db, "update [会员信息] set [储值卡余额]=[储值卡余额]-100 where [会员编号]='M1'");
        // The prefix ZDB keeps these numbers apart from the archive's, which have a date after ZD.
        snprintf(q, sizeof q,
                 "insert into [结帐单号] values('2026-12-21 00:00:00','ZDB%d'); insert into [结帐单] "
                 "([帐单号],[餐台号],[消费金额],[收款时间],[进店时间],[会员编号],[结帐状态]) "
                 "values('ZDB%d','A1',100,"
                 "'2026-12-21 20:00:00','2026-12-21 20:00:00','M1','已结帐');",
                 r, r);
        ex(db, q);
        for (int i = 0; i < 10; i++) {
            snprintf(q, sizeof q,
                     "update [商品信息] set [当前库存]=[当前库存]-1,[销售总数]=[销售总数]+1 where "
                     "[项目编码]='G%d'; "
                     "update [商品库存] set [数量]=[数量]-1 where [项目编码]='G%d' and [仓库名称]='主仓库'; "
                     "insert "
                     "into [结帐清单] ([帐单号],[餐台号],[项目编码],[应收金额],[入帐时间]) "
                     "values('ZDB%d','A1','G%d',"
                     "10,'2026-12-21 20:00:00');",
                     i, i, r, i);
            ex(db, q);
        }
        // The ten points match the setting in fillArchive, where 消费积分 is 10 and the bill comes to
        // 100.
        snprintf(q, sizeof q,
                 "update [包间信息] set [餐台状态]='可供' where [餐台号]='A1'; delete from [顾客开单] where "
                 "[帐单号]='KD%d'; delete from [顾客消费] where [帐单号]='KD%d'; update [会员信息] set "
                 "[当前积分]=[当前积分]+10,[累计消费金额]=[累计消费金额]+100 where [会员编号]='M1';",
                 r, r);
        ex(db, q);
        ex(db, "commit");
        ++r;
    }
}
// The size equals the middle one of BM_CheckoutPosting, so those two results can be compared
// directly.
BENCHMARK(BM_BareCheckoutOnSchema)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    norviDMForm = new TnorviDMForm;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
