/*
 * Posts top-ups, transfers, card replacements, deletions, redemptions and their reversal, each
 * within one Transaction on the main connection. Where a balance or points are changed, ReadMember
 * fetches the stored row inside that transaction, and the new value is worked out from it, not
 * from what a window showed. Refusals return before the first write and without a commit, and the
 * outcome goes back to the caller, which shows the messages. Statements run through one shared
 * query and member lookups through another, so a result must be copied out before that query is
 * used again.
 */
#include "members/memberpost.h"

#include "core/checkoutbill.h"
#include "core/docnumber.h"
#include "core/norviDM.h"
#include "members/memberrules.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "stock/stockmove.h"

namespace {
// Hands out the same dataset each time, so a statement must be executed, and its row read, before
// the next call. Old parameters are cleared so that none is carried into the new text.
Dataset *change(const QString &sql) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->clearParams();
    q->setSql(sql);
    return q;
}

// Writes the final balance and not a difference, so the caller must have read the old one in the
// same transaction; a change made in between would otherwise be lost.
void setBalance(const QString &number, double balance) {
    Dataset *q = change("update [会员信息] set [储值卡余额]=:czkye where [会员编号]=:hybh");
    q->setParam("czkye", balance);
    q->setParam("hybh", number);
    q->execSql();
}

void setPoints(const QString &number, qint64 points) {
    Dataset *q = change("update [会员信息] set [当前积分]=:dqjf where [会员编号]=:hybh");
    q->setParam("dqjf", points);
    q->setParam("hybh", number);
    q->execSql();
}

void insertTransferRow(const QString &number, const QString &name, const QString &kind, double amount,
                       const QDateTime &when, const QString &operatorName) {
    Dataset *q =
        change("insert into [会员转帐] ([会员编号],[会员姓名],[转帐类型],[转帐金额],[转帐时间],[经手人]) "
               "values(:hybh,:hyxm,:zzlx,:zzje,:zzsj,:jsr)");
    q->setParam("hybh", number);
    q->setParam("hyxm", name);
    q->setParam("zzlx", kind);
    q->setParam("zzje", amount);
    q->setParam("zzsj", when);
    q->setParam("jsr", operatorName);
    q->execSql();
}
} // namespace

// Copies the row into a value and closes the query, so two members can be held side by side, as
// PostTransfer does. For an unknown number found stays false, and callers check it before using
// the rest.
MemberRow ReadMember(const QString &number) {
    MemberRow m;
    Dataset *q = norviDMForm->ADOQ_hybhxx;
    q->close();
    q->setParam("hybh", number);
    q->open();
    if (!q->isEmpty()) {
        m.found = true;
        m.number = q->fieldByName("会员编号").asString();
        m.name = q->fieldByName("会员姓名").asString();
        m.cardType = q->fieldByName("会员卡类型").asString();
        m.phone = q->fieldByName("电话").asString();
        m.password = q->fieldByName("密码").asString();
        m.balance = q->fieldByName("储值卡余额").asFloat();
        m.points = q->fieldByName("当前积分").asInteger();
    }
    q->close();
    return m;
}

TopUpResult PostTopUp(const QString &memberNo, const QString &memberName, double paid, double credited,
                      const QString &operatorName) {
    // Rounded before anything is derived from them, so that balance, top-up row and bill agree to
    // the cent.
    paid = RoundCents(paid);
    credited = RoundCents(credited);
    TopUpResult r;
    Transaction tx(norviDMForm->mainADOC);
    const MemberRow m = ReadMember(memberNo);
    if (!m.found) {
        r.outcome = TopUpOutcome::NoMember;
        return r;
    }
    r.phone = m.phone;
    r.newBalance = BalanceAfter(m.balance, credited);
    // A negative credit is accepted as long as the card stays at zero or above: 30 with -20 leaves
    // 10, while 30 with -50 is refused and the stored 30 is returned.
    if (Cents(r.newBalance) < 0) {
        r.outcome = TopUpOutcome::NegativeBalance;
        r.newBalance = m.balance;
        return r;
    }
    setBalance(memberNo, r.newBalance);

    // One moment serves both the top-up row and the bill, so the two carry the same time.
    const QDateTime now = Now();
    Dataset *q = change(
        "insert into [会员充值] ([会员编号],[会员姓名],[充值时间],[本次充值金额],[折兑后金额],[收款人]) "
        "values(:hybh,:hyxm,:czsj,:czje,:dhje,:skr)");
    q->setParam("hybh", memberNo);
    q->setParam("hyxm", memberName);
    q->setParam("czsj", now);
    q->setParam("czje", paid);
    q->setParam("dhje", credited);
    q->setParam("skr", operatorName);
    q->execSql();

    // Taken only after the checks have passed, so a refused top-up does not ask for a number.
    r.billNo = IssueDocumentNumber("ZD", Today());
    CheckoutBillRow bill;
    bill.billNo = r.billNo;
    bill.grossAmount = credited;
    // Credit beyond the cash is booked as discount: 100 paid for 120 credited gives gross 120,
    // discount 20 and received 100, so gross less discount equals the cash.
    bill.discount = RoundCents(credited - paid);
    bill.received = paid;
    bill.cash = paid;
    bill.paidAt = now;
    bill.enteredAt = now;
    bill.cashier = operatorName;
    // The members window filters its bills by this exact text under 会员充值; both must change
    // together.
    bill.status = QStringLiteral("充值卡充值");
    bill.memberNo = memberNo;
    bill.memberName = memberName;
    InsertCheckoutBill(bill, norviDMForm->mainADOC);
    tx.commit();
    return r;
}

TransferResult PostTransfer(const QString &senderNo, const QString &receiverNo, const QString &receiverName,
                            double amount, const QString &operatorName) {
    amount = RoundCents(amount);
    TransferResult r;
    Transaction tx(norviDMForm->mainADOC);
    const MemberRow sender = ReadMember(senderNo);
    if (!sender.found) {
        r.outcome = TransferOutcome::NoSender;
        return r;
    }
    const MemberRow receiver = ReadMember(receiverNo);
    if (!receiver.found) {
        r.outcome = TransferOutcome::NoReceiver;
        return r;
    }
    // Both read by their key: the same stored number is the same card, whatever was typed. Writing
    // both balances of one card would keep only the receiver's.
    if (receiver.number == sender.number) {
        r.outcome = TransferOutcome::SameMember;
        return r;
    }
    if (receiver.cardType != kStoredValueCard) {
        r.outcome = TransferOutcome::ReceiverNotStoredValue;
        return r;
    }
    // The balances as stored now decide, not the one the dialog showed.
    r.senderBalance = BalanceAfter(sender.balance, -amount);
    // With 100 on the sender's card, 5 on the receiver's and an amount of 30, the results are 70
    // and 35. An amount of -30 would give 130 and -25, which the second check below refuses.
    r.receiverBalance = BalanceAfter(receiver.balance, amount);
    if (Cents(amount) > Cents(sender.balance)) {
        r.outcome = TransferOutcome::Insufficient;
        r.senderBalance = sender.balance;
        return r;
    }
    if (Cents(r.receiverBalance) < 0) {
        r.outcome = TransferOutcome::ReceiverInsufficient;
        r.senderBalance = sender.balance;
        r.receiverBalance = receiver.balance;
        return r;
    }
    r.senderName = sender.name;
    r.senderPhone = sender.phone;
    r.receiverPhone = receiver.phone;
    const QDateTime now = Now();
    // The sender's row carries the negated amount, so the two rows of a transfer add up to zero
    // and share one time. The kind stays 转出 for the sender even when the amount is negative.
    insertTransferRow(sender.number, sender.name, "转出", -amount, now, operatorName);
    insertTransferRow(receiver.number, receiverName, "转入", amount, now, operatorName);
    setBalance(sender.number, r.senderBalance);
    setBalance(receiver.number, r.receiverBalance);
    tx.commit();
    return r;
}

bool ReplaceCard(const QString &oldNo, const QString &newNo) {
    Transaction tx(norviDMForm->mainADOC);
    // The new number must be free; otherwise the histories of two members would run together under
    // it.
    if (ReadMember(newNo).found) return false;
    // The number is changed in each of these tables within one transaction, so history and member
    // stay joined. A further table that stores the member number has to be added here.
    static const char *tables[] = {"兑换商品记录", "会员充值", "会员转帐", "结帐单", "会员信息"};
    for (const char *t : tables) {
        // A table name cannot be bound as a parameter, so it is put into the text from the fixed
        // list above; the numbers themselves are bound.
        Dataset *q = change(
            QString("update [%1] set [会员编号]=:hybh2 where [会员编号]=:hybh1").arg(QString::fromUtf8(t)));
        q->setParam("hybh1", oldNo);
        q->setParam("hybh2", newNo);
        q->execSql();
    }
    tx.commit();
    return true;
}

void DeleteMember(const QString &number) {
    Transaction tx(norviDMForm->mainADOC);
    // Bills and redemption records are not deleted and keep the number, so ReverseRedemption can
    // meet a record whose member is gone.
    static const char *tables[] = {"会员充值", "会员转帐", "会员信息"};
    for (const char *t : tables) {
        Dataset *q = change(QString("delete from [%1] where [会员编号]=:hybh").arg(QString::fromUtf8(t)));
        q->setParam("hybh", number);
        q->execSql();
    }
    tx.commit();
}

RedeemResult PostRedemption(const QString &memberNo, const QString &memberName,
                            const QList<RedeemLine> &basket) {
    RedeemResult r;
    // The points of a line count for the whole line and are not multiplied by its quantity. The
    // total is checked before any row is written, so a basket is redeemed completely or not at
    // all.
    qint64 total = 0;
    for (const RedeemLine &l : basket)
        total += l.points;
    Transaction tx(norviDMForm->mainADOC);
    const MemberRow m = ReadMember(memberNo);
    if (!m.found) {
        r.outcome = RedeemOutcome::NoMember;
        return r;
    }
    qint64 points = m.points;
    if (points < total) {
        r.outcome = RedeemOutcome::NotEnoughPoints;
        r.pointsLeft = points;
        return r;
    }
    const QDateTime now = Now();
    for (const RedeemLine &l : basket) {
        Dataset *q = change(
            "insert into [兑换商品记录] ([会员编号],[会员姓名],[兑换时间],[项目编码],[项目名称],"
            "[兑换数量],[兑换分数],[剩余积分]) values(:hybh,:hyxm,:dhsj,:xmbm,:xmmc,:dhsl,:dhfs,:syjf)");
        q->setParam("hybh", memberNo);
        q->setParam("hyxm", memberName);
        q->setParam("dhsj", now);
        q->setParam("xmbm", l.code);
        q->setParam("xmmc", l.name);
        q->setParam("dhsl", l.quantity);
        q->setParam("dhfs", l.points);
        // Each row stores what is left after it: 100 points with lines of 30 and 20 record 70 and
        // 50, and the final 50 is written to the member.
        q->setParam("syjf", points - l.points);
        q->execSql();
        DeductSaleStock(l.code, double(l.quantity), false);
        points -= l.points;
    }
    setPoints(memberNo, points);
    tx.commit();
    r.pointsLeft = points;
    return r;
}

void ReverseRedemption(qint64 recordId) {
    Transaction tx(norviDMForm->mainADOC);
    Dataset *q = change("select * from [兑换商品记录] where [编号]=:bh");
    q->setParam("bh", recordId);
    q->open();
    // A record that is already gone ends the call quietly, so reversing it twice does not return
    // points or stock a second time.
    if (q->isEmpty()) {
        q->close();
        return;
    }
    // Copied out before the query is closed, because setPoints and the deletion below reuse the
    // same dataset.
    const QString memberNo = q->fieldByName("会员编号").asString();
    const QString code = q->fieldByName("项目编码").asString();
    const qint64 quantity = q->fieldByName("兑换数量").asInteger();
    const qint64 points = q->fieldByName("兑换分数").asInteger();
    q->close();
    const MemberRow m = ReadMember(memberNo);
    // Points are added to the current ones, which may have changed since the redemption. If the
    // member no longer exists, only the stock is corrected and the record removed.
    if (m.found) setPoints(memberNo, m.points + points);
    // The negative quantity turns the deduction round: 3 pieces redeemed are passed as -3.
    DeductSaleStock(code, -double(quantity), false);
    q = change("delete from [兑换商品记录] where [编号]=:bh");
    q->setParam("bh", recordId);
    q->execSql();
    tx.commit();
}
