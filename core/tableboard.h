#pragma once
#include <QString>

class QLabel;

// The table board of the main window: one page a room type, one icon a table, drawn by status,
// with the counters and the occupancy rate. Every window that changes tables or statuses keeps
// the board current through these operations.

// Table images by status: "可供" 0, "占用" 1, "预订" 2, "脏台" 3, "停用" 4; -1 for anything else.
int TableImageIndex(const QString &status);

void RebuildTableBoard();                              // all pages anew, counters, no selection
void RefreshTableBoard();                              // every page refilled, counters recounted
void AddBoardPage(const QString &roomType);            // a new, empty page; counters untouched
void RefillBoardPage(const QString &roomType);         // the first page of that name refilled
void SetTableImage(const QString &tableNo, int image); // counters untouched
void AdjustBoardCounter(QLabel *counter, int delta);   // one of Label23 to Label26, +1 or -1
void UpdateOccupancyRate();                            // Label27 from Label22 and Label23
void FilterTableBoard(const QString &status);          // only the tables of one status
void ShowAllTables();                                  // every page refilled, counters untouched
void ClearTableInfo();                                 // no selection, empty panel and grid
void ShowTableInfo(const QString &tableNo);            // the panel and grid of one table
void LayOutConsumptionGrid();                          // titles centred, the board's widths
// The selected table's number, empty when none is selected.
QString SelectedTable();
