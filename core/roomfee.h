#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

// One row of [包间计费类型]. The defaults are what a billing type without a row is priced by.
struct BillingType {
    QString name;            // [计费类型]
    QString unitText;        // [计费单位(小时)], display only
    int sliceMinutes = 10;   // [计费时间片(分钟)]
    int delayMinutes = 1;    // [进店后多久开始计费(分钟)]
    double entryAmount = 0;  // [进店后金额]
    QString method;          // [不足计费单位的计费方法]: "按计费单位" or "按时间片"
    bool capOn = false;      // [费用封顶]
    double cap = 0;          // [封顶金额]
    bool wholeYuan = false;  // [费用取整]
    bool roundYuan = false;  // [四舍五入], stored only: it takes no part in the fee
    bool fullCharge = false; // [全额收取]
    bool halfHour = false;   // [半小时收取]

    bool wholeUnitMethod() const { return method == QStringLiteral("按计费单位"); }
};

// One row of [计费时间段]: an hour window of the day with its price per unit of hours.
struct BillingSegment {
    int startHour = 0;     // [时间1]
    int endHour = 24;      // [时间2]; a fourth row is always taken as ending at 24
    int unitHours = 1;     // [小时基数]
    double unitAmount = 0; // [小时金额]
};

enum class RoomFeeStatus {
    Ok,
    NoSegments,  // the billing type has no hour segments
    ZeroUnit,    // a segment's unit of hours is 0, so no price per hour exists
    BadHour,     // a segment hour that is no hour of the day
    NoEntryTime, // the bill has no readable entry time
};

// The fee due now, or why there is none; without one the bill's room fee stays as it is.
struct RoomFee {
    RoomFeeStatus status = RoomFeeStatus::Ok;
    double fee = 0;
    bool ok() const { return status == RoomFeeStatus::Ok; }
};

// The room fee of a stay from `entry` to `now` under `type` and its segments (the first four
// are used, in the order given), at the whole-house discount `rate` (1 when the discount is off).
RoomFee CalcRoomFee(const BillingType &type, const QVector<BillingSegment> &segments, const QDateTime &entry,
                    const QDateTime &now, double rate);

// Reads a billing type and its segments through ADOQ_jflxxx and ADOQ_jfsjdxx; returns whether the
// type has a row (without one `type` holds the defaults). Throws DbError.
bool ReadBillingType(const QString &name, BillingType *type, QVector<BillingSegment> *segments);

// The room fee due now (Now() of the program's clock) for a bill of that billing type.
RoomFee CalcRoomFee(const QString &billingType, const QDateTime &entry, double rate);
