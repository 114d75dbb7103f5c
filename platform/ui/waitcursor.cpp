/*
 * Pushes one override cursor per object and pops it once, by restore() or the destructor,
 * whichever comes first.
 */
#include "platform/ui/waitcursor.h"

#include <QApplication>

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    restore();
}
void WaitCursor::restore() {
    if (m_active && QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    m_active = false;
}
