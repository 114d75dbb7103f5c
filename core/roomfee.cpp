/*
 * Prices a stay by the hours of the day it covers. The overload taking a type name loads the type
 * and segments through ReadBillingType and uses the program clock as the end; the other works on
 * plain values. It adds a fixed price for each full 24 hours to the entry amount, then passes the
 * segments touched by the remaining time to one Charger in order of time, because the first-period
 * rules hit the first charge only. finish applies discount, truncation and cap at the end.
 */
#include "core/roomfee.h"

#include "core/norviDM.h"
#include "platform/sys/clock.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace {
constexpr qint64 kDay = 86400;
constexpr int kLastSecond = kDay - 1; // the last window of the day ends at 23:59:59

// Wall-clock seconds, so that a change to or from daylight saving time never shifts a stay.
qint64 wallSeconds(const QDateTime &dt) {
    return dt.date().toJulianDay() * kDay + dt.time().msecsSinceStartOfDay() / 1000;
}

// Drops started minutes and the sign: 119 seconds in either direction give 1.
int wholeMinutes(qint64 fromSec, qint64 toSec) {
    return int(std::llabs(toSec - fromSec) / 60);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The previous rounding mode is put
// back afterwards.
double roundHalfEven(double x) {
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(old);
    return r;
}

struct Window {
    int from; // seconds of the day
    int to;
    const BillingSegment *seg;
};

// Carries state from one charge to the next, so each fee needs a new one. It keeps a reference to
// the billing type, which must outlive it. A slice of 0 or less becomes 1 to avoid dividing by
// zero.
class Charger {
public:
    explicit Charger(const BillingType &t) : m_type(t), m_slice(t.sliceMinutes > 0 ? t.sliceMinutes : 1) {}

    double charge(const BillingSegment &s, int minutes) {
        if (m_type.wholeUnitMethod()) {
            const int unit = s.unitHours * 60;
            // Rounds up to started units: with a 2-hour unit, 121 minutes give (121 + 119) / 120 =
            // 2 units.
            const int units = (minutes + unit - 1) / unit;
            return units * s.unitAmount;
        }
        // The first-period rules apply once, to the first slice charge, whether or not they change it.
        if (m_halfHourPending) {
            m_halfHourPending = false;
            // With a slice of 10, 45 minutes leave 15 over the half hour and become 60; 40 minutes
            // leave exactly 10 and stay 40.
            if (m_type.halfHour && minutes % 30 > m_slice) minutes = (minutes / 30 + 1) * 30;
        }
        // Only full slices are paid: 47 minutes at slice 10 count as 40, which at 30 per hour
        // makes 20.
        const int charged = m_slice * (minutes / m_slice);
        double amount = charged * s.unitAmount / (s.unitHours * 60);
        if (m_fullChargePending) {
            m_fullChargePending = false;
            // The first charge is raised to the price of one whole unit if it falls below it.
            if (m_type.fullCharge) amount = std::max(amount, s.unitAmount);
        }
        return amount;
    }

private:
    const BillingType &m_type;
    const int m_slice;
    bool m_halfHourPending = true;
    bool m_fullChargePending = true;
};

// The order matters: 58.6 at rate 0.9 is rounded to 52.74, truncated to 52 if whole yuan are set,
// and only then held to the cap. The last line turns a negative zero into a plain one.
double finish(const BillingType &t, double fee, double rate) {
    fee = roundHalfEven(fee * 100 * rate) / 100;
    if (t.wholeYuan) fee = std::trunc(fee);
    if (t.capOn && fee > t.cap) fee = t.cap;
    return fee == 0 ? 0.0 : fee;
}

bool isHourOfDay(int h) {
    return h >= 0 && h <= 23;
}
} // namespace

RoomFee CalcRoomFee(const BillingType &type, const QVector<BillingSegment> &allSegments,
                    const QDateTime &entry, const QDateTime &now, double rate) {
    if (!entry.isValid() || !now.isValid()) return {RoomFeeStatus::NoEntryTime, 0};
    const qint64 entrySec = wallSeconds(entry);
    const qint64 nowSec = wallSeconds(now);
    // The delay is compared in whole minutes: with a delay of 1, a stay of 1 minute 59 seconds
    // still pays just the entry amount.
    if (wholeMinutes(entrySec, nowSec) <= type.delayMinutes) return {RoomFeeStatus::Ok, type.entryAmount};

    const qint64 startSec = entrySec + qint64(type.delayMinutes) * 60;
    // The second modulo keeps the result within 0 to 86399 even for a negative dividend.
    const int startTod = int(((startSec % kDay) + kDay) % kDay);
    const int nowTod = int(((nowSec % kDay) + kDay) % kDay);

    const QVector<BillingSegment> segs = allSegments.mid(0, 4);
    if (segs.isEmpty()) return {RoomFeeStatus::NoSegments, 0};
    // Has to precede the divisions by unitHours in the day price and in Charger.
    for (const BillingSegment &s : segs)
        if (s.unitHours <= 0) return {RoomFeeStatus::ZeroUnit, 0};

    auto endOf = [&](int k) { return k == 3 ? 24 : segs[k].endHour; };
    // Price per hour times hours, summed: 0 to 12 at 20 per hour and 12 to 24 at 30 per 2 hours
    // give 240 + 180 = 420.
    double fullDay = 0;
    for (int k = 0; k < segs.size(); ++k)
        fullDay += segs[k].unitAmount / segs[k].unitHours * (endOf(k) - segs[k].startHour);

    // After the delay test this is reached only when `now` lies before the entry, as when the
    // clock was set back.
    if (nowSec < startSec) return {RoomFeeStatus::Ok, finish(type, type.entryAmount, rate)};

    const qint64 days = (nowSec - startSec) / kDay;
    double fee = days * fullDay + type.entryAmount;

    // The last segment used is the one that closes the day; without one no time of day is charged.
    int n = 0;
    if (segs.size() == 4)
        n = 4;
    else if (segs.size() == 3 && segs[2].endHour == 24)
        n = 3;
    else if (segs.size() >= 2 && segs[1].endHour == 24)
        n = 2;
    else if (segs[0].endHour == 24)
        n = 1;

    QVector<Window> windows;
    for (int k = 0; k < n; ++k) {
        const BillingSegment &s = segs[k];
        const bool last = k == n - 1;
        // The last segment's end is not tested because kLastSecond replaces it.
        if (!isHourOfDay(s.startHour) || (!last && !isHourOfDay(s.endHour)))
            return {RoomFeeStatus::BadHour, 0};
        // The pointer refers into segs, which is const and outlives the windows.
        windows.push_back({s.startHour * 3600, last ? kLastSecond : s.endHour * 3600, &s});
    }

    Charger charger(type);
    if (nowTod >= startTod) {
        for (const Window &w : windows)
            if (w.to > startTod && w.from < nowTod)
                fee +=
                    charger.charge(*w.seg, wholeMinutes(std::max(startTod, w.from), std::min(nowTod, w.to)));
    } else {
        // The remainder runs past midnight, so it is charged in two passes. With one 0 to 24
        // window, 22:00 to 01:00 gives 119 minutes up to 23:59:59, then 60 from midnight.
        for (const Window &w : windows)
            if (w.to >= startTod)
                fee += charger.charge(*w.seg, wholeMinutes(std::max(startTod, w.from), w.to));
        for (const Window &w : windows)
            if (w.from <= nowTod) fee += charger.charge(*w.seg, wholeMinutes(w.from, std::min(nowTod, w.to)));
    }
    return {RoomFeeStatus::Ok, finish(type, fee, rate)};
}

bool ReadBillingType(const QString &name, BillingType *type, QVector<BillingSegment> *segments) {
    *type = BillingType();
    type->name = name;
    segments->clear();

    Dataset *q = norviDMForm->ADOQ_jflxxx;
    // The query object belongs to the data module and may be open from an earlier use, so it is
    // closed before its parameter is set.
    q->close();
    q->setParam("jflx", name);
    q->open();
    const bool found = !q->isEmpty();
    if (found) {
        q->first();
        type->unitText = q->fieldByName("计费单位(小时)").asString();
        type->sliceMinutes = int(q->fieldByName("计费时间片(分钟)").asInteger());
        type->delayMinutes = int(q->fieldByName("进店后多久开始计费(分钟)").asInteger());
        type->entryAmount = q->fieldByName("进店后金额").asFloat();
        type->method = q->fieldByName("不足计费单位的计费方法").asString();
        type->capOn = q->fieldByName("费用封顶").asBoolean();
        type->cap = q->fieldByName("封顶金额").asFloat();
        type->wholeYuan = q->fieldByName("费用取整").asBoolean();
        type->roundYuan = q->fieldByName("四舍五入").asBoolean();
        type->fullCharge = q->fieldByName("全额收取").asBoolean();
        type->halfHour = q->fieldByName("半小时收取").asBoolean();
    }
    q->close();

    Dataset *s = norviDMForm->ADOQ_jfsjdxx;
    s->close();
    s->setParam("jflx", name);
    s->open();
    // Rows past the fourth are not read; the order is the one the query delivers.
    for (s->first(); !s->eof() && segments->size() < 4; s->next()) {
        BillingSegment seg;
        seg.startHour = int(s->fieldByName("时间1").asInteger());
        // a fourth segment stores 0 as its end, which means midnight
        seg.endHour = segments->size() == 3 ? 24 : int(s->fieldByName("时间2").asInteger());
        seg.unitHours = int(s->fieldByName("小时基数").asInteger());
        seg.unitAmount = s->fieldByName("小时金额").asFloat();
        segments->push_back(seg);
    }
    s->close();
    return found;
}

RoomFee CalcRoomFee(const QString &billingType, const QDateTime &entry, double rate) {
    BillingType type;
    QVector<BillingSegment> segments;
    // The result is ignored: a type without a row is priced by the BillingType defaults with
    // whatever segments were found.
    ReadBillingType(billingType, &type, &segments);
    return CalcRoomFee(type, segments, entry, Now(), rate);
}
