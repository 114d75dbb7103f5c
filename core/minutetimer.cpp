#include "core/minutetimer.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "core/roomfee.h"
#include "core/tableboard.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"

#include <QHash>
#include <cmath>

namespace {
const QString kRoomFeeLine = QStringLiteral("房间费");
const QString kPending = QStringLiteral("预订中");

// First row's first column; `found` tells a missing row from a Null.
QVariant lookup(Connection *conn, const QString &sql, const QVariantMap &params, bool *found) {
    Statement st(conn->handle(), sql);
    st.bind(params);
    *found = st.step();
    return *found ? st.value(0) : QVariant();
}

// Adding and taking away fees minute after minute leaves binary noise in a total; no amount of
// the venue is finer than a millionth of a yuan.
double dropNoise(double x) {
    const double r = std::round(x * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;
}

// A billing type and its segments, read once a pass: nothing changes them while the pass holds
// its transaction.
struct PricedType {
    BillingType type;
    QVector<BillingSegment> segments;
};

// The entry time as the wall clock wrote it: the fee counts wall-clock time, so no conversion to the
// local zone (costly, once a bill a minute) is needed.
QDateTime entryTime(const Field &f) {
    const QVariant v = f.value();
    QDate d;
    QTime t;
    if (v.typeId() == QMetaType::QString && sqlvalue::splitDateTime(v.toString(), &d, &t))
        return QDateTime(d, t, Qt::UTC);
    return f.asDateTime();
}

struct TickGuard {
    static inline bool running = false;
    TickGuard() { running = true; }
    ~TickGuard() { running = false; }
};
} // namespace

DiscountRate CurrentDiscountRate() {
    // Read straight from the connection: the tick may come while a window holds ADODS_qcdz open.
    Statement st(norviDMForm->mainADOC->handle(), "select [全场打折],[打折比率] from [全场打折]");
    DiscountRate r;
    if (st.step() && st.value(0).toLongLong() != 0) {
        r.rate = st.value(1).toDouble();
        r.text = FormatFloat("0.00", r.rate);
    }
    return r;
}

int RepriceOpenBills(double rate, const QString &rateText) {
    Connection *conn = norviDMForm->mainADOC;
    Dataset *bills = norviDMForm->ADODS_gkkd;
    const QDateTime now = Now();
    Transaction tx(conn);
    QHash<QString, PricedType> types;
    int repriced = 0;
    bills->close();
    bills->setFiltered(false);
    bills->open();
    const Field zdhField = bills->fieldByName("帐单号");
    const Field cthField = bills->fieldByName("餐台号");
    const Field jflxField = bills->fieldByName("计费类型");
    const Field entryField = bills->fieldByName("进店时间");
    // The texts and names made once: a pass runs them for every bill.
    static const QString readLine = QStringLiteral(
        "select [消费金额] from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth and [消费项目]=:xfxm");
    static const QString writeLine =
        QStringLiteral("update [顾客消费] set [打折比例]=:dzbl,[消费金额]=:xfje where "
                       "[帐单号]=:zdh and [餐台号]=:cth and [消费项目]=:xfxm");
    static const QString readTotal =
        QStringLiteral("select [消费金额] from [顾客开单] where [帐单号]=:zdh and [餐台号]=:cth");
    static const QString writeTotal =
        QStringLiteral("update [顾客开单] set [消费金额]=:xfje where [帐单号]=:zdh and [餐台号]=:cth");
    static const QString kZdh = QStringLiteral("zdh"), kCth = QStringLiteral("cth"),
                         kXfje = QStringLiteral("xfje");
    // One set of parameters for the four statements of a bill, its values replaced bill by bill.
    QVariantMap p{{kZdh, QString()},
                  {kCth, QString()},
                  {QStringLiteral("xfxm"), kRoomFeeLine},
                  {QStringLiteral("dzbl"), rateText},
                  {kXfje, 0.0}};
    for (bills->first(); !bills->eof(); bills->next()) {
        p.insert(kZdh, zdhField.value());
        p.insert(kCth, cthField.value());
        bool found = false;
        const double oldFee = lookup(conn, readLine, p, &found).toDouble();
        if (!found) continue;

        const QString jflx = jflxField.asString();
        auto it = types.find(jflx);
        if (it == types.end()) {
            PricedType t;
            ReadBillingType(jflx, &t.type, &t.segments);
            it = types.insert(jflx, t);
        }
        const RoomFee fee = CalcRoomFee(it->type, it->segments, entryTime(entryField), now, rate);
        if (!fee.ok()) continue; // this bill cannot be priced; the others still are

        p.insert(kXfje, fee.fee);
        conn->execute(writeLine, p);
        const double total = lookup(conn, readTotal, p, &found).toDouble();
        // by the difference, so that every other change to the total is kept
        p.insert(kXfje, dropNoise(total - oldFee + fee.fee));
        conn->execute(writeTotal, p);
        ++repriced;
    }
    bills->close();
    tx.commit();
    return repriced;
}

QStringList ExpireReservations() {
    Connection *conn = norviDMForm->mainADOC;
    Dataset *list = norviDMForm->ADODS_listydbj;
    const QDateTime now = Now();
    QStringList freed;
    Transaction tx(conn);
    list->close();
    list->setFiltered(false);
    list->open();
    list->first();
    while (!list->eof()) {
        const QDateTime hold = list->fieldByName("保留时间").asDateTime();
        // a reservation without a hold time has nothing left to hold
        if (hold.isValid() && !(now > hold)) {
            list->next();
            continue;
        }
        const QString fjlx = list->fieldByName("房间类型").asString();
        const QString ctbh = list->fieldByName("餐台编号").asString();
        const bool wasLast = list->recNo() >= list->recordCount();
        list->deleteRecord(); // the next row becomes the current one

        bool pending = false;
        lookup(conn,
               "select * from [预订包间] where [房间类型]=:fjlx and [餐台编号]=:ctbh and [预订状态]=:ydzt",
               {{"fjlx", fjlx}, {"ctbh", ctbh}, {"ydzt", kPending}}, &pending);
        bool hasRow = false;
        const QVariant st =
            lookup(conn, "select [餐台状态] from [包间信息] where [餐台号]=:cth", {{"cth", ctbh}}, &hasRow);
        // Only a reserved table goes back to free: an occupied, dirty or out-of-service one keeps
        // the status somebody gave it.
        if (!pending && hasRow && st.toString() == QStringLiteral("预订")) {
            conn->execute("update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                          {{"ctzt", QStringLiteral("可供")}, {"cth", ctbh}});
            if (!freed.contains(ctbh)) freed << ctbh;
        }
        if (wasLast) break;
    }
    list->close();
    tx.commit();
    if (mainForm)
        for (const QString &t : freed)
            SetTableImage(t, 0);
    return freed;
}

bool RunMinuteTick() {
    Connection *conn = norviDMForm ? norviDMForm->mainADOC : nullptr;
    if (TickGuard::running || !conn || !conn->isOpen() || conn->isSuspended() || conn->transactionDepth() > 0)
        return false;
    TickGuard guard;
    const DiscountRate r = CurrentDiscountRate();
    RepriceOpenBills(r.rate, r.text);
    ExpireReservations();
    return true;
}
