/*
 * Books a checkout in one transaction, either turning a table's open bill into a stored one or
 * completing a bill left on credit. PostCheckout first runs its checks, each of which can roll
 * back and return a status, and then writes the bill, the stock and table changes, and last the
 * member's row. The lines come from a work table that must match the open bill, because the
 * original rows are deleted at the end. The table pictures change after the commit, from lists
 * gathered inside the transaction.
 */
#include "frontdesk/checkoutpost.h"

#include "core/checkoutbill.h"
#include "core/docnumber.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/checkouttotals.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "stock/stockmove.h"

#include <QVector>

namespace {

// What the stock needs of each line of the work table, in table order.
struct WorkLine {
    // The quantity stays the text read from the work table and goes to DeductSaleStock in that
    // form.
    QString code, quantity;
};

// Copies the rows out, so this dataset is gone before the caller starts moving stock.
QVector<WorkLine> readWorkTable(Connection *c) {
    Dataset q(c);
    q.setSql("select [项目编码],[消费数量] from [临时结帐单] order by rowid");
    q.open();
    QVector<WorkLine> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        out << WorkLine{q.fields(0).asString(), q.fields(1).asString()};
    return out;
}

// Whether the work table holds exactly the lines of the open bill `bill`: each of its rows one
// line of the bill (by [编号], on its table and item), every line of the bill once.
bool workTableIsTheBills(Connection *c, const QString &bill) {
    Dataset q(c);
    // `is` lets a NULL table or item match a NULL one, which = would not. The coalesce turns the
    // NULL sum of an empty work table into 0, so an empty work table matches a bill that has no
    // lines.
    q.setSql("select count(*),count(distinct t.[编号]),coalesce(sum(exists(select 1 from [顾客消费] l where "
             "l.[编号]=t.[编号] and l.[帐单号]=:zdh and l.[餐台号] is t.[餐台号] and l.[项目编码] is "
             "t.[项目编码])),0),(select count(*) from [顾客消费] where [帐单号]=:zdh) from [临时结帐单] t");
    q.setParam("zdh", bill);
    q.open();
    const qint64 rows = q.fields(0).asInteger();
    return q.fields(1).asInteger() == rows && q.fields(2).asInteger() == rows &&
           q.fields(3).asInteger() == rows;
}

QString orStar(const QString &s) {
    return s.isEmpty() ? QStringLiteral("*") : s;
}

} // namespace

// None leaves the switch and gets the paid status below it. A new box needs its own case, or its
// bills would be stored as paid.
QString CheckoutStatusText(CheckoutBox box) {
    switch (box) {
    case CheckoutBox::Credit:
        return QStringLiteral("挂帐");
    case CheckoutBox::Free:
        return QStringLiteral("免费");
    case CheckoutBox::Cancelled:
        return QStringLiteral("退单");
    case CheckoutBox::None:
        break;
    }
    return QStringLiteral("已结帐");
}

// Take 80 to collect and a deposit of 50. At a table, cash gives received 130 and cash 130, while
// a stored-value card gives 50 in both and `paid` under the card. In a settlement, cash gives
// received 130 but cash 80, and a card gives 0 in both with `paid` under the card. A boxed bill
// keeps its payment kind with zero amounts.
CheckoutPayment SinglePayment(bool storedValue, bool boxed, bool settlement, double collect, double paid,
                              double deposit) {
    CheckoutPayment p;
    p.kind = storedValue ? QStringLiteral("储值卡") : QStringLiteral("现金");
    if (boxed) return p;
    if (settlement) {
        p.received = storedValue ? 0 : StoredAmount(collect + deposit);
        p.cash = storedValue ? 0 : StoredAmount(collect);
        p.card = storedValue ? StoredAmount(paid) : 0;
        return p;
    }
    p.received = StoredAmount(storedValue ? deposit : collect + deposit);
    p.cash = p.received;
    p.card = storedValue ? StoredAmount(paid) : 0;
    return p;
}

// All refusals come before the first write, so a new check belongs above the settlement branch.
// The two table lists are declared outside the transaction's work because they are used after the
// commit; a settlement leaves them empty.
CheckoutPostResult PostCheckout(const CheckoutPostInput &in) {
    Connection *c = norviDMForm->mainADOC;
    CheckoutPostResult r;
    const bool boxed = in.box != CheckoutBox::None;
    const bool member = !in.memberNo.isEmpty();
    const QString signer = orStar(in.signer);
    const QString remark = orStar(in.remark.trimmed());
    const QDateTime now = Now();
    QStringList freedTables, reservedTables;

    Transaction tx(c);

    // What is settled must still be there: the open bill of a table, or the bill still on credit.
    {
        Dataset still(c);
        if (in.settlement) {
            still.setSql("select 1 from [结帐单] where [帐单号]=:zdh and [结帐状态]=:gz");
            still.setParam("zdh", in.settledBillNo);
            still.setParam("gz", QStringLiteral("挂帐"));
        } else {
            still.setSql("select 1 from [顾客开单] where [帐单号]=:zdh");
            still.setParam("zdh", in.openBillNo);
        }
        still.open();
        if (still.isEmpty()) {
            tx.rollback();
            r.status = in.settlement ? CheckoutPostResult::NotOnCredit : CheckoutPostResult::NoOpenBill;
            return r;
        }
    }

    // Only the bill's own lines are posted and deleted with it.
    if (!in.settlement && !workTableIsTheBills(c, in.openBillNo)) {
        tx.rollback();
        r.status = CheckoutPostResult::NotTheBillsLines;
        return r;
    }

    // The card pays from its stored balance, read here, never from what a label showed.
    qint64 points = 0;
    // These start from the stored figures and are written back together at the end, so a posting
    // that changes just one of them must still carry the other two.
    bool collects = false;
    double spent = 0;
    if (member) {
        Dataset m(c);
        m.setSql(
            "select [会员卡类型],[储值卡余额],[当前积分],[消费积分],[累计消费金额] from [会员信息] where "
            "[会员编号]=:hybh");
        m.setParam("hybh", in.memberNo);
        m.open();
        r.hasCard = !m.isEmpty();
        if (r.hasCard) {
            r.cardType = m.fields(0).asString();
            r.storedBalance = StoredAmount(m.fields(1).asFloat());
            points = m.fields(2).asInteger();
            collects = m.fields(3).asBoolean();
            spent = m.fields(4).asFloat();
        }
    }
    // Tested at cents, so a deduction that rounds to zero is no debit. A negative one is: with a
    // balance of 100, a deduction of -5 passes the check below and leaves 105. A deduction of 120
    // against that balance is refused as short.
    const bool debit = member && !boxed && Cents(in.cardDeduction) != 0;
    if (debit) {
        // nothing is ever booked to a card that has no member, nor topped up for one
        if (!r.hasCard || Cents(in.cardDeduction) > Cents(r.storedBalance)) {
            tx.rollback();
            r.status = r.hasCard ? CheckoutPostResult::ShortBalance : CheckoutPostResult::NoMember;
            return r;
        }
        // Changes the figure in memory; the member's row is updated near the end, with spending
        // and points.
        r.storedBalance = StoredAmount(r.storedBalance - in.cardDeduction);
    }

    if (in.settlement) {
        const CheckoutPayment &p = in.payment;
        // The discount column includes the sign-off: 10 off and 3 signed off store 13 there and 3
        // in the sign-off column. The deposit and gross amount of the credit bill stay as they
        // were. The where clause needs no status, as the check above read it in this same
        // transaction.
        c->execute("update [结帐单] set [优惠金额]=:yhje,[实收金额]=:ssje,[签单/抹零]=:jd,[签单人]=:jdr,"
                   "[收款方式]=:skfs,[现金]=:xj,[储值卡]=:czk,[代金券]=:djq,[信用卡]=:xyk,[信用卡号]=:xykh,"
                   "[收款时间]=:sksj,[收款人]=:skr,[结帐状态]=:jzzt,[结帐备注]=:jzbz where [帐单号]=:zdh",
                   {{"yhje", StoredAmount(in.discount + in.signOff)},
                    {"ssje", boxed ? 0.0 : p.received},
                    {"jd", StoredAmount(in.signOff)},
                    {"jdr", signer},
                    {"skfs", p.kind},
                    {"xj", boxed ? 0.0 : p.cash},
                    {"czk", boxed ? 0.0 : p.card},
                    {"djq", boxed ? 0.0 : p.voucher},
                    {"xyk", boxed ? 0.0 : p.creditCard},
                    {"xykh", p.creditCardNo},
                    {"sksj", now},
                    {"skr", in.cashier},
                    {"jzzt", CheckoutStatusText(in.box)},
                    {"jzbz", remark},
                    {"zdh", in.settledBillNo}});
        r.billNo = in.settledBillNo;
    } else {
        // Issued after the refusals, so a refused checkout uses up no number.
        r.billNo = IssueDocumentNumber("ZD", Today());
        const CheckoutPayment &p = in.payment;
        CheckoutBillRow bill;
        bill.billNo = r.billNo;
        bill.tableNo = in.tableNo;
        bill.deposit = boxed || p.depositInCash ? 0.0 : StoredAmount(in.deposit);
        bill.grossAmount = StoredAmount(in.grossAmount);
        bill.discount = StoredAmount(in.discount + in.signOff);
        bill.received = boxed ? 0.0 : p.received;
        bill.signOff = StoredAmount(in.signOff);
        bill.signer = signer;
        bill.paymentKind = p.kind;
        bill.cash = boxed ? 0.0 : p.cash;
        bill.card = boxed ? 0.0 : p.card;
        bill.voucher = boxed ? 0.0 : p.voucher;
        bill.creditCard = boxed ? 0.0 : p.creditCard;
        bill.creditCardNo = p.creditCardNo;
        bill.paidAt = now;
        bill.enteredAt = in.entered;
        bill.cashier = in.cashier;
        bill.status = CheckoutStatusText(in.box);
        if (member) {
            bill.memberNo = in.memberNo;
            bill.memberName = in.memberName;
        }
        bill.remark = remark;
        InsertCheckoutBill(bill, c);

        // Stock moves and lines are stored whatever the box, so a credit or free bill goes through
        // here as well.
        for (const WorkLine &l : readWorkTable(c))
            DeductSaleStock(l.code, l.quantity, true, c);
        // Each line gets the checkout's table number, even when it was entered at another table of
        // a merged bill. Amounts are rounded to cents here, as the header figures are.
        c->execute(
            "insert into [结帐清单] "
            "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
            "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) select :zdh,:cth,[项目编码],[消费项目],"
            "[项目单价],[打折比例],[消费数量],round([消费金额],2),[消费时间],:xfjssj,[记帐人],[服务生] from "
            "[临时结帐单] order by rowid",
            {{"zdh", r.billNo}, {"cth", in.tableNo}, {"xfjssj", now}});
        // The commission rows of each line carry the rate it was sold at.
        c->execute(
            "update [员工提成] set [打折比例]=(select cast(t.[打折比例] as real) from [临时结帐单] t where "
            "t.[编号]=[员工提成].[标记编号] and t.[消费项目] not in (:fy,:zd) order by t.rowid limit 1) "
            "where [标记编号] in (select [编号] from [临时结帐单] where [消费项目] not in (:fy,:zd))",
            {{"fy", kRoomFeeLine}, {"zd", kMinimumSpendLine}});

        // One bill number can be open at several tables after a merge. They are listed now because
        // the delete below removes the rows that name them. The reservation test is the same as in
        // the update that follows, so the pictures agree with the stored states.
        Dataset tables(c);
        tables.setSql(
            "select [餐台号],exists(select 1 from [预订包间] where [餐台编号]=[顾客开单].[餐台号] and "
            "[预订状态]=:ydzt) from [顾客开单] where [帐单号]=:zdh order by rowid");
        tables.setParam("zdh", in.openBillNo);
        tables.setParam("ydzt", QStringLiteral("预订中"));
        tables.open();
        for (tables.first(); !tables.eof(); tables.next())
            (tables.fields(1).asBoolean() ? reservedTables : freedTables) << tables.fields(0).asString();
        // A table with a pending reservation waits for its guests; the others are free.
        c->execute(
            "update [包间信息] set [餐台状态]=case when exists(select 1 from [预订包间] where "
            "[餐台编号]=[包间信息].[餐台号] and [预订状态]=:ydzt) then :yd else :kg end where [餐台号] in "
            "(select [餐台号] from [顾客开单] where [帐单号]=:zdh)",
            {{"ydzt", QStringLiteral("预订中")},
             {"yd", QStringLiteral("预订")},
             {"kg", QStringLiteral("可供")},
             {"zdh", in.openBillNo}});
        // Must stay after the table update, whose subselect finds the bill's tables through these
        // rows.
        c->execute("delete from [顾客开单] where [帐单号]=:zdh", {{"zdh", in.openBillNo}});
        c->execute("delete from [顾客消费] where [帐单号]=:zdh", {{"zdh", in.openBillNo}});
    }

    // Spending and points, in both modes, for a member's bill that is paid; with the card's new
    // balance in the same row write.
    const bool credit = member && !boxed && r.hasCard;
    // This flag is about crediting the member, not about CheckoutBox::Credit, which is boxed and
    // so excluded. A bill left on credit adds spending and points when its settlement is posted as
    // paid.
    if (credit) {
        Dataset st(c);
        st.setSql("select [启用积分],[消费积分] from [会员设置]");
        st.open();
        const bool pointsOn = !st.isEmpty() && st.fields(0).asBoolean();
        const double yuanPerPoint = st.isEmpty() ? 0 : st.fields(1).asFloat();
        // Points need both the general setting and the member's own flag; a missing settings row
        // switches them off. Spending grows either way, by the lines' total rather than by what
        // the card paid: 1000 plus 88.50 gives 1088.50.
        if (pointsOn && collects) points += PointsEarned(in.linesTotal, yuanPerPoint);
        spent = StoredAmount(spent + in.linesTotal);
    }
    if (debit || credit)
        c->execute("update [会员信息] set [储值卡余额]=:czkye,[累计消费金额]=:ljxfje,[当前积分]=:dqjf where "
                   "[会员编号]=:hybh",
                   {{"czkye", r.storedBalance}, {"ljxfje", spent}, {"dqjf", points}, {"hybh", in.memberNo}});

    // The pictures cannot be rolled back, so they wait for this commit; a failure before it leaves
    // them unchanged.
    tx.commit();

    // The board follows what was committed; its counters wait for the minute's refresh.
    if (mainForm) {
        for (const QString &t : freedTables)
            SetTableImage(t, 0);
        for (const QString &t : reservedTables)
            SetTableImage(t, 2);
    }
    return r;
}
