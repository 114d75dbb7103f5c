/*
 * Checks the work done each minute: room fees on open bills are recalculated from the time since
 * entry, and reservations past their hold time are removed and their tables freed. Helpers insert
 * billing types, bills, tables and reservations into a test database and read single values back.
 * The tests call RepriceOpenBills or ExpireReservations directly, or RunMinuteTick, which does
 * both, then compare the stored rows. Row times are offsets from one instant, so the clock must
 * stand at that instant when a pass runs.
 */
#include "core/minutetimer.h"
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "tests/support/testdb.h"

#include <QtTest>

namespace {
// init() freezes the clock here, so minutesAgo is exactly the elapsed time a pass sees. The
// longest test adds eight hours and ends at 23:00, still on the same day.
const QDateTime kNow(QDate(2026, 3, 2), QTime(15, 0, 0));

// 10 yuan an hour in slices of 60 minutes (or `slice`), charged from the entry
void addHourlyType(TestDatabase &db, const QString &name = "小时", int slice = 60) {
    // Delay, entry amount, cap and rounding are all zero, so only full slices count: 180 minutes
    // in slices of 60 cost 30 yuan, and 90 minutes cost 10.
    db.exec(
        "insert into [包间计费类型] ([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
        "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
        "values (:n, :s, 0, 0, '按时间片', 0, 0, 0, 0, 0, 0)",
        {{"n", name}, {"s", slice}});
    db.exec("insert into [计费时间段] values (:n, 0, 24, 1, 10)", {{"n", name}});
}

// An open bill with `others` yuan of goods and, when `roomFee` is given, a room-fee line.
void addBill(TestDatabase &db, const QString &zdh, const QString &cth, const QString &jflx, int minutesAgo,
             double others, const QVariant &roomFee) {
    // An invalid QVariant means no room-fee line, while 0.0 is valid and creates a line worth 0. A
    // test that expects repricing needs the line, because a bill without one is left alone.
    const double fee = roomFee.isValid() ? roomFee.toDouble() : 0;
    db.exec("insert into [顾客开单] ([餐台号],[计费类型],[消费金额],[帐单号],[进店时间],[当前状态]) "
            "values (:cth, :jflx, :xfje, :zdh, :jdsj, '正在消费')",
            {{"cth", cth},
             {"jflx", jflx},
             {"xfje", others + fee},
             {"zdh", zdh},
             {"jdsj", kNow.addSecs(-60 * minutesAgo)}});
    if (others != 0)
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:zdh, :cth, 'A01', '咖啡', '30.00', '1.00', '1.00', :je)",
                {{"zdh", zdh}, {"cth", cth}, {"je", others}});
    // The rate starts at '1.00', so after a pass at another rate an untouched line can be told
    // from a repriced one.
    if (roomFee.isValid())
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values (:zdh, :cth, 'cde345', '房间费', '---', '1.00', '---', :je)",
                {{"zdh", zdh}, {"cth", cth}, {"je", fee}});
}

// Both keys are needed: a merged bill has one row per table under the same number.
double billTotal(TestDatabase &db, const QString &zdh, const QString &cth) {
    return db
        .scalar("select [消费金额] from [顾客开单] where [帐单号]=:zdh and [餐台号]=:cth",
                {{"zdh", zdh}, {"cth", cth}})
        .toDouble();
}
double roomFee(TestDatabase &db, const QString &zdh, const QString &cth) {
    return db
        .scalar(
            "select [消费金额] from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth and [消费项目]='房间费'",
            {{"zdh", zdh}, {"cth", cth}})
        .toDouble();
}
// Returned as text, so '1.00' and '1' differ. Only the bill number is matched, so use it for bills
// with a single table.
QString roomFeeRate(TestDatabase &db, const QString &zdh) {
    return db
        .scalar("select [打折比例] from [顾客消费] where [帐单号]=:zdh and [消费项目]='房间费'",
                {{"zdh", zdh}})
        .toString();
}

void addTable(TestDatabase &db, const QString &cth, const QString &status, const QString &type = "大厅") {
    db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c, :t, :s)",
            {{"c", cth}, {"t", type}, {"s", status}});
}
// A negative holdMinutesFromNow puts the hold time in the past; 0 puts it exactly at the clock.
// The default room type equals addTable's, since a pending reservation holds a table only if the
// type matches too.
void addReservation(TestDatabase &db, const QString &cth, const QString &state, int holdMinutesFromNow,
                    const QString &type = "大厅") {
    db.exec("insert into [预订包间] ([预订状态],[房间类型],[餐台编号],[宾客姓名],[保留时间]) values (:s, :t, "
            ":c, '张三', :h)",
            {{"s", state}, {"t", type}, {"c", cth}, {"h", kNow.addSecs(60 * holdMinutesFromNow)}});
}
QString tableStatus(TestDatabase &db, const QString &cth) {
    return db.scalar("select [餐台状态] from [包间信息] where [餐台号]=:c", {{"c", cth}}).toString();
}
int reservations(TestDatabase &db, const QString &cth) {
    return db.scalar("select count(*) from [预订包间] where [餐台编号]=:c", {{"c", cth}}).toInt();
}
} // namespace

// Each test builds its own TestDatabase, so the same bill and table numbers can be used again
// without rows of one test reaching another.
class TestMinuteTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so a clock moved by
    // advance() is back at kNow for the next one.
    void init() { clock_control::setFixed(kNow); }
    void cleanup() { clock_control::release(); }

    // The first bill starts at 40 with a fee of 10. Two hours cost 20, so its total moves by 10 to
    // 50. The second is neither changed nor counted, hence the result of 1.
    void repricesByTheDifference() {
        TestDatabase db;
        addHourlyType(db);
        addBill(db, "KD202603020001", "A01", "小时", 120, 30, 10.0);       // ordering raised the total by 30
        addBill(db, "KD202603020002", "A02", "小时", 120, 25, QVariant()); // no room-fee line
        QCOMPARE(RepriceOpenBills(1, "1.00"), 1);
        QCOMPARE(roomFee(db, "KD202603020001", "A01"), 20.0);
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 50.0);
        QCOMPARE(roomFeeRate(db, "KD202603020001"), QString("1.00"));
        QCOMPARE(billTotal(db, "KD202603020002", "A02"), 25.0);
        // The dataset belongs to the global data module and outlives the call, so the pass has to
        // leave it closed.
        QVERIFY(!norviDMForm->ADODS_gkkd->isActive());
    }

    // The tables share a bill number but not an entry time: 60 minutes give A01 10 yuan, 180
    // minutes give A02 30 plus 5 of goods. Matching on the number alone would mix them up.
    void mergedBillPricedPerTable() {
        TestDatabase db;
        addHourlyType(db);
        addBill(db, "KD202603020001", "A01", "小时", 60, 0, 0.0);
        addBill(db, "KD202603020001", "A02", "小时", 180, 5, 0.0);
        RepriceOpenBills(1, "1.00");
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 10.0);
        QCOMPARE(billTotal(db, "KD202603020001", "A02"), 35.0);
    }

    // With the switch off the stored 0.8 is ignored and two hours cost the full 20; with it on
    // they cost 20 x 0.85 = 17.
    void discountRate_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fee");
        QTest::newRow("off") << false << 0.8 << "1.00" << 20.0;
        QTest::newRow("on") << true << 0.85 << "0.85" << 17.0;
    }
    void discountRate() {
        QFETCH(bool, on);
        QFETCH(double, rate);
        QFETCH(QString, text);
        QFETCH(double, fee);
        TestDatabase db;
        db.exec("update [全场打折] set [全场打折]=:on, [打折比率]=:r", {{"on", on}, {"r", rate}});
        addHourlyType(db);
        addBill(db, "KD202603020001", "A01", "小时", 120, 0, 5.0);
        const DiscountRate r = CurrentDiscountRate();
        QCOMPARE(r.text, text);
        // The tick finds the rate itself, and the line must carry the text CurrentDiscountRate()
        // gives. The old fee of 5 is replaced, not added to: with the discount off the total ends
        // at 20, not 25.
        QVERIFY(RunMinuteTick());
        QCOMPARE(roomFeeRate(db, "KD202603020001"), text);
        QCOMPARE(Cents(roomFee(db, "KD202603020001", "A01")), Cents(fee));
        QCOMPARE(Cents(billTotal(db, "KD202603020001", "A01")), Cents(fee));
    }

    // A billing type that cannot be priced leaves its bill alone, and the others are still priced.
    void unpriceableBillSkipped_data() {
        QTest::addColumn<QString>("segmentSql");
        QTest::newRow("no segments") << "";
        QTest::newRow("unit of 0 hours") << "insert into [计费时间段] values ('坏', 0, 24, 0, 10)";
        QTest::newRow("hour past the day") << "insert into [计费时间段] values ('坏', 30, 24, 1, 10)";
    }
    void unpriceableBillSkipped() {
        QFETCH(QString, segmentSql);
        TestDatabase db;
        addHourlyType(db);
        db.exec("insert into [包间计费类型] ([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)]) "
                "values ('坏', 10, 0)");
        if (!segmentSql.isEmpty()) db.exec(segmentSql);
        addBill(db, "KD202603020001", "A01", "坏", 90, 8, 3.0); // first in table order
        addBill(db, "KD202603020002", "A02", "小时", 90, 0, 0.0);
        QCOMPARE(RepriceOpenBills(0.9, "0.90"), 1);
        // These are the values addBill stored, 8 + 3 = 11 with rate '1.00'. A rate of '0.90' here
        // would mean the skipped line had been partly updated.
        QCOMPARE(roomFee(db, "KD202603020001", "A01"), 3.0);
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 11.0);
        QCOMPARE(roomFeeRate(db, "KD202603020001"), QString("1.00"));
        QCOMPARE(roomFee(db, "KD202603020002", "A02"), 9.0); // one slice of 60 in 90 minutes, at 0.90
    }

    // No billing type is added for this bill. Its fee stays at 3, and the tick still succeeds and
    // goes on to the reservations.
    void deletedBillingTypeDoesNotStopExpiry() {
        TestDatabase db;
        addBill(db, "KD202603020001", "A01", "已删除", 90, 0, 3.0);
        addTable(db, "B01", "预订");
        addReservation(db, "B01", "预订中", -1);
        QVERIFY(RunMinuteTick());
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 3.0);
        QCOMPARE(reservations(db, "B01"), 0);
        QCOMPARE(tableStatus(db, "B01"), QString("可供"));
    }

    // One pass is all or nothing: a failure on a later bill leaves the earlier ones as they were.
    void passIsOneTransaction() {
        TestDatabase db;
        addHourlyType(db);
        addBill(db, "KD202603020001", "A01", "小时", 60, 0, 0.0);
        addBill(db, "KD202603020002", "A02", "小时", 60, 0, 0.0);
        // The trigger lets the first bill through and aborts the update of the second. Without the
        // rollback the first would keep its new fee of 10.
        db.exec("create trigger fail_second before update on [顾客开单] when old.[帐单号]='KD202603020002' "
                "begin select raise(abort, 'disk full'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, RepriceOpenBills(1, "1.00"));
        QCOMPARE(roomFee(db, "KD202603020001", "A01"), 0.0);
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 0.0);
        // A transaction left open would make later ticks refuse to run, as tickRefused shows.
        QCOMPARE(db.connection()->transactionDepth(), 0);
    }

    void expiry_data() {
        QTest::addColumn<QString>("status");   // the table's status before the tick
        QTest::addColumn<QStringList>("rows"); // reservations of B01: state:hold minutes from now
        QTest::addColumn<int>("left");         // reservations of B01 after the tick
        QTest::addColumn<QString>("statusAfter");
        QTest::newRow("overdue frees the table") << "预订" << QStringList{"预订中:-1"} << 0 << "可供";
        QTest::newRow("two overdue in a row")
            << "预订" << QStringList{"预订中:-30", "预订中:-1"} << 0 << "可供";
        QTest::newRow("another pending holds it")
            << "预订" << QStringList{"预订中:-1", "预订中:60"} << 1 << "预订";
        // The cancelled row is not overdue, so it stays in the table, but it does not count as
        // pending.
        QTest::newRow("a cancelled one does not hold it")
            << "预订" << QStringList{"预订中:-1", "已取消:60"} << 1 << "可供";
        QTest::newRow("cancelled and overdue is deleted")
            << "预订" << QStringList{"已取消:-1"} << 0 << "可供";
        QTest::newRow("occupied stays occupied") << "占用" << QStringList{"预订中:-1"} << 0 << "占用";
        // only a reserved table is released: the status somebody gave a table by hand stays
        QTest::newRow("dirty stays dirty") << "脏台" << QStringList{"预订中:-1"} << 0 << "脏台";
        QTest::newRow("out of service stays out of service") << "停用" << QStringList{"预订中:-1"} << 0 << "停用";
        QTest::newRow("free stays free") << "可供" << QStringList{"预订中:-1"} << 0 << "可供";
        // A hold time equal to the clock is not overdue yet; it has to lie before it.
        QTest::newRow("hold time not passed") << "预订" << QStringList{"预订中:0"} << 1 << "预订";
    }
    void expiry() {
        QFETCH(QString, status);
        QFETCH(QStringList, rows);
        QFETCH(int, left);
        QFETCH(QString, statusAfter);
        TestDatabase db;
        addTable(db, "B01", status);
        addTable(db, "B02", "预订");
        addReservation(db, "B02", "预订中", -5); // another table's, before and after
        // An entry splits at the colon: "预订中:-30" is a pending reservation whose hold time ended
        // 30 minutes ago. B02's rows go in before and after these, so the pass cannot rely on a
        // table's rows being adjacent.
        for (const QString &r : rows)
            addReservation(db, "B01", r.section(':', 0, 0), r.section(':', 1).toInt());
        addReservation(db, "B02", "预订中", -2);
        const QStringList freed = ExpireReservations();
        QCOMPARE(reservations(db, "B01"), left);
        QCOMPARE(tableStatus(db, "B01"), statusAfter);
        QCOMPARE(reservations(db, "B02"), 0);
        QCOMPARE(tableStatus(db, "B02"), QString("可供"));
        // The returned list names tables the pass itself set free, so one that was already 可供 is
        // not in it.
        QCOMPARE(freed.contains("B01"), statusAfter == "可供" && status != "可供");
        QVERIFY(!norviDMForm->ADODS_listydbj->isActive());
    }

    void pendingOfAnotherRoomTypeDoesNotHold() {
        TestDatabase db;
        addTable(db, "B01", "预订");
        addReservation(db, "B01", "预订中", -1);
        addReservation(db, "B01", "预订中", 60, "包间");
        ExpireReservations();
        QCOMPARE(tableStatus(db, "B01"), QString("可供"));
    }

    // An overdue reservation is deleted even when no table row matches, but its number is not
    // reported as freed.
    void reservationOfMissingTable() {
        TestDatabase db;
        addReservation(db, "X99", "预订中", -1);
        QVERIFY(!ExpireReservations().contains("X99"));
        QCOMPARE(reservations(db, "X99"), 0);
    }

    // No statement runs while the file is held by a restore or compaction, or mid-command.
    void tickRefused_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("suspended") << "suspended";
        QTest::newRow("closed") << "closed";
        QTest::newRow("transaction open") << "transaction";
    }
    void tickRefused() {
        QFETCH(QString, why);
        TestDatabase db;
        addHourlyType(db);
        addBill(db, "KD202603020001", "A01", "小时", 60, 0, 0.0);
        addTable(db, "B01", "预订");
        addReservation(db, "B01", "预订中", -1);
        Connection *conn = db.connection();
        {
            // Declared inside the inner scope so that the transaction ends before the second tick,
            // which would otherwise be refused as well.
            std::unique_ptr<Transaction> tx;
            if (why == "suspended")
                conn->setSuspended(true);
            else if (why == "closed")
                conn->close();
            else
                tx = std::make_unique<Transaction>(conn);
            QVERIFY(!RunMinuteTick());
            if (why == "suspended")
                conn->setSuspended(false);
            else if (why == "closed")
                conn->open(db.path(), TestDatabase::kKey);
        }
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 0.0);
        QCOMPARE(reservations(db, "B01"), 1);
        // The same rows now go through, which shows that the first tick was stopped by the state
        // of the connection and not by a lack of work.
        QVERIFY(RunMinuteTick());
        QCOMPARE(billTotal(db, "KD202603020001", "A01"), 10.0);
        QCOMPARE(reservations(db, "B01"), 0);
    }

    // Eight hours of ticks, each adding and taking away a fee, leave the total at whole cents.
    void totalCarriesNoBinaryNoise() {
        TestDatabase db;
        // With slices of one minute the undiscounted fee grows by 10 / 60 yuan a tick, which is no
        // whole number of cents. After 480 ticks it is 80 x 0.7 = 56, and 86 with the goods.
        addHourlyType(db, "分钟", 1);
        db.exec("update [全场打折] set [全场打折]=1, [打折比率]=0.7");
        addBill(db, "KD202603020001", "A01", "分钟", 0, 30, 0.0);
        for (int i = 0; i < 480; ++i) {
            clock_control::advance(60);
            QVERIFY(RunMinuteTick());
        }
        QCOMPARE(roomFee(db, "KD202603020001", "A01"), 56.0);
        // QCOMPARE tolerates a small relative error between doubles. Text with 15 significant
        // digits is stricter and would show a drift such as 86.0000000000001.
        QCOMPARE(QString::number(billTotal(db, "KD202603020001", "A01"), 'g', 15), QString("86"));
    }
};

// These tests need no windows, so a QCoreApplication is enough. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMinuteTimer)
#include "tst_minutetimer.moc"
