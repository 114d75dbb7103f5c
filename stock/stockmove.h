#pragma once
#include <QString>
#include <QVariant>

class Connection;

// Every change of a stock figure: [商品信息].[当前库存] (total over all warehouses), its
// [销售总数], and [商品库存].[数量] per warehouse, keyed by the warehouse's name. Each call must run
// inside the caller's transaction (a DbError otherwise), so a posting's stock lands with the rest of
// it or not at all. No stock check: figures may go negative.

// The name of the warehouse that sales and redemptions move.
inline const QString kMainWarehouse = QStringLiteral("主仓库");

// A line's quantity as stored (a number or its text): "---" (the room-fee line) is no quantity and
// yields false with q = 0; text that is no number throws DbError before anything is written.
bool ParseStockQuantity(const QVariant &quantity, double *q);

// Adds a signed quantity to an item's [当前库存]; a missing item changes nothing.
void AdjustCurrentStock(const QString &code, double delta, Connection *conn = nullptr);
// Adds a signed quantity to the item's row in one warehouse, creating the row when missing.
void AdjustWarehouseStock(const QString &code, const QString &warehouse, double delta,
                          Connection *conn = nullptr);
// The stock effect of one sold or redeemed line in "主仓库": a sale raises [销售总数] for tracked and
// untracked items; a tracked item's [当前库存] and "主仓库" row fall by the quantity. A code that is no
// goods item (the room-fee and minimum-spend lines) moves nothing.
void DeductSaleStock(const QString &code, const QVariant &quantity, bool countsAsSale,
                     Connection *conn = nullptr);
