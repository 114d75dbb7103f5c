// Rebuilding the table board: 1,000 tables in 20 room types.
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "platform/db/transaction.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <benchmark/benchmark.h>

static void BM_RebuildTableBoard(benchmark::State &state) {
    TestDatabase db;
    {
        // The inner block ends the transaction object before the windows are built.
        Transaction tx(db.connection());
        static const char *statuses[] = {"可供", "占用", "预订", "脏台", "停用"};
        for (int t = 0; t < 20; ++t) {
            const QString type = QStringLiteral("类型%1").arg(t, 2, 10, QChar('0'));
            db.exec("insert into [包间类型] ([房间类型],[最低消费]) values (:a, 0)", {{"a", type}});
            // Twenty types of 50 tables make the 1,000, and i % 5 gives each type ten tables in
            // each status.
            for (int i = 0; i < 50; ++i)
                db.exec(
                    "insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                    {{"a", QStringLiteral("%1-%2").arg(t).arg(i, 3, 10, QChar('0'))},
                     {"b", type},
                     {"c", statuses[i % 5]}});
        }
        tx.commit();
    }
    LoginForm = new TLoginForm;
    mainForm = new TmainForm;
    for (auto _ : state)
        RebuildTableBoard();
    // The count is read back from the window's own label, so the report shows how many tables the
    // board really counted. Read it before mainForm is deleted.
    state.counters["tables"] = mainForm->Label22->text().toInt();
    delete mainForm;
    mainForm = nullptr;
}
BENCHMARK(BM_RebuildTableBoard)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen lets the windows exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
