/*
 * Counts statements in process-wide variables and, when armed, throws or exits at the chosen one;
 * a test arms it, runs a command, then reads the count, which disarming leaves as it was.
 */
#include "platform/db/faulthook.h"

#include "platform/db/dberror.h"

#include <cstdlib>
#include <unistd.h>

namespace faulthook {
namespace {
Mode g_mode = Mode::Off;
int g_target = 0;
int g_count = 0;
} // namespace

void arm(Mode mode, int k) {
    g_mode = mode;
    g_target = k;
    g_count = 0;
}

void disarm() {
    g_mode = Mode::Off;
    g_target = 0;
}

int statements() {
    return g_count;
}

void beforeStatement() {
    ++g_count;
    if (g_mode == Mode::Off || g_count != g_target) return;
    if (g_mode == Mode::Crash) _exit(CrashExitCode); // no unwinding, no flush: as a power cut
    throw DbError(QStringLiteral("测试：第%1条语句失败").arg(g_count));
}

} // namespace faulthook
