#pragma once
#include <QDate>
#include <QString>

// The member of a checkout, without windows: the card checks of the member entry, the discount
// factors a member gets, and the figures a credit bill is settled with.

inline const QString kDiscountCardType = QStringLiteral("折扣卡");

// A member's card as the checkout reads it: its [会员信息] row and the row of its [会员等级].
struct MemberCard {
    bool found = false; // the member's row exists
    QString no, name, cardType, level, status, password, photo;
    bool permanent = false;    // [永久会员]
    QDate expiry;              // [有效日期]; invalid when none is stored
    bool cardDiscount = false; // [储值卡打折]
    double balance = 0;        // [储值卡余额]
    qint64 points = 0;         // [当前积分]
    bool hasLevel = false;     // the level row exists
    bool limited = false;      // [限制使用]
    qint64 limit = 0;          // [限制次数]
    double goodsFactor = 1;    // [商品打折]
    double roomFactor = 1;     // [房间费打折]
};

// Reads the member numbered `no` with its level; `found` is false when there is no such member.
MemberCard ReadMemberCard(const QString &no);

// The card's checkouts of `day`, credit, free and cancelled ones included, top-ups not.
qint64 CheckoutsOfTheDay(const QString &no, const QDate &day);

// Why the card cannot be used today (no such member, stopped, expired), or empty when it can.
// A card that expires today is still valid; a permanent one never expires.
QString CardRefusal(const MemberCard &card, const QDate &today);

// The refusal of a limited level used `usedToday` times already, or empty.
QString DailyLimitRefusal(const MemberCard &card, qint64 usedToday);

// A stored-value card pays from its balance; a card that no longer exists pays nothing.
bool PaysByStoredValue(const MemberCard &card);

// Whether the member's level discounts the lines: a discount card, or a stored-value card that
// takes discounts.
bool DiscountsTheLines(const MemberCard &card);

struct DiscountFactors {
    double goods = 1; // spdz
    double room = 1;  // bjfdz
};
// The level's factors when the card discounts the lines and the level exists, else none.
DiscountFactors MemberDiscountFactors(const MemberCard &card);

// "无" for no discount, else the rate's shortest decimal text.
QString RateLabel(double factor);

// A credit bill as the credit-bill list holds it.
struct CreditBill {
    QString billNo, tableNo, memberNo, memberName;
    double deposit = 0;  // [已收押金]
    double amount = 0;   // [消费金额]
    double discount = 0; // [优惠金额]
};

// What the checkout window settles a credit bill with.
struct CreditSettlement {
    double due = 0;           // Label25: the amount less the deposit and the discount
    double collect = 0;       // CurrencyEdit1: `due`, whole yuan when rounding is on
    bool storedValue = false; // the card pays (Label14 "扣除储值："); never for a member who is gone
    QString memberLabel;      // Label21: the name and "(" + card type + ")"
    QString rateLabel;        // Label24: the level's goods factor
};
CreditSettlement CreditSettlementFigures(const CreditBill &bill, const MemberCard &member, bool roundWhole);
