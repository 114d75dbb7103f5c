/*
 * Checks the room charge in two ways: the calculation alone, with rules and segments built from
 * short strings, and the calculation fed from the database through ReadBillingType. The
 * table-driven slots turn each row into a BillingType, BillingSegments and times, and pass
 * CalcRoomFee the current time as an argument, so they need neither database nor clock. The later
 * slots store rows in a TestDatabase; those that price by type name fix the clock before the call
 * and release it after.
 */
#include "core/norviDM.h"
#include "core/roomfee.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "tests/support/testdb.h"

#include <QtTest>

// QtTest handles the cells of a data table by metatype, so the enum must be declared before it can
// be a column or be fetched.
Q_DECLARE_METATYPE(RoomFeeStatus)

namespace {
// "0-24x1@10;..." : start-end x unit hours @ price of a unit
QVector<BillingSegment> segments(const QString &rows) {
    QVector<BillingSegment> out;
    // Nothing is checked here. Hours such as 25 pass through for CalcRoomFee to judge, and each
    // part needs its -, x and @, since the pieces are taken by index.
    for (const QString &part : rows.split(';', Qt::SkipEmptyParts)) {
        const QStringList a = part.split('@');
        const QStringList b = a[0].split('x');
        const QStringList h = b[0].split('-');
        out.push_back({h[0].toInt(), h[1].toInt(), b[1].toInt(), a[1].toDouble()});
    }
    return out;
}

// "D=0 S=15 B=0 unit half full whole cap=100"; unspecified values are those of a new type
BillingType billingType(const QString &rules) {
    BillingType t;
    t.method = "按时间片";
    for (const QString &r : rules.split(' ', Qt::SkipEmptyParts)) {
        const QString v = r.section('=', 1);
        if (r.startsWith("D="))
            t.delayMinutes = v.toInt();
        else if (r.startsWith("S="))
            t.sliceMinutes = v.toInt();
        else if (r.startsWith("B="))
            t.entryAmount = v.toDouble();
        else if (r == "unit")
            t.method = "按计费单位";
        else if (r == "half")
            t.halfHour = true;
        else if (r == "full")
            t.fullCharge = true;
        else if (r == "whole")
            t.wholeYuan = true;
        else if (r.startsWith("cap=")) {
            t.capOn = true;
            t.cap = v.toDouble();
        }
    }
    return t;
}

// "dd hh:mm:ss", a day of March 2026
QDateTime at(const QString &text) {
    // Day and hour need two digits. Text that does not fit the pattern gives an invalid QDateTime,
    // not an error.
    return QDateTime::fromString("2026-03-" + text, "yyyy-MM-dd HH:mm:ss");
}
} // namespace

class TestRoomFee : public QObject {
    Q_OBJECT

    void addColumns() {
        // Rows are filled by position and fetched by name and type. A slot adds its own result
        // column after these, and its row lambda must stream the values in this order.
        QTest::addColumn<QString>("segs");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("rate");
    }

private Q_SLOTS:
    void fee_data() {
        addColumns();
        QTest::addColumn<double>("fee");
        // segments, rules, entry and now as "day hh:mm:ss" of March 2026, rate, fee
        auto row = [](const char *name, const char *segs, const char *rules, const char *entry,
                      const char *now, double rate, double fee) {
            // The typed parameters turn a plain 1 into a double and a literal into a QString;
            // QtTest stops on a cell whose type differs from its column.
            QTest::newRow(name) << QString(segs) << QString(rules) << QString(entry) << QString(now) << rate
                                << fee;
        };
        const char *day = "0-24x1@10";
        // the delay: only the amount on entry, untouched by the rate
        row("within delay", "0-24x1@60", "D=10 B=5 S=1", "02 14:00:00", "02 14:10:00", 0.8, 5.0);
        row("delay counts whole minutes", "0-24x1@60", "D=10 B=5 S=1", "02 14:00:00", "02 14:10:59", 0.8,
            5.0);
        // 11 minutes less the delay leave 1, at 60 an hour: (5 + 1) * 0.8 = 4.80. Past the delay
        // the rate applies to the amount on entry too.
        row("one minute past delay", "0-24x1@60", "D=10 B=5 S=1", "02 14:00:00", "02 14:11:00", 0.8, 4.80);
        // slices
        row("slices of 15", day, "D=0 B=0 S=15", "02 14:00:00", "02 15:40:00", 1, 15.0);
        // 100 minutes are an hour and 40 minutes. The 40 pass the half hour by 10, more than the
        // slice of 5, so two hours are charged; with the slice of 15 in the next row it stays at
        // one and a half.
        row("half hour rounds up", day, "D=0 B=0 S=5 half", "02 14:00:00", "02 15:40:00", 1, 20.0);
        row("half hour remainder not over slice", day, "D=0 B=0 S=15 half", "02 14:00:00", "02 15:40:00", 1,
            15.0);
        row("short period", day, "D=0 B=0 S=15", "02 14:00:00", "02 14:20:00", 1, 2.50);
        row("full charge raises it", day, "D=0 B=0 S=15 full", "02 14:00:00", "02 14:20:00", 1, 10.0);
        row("full charge below a longer period", day, "D=0 B=0 S=15 full", "02 14:00:00", "02 16:00:00", 1,
            20.0);
        // the first-period rules are used up by the first slice charge, whatever it changes
        const char *split = "0-15x1@60;15-24x1@60";
        // The 10 minutes before 15:00 are over the slice of 5 and become half an hour, 30; the 40
        // after it cost 40. Applied again, the rule would make them an hour and the sum 90.
        row("half hour only in first segment", split, "D=0 B=0 S=5 half", "02 14:50:00", "02 15:40:00", 1,
            70.0);
        // The 2 minutes before 15:00 hold no slice and cost nothing, yet they use up the rule, so
        // the next 40 minutes cost 40 and not 60.
        row("half hour spent changing nothing", split, "D=0 B=0 S=5 half", "02 14:58:00", "02 15:40:00", 1,
            40.0);
        row("full charge on a near-empty piece", split, "D=0 B=0 S=5 full", "02 14:58:00", "02 15:10:00", 1,
            70.0);
        // The evening piece is 59 whole minutes, which the rule makes an hour, 60; the 40 minutes
        // after midnight stay at 40.
        row("half hour on evening piece only", "0-24x1@60", "D=0 B=0 S=5 half", "02 23:00:00", "03 00:40:00",
            1, 100.0);
        // whole units
        row("150 min in 2-hour units", "0-24x2@30", "D=0 B=0 unit", "02 10:00:00", "02 12:30:00", 1, 60.0);
        // Units are rounded up, but an exact multiple opens no further one: 120 minutes are one
        // unit, 150 and 180 are two.
        row("120 min in 2-hour units", "0-24x2@30", "D=0 B=0 unit", "02 10:00:00", "02 12:00:00", 1, 30.0);
        row("180 min in 2-hour units", "0-24x2@30", "D=0 B=0 unit", "02 10:00:00", "02 13:00:00", 1, 60.0);
        row("a minute is a whole unit", "0-24x2@30", "D=0 B=0 unit", "02 10:00:00", "02 10:01:00", 1, 30.0);
        row("whole units ignore slice rules", "0-24x2@30", "D=0 B=0 S=5 unit half full", "02 10:00:00",
            "02 12:00:00", 1, 30.0);
        // through midnight: the evening piece ends at 23:59:59
        row("midnight by minutes", "0-24x1@60", "D=0 B=0 S=1", "02 22:00:00", "03 01:00:00", 1, 119.0 + 60.0);
        row("midnight by units", day, "D=0 B=0 unit", "02 22:00:00", "03 01:00:00", 1, 20.0 + 10.0);
        // 19:00 to 20:00 costs 120, the 239 minutes to 23:59:59 at 30 an hour 119.5, eight hours
        // at 60 make 480, and the last hour is 120.
        row("midnight across segments", "0-8x1@60;8-20x1@120;20-24x1@30", "D=0 B=0 S=1", "02 19:00:00",
            "03 09:00:00", 1, 120.0 + 119.5 + 480.0 + 120.0);
        // two segments in one evening
        const char *evening = "8-20x1@10;20-24x1@20";
        // Each segment's piece is sliced on its own. Neither 30-minute piece holds a slice of 60,
        // so the hour costs nothing; with slices of 30 the pieces cost 5 and 10.
        row("two segments, slices too long", evening, "D=0 B=0 S=60", "02 19:30:00", "02 20:30:00", 1, 0.0);
        row("two segments, half-hour slices", evening, "D=0 B=0 S=30", "02 19:30:00", "02 20:30:00", 1, 15.0);
        // whole days at the full-day amount
        row("one day and an hour", day, "D=0 B=0 S=60", "01 12:00:00", "02 13:00:00", 1, 240.0 + 10.0);
        // The full day is 12 * 10 + 12 / 2 * 30 = 300. The hour left over is half of a two-hour
        // unit, 15.
        row("full day over two prices", "0-12x1@10;12-24x2@30", "D=0 B=0 S=60", "01 12:00:00", "02 13:00:00",
            1, 300.0 + 15.0);
        row("three days", day, "D=0 B=2 S=60", "01 12:00:00", "04 13:00:00", 1, 3 * 240.0 + 2.0 + 10.0);
        // Charging starts at 12:30, so 12:10 the next day is short of 24 hours and no full day
        // applies: 11 whole hours before midnight, 12 after it.
        row("days counted from the end of the delay", day, "D=30 B=0 S=60", "01 12:00:00", "02 12:10:00", 1,
            110.0 + 120.0);
        // The end hour 0 counts as 24. The day is 8 * 1 + 4 * 2 + 6 * 3 + 6 * 4 = 58, and the 90
        // minutes left hold one slice of 60, at 4.
        row("fourth row ends at midnight", "0-8x1@1;8-12x1@2;12-18x1@3;18-0x1@4", "D=0 B=0 S=60",
            "01 20:00:00", "02 21:30:00", 1, 58.0 + 4.0);
        row("only four rows are used", "0-8x1@1;8-12x1@2;12-18x1@3;18-0x1@4;0-24x1@1000", "D=0 B=0 S=60",
            "01 20:00:00", "02 21:30:00", 1, 58.0 + 4.0);
        // segments that never reach midnight charge no time of day
        row("no segment to 24, same day", "0-12x1@10", "D=0 B=5 S=60", "02 08:00:00", "02 11:00:00", 0.8,
            4.0);
        // The whole day is still charged for the hours the segment covers, 12 * 10, plus 5 on
        // entry; the hour after it adds nothing.
        row("no segment to 24, a day later", "0-12x1@10", "D=0 B=5 S=60", "01 10:00:00", "02 11:00:00", 1,
            125.0);
        row("three rows short of 24", "0-8x1@1;8-12x1@1;12-20x1@1", "D=0 B=0 S=60", "01 10:00:00",
            "02 11:00:00", 1, 20.0);
        row("second row closes the day", "0-12x1@10;12-24x1@20;12-20x1@1000", "D=0 B=0 S=60", "02 12:00:00",
            "02 13:00:00", 1, 20.0);
        // an entry time in the future: the amount on entry, at the rate
        row("entry in the future", day, "D=0 B=5 S=60", "02 15:00:00", "02 14:00:00", 0.8, 4.0);
        // rate, rounding half to even on cents, whole yuan, cap
        row("rate 0.85", day, "D=0 B=0 S=15", "02 14:00:00", "02 15:40:00", 0.85, 12.75);
        row("rate then whole yuan", day, "D=0 B=0 S=15 whole", "02 14:00:00", "02 15:40:00", 0.85, 12.0);
        // 0.125 and 0.375 are exact in binary, so both are true ties: the even cents are 12 and
        // 38.
        row("half cent to even, down", "0-24x1@0.125", "D=0 B=0 S=60", "02 14:00:00", "02 15:00:00", 1, 0.12);
        row("half cent to even, up", "0-24x1@0.375", "D=0 B=0 S=60", "02 14:00:00", "02 15:00:00", 1, 0.38);
        row("cap", day, "D=0 B=0 S=60 cap=100", "02 08:00:00", "02 21:00:00", 1, 100.0);
        row("under the cap", day, "D=0 B=0 S=60 cap=100", "02 08:00:00", "02 17:00:00", 1, 90.0);
        // The cap comes last and keeps its half yuan; dropping the cents after it would give 99.
        row("cap after whole yuan", day, "D=0 B=0 S=60 whole cap=99.5", "02 08:00:00", "02 21:00:00", 1,
            99.5);
        // mended: a slice of 0 minutes counts as 1
        row("slice 0 is 1 minute", "0-24x1@60", "D=0 B=0 S=0", "02 14:00:00", "02 14:10:30", 1, 10.0);
    }
    void fee() {
        QFETCH(QString, segs);
        QFETCH(QString, rules);
        QFETCH(QString, entry);
        QFETCH(QString, now);
        QFETCH(double, rate);
        QFETCH(double, fee);
        const RoomFee r = CalcRoomFee(billingType(rules), segments(segs), at(entry), at(now), rate);
        QVERIFY(r.ok());
        QCOMPARE(Cents(r.fee), Cents(fee));
    }

    void noFee_data() {
        addColumns();
        QTest::addColumn<RoomFeeStatus>("status");
        auto row = [](const char *name, const char *segs, const char *entry, RoomFeeStatus status) {
            QTest::newRow(name) << QString(segs) << QString("D=0") << QString(entry) << QString("02 15:00:00")
                                << 1.0 << status;
        };
        row("no segments", "", "02 14:00:00", RoomFeeStatus::NoSegments);
        row("unit of 0 hours", "0-12x1@10;12-24x0@10", "02 14:00:00", RoomFeeStatus::ZeroUnit);
        row("start hour 24", "0-12x1@10;24-24x1@10", "02 14:00:00", RoomFeeStatus::BadHour);
        row("24 before the last segment", "0-24x1@10;12-24x1@10", "02 14:00:00", RoomFeeStatus::BadHour);
        row("hour past the day", "0-12x1@10;25-24x1@10", "02 14:00:00", RoomFeeStatus::BadHour);
        row("no entry time", "0-24x1@10", "", RoomFeeStatus::NoEntryTime);
    }
    void noFee() {
        QFETCH(QString, segs);
        QFETCH(QString, rules);
        QFETCH(QString, entry);
        QFETCH(QString, now);
        QFETCH(double, rate);
        QFETCH(RoomFeeStatus, status);
        const RoomFee r = CalcRoomFee(billingType(rules), segments(segs), at(entry), at(now), rate);
        QVERIFY(!r.ok());
        QCOMPARE(r.status, status);
    }

    // The delay is settled before the segments are looked at, so an empty list matters only once
    // the delay has passed, as in the noFee row without segments.
    void noSegmentsWithinDelayIsTheEntryAmount() {
        const RoomFee r = CalcRoomFee(billingType("D=10 B=5"), {}, at("02 14:00:00"), at("02 14:05:00"), 1.0);
        QVERIFY(r.ok());
        QCOMPARE(r.fee, 5.0);
    }

    // Reading the billing type and its segments through the data module.
    void readsTypeAndSegments() {
        TestDatabase db;
        db.exec("insert into [包间计费类型] values ('K歌', '00-24点每1小时10元;', 15, 5, 2.5, '按计费单位', "
                "1, 88, 1, 0, "
                "1, 1)");
        const QList<QVariantList> rows = {
            {0, 8, 1, 5}, {8, 12, 2, 6}, {12, 18, 1, 7}, {18, 0, 3, 8}, {0, 24, 1, 99}};
        for (const QVariantList &r : rows)
            db.exec("insert into [计费时间段] values ('K歌', :a, :b, :c, :d)",
                    {{"a", r[0]}, {"b", r[1]}, {"c", r[2]}, {"d", r[3]}});
        BillingType t;
        QVector<BillingSegment> s;
        QVERIFY(ReadBillingType("K歌", &t, &s));
        QCOMPARE(t.sliceMinutes, 15);
        QCOMPARE(t.delayMinutes, 5);
        QCOMPARE(t.entryAmount, 2.5);
        QVERIFY(t.wholeUnitMethod());
        QVERIFY(t.capOn);
        QCOMPARE(t.cap, 88.0);
        QVERIFY(t.wholeYuan);
        QVERIFY(!t.roundYuan);
        QVERIFY(t.fullCharge);
        QVERIFY(t.halfHour);
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[1].startHour, 8);
        QCOMPARE(s[1].endHour, 12);
        QCOMPARE(s[1].unitHours, 2);
        QCOMPARE(s[1].unitAmount, 6.0);
        QCOMPARE(s[3].endHour, 24); // stored as 0
        // Both data sets belong to the shared data module, so reading must leave them closed.
        QVERIFY(!norviDMForm->ADOQ_jflxxx->isActive());
        QVERIFY(!norviDMForm->ADOQ_jfsjdxx->isActive());
    }

    void missingTypeHasDefaults() {
        TestDatabase db;
        // Only segments are stored under this name. ReadBillingType returns false for the missing
        // type but still fills in the defaults and the one segment.
        db.exec("insert into [计费时间段] values ('无类型', 0, 24, 1, 60)");
        BillingType t;
        QVector<BillingSegment> s;
        QVERIFY(!ReadBillingType("无类型", &t, &s));
        QCOMPARE(t.delayMinutes, 1);
        QCOMPARE(t.sliceMinutes, 10);
        QCOMPARE(t.entryAmount, 0.0);
        QVERIFY(!t.wholeUnitMethod());
        QVERIFY(!t.capOn && !t.wholeYuan && !t.fullCharge && !t.halfHour);
        QCOMPARE(s.size(), 1);
        // priced by the defaults: 1 minute's delay, slices of 10 at the clock's now
        clock_control::setFixed(at("02 15:00:00"));
        // 60 minutes less the delay of 1 leave 59, which hold five slices of 10: 50 minutes at 60
        // an hour.
        const RoomFee r = CalcRoomFee("无类型", at("02 14:00:00"), 1.0);
        // Released before the checks, because a failed check returns at once and would leave the
        // clock fixed for later slots.
        clock_control::release();
        QVERIFY(r.ok());
        QCOMPARE(Cents(r.fee), Cents(50.0));
    }

    void typeWithoutSegmentsGivesNoFee() {
        TestDatabase db;
        db.exec("insert into [包间计费类型] "
                "([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额]) "
                "values ('空', 10, 0, 3)");
        clock_control::setFixed(at("02 15:00:00"));
        const RoomFee r = CalcRoomFee("空", at("02 14:00:00"), 1.0);
        clock_control::release();
        QCOMPARE(r.status, RoomFeeStatus::NoSegments);
    }
};

QTEST_GUILESS_MAIN(TestRoomFee)
#include "tst_roomfee.moc"
