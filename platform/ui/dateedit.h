#pragma once
#include <QDateEdit>

// A date box with a calendar drop-down, shown as "yyyy-MM-dd"; starts at today's date.
// date(), setDate() and text() come from QDateEdit.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The whole day, for queries over date-time columns.
    QDateTime dayStart() const { return QDateTime(date(), QTime(0, 0, 0)); }
    QDateTime dayEnd() const { return QDateTime(date(), QTime(23, 59, 59)); }
};
