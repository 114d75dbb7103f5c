/*
 * Times report previews with Google Benchmark and sets them against a plain SQL read of the same
 * rows. year() builds the shared database and report forms on the first call, and each benchmark
 * goes through it before its timed loop. previewFirstPage() then gets the floor from
 * floorSeconds(), opens the list with openLines(), and in its loop prints, paints and closes a
 * preview with memory readings in between. An opened list stays open for later benchmarks, so a
 * benchmark that wants to time the query closes it first. The x_floor counters come from the
 * functions' own QElapsedTimer sums, not from the library's clock.
 */
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportpreviewarea.h"
#include "reports/bkxfmxreport.h"
#include "reports/spxfmxreport.h"
#include "bench/benchsql.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A venue's year: 40,000 checkout bills with 400,000 lines in 2024. The preview of the year's lines
// in 宾客消费明细 (8,889 pages) and in 商品消费统计 (8,001 pages): the time from "打印" to the first page
// on screen, and the memory the preview takes while it shows it and keeps after it closes; beside
// the floor, the bare SELECT of the same rows through the SQLCipher C API on the same file.
namespace {
const QDateTime kBegin(QDate(2024, 1, 1), QTime(0, 0, 0));
const QDateTime kEnd(QDate(2024, 12, 31), QTime(23, 59, 59));
// These texts must name the same instants as kBegin and kEnd. bareSelect() binds them, and text in
// this fixed-width form sorts in time order, so >= and <= work on it as they would on times.
const char *kBeginText = "2024-01-01 00:00:00";
const char *kEndText = "2024-12-31 23:59:59";
constexpr int kBills = 40000;

// Empty until year() fills it. main() empties it while the QApplication still exists; left to
// static destruction, it would outlive the application.
std::unique_ptr<TestDatabase> g_db;

TestDatabase &year() {
    if (g_db) return *g_db;
    g_db = std::make_unique<TestDatabase>();
    bkxfmxreportForm = new TbkxfmxreportForm;
    spxfmxreportForm = new TspxfmxreportForm;
    sqlite3 *h = g_db->connection()->handle();
    // One transaction holds all 440,000 inserts, so the fixture pays for one commit and not for
    // one per row.
    Transaction tx(g_db->connection());
    static const char *states[] = {"已结帐", "已结帐", "已结帐", "挂帐", "免费", "退单", "已结帐"};
    Stmt bill(h,
              "insert into [结帐单] ([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
              "[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],"
              "[收款人],[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注]) values (?1,?2,0,?3,0,?3,0,"
              "'*','现金',?3,0,0,0,'*',?4,?4,'张三',?5,'已离店','*','*','*')");
    Stmt line(h, "insert into [结帐清单] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],"
                 "[消费数量],[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values (?1,?2,?3,?4,"
                 "'14.40','1.0',?5,?6,?7,?7,'张三','*')");
    for (int b = 0; b < kBills; ++b) {
        // Bills are 788 s apart. The last, b = 39999, falls 31,519,242 s after kBegin, about 364.8
        // days, and so stays before kEnd. The digits of b % 10000 repeat only after 10,000 bills,
        // some 91 days, so with the date in front no bill number comes twice.
        const QDateTime when = kBegin.addSecs(qint64(b) * 788 + 30);
        const std::string no =
            QString("ZD%1%2").arg(when.toString("yyyyMMdd")).arg(b % 10000, 4, 10, QChar('0')).toStdString();
        const std::string t = when.toString("yyyy-MM-dd HH:mm:ss").toStdString();
        const std::string table = QString("T%1").arg(b % 60, 2, 10, QChar('0')).toStdString();
        bill.text(1, no.c_str());
        bill.text(2, table.c_str());
        bill.real(3, 259.2);
        bill.text(4, t.c_str());
        bill.text(5, states[b % 7]);
        bill.run();
        for (int l = 0; l < 10; ++l) {
            // Gives ten different goods per bill, as l * 13 reaches at most 117, below 200. For b
            // = 1 and l = 2 the result is 33, hence code G033 and name 商品33.
            const int g = (b * 7 + l * 13) % 200;
            const std::string code = QString("G%1").arg(g, 3, 10, QChar('0')).toStdString();
            std::string name = QString("商品%1").arg(g).toStdString();
            if (l == 8) name += "(退)";
            if (l == 9) name = "房间费";
            line.text(1, no.c_str());
            line.text(2, table.c_str());
            line.text(3, code.c_str());
            line.text(4, name.c_str());
            line.text(5, l == 8 ? "-1" : "2");
            line.real(6, l == 8 ? -14.4 : 28.8);
            line.text(7, t.c_str());
            line.run();
        }
    }
    tx.commit();
    return *g_db;
}

// Bytes the program has taken from the heap and not given back, and its resident size.
double heapMb() {
    // malloc maps large blocks separately and counts them in hblkhd, not in uordblks, so the sum
    // needs both.
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1 << 20);
}
double residentMb() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The second field of statm is the resident set in pages, hence the factor of the page size.
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * sysconf(_SC_PAGESIZE) / (1 << 20) : 0;
}

// Carries out the pending deleteLater() calls. No event loop runs during a benchmark to do so, and
// without this call such objects would still count as retained memory.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The values also serve as indexes 0 and 1 into the two-element static arrays below, so another
// value needs longer arrays as well as its own branches.
enum class Lines { Guests, Goods };

Dataset *lines(Lines which) {
    return which == Lines::Guests ? norviDMForm->ADOQ_ldxf : norviDMForm->ADOQ_spxfmx;
}

// Returns an active list as it stands, without running the query again. The two datasets name
// their period parameters differently, hence the two branches.
Dataset *openLines(Lines which) {
    Dataset *ds = lines(which);
    if (ds->isActive()) return ds;
    if (which == Lines::Guests) {
        ds->setParam("time1", kBegin);
        ds->setParam("time2", kEnd);
    } else {
        ds->setParam("begintime", kBegin);
        ds->setParam("endtime", kEnd);
    }
    ds->open();
    return ds;
}

// "打印" of the window: the report bound to the list the window shows, previewed.
TVaskPreview *print(Lines which) {
    if (which == Lines::Guests) {
        bkxfmxreportForm->bind(norviDMForm->ADOQ_ldxf, "离店宾客消费明细", "应收金额", "入帐时间");
        bkxfmxreportForm->QuickRep1Preview();
    } else {
        spxfmxreportForm->QuickRep1.label("QRLabel2")
            ->setText("统计时间：2024-01-01 00:00:00 至 2024-12-31 23:59:59");
        spxfmxreportForm->QuickRep1Preview();
    }
    // The preview just opened is picked up as the last entry in the list of open ones.
    return OpenReportPreviews().last();
}

// What the screen shows of the preview's page.
void paintShownPage(TVaskPreview *p) {
    // grab() makes the widget paint into a pixmap at once, so the paint falls inside the caller's
    // timing without an event loop.
    benchmark::DoNotOptimize(p->QRPreview1->widget()->grab());
}

// The bare SELECT of the report's rows: every column of every row read as text.
double bareSelect(Lines which) {
    // year() is called before the clock starts, so building the database is not counted; preparing
    // the statement is.
    sqlite3 *h = year().connection()->handle();
    QElapsedTimer t;
    t.start();
    Stmt sel(
        h, which == Lines::Guests
               ? "select [结帐清单].[帐单号],[结帐清单].[餐台号],[结帐状态],[消费项目],[项目单价],[打折比例],"
                 "[消费数量],[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生] from [结帐清单],[结帐单] "
                 "where [结帐清单].[帐单号]=[结帐单].[帐单号] and [消费结束时间]>=?1 and "
                 "[消费结束时间]<=?2 order by [消费结束时间]"
               : "select [消费项目],[项目单价],[打折比例],[消费数量],[应收金额],[入帐时间],[记帐人] from "
                 "[结帐清单] where [入帐时间]>=?1 and [入帐时间]<=?2 and [消费项目]<>'房间费' and "
                 "[消费项目]<>'包时费' and [消费项目]<>'最低消费补差' order by rowid");
    sel.text(1, kBeginText);
    sel.text(2, kEndText);
    const int columns = sqlite3_column_count(sel.s);
    qint64 n = 0;
    // Asking for bytes and text makes SQLite convert numbers to text too. The sum only gives the
    // reads a result that cannot be optimized away.
    while (sel.row())
        for (int c = 0; c < columns; ++c)
            n += sqlite3_column_bytes(sel.s, c) + (sqlite3_column_text(sel.s, c) != nullptr);
    benchmark::DoNotOptimize(n);
    return t.nsecsElapsed() / 1e9;
}

// The floor of this run: the fastest of three bare selects.
double floorSeconds(Lines which) {
    // Kept for the whole run, with 0 meaning not measured yet. The minimum drops a run slowed by a
    // cold cache.
    static double floors[2] = {0, 0};
    double &f = floors[int(which)];
    if (f == 0) {
        f = bareSelect(which);
        for (int i = 0; i < 2; ++i)
            f = std::min(f, bareSelect(which));
    }
    return f;
}

// The library may call this several times for one benchmark while it settles the iteration count,
// so the size of the rows is kept in a static: only the call that opens the list can measure it.
void previewFirstPage(benchmark::State &state, Lines which, bool lastPage) {
    year();
    const double floor = floorSeconds(which);
    static double rowsMbOf[2] = {0, 0}; // the list the window holds, opened once
    double &rowsMb = rowsMbOf[int(which)];
    const double heapBeforeRows = heapMb();
    // Must be read before openLines(), which leaves the list active in either case.
    const bool opening = !lines(which)->isActive();
    Dataset *ds = openLines(which);
    if (opening) rowsMb = heapMb() - heapBeforeRows;
    double seconds = 0;
    double added = 0, addedResident = 0, retained = 0;
    int pages = 0;
    for (auto _ : state) {
        // The rows are already in memory at this point, so the differences from these baselines
        // leave them out and show the preview alone.
        const double heap0 = heapMb();
        const double resident0 = residentMb();
        QElapsedTimer t;
        t.start();
        TVaskPreview *p = print(which);
        // The click is inside the timing, so the last-page benchmark pays for opening the preview,
        // for the click and for painting the page then shown.
        if (lastPage) p->ToolButton8->click();
        paintShownPage(p);
        seconds += t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        // The page count and both memory figures need the preview still open. After close() and
        // flushDeletes() the same baseline shows what stays behind. The largest value over the
        // iterations is reported.
        pages = p->QRPreview1->pageCount();
        added = std::max(added, heapMb() - heap0);
        addedResident = std::max(addedResident, residentMb() - resident0);
        p->close();
        flushDeletes();
        retained = std::max(retained, heapMb() - heap0);
        state.ResumeTiming();
    }
    // With a floor of 0.4 s, a preview taking 0.2 s gives floor_ms 400 and x_floor 0.5.
    const double perPreview = seconds / state.iterations();
    state.counters["pages"] = pages;
    state.counters["rows"] = ds->recordCount();
    state.counters["floor_ms"] = floor * 1000;
    state.counters["x_floor"] = perPreview / floor;
    state.counters["rows_MB"] = rowsMb;
    state.counters["preview_heap_MB"] = added;
    state.counters["preview_rss_MB"] = addedResident;
    state.counters["retained_MB"] = retained;
    // 0 stands for no ratio when opening the list showed no rise in the heap.
    state.counters["heap_x_rows"] = rowsMb > 0 ? added / rowsMb : 0;
}

} // namespace

static void BM_YearGuestLinesPreviewFirstPage(benchmark::State &state) {
    previewFirstPage(state, Lines::Guests, false);
}
BENCHMARK(BM_YearGuestLinesPreviewFirstPage)->Unit(benchmark::kMillisecond);

static void BM_YearGuestLinesPreviewLastPage(benchmark::State &state) {
    previewFirstPage(state, Lines::Guests, true);
}
BENCHMARK(BM_YearGuestLinesPreviewLastPage)->Unit(benchmark::kMillisecond);

// "查询" then "打印": the window reads the year's lines, then previews them.
static void BM_YearGuestLinesQueryThenPreview(benchmark::State &state) {
    year();
    const double floor = floorSeconds(Lines::Guests);
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Without this close, openLines() would hand back the active list and no query would be
        // timed.
        lines(Lines::Guests)->close();
        openLines(Lines::Guests);
        TVaskPreview *p = print(Lines::Guests);
        paintShownPage(p);
        seconds += t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        p->close();
        flushDeletes();
        state.ResumeTiming();
    }
    state.counters["x_floor"] = seconds / state.iterations() / floor;
}
BENCHMARK(BM_YearGuestLinesQueryThenPreview)->Unit(benchmark::kMillisecond)->Iterations(2);

// For contrast: every page laid out and kept before the first is painted, as the preview once did.
static void BM_YearGuestLinesEveryPageLaidOut(benchmark::State &state) {
    year();
    const double floor = floorSeconds(Lines::Guests);
    // Opened before the loop, so the timing covers layout and painting but not the query.
    openLines(Lines::Guests);
    bkxfmxreportForm->bind(norviDMForm->ADOQ_ldxf, "离店宾客消费明细", "应收金额", "入帐时间");
    QImage page(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
    double seconds = 0, added = 0;
    for (auto _ : state) {
        const double heap0 = heapMb();
        QElapsedTimer t;
        t.start();
        const RenderedReport r = bkxfmxreportForm->report().render();
        QPainter painter(&page);
        paintReportPage(&painter, r.pages.first(), 4);
        seconds += t.nsecsElapsed() / 1e9;
        // r is still alive here, so the figure includes all the laid-out pages.
        added = std::max(added, heapMb() - heap0);
    }
    state.counters["x_floor"] = seconds / state.iterations() / floor;
    state.counters["heap_MB"] = added;
}
BENCHMARK(BM_YearGuestLinesEveryPageLaidOut)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reports the bare read on the library's own clock; year() stands outside the loop so that the
// fixture is not timed.
static void BM_YearGuestLinesBareFloor(benchmark::State &state) {
    year();
    for (auto _ : state)
        bareSelect(Lines::Guests);
}
BENCHMARK(BM_YearGuestLinesBareFloor)->Unit(benchmark::kMillisecond);

static void BM_YearGoodsLinesPreviewFirstPage(benchmark::State &state) {
    previewFirstPage(state, Lines::Goods, false);
}
BENCHMARK(BM_YearGoodsLinesPreviewFirstPage)->Unit(benchmark::kMillisecond);

static void BM_YearGoodsLinesBareFloor(benchmark::State &state) {
    year();
    for (auto _ : state)
        bareSelect(Lines::Goods);
}
BENCHMARK(BM_YearGoodsLinesBareFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Must be set before the QApplication is constructed, since that is when Qt chooses its
    // platform plugin. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ensureReportFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_db.reset();
    return 0;
}
