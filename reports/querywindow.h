#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Dataset;
class DBGrid;
class DateEdit;
class QTimeEdit;

// What the query windows of the business queries share: their periods, column layouts and the
// closing of their lists.
namespace querywindow {

// A period end: a date box and a time box beside it.
struct PeriodEnd {
    DateEdit *date;
    QTimeEdit *time;
    QDateTime value() const;
    QString text() const; // "yyyy-mm-dd hh:nn:ss" as the boxes show it
};

struct Period {
    PeriodEnd from, to;
    // Today, 00:00:00 to 23:59:59.
    void presetToday() const;
    QDateTime begin() const { return from.value(); }
    QDateTime end() const { return to.value(); }
    // The boxes hold only valid dates and times; an end before the start is refused with a message
    // and the query does not run.
    bool check() const;
};
bool CheckPeriod(const QDateTime &begin, const QDateTime &end);

// Widths in column order (a column hidden by `hidden` takes no width of the list); titles centred.
void LayOutColumns(DBGrid *grid, const QList<int> &widths, const QStringList &hidden = {});
// Filter off and cleared, then closed.
void CloseList(Dataset *ds);
bool HasRows(Dataset *ds);
// The window's lists: every grid read-only, whole-row selection, the striped look.
void SetUpQueryGrid(DBGrid *grid, Dataset *ds);
// Runs a build and opens its lists in one transaction; when anything fails, the lists open again
// on what the database kept (the previous complete build) and the error goes on to the guard.
void RunBuild(const std::function<void()> &build, const std::function<void()> &show,
              const QList<Dataset *> &lists);

} // namespace querywindow
