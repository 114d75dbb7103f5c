#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

class Connection;

// The finance book: income and expense entries ([费用收入], expenses stored negative), their
// summary per item and the business statement. Every build runs in one transaction of the data
// module's connection: a failed build leaves the previous complete one.

inline const QString kAllItems = QStringLiteral("全部项目");
inline const QString kIncome = QStringLiteral("收入");
inline const QString kExpense = QStringLiteral("费用");

// A day's whole span, for periods given as dates alone.
QDateTime PeriodStart(const QDate &d);
QDateTime PeriodEnd(const QDate &d);

// Empties [费用收入汇总] and fills it with one row per item name of the period's entries (newest
// first), of one type (kIncome, kExpense) or of every type (kAllItems).
void BuildEntrySummary(const QDate &start, const QDate &end, const QString &type);

// The statement's margin text: profit share of income as "0.00%", "暂时无法统计" without income.
QString MarginText(double profit, double income);

// One line of the statement as it is stored.
struct StatementLine {
    QString name;
    QString period;
    QString total;
};
// The statement of a period beside the running totals since the start, in its fixed order.
QList<StatementLine> ComputeBusinessStatement(const QDate &start, const QDate &end);
// Empties [经营情况] and writes the statement of the period into it.
void BuildBusinessStatement(const QDate &start, const QDate &end);

// Books one entry dated today by the current operator: income as typed, an expense negative.
struct FinanceEntry {
    QString item;
    QString type;      // kIncome or kExpense
    double amount = 0; // as typed, positive
    QString handler;
    QString remark;
};
void BookFinanceEntry(const FinanceEntry &entry);

// Item types: kExpense for [费用项目], kIncome for [收入项目].
QString ItemTypeTable(const QString &type);
bool ItemTypeExists(const QString &type, const QString &name);
void AddItemType(const QString &type, const QString &name, const QString &description);
QStringList ItemTypeNames(const QString &type);
