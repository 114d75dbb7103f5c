/*
 * Loads a member and the level it names into a plain MemberCard, then derives refusals, discount
 * factors and settlement figures from that struct. Two functions query, through datasets shared on
 * norviDMForm, which they close before and after use; the rest compute from their arguments. The
 * count CheckoutsOfTheDay returns is the one DailyLimitRefusal compares with the level's limit.
 */
#include "frontdesk/checkoutmember.h"

#include "core/norviDM.h"
#include "frontdesk/checkouttotals.h"
#include "platform/db/dataset.h"
#include "platform/sys/format.h"

#include <QDateTime>

MemberCard ReadMemberCard(const QString &no) {
    MemberCard c;
    c.no = no;
    Dataset *m = norviDMForm->ADOQ_hybhxx;
    m->close();
    m->setParam("hybh", no);
    m->open();
    c.found = !m->isEmpty();
    if (c.found) {
        c.name = m->fieldByName("会员姓名").asString();
        c.cardType = m->fieldByName("会员卡类型").asString();
        c.level = m->fieldByName("会员等级").asString();
        c.status = m->fieldByName("当前状态").asString();
        c.password = m->fieldByName("密码").asString();
        c.photo = m->fieldByName("照片").asString();
        c.permanent = m->fieldByName("永久会员").asBoolean();
        c.expiry = m->fieldByName("有效日期").asDateTime().date();
        c.cardDiscount = m->fieldByName("储值卡打折").asBoolean();
        c.balance = m->fieldByName("储值卡余额").asFloat();
        c.points = m->fieldByName("当前积分").asInteger();
    }
    m->close();
    // An unknown number leaves the defaults in place: no level, not limited, both factors 1. The
    // functions below therefore give such a card no discount.
    if (!c.found) return c;

    Dataset *lv = norviDMForm->ADOQ_hydjxx;
    lv->close();
    lv->setParam("hydj", c.level);
    lv->open();
    c.hasLevel = !lv->isEmpty();
    if (c.hasLevel) {
        c.limited = lv->fieldByName("限制使用").asBoolean();
        c.limit = lv->fieldByName("限制次数").asInteger();
        c.goodsFactor = lv->fieldByName("商品打折").asFloat();
        c.roomFactor = lv->fieldByName("房间费打折").asFloat();
    }
    lv->close();
    return c;
}

qint64 CheckoutsOfTheDay(const QString &no, const QDate &day) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // The comparison with <> also drops rows whose status is NULL, since SQL does not treat that
    // result as true.
    q->setSql("select count([帐单号]) from [结帐单] where [收款时间]>=:time1 and [收款时间]<=:time2 and "
              "[会员编号]=:hybh and [结帐状态]<>:jzzt");
    q->setParam("time1", QDateTime(day, QTime(0, 0, 0)));
    q->setParam("time2", QDateTime(day, QTime(23, 59, 59)));
    q->setParam("hybh", no);
    q->setParam("jzzt", QStringLiteral("充值卡充值"));
    q->open();
    const qint64 used = q->isEmpty() ? 0 : q->fields(0).asInteger();
    q->close();
    return used;
}

QString CardRefusal(const MemberCard &card, const QDate &today) {
    if (!card.found) return QStringLiteral("没有此会员，请查看会员输入是否有误！");
    if (card.status == QStringLiteral("停用")) return QStringLiteral("此会员卡已经停用！");
    // The isValid test matters because an invalid QDate sorts before any real date, so a card with
    // no stored expiry would otherwise count as expired.
    if (!card.permanent && card.expiry.isValid() && card.expiry < today)
        return QStringLiteral("此会员卡已经过期！");
    return {};
}

// With a limit of 3, two earlier checkouts let the card through and three refuse it.
QString DailyLimitRefusal(const MemberCard &card, qint64 usedToday) {
    if (!card.hasLevel || !card.limited || usedToday < card.limit) return {};
    return QString("此卡每天限制使用%1次，今天已使用%2次！").arg(card.limit).arg(usedToday);
}

// Every type other than the discount card counts as stored value, an empty one included; `found`
// keeps an unread card, whose type is empty, from passing.
bool PaysByStoredValue(const MemberCard &card) {
    return card.found && card.cardType != kDiscountCardType;
}

bool DiscountsTheLines(const MemberCard &card) {
    return card.cardType == kDiscountCardType || card.cardDiscount;
}

DiscountFactors MemberDiscountFactors(const MemberCard &card) {
    if (!DiscountsTheLines(card) || !card.hasLevel) return {};
    return {card.goodsFactor, card.roomFactor};
}

QString RateLabel(double factor) {
    return factor != 1 ? FloatToStr(factor) : QStringLiteral("无");
}

// An amount of 200 with a deposit of 50 and a discount of 20 leaves 130 due. For a missing member
// the label ends in "()" and the rate reads "无".
CreditSettlement CreditSettlementFigures(const CreditBill &bill, const MemberCard &member, bool roundWhole) {
    CreditSettlement s;
    s.due = StoredAmount(bill.amount - bill.deposit - bill.discount);
    s.collect = AmountToCollect(s.due, 0, roundWhole);
    // a member deleted since (the bill is kept) settles in cash: nothing is booked to a missing card
    s.storedValue = PaysByStoredValue(member);
    s.memberLabel = bill.memberName + "(" + member.cardType + ")";
    s.rateLabel = RateLabel(member.hasLevel ? member.goodsFactor : 1);
    return s;
}
