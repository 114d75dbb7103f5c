/*
 * Holds the money and numbering rules of an open bill: line amounts, discounts, the minimum-spend
 * top-up, the billing type of the day and the next bill number. Small functions without database
 * access make the decisions, and others fetch their input and store the result. AddItemToBill ties
 * most of them together: it checks the bill, prices the item, writes the lines and lets
 * RecalcMinimumSpend bring the top-up and total up to date, in one transaction. Amounts are
 * compared and rounded in cents so that binary fractions do not tip a result.
 */
#include "frontdesk/billrules.h"

#include "core/docnumber.h"
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}

constexpr int kMaxBillSequence = 9999;

const QString kInsertLine = QStringLiteral(
    "insert into [顾客消费] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
    "[消费金额],[服务生],[消费时间],[记帐人]) values(:zdh,:cth,:xmbm,:xfxm,:xmdj,:dzbl,:xfsl,:xfje,:fws,:"
    "xfsj,:jzr)");

// The date column is matched against two kinds of value: a full date such as "yyyy-MM-dd" for
// special holidays, or a weekday digit for the weekday sets.
bool holidayToday(const QVariant &date, const QString &kind) {
    return conn()
               ->scalar("select count(*) from [节日] where [日期]=:rq and [节日类型]=:jrlx",
                        {{"rq", date}, {"jrlx", kind}})
               .toLongLong() > 0;
}
} // namespace

// Rounds to whole cents with ties to the even cent: 1 × 0.25 at rate 0.5 is 12.5 cents and gives
// 0.12. The caller's rounding mode is put back afterwards.
double LineAmount(double quantity, double price, double rate) {
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(quantity * (price * 100) * rate);
    std::fesetround(old);
    const double a = cents / 100;
    // Turns a negative zero into a plain 0.
    return a == 0 ? 0.0 : a;
}

// With a minimum of 100 and 82.50 counted the result is 17.50; once the minimum is reached it is
// 0, never negative.
double MinimumSpendTopUp(double minimum, double counted) {
    if (Cents(counted) < Cents(minimum)) return RoundCents(minimum - counted);
    return 0;
}

// The first match wins: special holiday, then weekday set 2, then set 1. A type left empty is
// passed over even on its day, and the standard type remains.
QString ChooseBillingType(const BillingChoices &c, const DayKind &day) {
    if (!c.type4.isEmpty() && day.specialHoliday) return c.type4;
    if (!c.type3.isEmpty() && day.weekdaySet2) return c.type3;
    if (!c.type2.isEmpty() && day.weekdaySet1) return c.type2;
    return c.standard;
}

LineRate RateForLine(bool discountOn, double discountRate, bool neverDiscounted) {
    // Without a discount the default LineRate is returned as it is.
    LineRate r;
    if (discountOn && !neverDiscounted) {
        r.rate = discountRate;
        r.text = FormatFloat("0.00", discountRate);
    }
    return r;
}

double TableMinimumSpend(const QString &tableNo) {
    const QVariant m =
        conn()->scalar("select t.[最低消费] from [包间信息] b join [包间类型] t on t.[房间类型]=b.[房间类型] "
                       "where b.[餐台号]=:cth order by b.rowid, t.rowid limit 1",
                       {{"cth", tableNo}});
    // A table or room type that is not found gives 0, which RecalcMinimumSpend takes as no
    // minimum.
    return m.isValid() ? m.toDouble() : 0.0;
}

QString BillingTypeForToday(const QString &roomType, const QDate &today) {
    Statement st(conn()->handle(), "select [标准计费方式],[计费2],[计费3],[计费4] from [包间类型] where "
                                   "[房间类型]=:bjlx order by rowid limit 1");
    st.bind({{"bjlx", roomType}});
    // An unknown room type gives an empty billing type.
    if (!st.step()) return {};
    BillingChoices c{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                     st.value(3).toString()};
    DayKind day;
    // Only the tests the room type can use are run, in the order they decide.
    if (!c.type4.isEmpty()) day.specialHoliday = holidayToday(today.toString("yyyy-MM-dd"), "ts");
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, so the stored digits must follow that.
    const QString weekday = QString::number(today.dayOfWeek());
    if (!day.specialHoliday && !c.type3.isEmpty()) day.weekdaySet2 = holidayToday(weekday, "pt2");
    if (!day.specialHoliday && !day.weekdaySet2 && !c.type2.isEmpty())
        day.weekdaySet1 = holidayToday(weekday, "pt1");
    return ChooseBillingType(c, day);
}

QString OpenBillNumber(const QString &tableNo) {
    const QVariant zdh = conn()->scalar(
        "select [帐单号] from [顾客开单] where [餐台号]=:cth order by rowid limit 1", {{"cth", tableNo}});
    // A table without an open bill yields kNoBill, which AddItemToBill refuses.
    return zdh.isValid() ? zdh.toString() : kNoBill;
}

// Only reads the tables and reserves nothing, so the number must be stored before the next one is
// asked for.
QString NextOpenBillNumber(const QDate &day) {
    const QString head = QStringLiteral("KD") + day.toString("yyyyMMdd");
    const QVariantMap range{{"lo", head + "0000"}, {"hi", head + "9999"}};
    int greatest = 0;
    // Takes the greatest number over all three tables, so one still used by consumption or
    // commission rows is not given out again.
    for (const char *table : {"顾客开单", "顾客消费", "员工提成"}) {
        const QVariant top =
            conn()->scalar(QStringLiteral("select max([帐单号]) from [%1] where [帐单号] between :lo and :hi")
                               .arg(QString::fromUtf8(table)),
                           range);
        // The head is 10 characters long, "KD" plus eight date digits, so the sequence starts at
        // position 10. Fixed width makes the text maximum the numeric one: "0012" gives 12, and
        // the next number ends in "0013".
        if (!top.isNull()) greatest = std::max(greatest, top.toString().mid(10, 4).toInt());
    }
    // A fifth digit would break both the width and the range query, so the day ends at 9999.
    if (greatest >= kMaxBillSequence)
        throw DocumentNumberError(QStringLiteral("%1的开单单号已用完（每天最多%2张），不能再开新的帐单！")
                                      .arg(day.toString("yyyy年M月d日"))
                                      .arg(kMaxBillSequence));
    return head + QStringLiteral("%1").arg(greatest + 1, 4, 10, QLatin1Char('0'));
}

qint64 InsertBillLine(const BillLine &l) {
    conn()->execute(kInsertLine, {{"zdh", l.zdh},
                                  {"cth", l.cth},
                                  {"xmbm", l.code},
                                  {"xfxm", l.name},
                                  {"xmdj", l.priceText},
                                  {"dzbl", l.rateText},
                                  {"xfsl", l.quantityText},
                                  {"xfje", l.amount},
                                  {"fws", l.waiter},
                                  {"xfsj", l.time},
                                  {"jzr", l.clerk}});
    // Has to be read before another insert on this connection.
    return conn()->lastInsertRowId();
}

double RecalcMinimumSpend(const QString &zdh, const QString &cth, double minimum, bool exempt) {
    // AddItemToBill calls this inside its own transaction, so Transaction must allow nesting.
    Transaction tx(conn());
    const QVariantMap bill{{"zdh", zdh}, {"cth", cth}};
    // For an exempt item the counted sum does not change, so the top-up line is left alone; the
    // total below is still renewed.
    if (!exempt && Cents(minimum) != 0) {
        // one sum instead of one goods lookup a line
        const double counted =
            conn()
                ->scalar(
                    "select sum(c.[消费金额]) from [顾客消费] c where c.[帐单号]=:zdh and c.[餐台号]=:cth "
                    "and c.[消费项目]<>:xm1 and c.[消费项目]<>:xm2 and not exists (select 1 from "
                    "[商品信息] g where g.[项目编码]=c.[项目编码] and g.[不最低消费]<>0)",
                    {{"zdh", zdh}, {"cth", cth}, {"xm1", kRoomFeeLine}, {"xm2", kTopUpLine}})
                .toDouble();
        // The sum leaves out the room fee, the top-up line itself and goods marked as not
        // counting. Including the old top-up would make it shrink on the next run.
        const double topUp = MinimumSpendTopUp(minimum, counted);
        // Changes an existing top-up line only; a bill without one gets none here.
        conn()->execute("update [顾客消费] set [项目单价]=:xmdj,[消费金额]=:xfje where [帐单号]=:zdh and "
                        "[餐台号]=:bjh and [消费项目]=:xfxm",
                        {{"xmdj", FormatFloat("0.00", topUp)},
                         {"xfje", topUp},
                         {"zdh", zdh},
                         {"bjh", cth},
                         {"xfxm", kTopUpLine}});
    }
    // Summed after the top-up is written, so the total includes its new amount.
    const double total = RoundCents(
        conn()
            ->scalar("select sum([消费金额]) from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth", bill)
            .toDouble());
    QVariantMap set = bill;
    set.insert("xfje", total);
    conn()->execute("update [顾客开单] set [消费金额]=:xfje where [帐单号]=:zdh and [餐台号]=:cth", set);
    tx.commit();
    return total;
}

AddItemResult AddItemToBill(const AddItemRequest &rq, AddedItem *out) {
    AddedItem added;
    Transaction tx(conn());
    // The bill is read again here: a table marked occupied may hold no open bill at all.
    if (rq.zdh == kNoBill ||
        conn()->scalar("select count(*) from [顾客开单] where [帐单号]=:zdh and [餐台号]=:cth",
                       {{"zdh", rq.zdh}, {"cth", rq.cth}})
                .toLongLong() == 0)
        return AddItemResult::NoOpenBill;

    QString category;
    bool exempt = false, neverDiscounted = false;
    {
        // The block ends the statement before the writes begin. Goods that are not found keep the
        // defaults: no category, not exempt, discount allowed.
        Statement g(conn()->handle(),
                    "select [提成类别],[提成比例/金额],[项目类别],[不最低消费],[不打折] from "
                    "[商品信息] where [项目编码]=:xmbm order by rowid limit 1");
        g.bind({{"xmbm", rq.code}});
        if (g.step()) {
            added.commissionKind = g.value(0).toInt();
            added.commission = g.value(1).toDouble();
            category = g.value(2).toString();
            exempt = g.value(3).toLongLong() != 0;
            neverDiscounted = g.value(4).toLongLong() != 0;
        }
    }
    {
        Statement d(conn()->handle(), "select [全场打折],[打折比率] from [全场打折]");
        const bool row = d.step();
        // Without a row in the discount table, the discount counts as off.
        added.rate = RateForLine(row && d.value(0).toLongLong() != 0, row ? d.value(1).toDouble() : 1,
                                 neverDiscounted);
    }
    const QString quantityText = FormatFloat("0.00", rq.quantity);
    BillLine line;
    line.zdh = rq.zdh;
    line.cth = rq.cth;
    line.rateText = added.rate.text;
    line.quantityText = quantityText;
    line.time = rq.time;
    line.clerk = rq.clerk;

    added.setMeal = category == kSetMealCategory;
    if (added.setMeal) {
        // The components are read completely before the first insert, so no query is open on the
        // connection while lines are written.
        QList<QPair<QString, QString>> parts;
        {
            Statement p(conn()->handle(),
                        "select [项目编号],[项目名称] from [套餐商品] where [套餐编号]=:tcbh order by rowid");
            p.bind({{"tcbh", rq.code}});
            while (p.step())
                parts.append({p.value(0).toString(), p.value(1).toString()});
        }
        for (const auto &part : parts) {
            line.code = part.first;
            line.name = part.second;
            // Components are listed at price 0 with the ordered quantity; the money is on the set
            // meal's own line, so the total counts it once.
            line.priceText = QStringLiteral("0.00");
            line.amount = 0;
            InsertBillLine(line);
        }
        added.components = parts.size();
    }

    added.amount = LineAmount(rq.quantity, rq.price, added.rate.rate);
    // The same BillLine served the components, so code, name, price and amount are all set anew.
    line.code = rq.code;
    line.name = rq.name;
    line.priceText = FormatFloat("0.00", rq.price);
    line.amount = added.amount;
    // Inserted after the components, so lineId is the ordered item's own line.
    added.lineId = InsertBillLine(line);

    conn()->execute(
        "insert into [新增消费] ([帐单号],[餐台号],[消费项目],[单价],[数量],[金额],[服务生],[消费时间],"
        "[记帐人]) values(:zdh,:cth,:xfxm,:dj,:sl,:je,:fws,:xfsj,:jzr)",
        {{"zdh", rq.zdh},
         {"cth", rq.cth},
         {"xfxm", rq.name},
         {"dj", rq.price},
         {"sl", rq.quantity},
         {"je", added.amount},
         {"fws", QStringLiteral("*")},
         {"xfsj", rq.time},
         {"jzr", rq.clerk}});

    // Comes after the insert so that the new line counts towards the minimum and the total.
    added.billTotal = RecalcMinimumSpend(rq.zdh, rq.cth, TableMinimumSpend(rq.cth), exempt);
    tx.commit();
    // Filled only after the commit; on NoOpenBill or an exception the caller's object is
    // untouched.
    if (out) *out = added;
    return AddItemResult::Added;
}
