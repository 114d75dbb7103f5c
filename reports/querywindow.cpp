/*
 * Holds the steps the query windows run around their lists: reading and checking a period, laying
 * out the grid, running a build and closing. A window checks its period first, then fills its
 * lists, then lays out the columns. Nothing is kept between calls; the state lives in the boxes,
 * grids and datasets passed in.
 */
#include "reports/querywindow.h"

#include "core/gridlook.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QTimeEdit>

namespace querywindow {

QDateTime PeriodEnd::value() const {
    return QDateTime(date->date(), time->time());
}

QString PeriodEnd::text() const {
    return date->text() + " " + time->text();
}

void Period::presetToday() const {
    from.date->setDate(Today());
    from.time->setTime(QTime(0, 0, 0));
    to.date->setDate(Today());
    to.time->setTime(QTime(23, 59, 59));
}

bool Period::check() const {
    return CheckPeriod(begin(), end());
}

// Validity is tested first, so the comparison below meets two real times. Equal ends pass.
bool CheckPeriod(const QDateTime &begin, const QDateTime &end) {
    if (!begin.isValid() || !end.isValid()) {
        ShowMessage("请输入正确的查询时间！", MsgIcon::Error);
        return false;
    }
    if (end < begin) {
        ShowMessage("终止时间不能早于起始时间！", MsgIcon::Error);
        return false;
    }
    return true;
}

void LayOutColumns(DBGrid *grid, const QList<int> &widths, const QStringList &hidden) {
    int w = 0;
    for (int i = 0; i < grid->columnCount(); ++i) {
        DBGridColumn &c = grid->column(i);
        if (hidden.contains(c.fieldName)) {
            c.visible = false;
            continue;
        }
        c.visible = true;
        // The index moves on visible columns alone: with widths {90, 70} and the second column
        // hidden, the third gets 70. Columns beyond the list keep their width.
        if (w < widths.size()) c.width = widths[w++];
    }
    grid->centerAllTitles();
}

void CloseList(Dataset *ds) {
    ds->setFiltered(false);
    ds->setFilter({});
    ds->close();
}

// Null, closed and empty lists give false, and emptiness is asked of an open list only.
bool HasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

void SetUpQueryGrid(DBGrid *grid, Dataset *ds) {
    grid->setDataSource(ds);
    grid->setRowSelect(true);
    grid->setEditing(false);
    ApplyGridLook(grid, GridLook{GridLook::S1, GridLook::T});
}

void RunBuild(const std::function<void()> &build, const std::function<void()> &show,
              const QList<Dataset *> &lists) {
    Connection *conn = lists.isEmpty() ? nullptr : lists.first()->connection();
    try {
        Transaction tx(conn);
        build();
        show();
        tx.commit();
    } catch (const DbError &) {
        // Unwinding has already destroyed the uncommitted transaction here, so the lists reopen
        // outside it. Errors other than DbError skip this reopening.
        for (Dataset *ds : lists) {
            ds->close();
            ds->open();
        }
        throw;
    }
}

} // namespace querywindow
