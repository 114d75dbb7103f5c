// The minute's pass against its floor: the bare statements the pass must run, on an encrypted file
// with synchronous=FULL and the lookup indexes, measured in the same run. Compare
// BM_RepricePass/N with BM_FloorMinutePass/N (the ratio is what counts), for 500 and 5,000 bills.
#include "core/minutetimer.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {
// Bills open up to 299 minutes before this moment, and the program benchmarks start their clock
// three hours after it. At the first pass, 12:01, bill 0 has stayed 181 minutes and bill 299 has
// stayed 480.
const QDateTime kOpened(QDate(2026, 3, 2), QTime(9, 0, 0));

// `bills` tables with an open bill priced by time, each with its room-fee line and `goodsLines` lines
// of goods, as many free tables, a few reservations; ten billing types of two segments. With no goods
// lines these are the floor's rows.
void fillVenue(TestDatabase &db, int bills, int goodsLines) {
    // One transaction for the whole fill; otherwise each insert would be a commit of its own.
    Transaction tx(db.connection());
    for (int t = 0; t < 10; ++t) {
        const QString name = QStringLiteral("T%1").arg(t);
        // The rule for a part unit alternates: even types take 按时间片, odd ones 按计费单位. Bills pick
        // their type by i % 10, so each rule prices half of them.
        db.exec(
            "insert into [包间计费类型] "
            "([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
            "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
            "values (:n, 15, 10, 5, :m, 1, 500, 0, 0, 1, 1)",
            {{"n", name}, {"m", t % 2 ? "按计费单位" : "按时间片"}});
        db.exec("insert into [计费时间段] values (:n, 0, 12, 1, 10)", {{"n", name}});
        db.exec("insert into [计费时间段] values (:n, 12, 24, 1, 20)", {{"n", name}});
    }
    // With 500 bills, A00000 to A00499 are occupied and get a bill, while A00500 to A00999 stay
    // free and leave the body at the continue.
    for (int i = 0; i < 2 * bills; ++i) {
        const QString cth = QStringLiteral("A%1").arg(i, 5, 10, QChar('0'));
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c, :t, :s)",
                {{"c", cth}, {"t", QStringLiteral("区%1").arg(i / 100)}, {"s", i < bills ? "占用" : "可供"}});
        if (i >= bills) continue;
        const QString zdh = QStringLiteral("KD20260302%1").arg(i, 5, 10, QChar('0'));
        // The 60 is what three goods lines of 20 come to, as BM_MinuteTick fills them, with the
        // room fee still at 0.
        db.exec("insert into [顾客开单] ([餐台号],[计费类型],[消费金额],[帐单号],[进店时间],[当前状态]) "
                "values (:c, :j, 60, :z, :t, '正在消费')",
                {{"c", cth},
                 {"j", QStringLiteral("T%1").arg(i % 10)},
                 {"z", zdh},
                 {"t", kOpened.addSecs(-60 * (i % 300))}});
        for (int k = 0; k < goodsLines; ++k)
            db.exec("insert into [顾客消费] "
                    "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                    "[消费金额]) values (:z, :c, 'A01', '咖啡', '20.00', '1.00', '1.00', 20)",
                    {{"z", zdh}, {"c", cth}});
        // The room-fee line is told from goods by its code, cde345, which the floor's update looks
        // for too. Its price and quantity are the text '---', so only the amount is a number.
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:z, :c, 'cde345', '房间费', '---', '1.00', '---', 0)",
                {{"z", zdh}, {"c", cth}});
    }
    // Reservations take tables from the free end, A00999 down to A00950 for 500 bills, so bills
    // must be at least 50 to keep them off occupied tables. They hold until 9:00 the next day,
    // which a clock started at 12:00 reaches after 1,260 one-minute steps.
    for (int i = 0; i < 50; ++i)
        db.exec("insert into [预订包间] ([预订状态],[房间类型],[餐台编号],[保留时间]) values ('预订中', :t, "
                ":c, :h)",
                {{"t", "区9"},
                 {"c", QStringLiteral("A%1").arg(2 * bills - 1 - i, 5, 10, QChar('0'))},
                 {"h", kOpened.addDays(1)}});
    tx.commit();
}

// The floor: the logic of the bare program of the floors folder, statement for statement.
void ex(sqlite3 *db, const char *sql) {
    char *err = nullptr;
    // A failing statement ends the program, so that a floor with missing tables or rows cannot
    // pass for a fast one.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, err);
        std::abort();
    }
}

// Owns a file, its connection and five prepared statements; once built, pass() can run any number
// of times. The directory is a member, so it is removed only after the destructor body has closed
// the file inside it.
struct FloorDb {
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    sqlite3_stmt *sb = nullptr, *st = nullptr, *sg = nullptr, *ul = nullptr, *ub = nullptr;

    explicit FloorDb(int n) {
        const QByteArray path = (dir.path() + "/floor.db").toUtf8();
        sqlite3_open(path.constData(), &db);
        // The key has to follow the open directly, before any statement touches the file.
        sqlite3_key(db, TestDatabase::kKey, int(qstrlen(TestDatabase::kKey)));
        // SQLite refuses to change this setting inside a transaction, so it comes before the
        // begin.
        ex(db, "PRAGMA synchronous=FULL;");
        ex(db,
           "create table [包间计费类型]([计费类型] text collate nocase,[计费时间片(分钟)] integer,"
           "[进店后多久开始计费(分钟)] integer,[进店后金额] real,[不足计费单位的计费方法] text,[费用封顶] "
           "integer,[封顶金额] real,[费用取整] integer,[全额收取] integer,[半小时收取] integer);"
           "create table [计费时间段](id integer primary key autoincrement,[计费类型] text collate "
           "nocase,[时间1] integer,[时间2] integer,[小时基数] integer,[小时金额] real);"
           "create table [顾客开单]([编号] integer primary key autoincrement,[餐台号] text collate "
           "nocase,[计费类型] text collate nocase,[消费金额] real,[帐单号] text collate nocase,[进店时间] "
           "text);"
           "create table [顾客消费]([编号] integer primary key autoincrement,[帐单号] text collate "
           "nocase,[餐台号] text collate nocase,[项目编码] text collate nocase,[消费金额] real);");
        // Each index serves one lookup of pass(): ix1 the room-fee update, ix2 the bill update,
        // ix3 the segments, ix4 the type. Without ix1 and ix2 each bill would scan a whole table,
        // and the time would grow with the square of n.
        ex(db,
           "create index ix1 on [顾客消费]([帐单号],[餐台号]);create index ix2 on [顾客开单]([帐单号]);"
           "create index ix3 on [计费时间段]([计费类型]);create index ix4 on [包间计费类型]([计费类型]);");
        ex(db, "begin");
        for (int t = 0; t < 10; t++) {
            char q[400];
            snprintf(q, sizeof q,
                     "insert into [包间计费类型] values('T%d',15,10,5,'按时间片',0,0,0,0,0);insert into "
                     "[计费时间段]([计费类型],[时间1],[时间2],[小时基数],[小时金额]) values('T%d',0,12,1,10),"
                     "('T%d',12,24,1,20);",
                     t, t, t);
            ex(db, q);
        }
        for (int i = 0; i < n; i++) {
            char q[400];
            // Bill 12 becomes KD12 on table A12 with type T2, and its room-fee row repeats the
            // number and the table, by which ul and ub find the two rows.
            snprintf(q, sizeof q,
                     "insert into [顾客开单]([餐台号],[计费类型],[消费金额],[帐单号],[进店时间]) "
                     "values('A%d','T%d',0,'KD%d','2026-12-21 10:00:00');insert into "
                     "[顾客消费]([帐单号],[餐台号],[项目编码],[消费金额]) values('KD%d','A%d','cde345',0);",
                     i, i % 10, i, i, i);
            ex(db, q);
        }
        ex(db, "commit");
        sqlite3_prepare_v2(db, "select [帐单号],[餐台号],[计费类型],[进店时间] from [顾客开单]", -1, &sb,
                           nullptr);
        sqlite3_prepare_v2(db, "select * from [包间计费类型] where [计费类型]=:jflx", -1, &st, nullptr);
        sqlite3_prepare_v2(db, "select * from [计费时间段] where [计费类型]=:jflx order by id", -1, &sg,
                           nullptr);
        // Named parameters are numbered by first appearance: :je is 1, :zdh is 2 and :cth is 3.
        // pass() binds by these numbers, so reordering the text would break it.
        sqlite3_prepare_v2(db,
                           "update [顾客消费] set [消费金额]=:je where [帐单号]=:zdh and [餐台号]=:cth and "
                           "[项目编码]='cde345'",
                           -1, &ul, nullptr);
        // Adds a difference instead of storing a total, so other charges in the amount are kept.
        sqlite3_prepare_v2(
            db, "update [顾客开单] set [消费金额]=[消费金额]+:cz where [帐单号]=:zdh and [餐台号]=:cth", -1,
            &ub, nullptr);
    }
    ~FloorDb() {
        // sqlite3_close refuses a connection that still has statements, so they go first.
        // Finalizing a null pointer does nothing.
        for (sqlite3_stmt *s : {sb, st, sg, ul, ub})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Walks the bills with sb and, for each, reads the type and segments, then writes the fee and
    // the bill. One transaction means one commit for the pass. No price is worked out, so this is
    // database work alone.
    void pass(int rep) {
        ex(db, "begin");
        // ub updates the table sb is still reading, on the same connection. It changes neither the
        // rowid nor a column sb returns, so each bill comes up once.
        while (sqlite3_step(sb) == SQLITE_ROW) {
            // These pointers belong to sb and hold until its next step, which comes after the last
            // bind of the round.
            const unsigned char *zdh = sqlite3_column_text(sb, 0), *cth = sqlite3_column_text(sb, 1),
                                *jf = sqlite3_column_text(sb, 2);
            sqlite3_bind_text(st, 1, (const char *)jf, -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_reset(st);
            sqlite3_bind_text(sg, 1, (const char *)jf, -1, SQLITE_TRANSIENT);
            while (sqlite3_step(sg) == SQLITE_ROW) {
            }
            sqlite3_reset(sg);
            // The amount moves with rep, so each pass stores a new value.
            sqlite3_bind_double(ul, 1, 12.5 + rep);
            sqlite3_bind_text(ul, 2, (const char *)zdh, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ul, 3, (const char *)cth, -1, SQLITE_TRANSIENT);
            sqlite3_step(ul);
            sqlite3_reset(ul);
            sqlite3_bind_double(ub, 1, 1.0);
            sqlite3_bind_text(ub, 2, (const char *)zdh, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ub, 3, (const char *)cth, -1, SQLITE_TRANSIENT);
            sqlite3_step(ub);
            sqlite3_reset(ub);
        }
        sqlite3_reset(sb);
        ex(db, "commit");
    }
};
} // namespace

static void BM_FloorMinutePass(benchmark::State &state) {
    const int n = int(state.range(0));
    FloorDb floor(n);
    int rep = 0;
    for (auto _ : state)
        floor.pass(rep++);
    state.counters["bills"] = n;
}
BENCHMARK(BM_FloorMinutePass)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The program's re-pricing of every open bill, one minute later each time, on the floor's rows.
static void BM_RepricePass(benchmark::State &state) {
    const int n = int(state.range(0));
    TestDatabase db;
    fillVenue(db, n, 0);
    clock_control::setFixed(kOpened.addSecs(3 * 3600));
    int repriced = 0;
    for (auto _ : state) {
        // The clock moves first, so each pass has a longer stay to price.
        clock_control::advance(60);
        repriced = RepriceOpenBills(1, QStringLiteral("1.00"));
    }
    // A pass that left bills out would look fast, so a shortfall in the last one gives an error in
    // place of a time.
    if (repriced != n) state.SkipWithError("not every bill was re-priced");
    state.counters["bills"] = n;
    clock_control::release();
}
BENCHMARK(BM_RepricePass)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole tick of a busy evening (three goods lines a bill): rate, re-pricing, expiry of reservations.
static void BM_MinuteTick(benchmark::State &state) {
    TestDatabase db;
    // Three goods lines and a room fee for each of 500 bills make 2,000 lines.
    fillVenue(db, 500, 3);
    clock_control::setFixed(kOpened.addSecs(3 * 3600));
    for (auto _ : state) {
        clock_control::advance(60);
        if (!RunMinuteTick()) state.SkipWithError("tick refused");
    }
    state.counters["bills"] = 500;
    clock_control::release();
}
BENCHMARK(BM_MinuteTick)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // as the program starts (app/main.cpp): the zone file read once, not at every local time
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
