#include "frontdesk/checkoutpost.h"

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

struct WorkLine {
    qint64 id = 0;
    QString code, name, price, rate, quantity, waiter, clerk;
    double amount = 0;
    QVariant when;
};

QVector<WorkLine> readWorkTable(Connection *c) {
    Dataset q(c);
    q.setSql("select [编号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],[消费金额],[服务生],"
             "[消费时间],[记帐人] from [临时结帐单] order by rowid");
    q.open();
    QVector<WorkLine> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        WorkLine l;
        l.id = q.fields(0).asInteger();
        l.code = q.fields(1).asString();
        l.name = q.fields(2).asString();
        l.price = q.fields(3).asString();
        l.rate = q.fields(4).asString();
        l.quantity = q.fields(5).asString();
        l.amount = q.fields(6).asFloat();
        l.waiter = q.fields(7).asString();
        l.when = q.fields(8).value();
        l.clerk = q.fields(9).asString();
        out << l;
    }
    return out;
}

QString orStar(const QString &s) {
    return s.isEmpty() ? QStringLiteral("*") : s;
}

} // namespace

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

    // The card pays from its stored balance, read here, never from what a label showed.
    if (member) {
        Dataset m(c);
        m.setSql("select [会员卡类型],[储值卡余额] from [会员信息] where [会员编号]=:hybh");
        m.setParam("hybh", in.memberNo);
        m.open();
        r.hasCard = !m.isEmpty();
        if (r.hasCard) {
            r.cardType = m.fields(0).asString();
            r.storedBalance = StoredAmount(m.fields(1).asFloat());
        }
    }
    if (member && !boxed && Cents(in.cardDeduction) != 0) {
        if (!r.hasCard || Cents(in.cardDeduction) > Cents(r.storedBalance)) {
            tx.rollback();
            r.status = CheckoutPostResult::ShortBalance;
            return r;
        }
        r.storedBalance = StoredAmount(r.storedBalance - in.cardDeduction);
        c->execute("update [会员信息] set [储值卡余额]=:czkye where [会员编号]=:hybh",
                   {{"czkye", r.storedBalance}, {"hybh", in.memberNo}});
    }

    if (in.settlement) {
        const CheckoutPayment &p = in.payment;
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
                    {"xykh", p.creditCardNo.isEmpty() ? QStringLiteral("*") : p.creditCardNo},
                    {"sksj", now},
                    {"skr", in.cashier},
                    {"jzzt", CheckoutStatusText(in.box)},
                    {"jzbz", remark},
                    {"zdh", in.settledBillNo}});
        r.billNo = in.settledBillNo;
    } else {
        r.billNo = IssueDocumentNumber("ZD", Today());
        const CheckoutPayment &p = in.payment;
        c->execute(
            "insert into [结帐单] ([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
            "[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],"
            "[收款人],[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注]) values(:zdh,:cth,:yj,"
            ":xfje,:yhje,:ssje,:jd,:jdr,:skfs,:xj,:czk,:djq,:xyk,:xykh,:sksj,:jdsj,:skr,:jzzt,:dqzt,"
            ":hybh,:hyxm,:jzbz)",
            {{"zdh", r.billNo},
             {"cth", in.tableNo},
             {"yj", boxed ? 0.0 : StoredAmount(in.deposit)},
             {"xfje", StoredAmount(in.grossAmount)},
             {"yhje", StoredAmount(in.discount + in.signOff)},
             {"ssje", boxed ? 0.0 : p.received},
             {"jd", StoredAmount(in.signOff)},
             {"jdr", signer},
             {"skfs", p.kind},
             {"xj", boxed ? 0.0 : p.cash},
             {"czk", boxed ? 0.0 : p.card},
             {"djq", boxed ? 0.0 : p.voucher},
             {"xyk", boxed ? 0.0 : p.creditCard},
             {"xykh", p.creditCardNo.isEmpty() ? QStringLiteral("*") : p.creditCardNo},
             {"sksj", now},
             {"jdsj", in.entered},
             {"skr", in.cashier},
             {"jzzt", CheckoutStatusText(in.box)},
             {"dqzt", QStringLiteral("已离店")},
             {"hybh", member ? in.memberNo : QStringLiteral("*")},
             {"hyxm", member ? in.memberName : QStringLiteral("*")},
             {"jzbz", remark}});

        for (const WorkLine &l : readWorkTable(c)) {
            DeductSaleStock(l.code, l.quantity, true, c);
            c->execute(
                "insert into [结帐清单] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],"
                "[消费数量],[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values(:zdh,:cth,"
                ":xmbm,:xfxm,:xmdj,:dzbl,:xfsl,:ysje,:rzsj,:xfjssj,:jzr,:fws)",
                {{"zdh", r.billNo},
                 {"cth", in.tableNo},
                 {"xmbm", l.code},
                 {"xfxm", l.name},
                 {"xmdj", l.price},
                 {"dzbl", l.rate},
                 {"xfsl", l.quantity},
                 {"ysje", StoredAmount(l.amount)},
                 {"rzsj", l.when},
                 {"xfjssj", now},
                 {"jzr", l.clerk},
                 {"fws", l.waiter}});
            if (l.name != kRoomFeeLine && l.name != kMinimumSpendLine)
                c->execute("update [员工提成] set [打折比例]=:dzbl where [标记编号]=:bjbh",
                           {{"dzbl", StrToFloatDef(l.rate, 0)}, {"bjbh", l.id}});
        }

        Dataset tables(c);
        tables.setSql("select [餐台号] from [顾客开单] where [帐单号]=:zdh order by rowid");
        tables.setParam("zdh", in.openBillNo);
        tables.open();
        for (tables.first(); !tables.eof(); tables.next()) {
            const QString table = tables.fields(0).asString();
            const bool reserved =
                c->scalar("select 1 from [预订包间] where [餐台编号]=:ctbh and [预订状态]=:ydzt limit 1",
                          {{"ctbh", table}, {"ydzt", QStringLiteral("预订中")}})
                    .isValid();
            c->execute(
                "update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                {{"ctzt", reserved ? QStringLiteral("预订") : QStringLiteral("可供")}, {"cth", table}});
            (reserved ? reservedTables : freedTables) << table;
        }
        c->execute("delete from [顾客开单] where [帐单号]=:zdh", {{"zdh", in.openBillNo}});
        c->execute("delete from [顾客消费] where [帐单号]=:zdh", {{"zdh", in.openBillNo}});
    }

    // Spending and points, in both modes, for a member's bill that is paid.
    if (member && !boxed && r.hasCard) {
        Dataset s(c);
        s.setSql("select [启用积分],[消费积分] from [会员设置]");
        s.open();
        const bool pointsOn = !s.isEmpty() && s.fields(0).asBoolean();
        const double yuanPerPoint = s.isEmpty() ? 0 : s.fields(1).asFloat();
        Dataset m(c);
        m.setSql("select [当前积分],[消费积分],[累计消费金额] from [会员信息] where [会员编号]=:hybh");
        m.setParam("hybh", in.memberNo);
        m.open();
        const qint64 points = m.fields(0).asInteger();
        const bool collects = m.fields(1).asBoolean();
        const double spent = m.fields(2).asFloat();
        c->execute("update [会员信息] set [累计消费金额]=:ljxfje where [会员编号]=:hybh",
                   {{"ljxfje", StoredAmount(spent + in.linesTotal)}, {"hybh", in.memberNo}});
        if (pointsOn && collects)
            c->execute("update [会员信息] set [当前积分]=:dqjf where [会员编号]=:hybh",
                       {{"dqjf", points + PointsEarned(in.linesTotal, yuanPerPoint)}, {"hybh", in.memberNo}});
    }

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
