/*
 * Rewrites checkout lines in place and derives from them the amounts to show and store. Discounts
 * go in first, since RecalcCheckoutMinimumSpend sums the line amounts as they stand;
 * ComputeCheckoutTotals then adds up every line, top-up included, and takes off the deposit.
 * Nothing is kept between calls, so after a line changes the top-up and the totals have to be
 * worked out again.
 */
#include "frontdesk/checkouttotals.h"

#include "platform/sys/format.h"

#include <cfenv>
#include <cmath>

double RoundHalfEvenWhole(double x) {
    // Nine decimals are far finer than any amount here and far coarser than binary noise.
    const double cleaned = std::round(x * 1e9) / 1e9;
    // nearbyint follows the current rounding mode, so half-to-even is set for this one call and
    // the caller's mode is put back.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(cleaned);
    std::fesetround(old);
    // -0.4 rounds to -0, which compares equal to 0 and is returned as plain 0.
    return r == 0 ? 0.0 : r;
}

double RoundWholeYuan(double x) {
    const double r = std::floor(RoundCents(x) + 0.5);
    return r == 0 ? 0.0 : r;
}

double AmountToCollect(double linesTotal, double deposit, bool roundWhole) {
    const double due = RoundCents(linesTotal - deposit);
    return roundWhole ? RoundWholeYuan(due) : due;
}

double DiscountedLineAmount(double amount, double storedRate, double factor) {
    // A free line has no earlier amount to divide back to. Otherwise 80 stored at 0.8 is 100
    // before discount, and a factor of 0.9 gives 90.
    if (storedRate == 0) return amount;
    return RoundHalfEvenWhole(100 * amount / storedRate * factor) / 100;
}

bool ApplyMemberDiscount(QVector<CheckoutLine> &lines, double goodsFactor, double roomFactor) {
    bool changed = false;
    for (CheckoutLine &l : lines) {
        const double rate = StrToFloatDef(l.rateText, 0);
        if (l.noDiscount || rate == 0) continue;
        if (l.name == kMinimumSpendLine) continue;
        const double f = l.name == kRoomFeeLine ? roomFactor : goodsFactor;
        l.amount = DiscountedLineAmount(l.amount, rate, f);
        // Rate and amount change together, because the next call divides by this rate to get back
        // to the undiscounted amount.
        l.rateText = FormatFloat("0.00", f);
        changed = true;
    }
    return changed;
}

void RecalcCheckoutMinimumSpend(QVector<CheckoutLine> &lines, double minimumSpend) {
    double spend = 0;
    for (const CheckoutLine &l : lines)
        if (l.name != kRoomFeeLine && l.name != kMinimumSpendLine && !l.noMinimum) spend += l.amount;
    spend = RoundCents(spend);
    const double topUp = spend < minimumSpend ? minimumSpend - spend : 0;
    bool first = true;
    for (CheckoutLine &l : lines) {
        if (l.name != kMinimumSpendLine) continue;
        // The amount is read back from the two-decimal price text, so the row's price and amount
        // agree. Counted goods of 80 against a minimum of 100 give 20.
        l.priceText = FormatFloat("0.00", first ? topUp : 0);
        l.amount = StrToFloatDef(l.priceText, 0);
        first = false;
    }
}

CheckoutTotals ComputeCheckoutTotals(double grossAmount, const QVector<CheckoutLine> &lines, double deposit,
                                     bool roundWhole) {
    CheckoutTotals t;
    double sum = 0;
    for (const CheckoutLine &l : lines)
        sum += l.amount;
    t.linesTotal = StoredAmount(sum);
    t.discount = StoredAmount(grossAmount - t.linesTotal);
    // With G at 100 and lines of 88 the discount is 12, and a deposit of 50 leaves 38.
    t.collect = AmountToCollect(grossAmount - t.discount, deposit, roundWhole);
    return t;
}

double ChangeDue(double paid, double collect) {
    return StoredAmount(paid - collect);
}

int PointsEarned(double spend, double yuanPerPoint) {
    if (yuanPerPoint <= 0) return 0;
    // 0.3 / 0.1 comes out just under 3 in binary; rounding at nine decimals first keeps the
    // truncation from losing that point.
    return int(std::trunc(std::round(spend / yuanPerPoint * 1e9) / 1e9));
}

double StoredAmount(double x) {
    const double r = RoundCents(x);
    return r == 0 ? 0.0 : r;
}

double AdjustedCollect(double linesTotal, double deposit, double signOff, bool roundWhole) {
    // The sign-off comes off after the whole-yuan rounding and keeps its cents: 123.50 becomes
    // 124, less 0.30 is 123.70.
    return StoredAmount(AmountToCollect(linesTotal, deposit, roundWhole) - signOff);
}

bool ParseNumberText(const QString &text, double *value) {
    double v = 0;
    if (!TryStrToFloat(text, v)) return false;
    *value = v;
    return true;
}

bool ParseDiscountRate(const QString &text, double *rate) {
    double k = 0;
    if (!ParseNumberText(text, &k) || k > 1 || k < 0) return false;
    *rate = k;
    return true;
}

bool LineAmountAtRate(const QString &priceText, const QString &quantityText, double rate, double *amount) {
    double price = 0, quantity = 0;
    if (!ParseNumberText(priceText, &price) || !ParseNumberText(quantityText, &quantity)) return false;
    // stored as it shows: "0.00" rounds a tie away from zero (1.125 is 1.13)
    *amount = StoredAmount(StrToFloat(FormatFloat("0.00", quantity * price * rate)));
    return true;
}

QString MixedPaymentKind(bool cash, bool voucher, bool creditCard, bool storedValue) {
    const int ticked = int(cash) + int(voucher) + int(creditCard) + int(storedValue);
    if (ticked != 1) return QStringLiteral("联合");
    if (cash) return QStringLiteral("现金");
    if (voucher) return QStringLiteral("代金券");
    if (creditCard) return QStringLiteral("信用卡");
    return QStringLiteral("储值卡");
}
