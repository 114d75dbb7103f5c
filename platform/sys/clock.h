#pragma once
#include <QDateTime>

// Every "now" and "today" of the program comes from here, so tests can set the time.
QDateTime Now();
QDate Today();

namespace clock_control {
void setFixed(const QDateTime &now); // the clock stands at `now` until advanced or released
void advance(qint64 seconds);
void release(); // back to the system clock
bool isFixed();
} // namespace clock_control
