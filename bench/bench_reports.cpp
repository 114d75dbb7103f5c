/*
 * Measures the report builds and one report's first page, and pairs each with hand-written SQL as
 * a yardstick. business() fills a database for the Scale asked for and keeps it in g_db until the
 * other Scale is wanted, so the order of registration decides how often it is rebuilt. Each
 * benchmark fetches its database before the timed loop. The floors that fill a work table use the
 * same one as the build they are paired with, and empty it at the start of every iteration. Their
 * column positions and formulas therefore have to follow the tables and the generated rows.
 */
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportrenderer.h"
#include "reports/businessstats.h"
#include "reports/jzdcxreport.h"
#include "bench/benchsql.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <sqlite3.h>
#include <sys/resource.h>

#include <array>
#include <map>
#include <memory>
#include <string>

// A month of business: 10,000 checkout bills with 100,000 lines and 20,000 commission rows in
// March 2024. The monthly report's build, the goods-sales build, the commission build and the
// checkout-bill report's first page, each beside a bare floor: prepared statements on the same
// connection reading the same rows and writing the same work-table rows in one transaction.
// The two builds over the whole year run again on a venue's year: 40,000 bills with 400,000 lines
// in 2024. Each build shows how far it raised the peak resident memory (peak_MB).
namespace {
// A period with its number of bills. The last bill lies (bills - 1) * spacing + 30 seconds after
// begin and must not pass end. For the month that is 9999 * 267 + 30 = 2,669,763 of 2,678,400 s,
// and a spacing of 268 would overrun. For the year it is 39999 * 790 + 30 = 31,599,240 of
// 31,622,400 s.
struct Scale {
    QDateTime begin, end;
    int bills;
    qint64 spacing; // seconds between two bills
    // The same form as the times business() stores, so the bare statements compare text with text
    // and still get time order.
    std::string beginText() const { return begin.toString("yyyy-MM-dd HH:mm:ss").toStdString(); }
    std::string endText() const { return end.toString("yyyy-MM-dd HH:mm:ss").toStdString(); }
};
const Scale kMonth{QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)),
                   QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), 10000, 267};
const Scale kYear{QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)),
                  QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), 40000, 790};
// These copies must stay below kMonth, because namespace-scope objects in one source file are
// initialized in the order they are written.
const QDateTime kBegin = kMonth.begin;
const QDateTime kEnd = kMonth.end;
const std::string kBeginText = kMonth.beginText();
const std::string kEndText = kMonth.endText();

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so a difference of
// two readings shows only growth beyond every earlier peak: after a peak of 300 MB, work that
// reaches 280 MB shows 0.
double peakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

std::unique_ptr<TestDatabase> g_db;
// Points to the Scale g_db was filled for. Scales are told apart by address, so callers must pass
// kMonth or kYear themselves, not a copy.
const Scale *g_scale = nullptr;

// The database of one scale; the other one's is dropped first (one data module, one connection).
TestDatabase &business(const Scale &scale) {
    if (g_db && g_scale == &scale) return *g_db;
    // The assignment alone would construct the new database before destroying the old one; the
    // reset keeps the two from existing together.
    g_db.reset();
    g_db = std::make_unique<TestDatabase>();
    g_scale = &scale;
    if (!jzdcxreportForm) jzdcxreportForm = new TjzdcxreportForm;
    sqlite3 *h = g_db->connection()->handle();
    Transaction tx(g_db->connection());
    static const char *states[] = {"已结帐", "已结帐", "已结帐",     "挂帐",
                                   "免费",   "退单",   "充值卡充值", "已结帐"};
    static const char *kinds[] = {"现金", "储值卡", "代金券", "信用卡", "联合"};
    Stmt bill(
        h,
        "insert into [结帐单] ([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
        "[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],[收款人],"
        "[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注]) values (?1,?2,0,?3,1.5,?4,0,'*',?5,?4,0,0,"
        "0,'*',?6,?7,'张三',?8,'已离店',?9,?10,'*')");
    Stmt line(
        h, "insert into [结帐清单] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
           "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values (?1,?2,?3,?4,'12.50','1.00',?5,?6,"
           "?7,?7,'张三','*')");
    Stmt tc(
        h, "insert into [员工提成] ([员工姓名],[服务项目],[提成比例],[数量],[消费金额],[打折比例],[提成类别],"
           "[餐台号],[帐单号],[服务时间],[标记编号]) values (?1,'咖啡',?2,2,12.5,0.9,?3,'A01',?4,?5,1)");
    for (int b = 0; b < scale.bills; ++b) {
        const QDateTime when = scale.begin.addSecs(qint64(b) * scale.spacing + 30);
        // Five digits hold any b up to 39999, so the running number alone already makes each bill
        // number unique.
        const std::string no =
            QString("ZD%1%2").arg(when.toString("yyyyMMdd")).arg(b, 5, 10, QChar('0')).toStdString();
        const std::string t = when.toString("yyyy-MM-dd HH:mm:ss").toStdString();
        const std::string table = QString("T%1").arg(b % 60, 2, 10, QChar('0')).toStdString();
        // Every third bill belongs to the one member. The amounts vary with b % 7 and keep the
        // fixed discount of 1.5 between them: b = 10 gives 128 spent and 126.5 received.
        const bool member = b % 3 == 0;
        bill.text(1, no.c_str());
        bill.text(2, table.c_str());
        bill.real(3, 125 + b % 7);
        bill.real(4, 123.5 + b % 7);
        bill.text(5, kinds[b % 5]);
        bill.text(6, t.c_str());
        bill.text(7, t.c_str());
        bill.text(8, states[b % 8]);
        bill.text(9, member ? "1001" : "*");
        bill.text(10, member ? "李四" : "*");
        bill.run();
        for (int l = 0; l < 10; ++l) {
            const int g = (b * 7 + l * 13) % 200;
            const std::string code = QString("G%1").arg(g, 3, 10, QChar('0')).toStdString();
            std::string name = QString("商品%1").arg(g).toStdString();
            if (l == 8) name += "(退)";
            if (l == 9) name = l % 2 ? "房间费" : name;
            line.text(1, no.c_str());
            line.text(2, table.c_str());
            line.text(3, code.c_str());
            line.text(4, name.c_str());
            line.text(5, l == 8 ? "-1.00" : "2.00");
            line.real(6, l == 8 ? -12.5 : 25);
            line.text(7, t.c_str());
            line.run();
        }
        // Two commission rows per bill, for neighbouring employees out of 25: the first of kind 1
        // with rate 3, the second of kind 2 with rate 1.5. Both branches of the commission formula
        // thus get the same number of rows.
        for (int k = 0; k < 2; ++k) {
            const std::string who = QString("员工%1").arg((b + k) % 25).toStdString();
            tc.text(1, who.c_str());
            tc.real(2, k ? 1.5 : 3);
            tc.real(3, k ? 2 : 1);
            tc.text(4, no.c_str());
            tc.text(5, t.c_str());
            tc.run();
        }
    }
    tx.commit();
    return *g_db;
}

TestDatabase &month() {
    return business(kMonth);
}
} // namespace

static void BM_MonthlyTakings(benchmark::State &state, const Scale *scale) {
    TestDatabase &db = business(*scale);
    // Read after business() has returned, so the memory used to fill the database is already part
    // of the baseline.
    const double before = peakMB();
    for (auto _ : state)
        BuildMonthlyTakings(scale->begin.date(), scale->end.date());
    state.counters["days"] = db.scalar("select count(*) from [月营业报表]").toInt();
    state.counters["peak_MB"] = peakMB() - before;
}
// The second argument becomes part of the benchmark's name, BM_MonthlyTakings/month, and the third
// is handed to the function as scale.
BENCHMARK_CAPTURE(BM_MonthlyTakings, month, &kMonth)->Unit(benchmark::kMillisecond);

static void BM_MonthlyTakingsBareFloor(benchmark::State &state, const Scale *scale) {
    sqlite3 *h = business(*scale).connection()->handle();
    const std::string from = scale->beginText(), to = scale->endText();
    const double before = peakMB();
    for (auto _ : state) {
        // Delete and inserts share one transaction, so an iteration costs one commit and the table
        // does not grow from one iteration to the next.
        exec(h, "begin");
        exec(h, "delete from [月营业报表]");
        Stmt sel(h, "select * from [结帐单] where [收款时间]>=?1 and [收款时间]<=?2 order by rowid");
        sel.text(1, from.c_str());
        sel.text(2, to.c_str());
        std::map<std::string, std::array<double, 8>> days;
        while (sel.row()) {
            // Columns are read by position and must stand as in the insert list of business(): 14
            // is 收款时间, 3 to 6 and 9 to 12 are the amounts. The first ten characters of the time,
            // such as 2024-03-01, are the day. This needs a non-null text of at least that length,
            // which business() writes.
            auto &d = days[std::string(sel.col(14), 10)];
            const int cols[] = {3, 4, 5, 6, 9, 10, 11, 12};
            for (int i = 0; i < 8; ++i)
                d[i] += sel.num(cols[i]);
        }
        Stmt ins(h, "insert into [月营业报表] values (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
        for (const auto &[day, v] : days) {
            ins.text(1, day.c_str());
            // Bind positions count from 1 and the day takes the first, so sum i goes to position i
            // + 2.
            for (int i = 0; i < 8; ++i)
                ins.real(i + 2, v[i]);
            ins.run();
        }
        exec(h, "commit");
    }
    state.counters["peak_MB"] = peakMB() - before;
}
BENCHMARK_CAPTURE(BM_MonthlyTakingsBareFloor, month, &kMonth)->Unit(benchmark::kMillisecond);

static void BM_GoodsSales(benchmark::State &state, const Scale *scale) {
    TestDatabase &db = business(*scale);
    const double before = peakMB();
    for (auto _ : state)
        BuildGoodsSalesSummary(scale->begin, scale->end);
    state.counters["items"] = db.scalar("select count(*) from [商品消费汇总]").toInt();
    state.counters["peak_MB"] = peakMB() - before;
}
BENCHMARK_CAPTURE(BM_GoodsSales, month, &kMonth)->Unit(benchmark::kMillisecond);

static void BM_GoodsSalesBareFloor(benchmark::State &state, const Scale *scale) {
    sqlite3 *h = business(*scale).connection()->handle();
    const std::string from = scale->beginText(), to = scale->endText();
    const double before = peakMB();
    for (auto _ : state) {
        exec(h, "begin");
        exec(h, "delete from [商品消费汇总]");
        Stmt sel(
            h,
            "select * from [结帐清单] where [入帐时间]>=?1 and [入帐时间]<=?2 and [消费项目]<>'房间费' and "
            "[消费项目]<>'包时费' and [消费项目]<>'最低消费补差' order by rowid");
        sel.text(1, from.c_str());
        sel.text(2, to.c_str());
        // Grouped by name, so returns form groups of their own: the fixture yields 200 goods and
        // 200 names ending in (退), 400 keys in all.
        std::map<std::string, std::pair<double, double>> items;
        while (sel.row()) {
            auto &it = items[sel.col(3)];
            // The quantity is bound as text such as "2.00", hence atof. Positions 3, 6 and 7 are
            // name, quantity and amount in the insert list of business().
            it.first += std::atof(sel.col(6));
            it.second += sel.num(7);
        }
        Stmt ins(h, "insert into [商品消费汇总] values (?1,?2,?3,?4)");
        for (const auto &[name, v] : items) {
            ins.text(1, name.c_str());
            ins.real(2, v.first);
            // The average price, rounded to three decimals. Two pieces for 25 give 12.5, and a
            // return of -1 for -12.5 gives 12.5 as well, since the signs cancel. With a total
            // quantity of 0 the amount itself is stored, which avoids the division.
            ins.real(3, v.first ? std::nearbyint(1000 * v.second / v.first) / 1000 : v.second);
            ins.real(4, v.second);
            ins.run();
        }
        exec(h, "commit");
    }
    state.counters["peak_MB"] = peakMB() - before;
}
BENCHMARK_CAPTURE(BM_GoodsSalesBareFloor, month, &kMonth)->Unit(benchmark::kMillisecond);

static void BM_CommissionSummary(benchmark::State &state) {
    month();
    for (auto _ : state)
        BuildCommissionSummary(kBegin, kEnd);
    state.counters["employees"] = g_db->scalar("select count(*) from [员工提成汇总]").toInt();
}
BENCHMARK(BM_CommissionSummary)->Unit(benchmark::kMillisecond);

static void BM_CommissionSummaryBareFloor(benchmark::State &state) {
    sqlite3 *h = month().connection()->handle();
    for (auto _ : state) {
        exec(h, "begin");
        exec(h, "delete from [员工提成汇总]");
        Stmt sel(h,
                 "select [员工姓名],[打折比例],[提成比例],[数量],[消费金额],[提成类别] from [员工提成] where "
                 "[服务时间]>=?1 and [服务时间]<=?2 order by rowid");
        sel.text(1, kBeginText.c_str());
        sel.text(2, kEndText.c_str());
        std::map<std::string, double> totals;
        while (sel.row()) {
            // Kind 1 is a percentage of the discounted amount: 12.5 * 2 * 0.9 * 3 / 100 = 0.675.
            // The other kind is a fixed sum per piece: 2 * 1.5 = 3.
            const double c = sqlite3_column_int64(sel.s, 5) == 1
                                 ? sel.num(4) * sel.num(3) * sel.num(1) * sel.num(2) / 100
                                 : sel.num(3) * sel.num(2);
            double &t = totals[sel.col(0)];
            // The running total is rounded to two decimals after every row, not once at the end,
            // so the order of the rows can affect the result; the query fixes it with order by
            // rowid.
            t = std::nearbyint((t + c) * 100) / 100;
        }
        Stmt ins(h, "insert into [员工提成汇总] values (?1,?2)");
        for (const auto &[name, t] : totals) {
            ins.text(1, name.c_str());
            ins.real(2, t);
            ins.run();
        }
        exec(h, "commit");
    }
}
BENCHMARK(BM_CommissionSummaryBareFloor)->Unit(benchmark::kMillisecond);

// The bill-status report of the month as its preview shows it: open the list, find the page
// breaks, lay out and paint the first page.
static void BM_CheckoutBillReportFirstPage(benchmark::State &state) {
    // Has to come before norviDMForm is used, as business() may replace the database here.
    month();
    Dataset *ds = norviDMForm->ADOQ_jzdcx;
    QImage page(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
    int pages = 0;
    for (auto _ : state) {
        // Closing first makes each iteration run the query again with its parameters.
        ds->close();
        ds->setParam("time1", kBegin);
        ds->setParam("time2", kEnd);
        ds->open();
        // The iteration asks only for page 0 of the paged result, so the counted time is that of
        // the first page and not of the whole report.
        const PagedReport r = jzdcxreportForm->QuickRep1.paginate();
        pages = r.pageCount();
        // The image is reused, so the drawing of the previous iteration has to be wiped.
        page.fill(Qt::white);
        QPainter p(&page);
        paintReportPage(&p, r.page(0), 4);
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = ds->recordCount();
}
BENCHMARK(BM_CheckoutBillReportFirstPage)->Unit(benchmark::kMillisecond);

static void BM_CheckoutBillReportBareFloor(benchmark::State &state) {
    sqlite3 *h = month().connection()->handle();
    for (auto _ : state) {
        // Prepared inside the loop, so the floor includes compiling the statement, as in the other
        // floors here.
        Stmt sel(
            h, "select [帐单号],[餐台号],[会员姓名] as [宾客姓名],[押金] as [已收押金],[消费金额],[实收金额],"
               "[优惠金额],[进店时间],[收款时间] as [结算时间],[结帐状态] as [结算状态],[结帐备注] as [备注] "
               "from "
               "[结帐单] where [收款时间]>=?1 and [收款时间]<=?2 order by [收款时间]");
        sel.text(1, kBeginText.c_str());
        sel.text(2, kEndText.c_str());
        int n = 0;
        while (sel.row())
            n += sel.col(0) != nullptr;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CheckoutBillReportBareFloor)->Unit(benchmark::kMillisecond);

// A venue's year, after every benchmark of the month (one database at a time).
BENCHMARK_CAPTURE(BM_MonthlyTakings, year, &kYear)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered. Mixing month and year would make business()
// refill a database at each change of scale.
BENCHMARK_CAPTURE(BM_MonthlyTakingsBareFloor, year, &kYear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GoodsSales, year, &kYear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GoodsSalesBareFloor, year, &kYear)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Qt reads this when the QApplication is constructed, so it has to be set first; the offscreen
    // platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ensureReportFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the database while the QApplication still exists, since a static object would
    // otherwise be destroyed only after main() has returned.
    g_db.reset();
    return 0;
}
