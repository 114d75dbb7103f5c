/*
 * Checks and sums for member cards, free of windows, database and lasting state, so the calls may
 * come in any order. Amounts of money are rounded to cents, and typed text is trimmed before it is
 * compared, hashed or parsed. StoredCardPassword and CardPasswordMatches must trim alike, or a
 * password typed with a blank at its end would not match later.
 */
#include "members/memberrules.h"

#include "platform/sys/format.h"
#include "platform/sys/password.h"

#include <limits>

bool IsReservedMemberNo(const QString &number) {
    static const QString reserved[] = {QStringLiteral("*"), QStringLiteral("普通宾客"),
                                       QStringLiteral("XXXYYYZZZ")};
    const QString n = number.trimmed();
    for (const QString &r : reserved)
        if (n.compare(r, Qt::CaseInsensitive) == 0) return true;
    return false;
}

double TopUpRatio(bool ratioOn, double ratio) {
    return ratioOn ? ratio : 1.0;
}

double CreditedAmount(double paid, double ratio) {
    return RoundCents(paid * ratio);
}

double BalanceAfter(double balance, double change) {
    return RoundCents(balance + change);
}

QString StoredCardPassword(const QString &typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : HashPassword(t);
}

bool CardPasswordMatches(const QString &typed, const QString &stored) {
    const QString t = typed.trimmed();
    if (stored.isEmpty()) return t.isEmpty();
    return CheckPassword(t, stored);
}

QString BirthdayFormat(const QString &birthdayText) {
    // Taken by position: "1980-1-1" gives "1-1", and a text of five characters or fewer gives an
    // empty string.
    return birthdayText.trimmed().mid(5, 5);
}

bool ParseRedeemQuantity(const QString &text, qint64 *quantity) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // toLongLong alone would also accept a sign, as in "+5".
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    // Points are stored as 32-bit integers; a quantity beyond that is no real basket.
    const qint64 q = t.toLongLong(&ok);
    // ok is false when the digits overflow 64 bits; *quantity is written only on success.
    if (!ok || q <= 0 || q > std::numeric_limits<qint32>::max()) return false;
    *quantity = q;
    return true;
}

qint64 LinePoints(qint64 quantity, qint64 pointsEach) {
    return quantity * pointsEach;
}
