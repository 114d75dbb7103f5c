/*
 * Measures how long AddItemToBill takes for a set meal and sets it beside hand-written SQLite
 * statements. Both benchmarks build their own database with fillVenue, add the meal to the same
 * large bill, and remove the new rows again with undoAdd while the clock is paused, so the bill
 * doesn't grow from one iteration to the next. The row number from nextLineId has to be taken
 * before each add, since undoAdd uses it to tell new lines from old ones.
 */
#include "core/norviDM.h"
#include "frontdesk/billrules.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <sqlite3.h>

// Adding a set meal of 5 components to a bill of 100 lines among 1,000 open bills, against the bare
// statements that write the same rows in one transaction on the same connection.
namespace {
const QDateTime kNow(QDate(2026, 3, 2), QTime(20, 0, 0));
// Bill and table both belong to i = 500 in fillVenue's loop: padded to four digits it gives T0500
// and KD202603020500. Changing either format there means changing these constants too.
const QString kBill = QStringLiteral("KD202603020500");
const QString kTable = QStringLiteral("T0500");

void fillVenue(TestDatabase &db) {
    // One transaction for the whole fixture: the bill lines alone are 999 * 10 + 100 = 10,090
    // inserts, and a commit for each would make the set-up very slow.
    Transaction tx(db.connection());
    db.exec("insert into [包间类型] ([房间类型],[最低消费],[标准计费方式]) values ('大厅', 300, '标准')");
    // The ratio 0.9 is where the bare statements get their figures: 288 * 0.9 = 259.2, with 0.90
    // written as the line's discount.
    db.exec("update [全场打折] set [全场打折]=1,[打折比率]=0.9");
    for (int g = 0; g < 200; ++g)
        db.exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[项目类别],[不最低消费],[不打折],"
            "[提成比例/金额]) values (:c, :n, 12.5, '饮品', 0, 0, 0)",
            {{"c", QStringLiteral("G%1").arg(g, 3, 10, QChar('0'))}, {"n", QStringLiteral("商品%1").arg(g)}});
    db.exec("insert into [商品信息] ([项目编码],[项目名称],[预售单价],[项目类别],[不最低消费],[不打折],"
            "[提成比例/金额]) values ('T01', '五人套餐', 288, '套餐', 0, 0, 0)");
    // The components are every seventh item: G000, G007, G014, G021 and G028. The benchmark checks
    // that exactly five were added.
    for (int p = 0; p < 5; ++p)
        db.exec("insert into [套餐商品] select 'T01',[项目编码],[项目名称],[预售单价] from [商品信息] where "
                "[项目编码]=:c",
                {{"c", QStringLiteral("G%1").arg(p * 7, 3, 10, QChar('0'))}});
    for (int i = 0; i < 1000; ++i) {
        const QString cth = QStringLiteral("T%1").arg(i, 4, 10, QChar('0'));
        const QString zdh = QStringLiteral("KD20260302%1").arg(i, 4, 10, QChar('0'));
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c, '大厅', '占用')",
                {{"c", cth}});
        db.exec("insert into [顾客开单] ([餐台号],[计费类型],[消费金额],[帐单号],[进店时间],[当前状态]) "
                "values (:c, '标准', 0, :z, :t, '正在消费')",
                {{"c", cth}, {"z", zdh}, {"t", kNow.addSecs(-3600)}});
        // The count includes the top-up line inserted next, which is why the loop below starts at
        // 1: the measured bill gets one top-up line and 99 lines of 12.50.
        const int lines = zdh == kBill ? 100 : 10;
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:z, :c, 'abc123', '最低消费补差', '300.00', '1.00', '1.00', 300)",
                {{"z", zdh}, {"c", cth}});
        for (int k = 1; k < lines; ++k)
            db.exec("insert into [顾客消费] "
                    "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                    "[消费金额]) values (:z, :c, 'G001', '商品1', '12.50', '1.00', '1.00', 12.5)",
                    {{"z", zdh}, {"c", cth}});
    }
    tx.commit();
}

// Takes back what one add wrote, outside the timing.
void undoAdd(TestDatabase &db, qint64 firstNewLine) {
    db.exec("delete from [顾客消费] where [编号]>=:b", {{"b", firstNewLine}});
    db.exec("delete from [新增消费]");
}

qint64 nextLineId(TestDatabase &db) {
    // A lower bound is enough here: undoAdd deletes from this number upwards, so a gap in the
    // numbering does no harm. On an empty table max is null, which converts to 0 and gives 1.
    return db.scalar("select max([编号]) from [顾客消费]").toLongLong() + 1;
}

// Owns one prepared statement and finalizes it when it goes out of scope. Don't copy a Stmt: both
// copies would finalize the same handle.
struct Stmt {
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    // SQLITE_STATIC means SQLite keeps the pointer and doesn't copy the text, so the buffer must
    // outlive the run. Callers pass literals or QByteArrays declared outside the loop.
    void text(int i, const char *t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); }
    void real(int i, double v) { sqlite3_bind_double(s, i, v); }
    void run() {
        sqlite3_step(s);
        // Reset makes the statement ready to run again; it keeps the bound values, so the caller
        // binds anew whatever changes.
        sqlite3_reset(s);
    }
};
} // namespace

static void BM_AddSetMeal(benchmark::State &state) {
    TestDatabase db;
    fillVenue(db);
    AddItemRequest rq;
    rq.zdh = kBill;
    rq.cth = kTable;
    rq.code = "T01";
    rq.name = "五人套餐";
    rq.price = 288;
    rq.quantity = 1;
    rq.clerk = "张三";
    rq.time = kNow;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 first = nextLineId(db);
        state.ResumeTiming();
        AddedItem added;
        // Checking the component count as well as the result keeps a run from timing an add that
        // wrote fewer rows.
        if (AddItemToBill(rq, &added) != AddItemResult::Added || added.components != 5)
            state.SkipWithError("not added");
        state.PauseTiming();
        undoAdd(db, first);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddSetMeal)->Unit(benchmark::kMillisecond);

// The floor: the same seven rows written and the top-up line and total updated, prepared statements,
// one transaction.
static void BM_AddSetMealBareFloor(benchmark::State &state) {
    TestDatabase db;
    fillVenue(db);
    sqlite3 *h = db.connection()->handle();
    // The statements are declared after db, so they are destroyed first and finalized before the
    // connection closes.
    Stmt line(
        h, "insert into [顾客消费] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
           "[消费金额],[服务生],[消费时间],[记帐人]) values(?1,?2,?3,?4,?5,'0.90','1.00',?6,'*',"
           "'2026-03-02 20:00:00','张三')");
    Stmt slip(h, "insert into [新增消费] "
                 "([帐单号],[餐台号],[消费项目],[单价],[数量],[金额],[服务生],[消费时间],[记帐人]) "
                 "values(?1,?2,'五人套餐',288,1,259.2,'*','2026-03-02 20:00:00','张三')");
    Stmt topUp(h,
               "update [顾客消费] set [项目单价]='0.00',[消费金额]=0 where [帐单号]=?1 and [餐台号]=?2 and "
               "[消费项目]='最低消费补差'");
    Stmt total(h, "update [顾客开单] set [消费金额]=?3 where [帐单号]=?1 and [餐台号]=?2");
    const QByteArray zdh = kBill.toUtf8(), cth = kTable.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 first = nextLineId(db);
        state.ResumeTiming();
        sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
        // Passes 0 to 4 write the components at price and amount 0; pass 5 writes the meal itself,
        // which carries the whole 259.2.
        for (int p = 0; p < 6; ++p) {
            line.text(1, zdh.constData());
            line.text(2, cth.constData());
            line.text(3, p < 5 ? "G000" : "T01");
            line.text(4, p < 5 ? "商品0" : "五人套餐");
            line.text(5, p < 5 ? "0.00" : "288.00");
            line.real(6, p < 5 ? 0 : 259.2);
            line.run();
        }
        slip.text(1, zdh.constData());
        slip.text(2, cth.constData());
        slip.run();
        topUp.text(1, zdh.constData());
        topUp.text(2, cth.constData());
        topUp.run();
        total.text(1, zdh.constData());
        total.text(2, cth.constData());
        // The total is 99 * 12.5 + 259.2 = 1496.7. That is above the room type's minimum of 300,
        // so the top-up line goes to zero.
        total.real(3, 1496.7);
        total.run();
        sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        undoAdd(db, first);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddSetMealBareFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
