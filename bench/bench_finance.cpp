// The finance window over a year of business (40,000 checkout bills with 200,000 settled lines,
// 2,000 income and expense entries under 20 item types): the business statement of a month and the
// entry summary of the year, each beside its floor: the bare statements reading the same sums.
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "reports/cwzhgl.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const QDate kYearStart(2025, 1, 1);
const QDate kYearEnd(2025, 12, 31);
const QDate kMonthStart(2025, 6, 1);
const QDate kMonthEnd(2025, 6, 30);

// Types 0 to 9 are income and 10 to 19 expense, for example 收入项目7 and 费用项目12. The fixture and the
// floor both take their names from here, so the floor's queries find the entries.
QString itemName(int i) {
    return (i < 10 ? QString("收入项目%1") : QString("费用项目%1")).arg(i);
}

// Builds the year on the first call and returns the same database afterwards, so the benchmarks
// share one fixture and only the first to run pays for it, outside its timed loop.
TestDatabase *yearDb() {
    static std::unique_ptr<TestDatabase> db;
    if (db) return db.get();
    db = std::make_unique<TestDatabase>();
    Connection *c = db->connection();
    Transaction tx(c);
    for (int g = 0; g < 200; ++g)
        c->execute("insert into [商品信息] ([项目编码],[项目名称],[单位成本],[销售总数],[是否参与库存计算]) "
                   "values (:a,:b,2.5,1000,1)",
                   {{"a", QString("G%1").arg(g, 5, 10, QChar('0'))}, {"b", QString("商品%1").arg(g)}});
    for (int b = 0; b < 40000; ++b) {
        // Integer division spreads the bills evenly over days 0 to 364: b = 39999 gives 364, which
        // is 31 December. The hours run from 10 to 21.
        const QDateTime when(kYearStart.addDays(b * 365 / 40000), QTime(10 + b % 12, b % 60));
        const QString number =
            QString("ZD%1%2").arg(when.date().toString("yyyyMMdd")).arg(b, 6, 10, QChar('0'));
        c->execute("insert into [结帐单] ([帐单号],[餐台号],[实收金额],[收款时间],[收款人]) values "
                   "(:n,'A01',88.5,:t,'小王')",
                   {{"n", number}, {"t", when}});
        // The five lines take neighbouring goods and wrap at 200: bill 199 gets G00199 and then
        // G00000 to G00003.
        for (int l = 0; l < 5; ++l)
            c->execute(
                "insert into [结帐清单] ([帐单号],[餐台号],[项目编码],[消费项目],[消费数量],[入帐时间],"
                "[记帐人]) values (:n,'A01',:c,'商品','2',:t,'小王')",
                {{"n", number}, {"c", QString("G%1").arg((b + l) % 200, 5, 10, QChar('0'))}, {"t", when}});
    }
    // The table name is put into the text because SQL parameters can stand only for values; the
    // names are the same two words that itemName uses.
    for (int i = 0; i < 20; ++i)
        c->execute(QString("insert into [%1] ([类型名称],[附加说明]) values (:n,'')")
                       .arg(i < 10 ? "收入项目" : "费用项目"),
                   {{"n", itemName(i)}});
    for (int e = 0; e < 2000; ++e) {
        // Each type gets 100 entries. Expenses are stored as negative amounts, so over the year an
        // income type sums to 12,000 and an expense type to -4,550.
        const int i = e % 20;
        c->execute(
            "insert into [费用收入] ([日期],[项目名称],[项目类型],[金额],[经办人],[操作员],[备注]) values "
            "(:d,:n,:t,:a,'张三','超级用户','')",
            {{"d", kYearStart.addDays(e * 365 / 2000)},
             {"n", itemName(i)},
             {"t", i < 10 ? "收入" : "费用"},
             {"a", i < 10 ? 120.0 : -45.5}});
    }
    tx.commit();
    return db.get();
}

double sum(Connection *c, const QString &sql, const QVariantMap &p = {}) {
    // A sum over no rows is null in SQL and becomes 0 here.
    return c->scalar(sql, p).toDouble();
}
} // namespace

// 查询 of the statement page for one month: every sum, the lines written in one transaction.
static void BM_StatementMonth(benchmark::State &state) {
    TestDatabase *db = yearDb();
    TestUiScript ui;
    // The clock is fixed at the end of the year of data, so the result doesn't depend on the day
    // the benchmark is run.
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    // The handlers are called directly, without showing the window or running an event loop. The
    // dates are set after FormCreate, and the counter is read before FormClose.
    cwzhglForm->FormCreate();
    cwzhglForm->DateEdit3->setDate(kMonthStart);
    cwzhglForm->DateEdit4->setDate(kMonthEnd);
    for (auto _ : state)
        cwzhglForm->SpeedButton7Click();
    state.counters["lines"] = norviDMForm->ADODS_jyqk->recordCount();
    cwzhglForm->FormClose();
    (void)db;
}
BENCHMARK(BM_StatementMonth)->Unit(benchmark::kMillisecond);

static void BM_StatementMonthFloor(benchmark::State &state) {
    Connection *c = yearDb()->connection();
    // The bounds cover whole days: ending at 23:59:59 keeps the bills of 30 June in the month.
    const QVariantMap p{{"time1", QDateTime(kMonthStart, QTime(0, 0))},
                        {"time2", QDateTime(kMonthEnd, QTime(23, 59, 59))}};
    // One iteration runs 46 statements: four sums over all time, two over the month, and two for
    // each of the 20 types. DoNotOptimize keeps the compiler from dropping results that nobody
    // reads.
    for (auto _ : state) {
        benchmark::DoNotOptimize(sum(c, "select sum([实收金额]) from [结帐单]"));
        benchmark::DoNotOptimize(sum(c, "select sum([销售总数]*[单位成本]) from [商品信息]"));
        benchmark::DoNotOptimize(sum(c, "select sum([金额]) from [费用收入] where [项目类型]='收入'"));
        benchmark::DoNotOptimize(sum(c, "select sum([金额]) from [费用收入] where [项目类型]='费用'"));
        benchmark::DoNotOptimize(sum(
            c, "select sum([实收金额]) from [结帐单] where [收款时间]>=:time1 and [收款时间]<=:time2", p));
        // The quantity was inserted as text; SQLite turns it into a number for the multiplication.
        benchmark::DoNotOptimize(sum(c,
                                     "select sum([消费数量]*[单位成本]) from [结帐清单],[商品信息] where "
                                     "[结帐清单].[项目编码]=[商品信息].[项目编码] and [入帐时间]>=:time1 and "
                                     "[入帐时间]<=:time2",
                                     p));
        for (int i = 0; i < 20; ++i) {
            QVariantMap pn = p;
            // The dated query needs all three parameters, so the name joins a copy of the period;
            // the undated one above gets the name alone.
            pn["xmmc"] = itemName(i);
            benchmark::DoNotOptimize(
                sum(c, "select sum([金额]) from [费用收入] where [项目名称]=:xmmc", {{"xmmc", itemName(i)}}));
            benchmark::DoNotOptimize(sum(c,
                                         "select sum([金额]) from [费用收入] where [日期]>=:time1 and "
                                         "[日期]<=:time2 and [项目名称]=:xmmc",
                                         pn));
        }
    }
}
BENCHMARK(BM_StatementMonthFloor)->Unit(benchmark::kMillisecond);

// 查询 of the first page over the whole year: 2,000 entries summed into 20 rows.
static void BM_EntrySummaryYear(benchmark::State &state) {
    TestDatabase *db = yearDb();
    TestUiScript ui;
    clock_control::setFixed(QDateTime(kYearEnd, QTime(18, 0)));
    cwzhglForm->FormCreate();
    cwzhglForm->DateEdit1->setDate(kYearStart);
    cwzhglForm->DateEdit2->setDate(kYearEnd);
    for (auto _ : state)
        cwzhglForm->BitBtn5Click();
    state.counters["rows"] = norviDMForm->ADODS_fysrhz->recordCount();
    cwzhglForm->FormClose();
    (void)db;
}
BENCHMARK(BM_EntrySummaryYear)->Unit(benchmark::kMillisecond);

static void BM_EntrySummaryYearFloor(benchmark::State &state) {
    Connection *c = yearDb()->connection();
    for (auto _ : state) {
        // The statement is prepared inside the loop, so its preparation counts in the floor as
        // well.
        Statement st(c->handle(), "select [项目名称],sum([金额]) from [费用收入] where [日期]>=:time1 and "
                                  "[日期]<=:time2 group by [项目名称]");
        st.bind({{"time1", QDateTime(kYearStart, QTime(0, 0))},
                 {"time2", QDateTime(kYearEnd, QTime(23, 59, 59))}});
        // Stepping to the end matters: the cost is complete only when all groups have been
        // fetched.
        while (st.step())
            benchmark::DoNotOptimize(st.value(1));
    }
}
BENCHMARK(BM_EntrySummaryYearFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // This must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both windows have to exist before the benchmarks run, because those use the global pointers
    // without checking them.
    norviDMForm = new TnorviDMForm;
    cwzhglForm = new TcwzhglForm;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
