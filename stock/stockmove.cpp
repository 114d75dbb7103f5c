/*
 * Applies signed changes to the stored stock figures, on the given connection or on mainADOC when
 * none is given. Every update passes through use, which throws outside a transaction before a
 * statement runs. DeductSaleStock builds on the others: it parses the quantity, updates the item's
 * totals and hands its connection on to AdjustWarehouseStock.
 */
#include "stock/stockmove.h"

#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/sys/format.h"

namespace {

Connection *use(Connection *conn) {
    Connection *c = conn ? conn : norviDMForm->mainADOC;
    if (c->transactionDepth() == 0) throw DbError(QStringLiteral("库存变动必须在一个事务中进行"));
    return c;
}

} // namespace

bool ParseStockQuantity(const QVariant &quantity, double *q) {
    *q = 0;
    if (quantity.typeId() == QMetaType::Double || quantity.typeId() == QMetaType::Int ||
        quantity.typeId() == QMetaType::LongLong) {
        *q = quantity.toDouble();
        return true;
    }
    const QString text = quantity.toString().trimmed();
    if (text == QLatin1String("---")) return false;
    double v = 0;
    if (!TryStrToFloat(text, v)) throw DbError(QStringLiteral("“%1”不是有效的数值。").arg(quantity.toString()));
    *q = v;
    return true;
}

void AdjustCurrentStock(const QString &code, double delta, Connection *conn) {
    // COALESCE lets a null stock count as 0; without it null plus a delta would stay null.
    use(conn)->execute("update [商品信息] set [当前库存]=COALESCE([当前库存],0)+:d where [项目编码]=:xmbm",
                       {{"d", delta}, {"xmbm", code}});
}

void AdjustWarehouseStock(const QString &code, const QString &warehouse, double delta, Connection *conn) {
    Connection *c = use(conn);
    const QVariantMap p{{"d", delta}, {"xmbm", code}, {"ckmc", warehouse}};
    // An update that touches no row means the item has none in this warehouse; the insert then
    // starts it at the delta, so -3 gives a row of -3.
    if (c->execute(
            "update [商品库存] set [数量]=COALESCE([数量],0)+:d where [项目编码]=:xmbm and [仓库名称]=:ckmc",
            p) == 0)
        c->execute("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values(:xmbm,:ckmc,:d)", p);
}

void DeductSaleStock(const QString &code, const QVariant &quantity, bool countsAsSale, Connection *conn) {
    Connection *c = use(conn);
    double q = 0;
    if (!ParseStockQuantity(quantity, &q)) return;
    const QVariant tracked = c->scalar(
        "select coalesce([是否参与库存计算],0) from [商品信息] where [项目编码]=:xmbm", {{"xmbm", code}});
    if (!tracked.isValid()) return; // no goods item: nothing to move
    const bool isTracked = tracked.toLongLong() != 0;
    if (!countsAsSale && !isTracked) return;
    // For a quantity of 2, a tracked sale adds 2 to the sales and takes 2 off the stock, a tracked
    // redemption only takes 2 off the stock, and an untracked sale only adds 2 to the sales.
    c->execute("update [商品信息] set [销售总数]=COALESCE([销售总数],0)+:xs,"
               "[当前库存]=COALESCE([当前库存],0)-:dq where [项目编码]=:xmbm",
               {{"xs", countsAsSale ? q : 0.0}, {"dq", isTracked ? q : 0.0}, {"xmbm", code}});
    if (isTracked) AdjustWarehouseStock(code, kMainWarehouse, -q, c);
}
