#pragma once
#include <QList>
#include <QPair>
#include <QString>

class DBGrid;
class Dataset;
class QComboBox;

// Column layout of a query grid by field name; fields not listed are hidden. Titles centred.
using GridWidths = QList<QPair<QString, int>>;
void LayOutQueryGrid(DBGrid *grid, const GridWidths &widths);

// An open dataset with a current row.
bool HasRows(const Dataset *ds);

// Fills a combo box with a first item and the first column of a statement's rows, without
// running the box's handlers; the first item is selected.
void FillNameList(QComboBox *box, const QString &first, const QString &sql);

// The no-row key: opens a query with its columns but no rows.
inline const QString kNoRowKey = QStringLiteral("XXXYYYZZZ");
