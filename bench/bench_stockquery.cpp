// The document query over a year of documents (20,000 headers, 200,000 lines) and the current-stock
// query over 20,000 goods in 5 warehouses, each beside its floor: the bare statements reading the
// same rows.
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "stock/djcx.h"
#include "stock/djhzreport.h"
#include "stock/djmxreport.h"
#include "stock/dqkccx.h"
#include "stock/dqkcreport.h"
#include "stock/yfys.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const QDate kYearStart(2025, 1, 1);
const QDate kYearEnd(2025, 12, 31);
// The order matters: d % 5 picks the type, and documentsDb gives suppliers to the first two only.
const QString kTypes[] = {"进货", "退货", "调拨", "报损", "报溢"};
const QString kWarehouses[] = {"主仓库", "冷库", "酒窖", "吧台", "后厨"};

// Fills the database on the first call and returns the same one afterwards. Benchmarks call it
// before their loop, so the filling is not timed.
TestDatabase *documentsDb() {
    static std::unique_ptr<TestDatabase> db;
    if (db) return db.get();
    db = std::make_unique<TestDatabase>();
    Connection *c = db->connection();
    Transaction tx(c);
    for (int g = 0; g < 200; ++g)
        c->execute("insert into [商品信息] "
                   "([项目编码],[项目名称],[单位成本],[是否参与库存计算],[当前库存],[报警库存],"
                   "[项目类别]) values (:a,:b,2,1,0,0,'饮料')",
                   {{"a", QString("G%1").arg(g, 5, 10, QChar('0'))}, {"b", QString("商品%1").arg(g)}});
    for (int d = 0; d < 20000; ++d) {
        // Multiplying first spreads the documents over the year in whole numbers: d = 0 gives 1
        // January and d = 19999 gives day 364, 31 December. Dividing first would put them all on
        // day 0.
        const QDate date = kYearStart.addDays(d * 365 / 20000);
        const QString type = kTypes[d % 5];
        // The final d makes the number unique, since the part before it has a fixed length. d =
        // 123 gives JH20250103, then 0023, then 123; d = 0 gives JH2025010100000, which the floor
        // looks up.
        const QString number =
            QString("JH%1%2").arg(date.toString("yyyyMMdd")).arg(d % 100, 4, 10, QChar('0')) +
            QString::number(d);
        // 进货 and 退货 name one of the suppliers; the other three types stay within the house.
        const QString partner = d % 5 < 2 ? QString("供货商%1").arg(d % 30) : QString("本单位");
        c->execute("insert into [单据汇总] "
                   "([日期],[单号],[类型],[单位名称],[经手员工],[应付帐款],[已付帐款],[应收帐款],"
                   "[已收帐款],[记录人],[登记时间],[备注]) values "
                   "(:rq,:dh,:lx,:dw,'李四',:yf,0,0,0,'超级用户',:dj,'')",
                   {{"rq", date},
                    {"dh", number},
                    {"lx", type},
                    {"dw", partner},
                    {"yf", d % 5 == 0 ? 100.0 : 0.0},
                    {"dj", QDateTime(date, QTime(10, 0))}});
        // Ten neighbouring goods, a minute apart from 9:00 to 9:09. They wrap at 200, so each item
        // ends up with 1,000 lines over the year.
        for (int l = 0; l < 10; ++l)
            c->execute("insert into [单据明细] "
                       "([货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],[金额],"
                       "[时间],[单位名称]) values (:h,:t,:c,:n,'瓶',2,3,6,:w,:dw)",
                       {{"h", number},
                        {"t", type},
                        {"c", QString("G%1").arg((d + l) % 200, 5, 10, QChar('0'))},
                        {"n", QString("商品%1").arg((d + l) % 200)},
                        {"w", QDateTime(date, QTime(9, l))},
                        {"dw", partner}});
    }
    tx.commit();
    return db.get();
}

// Fills once, like documentsDb, with 100,000 stock rows. Five warehouses of 10 make the 50 stored
// as each item's total; keep the two in step.
TestDatabase *stockDb() {
    static std::unique_ptr<TestDatabase> db;
    if (db) return db.get();
    db = std::make_unique<TestDatabase>();
    Connection *c = db->connection();
    Transaction tx(c);
    // The one named parameter fills both columns.
    for (const QString &w : kWarehouses)
        c->execute("insert into [仓库信息] values (:a,:a)", {{"a", w}});
    for (int g = 0; g < 20000; ++g) {
        const QString code = QString("G%1").arg(g, 5, 10, QChar('0'));
        c->execute("insert into [商品信息] "
                   "([项目编码],[项目名称],[单位成本],[是否参与库存计算],[当前库存],[报警库存],"
                   "[项目类别],[单位]) values (:a,:b,2.5,1,50,5,'饮料','瓶')",
                   {{"a", code}, {"b", QString("商品%1").arg(g)}});
        for (const QString &w : kWarehouses)
            c->execute("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (:a,:b,10)",
                       {{"a", code}, {"b", w}});
    }
    // a year of document lines for the first item's figures
    for (int d = 0; d < 365; ++d)
        c->execute(
            "insert into [单据明细] ([货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],[金额],"
            "[时间],[单位名称]) values ('JH',:t,'G00000','商品0','瓶',2,3,6,:w,'本单位')",
            {{"t", kTypes[d % 5]}, {"w", QDateTime(kYearStart.addDays(d), QTime(9, 0))}});
    tx.commit();
    return db.get();
}

// Reads every row and column, as the floor of a query.
int readAll(Connection *c, const QString &sql, const QVariantMap &params) {
    // The statement is prepared anew in each call, so its preparation counts as part of the floor.
    Statement st(c->handle(), sql);
    st.bind(params);
    int n = 0;
    while (st.step()) {
        // Fetching each value and keeping it from the optimizer makes the floor pay for the
        // decoding of full rows, not just for the walk over them.
        for (int i = 0; i < st.columnCount(); ++i)
            benchmark::DoNotOptimize(st.value(i));
        ++n;
    }
    return n;
}
} // namespace

// 查询 over the whole year: the headers, their filter, and the lines of the first one.
static void BM_DocumentQueryYear(benchmark::State &state) {
    TestDatabase *db = documentsDb();
    TestUiScript ui;
    // A fixed clock keeps the run independent of the day it is started on.
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    djcxForm->prepare();
    // The dates are set after prepare(), so the year stands whatever prepare() puts in the fields.
    djcxForm->DateEdit1->setDate(kYearStart);
    djcxForm->DateEdit2->setDate(kYearEnd);
    for (auto _ : state)
        djcxForm->BitBtn1Click();
    // Taken before the window is dismissed, so it is the result of the last click.
    state.counters["headers"] = norviDMForm->ADOQ_djhz->recordCount();
    djcxForm->reject();
    (void)db;
}
BENCHMARK(BM_DocumentQueryYear)->Unit(benchmark::kMillisecond);

static void BM_DocumentQueryYearFloor(benchmark::State &state) {
    TestDatabase *db = documentsDb();
    int n = 0;
    for (auto _ : state) {
        // The upper bound runs to 23:59:59, so documents of the last day are included. Only this
        // count is reported; that of the second query is dropped.
        n = readAll(db->connection(),
                    "select * from [单据汇总] where [日期]>=:time1 and [日期]<=:time2 order by [日期],[单号]",
                    {{"time1", QDateTime(kYearStart, QTime(0, 0))},
                     {"time2", QDateTime(kYearEnd, QTime(23, 59, 59))}});
        // Reads the ten lines of the first document. The number is written out, so a change to the
        // numbering in documentsDb would make this find nothing without an error.
        readAll(db->connection(),
                "select [货单编号],[项目编码],[项目名称],[单位],[单价],[数量],[金额],[时间] from [单据明细] "
                "where [货单编号]=:hdbh order by [项目编码]",
                {{"hdbh", "JH2025010100000"}});
    }
    state.counters["headers"] = n;
}
BENCHMARK(BM_DocumentQueryYearFloor)->Unit(benchmark::kMillisecond);

// The goods page over the whole year: 200,000 lines and the header of the first.
static void BM_DocumentLinesYear(benchmark::State &state) {
    TestDatabase *db = documentsDb();
    TestUiScript ui;
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    djcxForm->prepare();
    // The goods page has its own pair of date fields, apart from the two that BM_DocumentQueryYear
    // sets.
    djcxForm->DateEdit3->setDate(kYearStart);
    djcxForm->DateEdit4->setDate(kYearEnd);
    for (auto _ : state)
        djcxForm->BitBtn7Click();
    state.counters["lines"] = norviDMForm->ADOQ_djmx->recordCount();
    djcxForm->reject();
    (void)db;
}
BENCHMARK(BM_DocumentLinesYear)->Unit(benchmark::kMillisecond);

static void BM_DocumentLinesYearFloor(benchmark::State &state) {
    TestDatabase *db = documentsDb();
    int n = 0;
    for (auto _ : state)
        n = readAll(
            db->connection(),
            "select * from [单据明细] where [时间]>=:time1 and [时间]<=:time2 order by [货单编号],[项目编码]",
            {{"time1", QDateTime(kYearStart, QTime(0, 0))},
             {"time2", QDateTime(kYearEnd, QTime(23, 59, 59))}});
    // The period covers all the lines documentsDb writes, so this should show 200,000.
    state.counters["lines"] = n;
}
BENCHMARK(BM_DocumentLinesYearFloor)->Unit(benchmark::kMillisecond);

// 查询 on every warehouse (the window's opening reads the list) and on one warehouse, each with the
// first item's five figures over the year.
static void BM_CurrentStockAll(benchmark::State &state) {
    TestDatabase *db = stockDb();
    TestUiScript ui;
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    for (auto _ : state) {
        // Inside the loop, since opening the window is part of what is measured; the start date
        // has to be set again after each opening.
        dqkccxForm->prepare();
        dqkccxForm->DateEdit1->setDate(kYearStart);
        dqkccxForm->BitBtn1Click();
    }
    state.counters["goods"] = dqkccxForm->shown()->recordCount();
    dqkccxForm->reject();
    (void)db;
}
BENCHMARK(BM_CurrentStockAll)->Unit(benchmark::kMillisecond);

// A sum without grouping gives one row even when nothing matches, so each call reads exactly one.
static const char *kMovementSql =
    "select sum([数量]) from [单据明细] where [时间]>=:time1 and [时间]<=:time2 and "
    "[项目编码]=:xmbm and [单据类型]=:djlx";

// One query for each of the five types. stockDb gives G00000 one line of 3 a day with the types in
// turn, so each type has 73 lines and a sum of 219.
static void movementsFloor(Connection *c) {
    for (const QString &t : kTypes)
        readAll(c, kMovementSql,
                {{"time1", QDateTime(kYearStart, QTime(0, 0))},
                 {"time2", QDateTime(kYearEnd, QTime(23, 59, 59))},
                 {"xmbm", "G00000"},
                 {"djlx", t}});
}

static void BM_CurrentStockAllFloor(benchmark::State &state) {
    TestDatabase *db = stockDb();
    int n = 0;
    for (auto _ : state) {
        // The SQL text comes from the program's own dataset, so the floor follows any change made
        // to that query.
        n = readAll(db->connection(), norviDMForm->ADODS_spkc->sql(), {});
        movementsFloor(db->connection());
    }
    state.counters["goods"] = n;
}
BENCHMARK(BM_CurrentStockAllFloor)->Unit(benchmark::kMillisecond);

static void BM_CurrentStockOneWarehouse(benchmark::State &state) {
    TestDatabase *db = stockDb();
    TestUiScript ui;
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    // Outside the loop here, unlike BM_CurrentStockAll, so only the click is timed.
    dqkccxForm->prepare();
    dqkccxForm->DateEdit1->setDate(kYearStart);
    {
        // Choosing the warehouse would otherwise send the box's change signals to its handlers.
        // The blocker ends with this small block, so signals work again before the timed clicks.
        const QSignalBlocker b(dqkccxForm->ComboBox1);
        dqkccxForm->ComboBox1->setCurrentText("冷库");
    }
    for (auto _ : state)
        dqkccxForm->BitBtn1Click();
    state.counters["goods"] = dqkccxForm->shown()->recordCount();
    dqkccxForm->reject();
    (void)db;
}
BENCHMARK(BM_CurrentStockOneWarehouse)->Unit(benchmark::kMillisecond);

static void BM_CurrentStockOneWarehouseFloor(benchmark::State &state) {
    TestDatabase *db = stockDb();
    int n = 0;
    for (auto _ : state) {
        // The name must match both the warehouse in kWarehouses and the one chosen in
        // BM_CurrentStockOneWarehouse; otherwise the two would read different rows.
        n = readAll(db->connection(), norviDMForm->ADOQ_spkcck->sql(), {{"ckmc", "冷库"}});
        movementsFloor(db->connection());
    }
    state.counters["goods"] = n;
}
BENCHMARK(BM_CurrentStockOneWarehouseFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Lets the windows exist without a display. It has to be set before QApplication, which picks
    // the platform as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Windows need the application, and the benchmarks reach these objects through global
    // pointers, so they are created after the first and before the run.
    norviDMForm = new TnorviDMForm;
    djcxForm = new TdjcxForm;
    djmxreportForm = new TdjmxreportForm;
    djhzreportForm = new TdjhzreportForm;
    yfysForm = new TyfysForm;
    dqkccxForm = new TdqkccxForm;
    dqkcreportForm = new TdqkcreportForm;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
