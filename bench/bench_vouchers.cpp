/*
 * Times four ways of writing the same 10,000 rows to the voucher table: the service call, a click
 * in the dialog, a prepared insert repeated row by row, and a recursive set insert. Passes end by
 * emptying the table with the clock stopped, so the next one starts without rows of the same
 * numbers. main creates the QApplication and the forms before the benchmarks run, because the
 * dialog benchmark works on the global form objects. Each benchmark then opens a TestDatabase of
 * its own.
 */
#include "app/forms.h"
#include "core/norviDM.h"
#include "frontdesk/djqgl.h"
#include "frontdesk/ffdjq.h"
#include "platform/db/connection.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <sqlite3.h>

// Issuing a range of 10,000 vouchers in one transaction, by the service and by the voucher dialog
// (which also reads the register again), against bare SQL writing the same rows in one transaction on
// the same connection: row by row with one prepared insert, and as the one set statement.
namespace {
constexpr qint64 kFirst = 100000;
// Ranges include both ends, so the last number is kFirst + kCount - 1 = 109999.
constexpr qint64 kCount = 10000;
const QDateTime kIssued(QDate(2026, 12, 21), QTime(14, 30, 0));

void clearVouchers(TestDatabase &db) {
    db.exec("delete from [代金券]");
}
} // namespace

static void BM_IssueVouchers(benchmark::State &state) {
    TestDatabase db;
    const VoucherRange range =
        ParseVoucherRange(QString::number(kFirst), QString::number(kFirst + kCount - 1));
    for (auto _ : state) {
        // A count other than 10,000 marks the run as failed, so a partial issue is not reported as
        // a timing.
        if (IssueVouchers(range, 50, kIssued, "有效", "开业") != kCount) state.SkipWithError("not issued");
        state.PauseTiming();
        clearVouchers(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IssueVouchers)->Unit(benchmark::kMillisecond);

static void BM_IssueVouchersThroughTheDialog(benchmark::State &state) {
    TestDatabase db;
    TestUiScript ui;
    // Runs once before the loop, so its cost stays out of the results.
    djqglForm->prepare();
    for (auto _ : state) {
        // Filling in the dialog is not timed; the clock covers only what the click sets off.
        state.PauseTiming();
        ffdjqForm->prepareAdd();
        ffdjqForm->Edit1->setText(QString::number(kFirst));
        ffdjqForm->Edit2->setText(QString::number(kFirst + kCount - 1));
        ffdjqForm->CurrencyEdit1->setValue(50);
        state.ResumeTiming();
        ffdjqForm->BitBtn1->click();
        state.PauseTiming();
        // The click returns no count, so the rows of the register dataset are counted instead.
        if (norviDMForm->ADODS_djq->recordCount() != kCount) state.SkipWithError("not issued");
        clearVouchers(db);
        state.ResumeTiming();
    }
    djqglForm->reject();
}
BENCHMARK(BM_IssueVouchersThroughTheDialog)->Unit(benchmark::kMillisecond);

static void BM_IssueVouchersBareFloor(benchmark::State &state) {
    TestDatabase db;
    sqlite3 *h = db.connection()->handle();
    sqlite3_stmt *s = nullptr;
    // Only the number is bound; the other values are literals equal to those the service benchmark
    // passes.
    sqlite3_prepare_v2(h,
                       "insert into [代金券] ([代金券编号],[票面金额],[发放时间],[是否有效],[说明]) "
                       "values(?1,50,'2026-12-21 14:30:00','有效','开业')",
                       -1, &s, nullptr);
    for (auto _ : state) {
        // Without an explicit transaction each insert would commit by itself, and the commits
        // would dominate the timing.
        sqlite3_exec(h, "begin immediate", nullptr, nullptr, nullptr);
        for (qint64 n = kFirst; n < kFirst + kCount; ++n) {
            sqlite3_bind_int64(s, 1, n);
            sqlite3_step(s);
            // A stepped statement must be reset before the next number can be bound.
            sqlite3_reset(s);
        }
        sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        clearVouchers(db);
        state.ResumeTiming();
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_IssueVouchersBareFloor)->Unit(benchmark::kMillisecond);

// The same one set statement, bare, with the values written into it.
static void BM_IssueVouchersBareSetFloor(benchmark::State &state) {
    TestDatabase db;
    sqlite3 *h = db.connection()->handle();
    // The recursion starts at 100000 and adds 1 while x is below 109999, so it yields 100000 to
    // 109999.
    const QByteArray sql =
        QStringLiteral("insert into [代金券] ([代金券编号],[票面金额],[发放时间],[是否有效],[说明]) "
                       "with recursive n(x) as (select %1 union all select x+1 from n where x<%2) "
                       "select x,50,'2026-12-21 14:30:00','有效','开业' from n")
            .arg(kFirst)
            .arg(kFirst + kCount - 1)
            .toUtf8();
    for (auto _ : state) {
        sqlite3_exec(h, "begin immediate", nullptr, nullptr, nullptr);
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
        state.PauseTiming();
        clearVouchers(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IssueVouchersBareSetFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Must precede the QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        // These two live only while the forms are created and are gone before a benchmark makes
        // its own.
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
