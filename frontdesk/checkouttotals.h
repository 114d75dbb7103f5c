#pragma once
#include "frontdesk/billrules.h"

#include <QString>
#include <QVector>

// The arithmetic of a checkout, without windows or database: member discounts of the lines, the
// minimum-spend top-up, the totals, whole-yuan rounding, change and points.

inline const QString kMinimumSpendLine = QStringLiteral("最低消费补差");

// Half-to-even to a whole number, on the value cleared of binary noise first (2549.9999999999995
// is 2550), so that a tie in cents is a tie.
double RoundHalfEvenWhole(double x);

// Whole-yuan rounding of an amount to collect: floor(x + 0.5) on the amount at cents, so that
// -2.5 becomes -2 and 123.50 becomes 124.
double RoundWholeYuan(double x);

// The amount to collect at opening: the lines less the deposit, whole yuan when `roundWhole`.
double AmountToCollect(double linesTotal, double deposit, bool roundWhole);

// A line's amount under a member factor: Round(100 * amount / storedRate * factor) / 100, so the
// amount before discount comes from the rate stored on the line and no line is discounted twice.
double DiscountedLineAmount(double amount, double storedRate, double factor);

// One line of the checkout copy, with what the goods row says of it.
struct CheckoutLine {
    QString name;            // [消费项目]
    QString priceText;       // [项目单价]
    QString rateText;        // [打折比例]
    double amount = 0;       // [消费金额]
    bool noDiscount = false; // [不打折] of the goods item
    bool noMinimum = false;  // [不最低消费] of the goods item
};

// The member discount: goods lines by `goodsFactor`, the room-fee line by `roomFactor`; lines of a
// [不打折] item, lines at rate 0 and the top-up line are left alone. Returns whether a line changed.
bool ApplyMemberDiscount(QVector<CheckoutLine> &lines, double goodsFactor, double roomFactor);

// The top-up line against a minimum spend: every top-up row set to 0, then the first one given
// M - S (0 when the spend reaches M), S being the goods lines that count towards the minimum.
void RecalcCheckoutMinimumSpend(QVector<CheckoutLine> &lines, double minimumSpend);

struct CheckoutTotals {
    double linesTotal = 0; // A: every line after discounts (应收金额)
    double discount = 0;   // G - A (优惠金额)
    double collect = 0;    // what is left to collect after the deposit (实收金额)
};
// From the amount before discounts G (fixed at opening), the lines and the deposit.
CheckoutTotals ComputeCheckoutTotals(double grossAmount, const QVector<CheckoutLine> &lines, double deposit,
                                     bool roundWhole);

// The change shown: paid less the amount to collect, at cents.
double ChangeDue(double paid, double collect);

// Points earned on a spend at `yuanPerPoint` yuan a point, truncated toward zero.
int PointsEarned(double spend, double yuanPerPoint);

// Rounds an amount to cents and gives it as stored (never -0).
double StoredAmount(double x);

// The amount to collect once the adjustments are in, computed from the lines every time (never
// from an amount already rounded): whole yuan of lines less deposit when `roundWhole`, less what
// was signed off.
double AdjustedCollect(double linesTotal, double deposit, double signOff, bool roundWhole);

// A number as typed into a rate, quantity or price box: false for anything that is not one
// (empty, "---", "0.8.1", ".").
bool ParseNumberText(const QString &text, double *value);

// A typed line-discount rate: false when it is no number or above 1. 0 is allowed (a free line).
bool ParseDiscountRate(const QString &text, double *rate);

// A line at a discount rate, from its undiscounted price: quantity x price x rate as "0.00" shows it.
// False when the quantity or the price is not a number (the room-fee line's "---").
bool LineAmountAtRate(const QString &priceText, const QString &quantityText, double rate, double *amount);

// [收款方式] of a mixed payment: the one way ticked, else "联合". The ticks decide, not the amounts.
QString MixedPaymentKind(bool cash, bool voucher, bool creditCard, bool storedValue);
