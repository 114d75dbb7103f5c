/*
 * Writes the commission rows of a consumption line and keeps them in step when the line is
 * returned, given away or moved, or its table changes or is merged. WriteCommissionRows opens its
 * own transaction, while the CommissionOn functions each run one update on the same connection and
 * leave the commit to the caller. Rows are found by the line's number, or by bill and table where
 * a whole table is concerned.
 */
#include "frontdesk/commission.h"

#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

#include <algorithm>

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
} // namespace

bool ShareFits(double share, double remaining) {
    return Cents(share) <= Cents(remaining);
}

double RemainingAfterShare(double remaining, double share) {
    return RoundCents(remaining - share);
}

double CommissionQuantityAfterReturn(double quantity, double returned) {
    // Returning 5 of 3 gives 0, not -2.
    return std::max(0.0, RoundCents(quantity - returned));
}

QString CommissionWaiters(const QStringList &employees) {
    QString out;
    for (const QString &e : employees)
        out += e + QLatin1Char(' ');
    return out;
}

QString WriteCommissionRows(const CommissionLine &line, const QList<CommissionShare> &shares) {
    if (shares.isEmpty()) return {};
    QStringList names;
    // Rows and waiters' text are committed together; an exception on the way leaves before the
    // commit.
    Transaction tx(conn());
    for (const CommissionShare &s : shares) {
        conn()->execute(
            "insert into [员工提成] ([员工姓名],[服务项目],[提成比例],[数量],[消费金额],[打折比例],"
            "[提成类别],[餐台号],[帐单号],[服务时间],[标记编号]) values(:ygxm,:fwxm,:tcbl,:sl,:"
            "xfje,:dzbl,:tclb,:cth,:zdh,:fwsj,:bjbh)",
            {{"ygxm", s.employee},
             {"fwxm", line.item},
             {"tcbl", RoundCents(s.share)},
             {"sl", line.quantity},
             {"xfje", RoundCents(line.unitPrice)},
             {"dzbl", line.rate},
             {"tclb", line.kind},
             {"cth", line.table},
             {"zdh", line.bill},
             {"fwsj", line.time},
             {"bjbh", line.lineId}});
        names << s.employee;
    }
    // Names follow the order of the shares, and an employee with two shares is named twice.
    const QString waiters = CommissionWaiters(names);
    conn()->execute("update [顾客消费] set [服务生]=:fws where [编号]=:bh",
                    {{"fws", waiters}, {"bh", line.lineId}});
    tx.commit();
    return waiters;
}

// Applies the rule of CommissionQuantityAfterReturn in SQL, on each row's own quantity: 3 less 1
// leaves 2, 1 less 3 leaves 0.
void CommissionOnReturn(qint64 lineId, double returned) {
    // each row is lowered by what was returned, so two lines of one item keep their own quantities
    conn()->execute("update [员工提成] set [数量]=case when round([数量]-:th,2)>0 then round([数量]-:th,2) "
                    "else 0 end where [标记编号]=:bjbh",
                    {{"th", returned}, {"bjbh", lineId}});
}

// The rows stay, with their share and quantity; only the amount becomes 0.
void CommissionOnGift(qint64 lineId) {
    conn()->execute("update [员工提成] set [消费金额]=0 where [标记编号]=:bjbh", {{"bjbh", lineId}});
}

void CommissionOnMove(qint64 lineId, const QString &bill, const QString &table) {
    conn()->execute("update [员工提成] set [帐单号]=:zdh,[餐台号]=:cth where [标记编号]=:bjbh",
                    {{"zdh", bill}, {"cth", table}, {"bjbh", lineId}});
}

// The old table is part of the condition, so rows of the same bill at other tables keep their
// table number.
void CommissionOnTableChange(const QString &bill, const QString &oldTable, const QString &newTable) {
    conn()->execute("update [员工提成] set [餐台号]=:newcth where [帐单号]=:zdh and [餐台号]=:oldcth",
                    {{"newcth", newTable}, {"zdh", bill}, {"oldcth", oldTable}});
}

// Only the bill number changes. Rows of the merged bill at another table are not touched, so each
// table needs its own call.
void CommissionOnMerge(const QString &mainBill, const QString &bill, const QString &table) {
    conn()->execute("update [员工提成] set [帐单号]=:zdh1 where [帐单号]=:zdh2 and [餐台号]=:cth",
                    {{"zdh1", mainBill}, {"zdh2", bill}, {"cth", table}});
}
