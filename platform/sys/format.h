#pragma once
#include <QDateTime>
#include <QString>

// Number text as the venue's staff know it: FormatFloat("0.00", 1.125) is "1.13" (a tie rounds away
// from zero on the 15-digit decimal form), never "-0.00".
QString FormatFloat(const QString &pattern, double x);
// Shortest general form, 15 significant digits: 0.3, 12, -2.5.
QString FloatToStr(double x);
// Patterns such as "yyyy-mm-dd hh:nn:ss", "mm-dd hh:nn", "yyyymmdd", "yymmdd".
QString FormatDateTime(const QString &pattern, const QDateTime &dt);
// Text to number; empty or invalid text is `fallback`.
double StrToFloatDef(const QString &text, double fallback = 0);

// Amount rounded to cents, half to even on x * 100.
double RoundCents(double x);
// Whole cents of an amount, for comparing money.
qint64 Cents(double x);
inline bool SameMoney(double a, double b) {
    return Cents(a) == Cents(b);
}
