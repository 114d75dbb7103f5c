/*
 * Measures what WriteStockDocument costs above the SQL that a posting needs. Both benchmarks fill
 * a new TestDatabase with fillCatalogue outside the timed loop, then post one document in each
 * iteration, so the tables grow during a run. purchase() sets only the header fields; the goods
 * lines lie in 临时货单, where fillCatalogue puts them, while the floor works out the same item codes
 * into a list of its own.
 */
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "stock/stockdoc.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <sqlite3.h>

// Posting a purchase of 200 lines with 20,000 goods in the catalogue, beside the floor: the same rows
// written by bare prepared statements in one transaction.
namespace {
constexpr int kGoods = 20000;
constexpr int kLines = 200;
const QDate kFirstDay(2026, 3, 1);

QString code(int i) {
    // Five padded digits keep text order equal to number order: 42 gives G00042.
    return QStringLiteral("G%1").arg(i, 5, 10, QChar('0'));
}

// The catalogue, stock in "主仓库" for every other item, and 200 scratch lines spread over it.
void fillCatalogue(TestDatabase &db) {
    Transaction tx(db.connection());
    for (int i = 0; i < kGoods; ++i) {
        db.exec(
            "insert into [商品信息] ([项目编码],[项目名称],[单位成本],[单位],[是否参与库存计算],[当前库存],"
            "[销售总数]) values (:c,:n,2.5,'瓶',1,10,0)",
            {{"c", code(i)}, {"n", QStringLiteral("商品%1").arg(i)}});
        // Only even items get a warehouse row, so the document's lines meet both cases: a row to
        // raise and a row to create.
        if (i % 2 == 0)
            db.exec("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (:c,'主仓库',10)",
                    {{"c", code(i)}});
    }
    // Line l takes item l * 100 + l % 7, so no two lines share an item and the last is 19903,
    // inside the catalogue. As l * 100 is even, an odd l % 7 gives an item without a warehouse
    // row, which happens for 86 of the 200 lines.
    for (int l = 0; l < kLines; ++l)
        db.exec("insert into [临时货单] values (:c,:n,'瓶',2.5,3,7.5,:t)",
                {{"c", code(l * (kGoods / kLines) + l % 7)},
                 {"n", QStringLiteral("商品%1").arg(l)},
                 {"t", QDateTime(kFirstDay, QTime(9, 0))}});
    tx.commit();
}

StockDocument purchase(int day) {
    StockDocument d;
    d.kind = StockDocKind::Purchase;
    d.date = kFirstDay.addDays(day);
    d.partner = "普通供货商";
    d.warehouse = "主仓库";
    d.handler = "超级用户";
    // 200 lines of 7.5 come to 1500, so the purchase is paid in full.
    d.due = d.settled = 1500;
    return d;
}
} // namespace

static void BM_PostPurchase(benchmark::State &state) {
    TestDatabase db;
    fillCatalogue(db);
    clock_control::setFixed(QDateTime(kFirstDay, QTime(10, 0)));
    int day = 0;
    // The document date moves on one day with each posting and starts again after 300.
    for (auto _ : state)
        WriteStockDocument(purchase(day++ % 300));
    state.counters["lines"] = kLines;
    clock_control::release();
}
BENCHMARK(BM_PostPurchase)->Unit(benchmark::kMillisecond);

namespace {
struct Prepared {
    sqlite3_stmt *st = nullptr;
    Prepared(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Prepared() { sqlite3_finalize(st); }
    void text(int i, const QString &s) {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is gone once this method
        // returns.
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    void run() {
        sqlite3_step(st);
        // The reset readies the statement for its next line and leaves it closed by the time of
        // COMMIT.
        sqlite3_reset(st);
    }
};
} // namespace

// The floor: counter row, header, and per line the goods total, the warehouse row and the line row.
static void BM_PostPurchaseFloor(benchmark::State &state) {
    TestDatabase db;
    fillCatalogue(db);
    sqlite3 *h = db.connection()->handle();
    QList<QString> codes;
    for (int l = 0; l < kLines; ++l)
        codes << code(l * (kGoods / kLines) + l % 7);
    int n = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("JH20260301%1").arg(++n, 4, 10, QChar('0'));
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        // Statements are prepared inside the loop, so the floor pays for that once a document, not
        // once a line.
        Prepared counter(h, "insert into [进货单号] ([开单日期],[单据号]) values ('2026-03-01 00:00:00',?)");
        counter.text(1, number);
        counter.run();
        Prepared header(
            h, "insert into [单据汇总] ([日期],[单号],[类型],[单位名称],[经手员工],[应付帐款],[已付帐款],"
               "[应收帐款],[已收帐款],[记录人],[登记时间],[备注]) values ('2026-03-01 00:00:00',?,"
               "'进货','普通供货商','超级用户',1500,1500,0,0,'超级用户','2026-03-01 10:00:00',"
               "';进货仓库:主仓库')");
        header.text(1, number);
        header.run();
        Prepared total(h, "update [商品信息] set [当前库存]=[当前库存]+3 where [项目编码]=?");
        Prepared row(h, "update [商品库存] set [数量]=[数量]+3 where [项目编码]=? and [仓库名称]='主仓库'");
        Prepared newRow(h, "insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (?,'主仓库',3)");
        Prepared line(
            h, "insert into [单据明细] ([货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],"
               "[金额],[时间],[单位名称]) values (?,'进货',?,'商品','瓶',2.5,3,7.5,'2026-03-01 "
               "09:00:00','普通供货商')");
        for (const QString &c : codes) {
            total.text(1, c);
            total.run();
            row.text(1, c);
            row.run();
            // The count belongs to the latest write on the connection, so it must be read before
            // anything else runs. The first document creates 86 rows here; later ones find all 200
            // and only update.
            if (sqlite3_changes(h) == 0) {
                newRow.text(1, c);
                newRow.run();
            }
            line.text(1, number);
            line.text(2, c);
            line.run();
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_PostPurchaseFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
