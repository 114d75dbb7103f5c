#include "core/minutetimer.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/support/testdb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {
const QDateTime kOpened(QDate(2026, 3, 2), QTime(9, 0, 0));

// A busy evening: 1,000 tables, 500 of them with an open bill priced by time, a few reservations.
void fillVenue(TestDatabase &db) {
    Transaction tx(db.connection());
    const QStringList types = {"标准", "夜场", "包时", "会员", "假日"};
    for (int t = 0; t < types.size(); ++t) {
        db.exec(
            "insert into [包间计费类型] "
            "([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
            "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
            "values (:n, 15, 10, 5, :m, 1, 500, 0, 0, 1, 1)",
            {{"n", types[t]}, {"m", t % 2 ? "按计费单位" : "按时间片"}});
        db.exec("insert into [计费时间段] values (:n, 0, 12, 1, 10)", {{"n", types[t]}});
        db.exec("insert into [计费时间段] values (:n, 12, 20, 2, 30)", {{"n", types[t]}});
        db.exec("insert into [计费时间段] values (:n, 20, 24, 1, 25)", {{"n", types[t]}});
    }
    for (int i = 0; i < 1000; ++i) {
        const QString cth = QStringLiteral("T%1").arg(i, 4, 10, QChar('0'));
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c, :t, :s)",
                {{"c", cth}, {"t", QStringLiteral("区%1").arg(i / 100)}, {"s", i < 500 ? "占用" : "可供"}});
        if (i >= 500) continue;
        const QString zdh = QStringLiteral("KD20260302%1").arg(i, 4, 10, QChar('0'));
        db.exec("insert into [顾客开单] ([餐台号],[计费类型],[消费金额],[帐单号],[进店时间],[当前状态]) "
                "values (:c, :j, 60, :z, :t, '正在消费')",
                {{"c", cth},
                 {"j", types[i % types.size()]},
                 {"z", zdh},
                 {"t", kOpened.addSecs(-60 * (i % 300))}});
        for (int k = 0; k < 3; ++k)
            db.exec("insert into [顾客消费] "
                    "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                    "[消费金额]) values (:z, :c, 'A01', '咖啡', '20.00', '1.00', '1.00', 20)",
                    {{"z", zdh}, {"c", cth}});
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:z, :c, 'cde345', '房间费', '---', '1.00', '---', 0)",
                {{"z", zdh}, {"c", cth}});
    }
    for (int i = 0; i < 50; ++i)
        db.exec("insert into [预订包间] ([预订状态],[房间类型],[餐台编号],[保留时间]) values ('预订中', :t, "
                ":c, :h)",
                {{"t", "区9"}, {"c", QStringLiteral("T%1").arg(900 + i)}, {"h", kOpened.addDays(1)}});
    tx.commit();
}
} // namespace

static void BM_MinuteTick(benchmark::State &state) {
    TestDatabase db;
    fillVenue(db);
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
