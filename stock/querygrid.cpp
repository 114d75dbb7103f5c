/*
 * Helpers shared by the query windows: they arrange grid columns, fill name boxes and test a
 * dataset for rows.
 */
#include "stock/querygrid.h"

#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QSignalBlocker>

void LayOutQueryGrid(DBGrid *grid, const GridWidths &widths) {
    for (int i = 0; i < grid->columnCount(); ++i) {
        DBGridColumn &c = grid->column(i);
        // Hidden unless listed, so a new field in a query stays out of sight until it is given a
        // width.
        c.visible = false;
        for (const auto &w : widths)
            if (c.fieldName.compare(w.first, Qt::CaseInsensitive) == 0) {
                c.visible = true;
                c.width = w.second;
            }
    }
    grid->centerAllTitles();
}

void FillNameList(QComboBox *box, const QString &first, const QString &sql) {
    // Adding the first item already changes the index, which would start the owner's query.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(first);
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setSql(sql);
    list->open();
    for (list->first(); !list->eof(); list->next())
        box->addItem(list->fields(0).asString());
    list->close();
    box->setCurrentIndex(0);
}

bool HasRows(const Dataset *ds) {
    // The order matters: null and closed datasets are ruled out before the rows are asked for.
    return ds && ds->isActive() && !ds->isEmpty();
}
