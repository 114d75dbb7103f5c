#include "core/tableboard.h"

#include <QStringList>

int TableImageIndex(const QString &status) {
    static const QStringList order = {"可供", "占用", "预订", "脏台", "停用"};
    return order.indexOf(status);
}
void RebuildTableBoard() {}
void RefreshTableBoard() {}
void AddBoardPage(const QString &) {}
void RefillBoardPage(const QString &) {}
void SetTableImage(const QString &, int) {}
void AdjustBoardCounter(QLabel *, int) {}
void UpdateOccupancyRate() {}
void FilterTableBoard(const QString &) {}
void ClearTableInfo() {}
void ShowTableInfo(const QString &) {}
QString SelectedTable() { return {}; }
