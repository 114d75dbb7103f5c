/*
 * Takes back or gives away lines of an open bill. The entry functions check the selected grid row
 * and answer the operator early; ReturnLine and GiveLineAway then read the stored row again inside
 * a transaction and decide for themselves. A return adds a negative line, a gift rewrites the line
 * in place, and both add a slip row, recompute the minimum spend and adjust the commission before
 * committing. Their callers hold an outer transaction that also covers reopening the grid, so the
 * two transactions nest.
 */
#include "frontdesk/gktc.h"

#include "core/login.h"
#include "core/norviDM.h"
#include "frontdesk/billrules.h"
#include "frontdesk/commission.h"
#include "frontdesk/zjxf.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TgktcForm *gktcForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}

// These suffixes are stored as part of the item name and are how later checks recognise a return
// or a gift; changing the text would make rows already written unrecognisable.
const QString kReturned = QStringLiteral("(退)");
const QString kGiven = QStringLiteral("(赠)");

bool fixedLine(const QString &name) {
    return name == kRoomFeeLine || name == kTopUpLine;
}

// Price, rate and quantity stay text because a line may hold no number, such as the room-fee
// line's "---"; StrToFloatDef turns that into 0.
struct StoredLine {
    bool found = false;
    QString code, name, priceText, rateText, quantityText, waiter;
};

// The bill and table must match as well as the id, so a row that has left this bill comes back
// with found false.
StoredLine readLine(const QString &zdh, const QString &cth, qint64 id) {
    StoredLine l;
    Statement st(conn()->handle(),
                 "select [项目编码],[消费项目],[项目单价],[打折比例],[消费数量],[服务生] from "
                 "[顾客消费] where [编号]=:bh and [帐单号]=:zdh and [餐台号]=:cth");
    st.bind({{"bh", id}, {"zdh", zdh}, {"cth", cth}});
    if (!st.step()) return l;
    l.found = true;
    l.code = st.value(0).toString();
    l.name = st.value(1).toString();
    l.priceText = st.value(2).toString();
    l.rateText = st.value(3).toString();
    l.quantityText = st.value(4).toString();
    l.waiter = st.value(5).toString();
    return l;
}

// 不最低消费 and 项目类别 of a goods item (false and empty when it has no row).
struct GoodsFlags {
    bool exempt = false;
    QString category;
};
GoodsFlags goodsFlags(const QString &code) {
    GoodsFlags g;
    Statement st(
        conn()->handle(),
        "select [不最低消费],[项目类别] from [商品信息] where [项目编码]=:xmbm order by rowid limit 1");
    st.bind({{"xmbm", code}});
    if (st.step()) {
        g.exempt = st.value(0).toLongLong() != 0;
        g.category = st.value(1).toString();
    }
    return g;
}

// Matches by name, not by line: one return of an item bars a gift for any line of that exact name
// on the same bill and table.
bool hasReturn(const QString &zdh, const QString &cth, const QString &name) {
    return conn()
        ->scalar(
            "select 1 from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth and [消费项目]=:xfxm limit 1",
            {{"zdh", zdh}, {"cth", cth}, {"xfxm", name + kReturned}})
        .isValid();
}

void slipRow(const QString &zdh, const QString &cth, const QString &name, double price, double quantity,
             double amount, const QString &waiter, const QDateTime &time, const QString &clerk) {
    conn()->execute(
        "insert into [新增消费] ([帐单号],[餐台号],[消费项目],[单价],[数量],[金额],[服务生],[消费时间],"
        "[记帐人]) values(:zdh,:cth,:xfxm,:dj,:sl,:je,:fws,:xfsj,:jzr)",
        {{"zdh", zdh},
         {"cth", cth},
         {"xfxm", name},
         {"dj", price},
         {"sl", quantity},
         {"je", amount},
         {"fws", waiter},
         {"xfsj", time},
         {"jzr", clerk}});
}

QString clerk() {
    return LoginForm ? LoginForm->czry : QString();
}

Dataset *orderLines() {
    return norviDMForm->ADOQ_gkxf;
}
} // namespace

// Returns are stored with negative quantities, so the sum is already net: lines of 3 and 2 and a
// return of 1 leave 4. Lines with the same code count together, gifts included, since a gift keeps
// its code and quantity.
double ReturnableQuantity(const QString &zdh, const QString &cth, const QString &code) {
    return RoundCents(
        conn()
            ->scalar("select sum([消费数量]) from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth and "
                     "[项目编码]=:xmbm",
                     {{"zdh", zdh}, {"cth", cth}, {"xmbm", code}})
            .toDouble());
}

ReturnResult ReturnLine(const ReturnRequest &rq) {
    ReturnResult r;
    Transaction tx(conn());
    const StoredLine line = readLine(rq.zdh, rq.cth, rq.lineId);
    // Room-fee, top-up and return lines end here as well as missing ones; the status is still its
    // initial NoLine.
    if (!line.found || fixedLine(line.name) || StrToFloatDef(line.quantityText, 0) <= 0) return r;
    r.returnable = ReturnableQuantity(rq.zdh, rq.cth, line.code);
    // Compared in whole cents, since binary fractions can differ in the last digit: 0.1 + 0.2 is
    // not exactly 0.3, but both make 30.
    if (Cents(rq.quantity) > Cents(r.returnable)) {
        r.status = ReturnResult::TooMany;
        return r;
    }
    const double price = StrToFloatDef(line.priceText, 0);
    const double rate = StrToFloatDef(line.rateText, 0);
    const QString quantityText = "-" + FormatFloat("0.00", rq.quantity);
    const QString rateText = FormatFloat("0.00", rate);
    const GoodsFlags goods = goodsFlags(line.code);
    BillLine out;
    out.zdh = rq.zdh;
    out.cth = rq.cth;
    out.rateText = rateText;
    out.quantityText = quantityText;
    out.time = rq.time;
    out.clerk = rq.clerk;
    // A set meal gets a return line for each of its parts too. They carry the meal's quantity but
    // no money, so returning 2 meals writes -2.00 for each part at price 0.00, and the refund sits
    // on the meal's own line.
    if (goods.category == kSetMealCategory) {
        QList<QPair<QString, QString>> parts;
        {
            // Read into a list first, so that the statement is finished before the inserts begin.
            Statement p(conn()->handle(),
                        "select [项目编号],[项目名称] from [套餐商品] where [套餐编号]=:tcbh order by rowid");
            p.bind({{"tcbh", line.code}});
            while (p.step())
                parts.append({p.value(0).toString(), p.value(1).toString()});
        }
        for (const auto &part : parts) {
            out.code = part.first;
            out.name = part.second + kReturned;
            out.priceText = QStringLiteral("0.00");
            out.amount = 0;
            out.waiter = QStringLiteral("*");
            InsertBillLine(out);
        }
    }
    r.amount = -LineAmount(rq.quantity, price, rate);
    if (r.amount == 0) r.amount = 0; // never -0
    // The loop above may have overwritten these fields, so each is set again for the line itself.
    out.code = line.code;
    out.name = line.name + kReturned;
    out.priceText = FormatFloat("0.00", price);
    out.amount = r.amount;
    out.waiter = line.waiter;
    InsertBillLine(out);
    slipRow(rq.zdh, rq.cth, out.name, price, -rq.quantity, r.amount, line.waiter, rq.time, rq.clerk);
    // Runs after the insert so the new line is counted, and before the commit so bill and total
    // change together.
    RecalcMinimumSpend(rq.zdh, rq.cth, TableMinimumSpend(rq.cth), goods.exempt);
    CommissionOnReturn(rq.lineId, rq.quantity);
    tx.commit();
    r.status = ReturnResult::Returned;
    return r;
}

// The first check that fails decides the result; a return line counts as Returned by its negative
// quantity, an item already returned by hasReturn.
GiftResult GiveLineAway(const QString &zdh, const QString &cth, qint64 lineId, const QString &clerk,
                        const QDateTime &time) {
    Transaction tx(conn());
    const StoredLine line = readLine(zdh, cth, lineId);
    if (!line.found) return GiftResult::NoLine;
    if (fixedLine(line.name)) return GiftResult::NotAllowed;
    if (StrToFloatDef(line.quantityText, 0) < 0) return GiftResult::Returned;
    if (line.name.contains(kGiven)) return GiftResult::AlreadyGiven;
    if (hasReturn(zdh, cth, line.name)) return GiftResult::Returned;
    const QString name = line.name + kGiven;
    // Code and quantity stay: 2 pieces at 10.00 become 2 pieces at 0.00 with amount 0, so the
    // goods remain on the bill.
    conn()->execute("update [顾客消费] set [消费项目]=:xfxm,[项目单价]=:xmdj,[消费金额]=0 where [编号]=:bh",
                    {{"xfxm", name}, {"xmdj", QStringLiteral("0.00")}, {"bh", lineId}});
    slipRow(zdh, cth, name, 0, StrToFloatDef(line.quantityText, 0), 0, QStringLiteral("*"), time, clerk);
    RecalcMinimumSpend(zdh, cth, TableMinimumSpend(cth), goodsFlags(line.code).exempt);
    CommissionOnGift(lineId);
    tx.commit();
    return GiftResult::Given;
}

TgktcForm::TgktcForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("gktcForm");
    InstallAmountKeyFilter(Edit1);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TgktcForm::BitBtn1Click() {
    const QString text = Edit1->text().trimmed();
    const double n = StrToFloatDef(text, 0);
    // nothing to return: empty, "0", "0.0" or "."
    if (text.isEmpty() || Cents(n) <= 0) {
        ShowMessage("退单数量不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // ktsl dates from when the dialog was opened; this check only saves a posting, and ReturnLine
    // checks against the current figure.
    if (Cents(n) > Cents(ktsl)) {
        ShowMessage("退单数量有误，可退数量为：" + FormatFloat("0.00", ktsl), MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    ReturnResult r;
    try {
        // the grid is read inside the posting, so a failed read leaves nothing half done
        Transaction tx(conn());
        r = ReturnLine(ReturnRequest{zdh, cth, bh, n, clerk(), Now()});
        if (r.status == ReturnResult::Returned) zjxfForm->openLines();
        tx.commit();
    } catch (const DbError &) {
        orderLines()->close(); // it may show lines that were just rolled back
        throw;
    }
    // The returnable quantity shrank while the dialog was open: take over the new limit and let
    // the operator correct the entry.
    if (r.status == ReturnResult::TooMany) {
        ktsl = r.returnable;
        Label3->setText("可退数量：" + FormatFloat("0.00", ktsl));
        ShowMessage("退单数量有误，可退数量为：" + FormatFloat("0.00", ktsl), MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    if (r.status == ReturnResult::NoLine) {
        ShowMessage("此消费项目已不在当前帐单中！", MsgIcon::Warning);
        reject();
        return;
    }
    accept();
}

void OpenReturnDialog() {
    Dataset *ds = orderLines();
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString name = ds->fieldByName("消费项目").asString();
    if (fixedLine(name)) {
        ShowMessage("该消费项目不能进行退单！", MsgIcon::Warning);
        return;
    }
    // Return lines have a negative quantity and cannot be returned again.
    if (StrToFloatDef(ds->fieldByName("数量").asString(), 0) <= 0) return;
    TgktcForm *f = gktcForm;
    f->zdh = zjxfForm->zdh;
    f->cth = ds->fieldByName("餐台号").asString();
    f->xmdj = StrToFloatDef(ds->fieldByName("单价").asString(), 0);
    f->dzbl = StrToFloatDef(ds->fieldByName("打折比例").asString(), 0);
    f->fws = ds->fieldByName("服务生").asString();
    f->bh = ds->fieldByName("编号").asInteger();
    f->xmbm = ds->fieldByName("项目编码").asString();
    f->xfxm = name;
    f->ktsl = ReturnableQuantity(f->zdh, f->cth, f->xmbm);
    f->Edit1->setText("1");
    f->Label3->setText("可退数量：" + FormatFloat("0.00", f->ktsl));
    ShowModal(f);
}

void GiveSelectedLineAway() {
    Dataset *ds = orderLines();
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString name = ds->fieldByName("消费项目").asString();
    const QString zdh = zjxfForm->zdh;
    const QString cth = ds->fieldByName("餐台号").asString();
    // These checks run on the grid's copy so the operator is told before being asked; GiveLineAway
    // repeats them because the bill can change while the question is open.
    if (fixedLine(name)) {
        ShowMessage("该消费项目不能进行赠单！", MsgIcon::Warning);
        return;
    }
    if (StrToFloatDef(ds->fieldByName("数量").asString(), 0) < 0) {
        ShowMessage("此消费项目已经退单！", MsgIcon::Error);
        return;
    }
    if (name.contains(kGiven)) {
        ShowMessage("此消费项目已经赠送！", MsgIcon::Error);
        return;
    }
    if (hasReturn(zdh, cth, name)) {
        ShowMessage("此消费项目已经退单！", MsgIcon::Error);
        return;
    }
    if (!AskOkCancel("赠送此消费项目吗？")) return;
    const qint64 id = ds->fieldByName("编号").asInteger();
    GiftResult r;
    try {
        Transaction tx(conn());
        r = GiveLineAway(zdh, cth, id, clerk(), Now());
        if (r == GiftResult::Given) zjxfForm->openLines();
        tx.commit();
    } catch (const DbError &) {
        orderLines()->close();
        throw;
    }
    // Messages wait until the transaction has ended, so an open box does not hold it.
    switch (r) {
    case GiftResult::Given:
        break;
    case GiftResult::Returned:
        ShowMessage("此消费项目已经退单！", MsgIcon::Error);
        break;
    case GiftResult::AlreadyGiven:
        ShowMessage("此消费项目已经赠送！", MsgIcon::Error);
        break;
    case GiftResult::NotAllowed:
        ShowMessage("该消费项目不能进行赠单！", MsgIcon::Warning);
        break;
    case GiftResult::NoLine:
        ShowMessage("此消费项目已不在当前帐单中！", MsgIcon::Warning);
        break;
    }
}
