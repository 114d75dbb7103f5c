#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// The commission rows of a consumption line ([员工提成], keyed by the line's 编号 in [标记编号]) and
// the rule by which they follow the line: every command that changes the line changes its rows in
// the same transaction.

// ---- numbers -------------------------------------------------------------------------------

// A share fits when it is not above what is still to be divided, compared at cents (0.30 − 0.10
// leaves 0.20, and a share of 0.20 fits).
bool ShareFits(double share, double remaining);
// What is still to be divided after a share, at cents.
double RemainingAfterShare(double remaining, double share);
// The quantity a line's rows carry after a return: lowered by the quantity returned, never below 0.
double CommissionQuantityAfterReturn(double quantity, double returned);
// The waiters' column of a line that was split: each name followed by a blank.
QString CommissionWaiters(const QStringList &employees);

// ---- writing --------------------------------------------------------------------------------

struct CommissionShare {
    QString employee;
    double share = 0; // percentage points (kind 1) or yuan a unit (kind 2)
};
struct CommissionLine {
    qint64 lineId = 0; // [编号] of the consumption line
    QString item;      // the goods name
    double quantity = 0;
    double unitPrice = 0; // the item's list price, before discount
    double rate = 1;      // the line's discount rate
    int kind = 1;         // 1 percent, 2 yuan a unit
    QString table, bill;
    QDateTime time;
};
// One row per share and the employees' names into the line's [服务生], in one transaction. No
// shares write nothing (the line keeps "*"). Returns the waiters' text written (empty when none).
QString WriteCommissionRows(const CommissionLine &line, const QList<CommissionShare> &shares);

// The rule, inside the caller's transaction:
void CommissionOnReturn(qint64 lineId, double returned);
void CommissionOnGift(qint64 lineId);
void CommissionOnMove(qint64 lineId, const QString &bill, const QString &table);
void CommissionOnTableChange(const QString &bill, const QString &oldTable, const QString &newTable);
void CommissionOnMerge(const QString &mainBill, const QString &bill, const QString &table);
