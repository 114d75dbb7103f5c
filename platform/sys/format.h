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
// The one rule for text that becomes a number: blanks around it, an optional sign, digits with at
// most one point and at least one digit, an optional exponent, and a finite result. ".", "-",
// "nan", "inf" and "1e999" are no numbers.
bool TryStrToFloat(const QString &text, double &value);
// Text to number; text that is no number throws DbError("“text”不是有效的数值。").
double StrToFloat(const QString &text);
// Text to number; empty or invalid text is `fallback`.
double StrToFloatDef(const QString &text, double fallback = 0);

// Amount rounded to cents, half to even on x * 100.
double RoundCents(double x);
// Whole cents of an amount, for comparing money.
qint64 Cents(double x);
inline bool SameMoney(double a, double b) {
    return Cents(a) == Cents(b);
}
