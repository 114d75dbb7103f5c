/*
 * Gives the current time from one shared value: while g_fixed is valid it replaces the system
 * clock, and an invalid one lets the system clock through.
 */
#include "platform/sys/clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Now() {
    const QDateTime t = g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
    // whole seconds, as every date-time is stored
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

QDate Today() {
    return Now().date();
}

namespace clock_control {
void setFixed(const QDateTime &now) {
    g_fixed = now;
}
void advance(qint64 seconds) {
    // A running clock is stopped at the present first.
    if (!g_fixed.isValid()) g_fixed = QDateTime::currentDateTime();
    g_fixed = g_fixed.addSecs(seconds);
}
void release() {
    g_fixed = QDateTime();
}
bool isFixed() {
    return g_fixed.isValid();
}
} // namespace clock_control
