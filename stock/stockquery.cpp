/*
 * Works out settlement, alarm and movement figures for stock documents and carries out two writes:
 * booking a payment and deleting a supplier. Both writes keep their statements in one Transaction
 * that commits as the last database step, so a failure part way leaves without the commit. A null
 * connection falls back to the main one.
 */
#include "stock/stockquery.h"

#include "core/dm/stock_query_sql.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

namespace {
Connection *connOr(Connection *conn) {
    return conn ? conn : norviDMForm->mainADOC;
}

} // namespace

bool DocumentSettled(double payable, double paid, double receivable, double received) {
    return SameMoney(payable, paid) && SameMoney(receivable, received);
}

double BookedAmount(double stored, double amount) {
    // Binary sums drift: 0.1 + 0.2 gives 0.30000000000000004, which rounding brings back to 0.30.
    return RoundCents(stored + amount);
}

// Stock equal to the level counts: 5 against 5 is in alarm. The negated form also reports alarm
// when a figure is NaN.
bool StockInAlarm(double stock, double alarm) {
    return !(stock > alarm);
}

std::array<double, 5> PeriodMovements(const QString &code, const QDateTime &from, const QDateTime &to,
                                      Connection *conn) {
    conn = connOr(conn);
    Dataset q(conn);
    std::array<double, 5> out{};
    for (size_t i = 0; i < kDocumentTypes.size(); ++i) {
        q.close();
        q.setSql(kPeriodMovementSql);
        q.setParam("time1", from);
        q.setParam("time2", to);
        q.setParam("xmbm", code);
        q.setParam("djlx", kDocumentTypes[i]);
        q.open();
        out[i] = q.isEmpty() ? 0 : q.fields(0).asFloat();
        q.close();
    }
    return out;
}

bool BookDocumentPayment(const QString &number, PaymentKind kind, double amount, double *stored,
                         Connection *conn) {
    conn = connOr(conn);
    const QString column =
        kind == PaymentKind::Payment ? QStringLiteral("已付帐款") : QStringLiteral("已收帐款");
    Dataset q(conn);
    Transaction tx(conn);
    q.close();
    // A column name cannot be a bound parameter, so it is spliced in from the two literals above;
    // the number stays bound.
    q.setSql(QStringLiteral("select [%1] from [单据汇总] where [单号]=:dh").arg(column));
    q.setParam("dh", number);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    const double value = BookedAmount(q.fields(0).asFloat(), amount);
    q.close();
    q.setSql(QStringLiteral("update [单据汇总] set [%1]=:je where [单号]=:dh").arg(column));
    q.setParam("je", value);
    q.setParam("dh", number);
    q.execSql();
    tx.commit();
    // Set after the commit, so a failed booking leaves the caller's variable as it was.
    if (stored) *stored = value;
    return true;
}

void DeleteSupplierWithDealings(const QString &code, const QString &name, Connection *conn) {
    conn = connOr(conn);
    Dataset q(conn);
    Transaction tx(conn);
    const auto run = [&](const QString &sql, const QVariantMap &params) {
        q.close();
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
    };
    // The lines go first: they are found through the headers, which the next statement removes.
    run("delete from [单据明细] where [货单编号] in (select [单号] from [单据汇总] where [单位名称]=:dwmc "
        "and [类型] in ('进货','退货'))",
        {{"dwmc", name}});
    run("delete from [单据汇总] where [单位名称]=:dwmc and [类型] in ('进货','退货')", {{"dwmc", name}});
    run("delete from [供货商] where [单位编号]=:dwbh", {{"dwbh", code}});
    tx.commit();
}
