#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The statistics of the business queries. Each build empties its work table and writes it again
// inside one transaction: a failed build leaves the previous complete one.

// The integer nearest to x, a half going to the even neighbour.
double RoundHalfEven(double x);

// Commission of one [员工提成] row: kind 1 is a percentage of the line, any other kind an amount
// per unit. Not rounded.
double CommissionOfRow(qint64 kind, double amount, double quantity, double ratio, double rate);
// What the line was sold for: unit price × quantity × discount ratio. Not rounded.
double ConsumptionOfRow(double amount, double quantity, double ratio);
// Average unit price to three decimals: 1000 × amount first, then over the quantity; the amount
// itself when the quantity is 0.
double GoodsAveragePrice(double amount, double quantity);

// [员工提成汇总]: one row per employee with commission rows in the period, the total rounded to
// cents after every added row.
void BuildCommissionSummary(const QDateTime &begin, const QDateTime &end);
// [员工提成明细]: the commission rows of one employee in the period.
void BuildCommissionDetail(const QString &employee, const QDateTime &begin, const QDateTime &end);
// [月营业报表]: one row per day of the range with the sums of the day's bills; status narrows to
// bills in that [结帐状态] (empty: every bill).
void BuildMonthlyTakings(const QDate &from, const QDate &to, const QString &status = {});
// [商品消费汇总]: quantity, average price and amount per item name over the settled lines of the
// period (room-fee, time-fee and minimum-spend lines left out); a name keeps the items whose name
// contains it.
void BuildGoodsSalesSummary(const QDateTime &begin, const QDateTime &end, const QString &name = {});

// Text of a line's number column read as a number; a text that is none throws DbError.
double LineNumber(const QString &text);
// The key the database compares text columns by (ASCII letters without case).
QString NoCaseKey(const QString &text);
