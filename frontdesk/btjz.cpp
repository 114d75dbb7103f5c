#include "frontdesk/btjz.h"

#include "core/checkoutbill.h"
#include "core/docnumber.h"
#include "core/login.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/posting.h"
#include "frontdesk/kcwm.h"
#include "frontdesk/lsdreport.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"
#include "stock/stockmove.h"

TbtjzForm *btjzForm = nullptr;

namespace {
// Empty when there is no login window.
QString currentOperator() {
    return LoginForm ? LoginForm->czry : QString();
}

struct CartRow {
    QString code, name, clerk;
    double price, rate, quantity, amount;
    QVariant at;
};
} // namespace

CounterSale PostCounterSale(double payment, const QString &cashier) {
    Connection *conn = norviDMForm->mainADOC;
    CounterSale sale;
    Transaction tx(conn);
    QList<CartRow> rows;
    {
        Statement st(conn->handle(), "select [项目编码],[项目名称],[单价],[打折比例],[数量],[金额],[记帐人],"
                                     "[入帐时间] from [快餐外卖] order by rowid");
        while (st.step())
            rows.push_back({st.value(0).toString(), st.value(1).toString(), st.value(6).toString(),
                            st.value(2).toDouble(), st.value(3).toDouble(), st.value(4).toDouble(),
                            st.value(5).toDouble(), st.value(7)});
    }
    if (rows.isEmpty()) return sale;
    double total = 0;
    for (const CartRow &r : rows)
        total += r.amount;
    total = RoundCents(total);
    if (Cents(payment) < Cents(total)) {
        sale.outcome = CounterSale::ShortPayment;
        sale.amount = total;
        return sale;
    }

    const QDateTime now = Now();
    const QString number = IssueDocumentNumber("PK", Today());
    CheckoutBillRow bill;
    bill.billNo = number;
    bill.grossAmount = total;
    bill.received = total;
    bill.cash = total;
    bill.paidAt = now;
    bill.enteredAt = now;
    bill.cashier = cashier;
    bill.status = QStringLiteral("已结帐");
    InsertCheckoutBill(bill, norviDMForm->mainADOC);
    Dataset *q = norviDMForm->ADOQ_change;
    for (const CartRow &r : rows) {
        q->close();
        q->setSql(
            "insert into [结帐清单] "
            "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
            "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values(:zdh,:cth,:xmbm,:xfxm,:xmdj,"
            ":dzbl,:xfsl,:ysje,:rzsj,:xfjssj,:jzr,:fws)");
        q->setParam("zdh", number);
        q->setParam("cth", "*");
        q->setParam("xmbm", r.code);
        q->setParam("xfxm", r.name);
        // the cart's own numbers as text: "0.00" would store 0.13 for the 0.125 that leaves the stock
        q->setParam("xmdj", FloatToStr(r.price));
        q->setParam("dzbl", FloatToStr(r.rate));
        q->setParam("xfsl", FloatToStr(r.quantity));
        q->setParam("ysje", r.amount);
        q->setParam("rzsj", r.at);
        q->setParam("xfjssj", now);
        q->setParam("jzr", r.clerk);
        q->setParam("fws", "*");
        q->execSql();
        DeductSaleStock(r.code, r.quantity, true, conn);
    }
    // the cart leaves with the sale, so a sale is never in the cart and in the books at once
    conn->execute("delete from [快餐外卖]");
    tx.commit();
    sale.outcome = CounterSale::Posted;
    sale.number = number;
    sale.amount = total;
    sale.change = RoundCents(payment - total);
    return sale;
}

TbtjzForm::TbtjzForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("btjzForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { CurrencyEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TbtjzForm::prepare(const QString &saleNo, double total) {
    storedNumber.clear();
    nextNumber.clear();
    Label8->setText(saleNo);
    const QString amount = FormatFloat("0.00", total);
    Label9->setText(amount);
    Label10->setText(amount);
    Label11->setText(amount);
    CurrencyEdit1->setValue(total);
    Label12->setText("0.00");
}

void TbtjzForm::CurrencyEdit1Change() {
    Label12->setText(
        FormatFloat("0.00", RoundCents(CurrencyEdit1->value() - StrToFloatDef(Label11->text()))));
}

void TbtjzForm::BitBtn1Click() {
    if (!AskOkCancel("确定要结帐吗？")) return;
    const double payment = CurrencyEdit1->value();
    if (Cents(payment) < Cents(StrToFloatDef(Label11->text()))) {
        ShowMessage("支付金额不足！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    }
    const QString cashier = currentOperator();
    Dataset *cart = norviDMForm->ADODS_kcwm;
    CounterSale sale;
    RenderedReport slip;
    QString numberError;
    nextNumber.clear();
    try {
        // What the slip and the next sale show is read before the commit, so that nothing after
        // it can turn a stored sale into an error.
        Transaction tx(norviDMForm->mainADOC);
        const VenueData venue = VenueSlipData();
        sale = PostCounterSale(payment, cashier);
        if (sale.outcome == CounterSale::Posted) {
            // the cart's dataset still holds the rows it was opened with: the slip prints them
            lsdreportForm->Fill(venue, cart, FormatFloat("0.00", payment), FormatFloat("0.00", sale.change),
                                sale.number, cashier);
            slip = lsdreportForm->Prepare();
            try {
                if (kcwmForm) nextNumber = kcwmForm->readNextSale();
            } catch (const DocumentNumberError &e) {
                // the day's numbers ran out after this sale: it is stored all the same
                numberError = e.message();
            }
            tx.commit();
        }
    } catch (const DbError &) {
        if (kcwmForm) RefreshAfterFailure([] { kcwmForm->showStoredCart(); });
        throw;
    }
    if (sale.outcome == CounterSale::ShortPayment) {
        // the cart changed under the window: the amount read with the posting decides
        ShowMessage("支付金额不足！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    }
    if (sale.outcome != CounterSale::Posted) {
        reject();
        return;
    }
    storedNumber = sale.number;
    // Closed first: a preview opened from this window would go with it, behind the cart window,
    // which takes every click while it stays open for the next sale.
    accept();
    ShowReportPreview(slip);
    if (!numberError.isEmpty()) ShowMessage("本次销售已结帐，" + numberError, MsgIcon::Error);
}

void TbtjzForm::BitBtn2Click() {
    reject();
}
