/*
 * Sets up the box once; its date is taken at construction and does not move on at midnight.
 */
#include "platform/ui/dateedit.h"

#include "platform/sys/clock.h"

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(Today());
}
