#pragma once
#include <QString>

// The numbers and checks of members' cards, without windows or the database.

// Card types and states as stored.
inline const QString kDiscountCard = QStringLiteral("折扣卡");
inline const QString kStoredValueCard = QStringLiteral("储值卡");

// Numbers that stand for no member: "*" marks a walk-in on a checkout bill, "普通宾客" is the checkout
// window's walk-in text and "XXXYYYZZZ" the no-row key. A member under one of them would own every
// walk-in's bill. Compared trimmed and without case, as the database compares text.
bool IsReservedMemberNo(const QString &number);

// The top-up ratio of the member settings: the ratio when it is switched on, else 1.
double TopUpRatio(bool ratioOn, double ratio);
// What a top-up of `paid` puts on the card, at cents (33.33 at 1.2 credits 40.00).
double CreditedAmount(double paid, double ratio);
// A balance after a change, at cents.
double BalanceAfter(double balance, double change);

// A card password as stored: a salted hash, or empty for no password (the typed text trimmed).
QString StoredCardPassword(const QString &typed);
// The typed text (trimmed) against the stored value; an empty stored value means no password, which
// only an empty typed text matches.
bool CardPasswordMatches(const QString &typed, const QString &stored);

// [生日格式]: month and day of a birthday typed as yyyy-mm-dd ("1980-01-01" gives "01-01").
QString BirthdayFormat(const QString &birthdayText);

// The quantity typed in the redemption window: digits only; empty, all zeros or too large is no
// quantity (returns false).
bool ParseRedeemQuantity(const QString &text, qint64 *quantity);
// Points of a basket line: quantity × the goods' points, in 64 bits.
qint64 LinePoints(qint64 quantity, qint64 pointsEach);
