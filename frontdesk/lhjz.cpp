/*
 * Splits one checkout amount over cash, voucher, credit card and stored-value card, and posts it.
 * The amount, the settlement flag and the posting data come from syjzForm, which must already be
 * filled for the bill. Each way has a check box that opens or clears its amount, and the confirm
 * button posts only when the parts add up to the whole. OpenMixedPayment() first refuses bills
 * that cannot be paid this way, then calls prepare() and shows the dialog.
 */
#include "frontdesk/lhjz.h"

#include "frontdesk/checkoutpost.h"
#include "frontdesk/checkouttotals.h"
#include "frontdesk/syjz.h"
#include "platform/sys/format.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TlhjzForm *lhjzForm = nullptr;

TlhjzForm::TlhjzForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("lhjzForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(494, 340);
    CurrencyEdit1->setReadOnly(true);
    CurrencyEdit1->setFocusPolicy(Qt::NoFocus);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

void TlhjzForm::wayClick(QCheckBox *way, CurrencyEdit *amount) {
    if (way->isChecked()) {
        double others = 0;
        for (CurrencyEdit *e : {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5})
            if (e != amount) others += e->value();
        amount->setValue(StoredAmount(CurrencyEdit1->value() - others));
        amount->setEnabled(true);
        if (way == CheckBox3) Edit1->setEnabled(true);
        amount->setFocus();
        amount->selectAll();
    } else {
        amount->setValue(0);
        amount->setEnabled(false);
        if (way == CheckBox3) {
            Edit1->setEnabled(false);
            Edit1->clear();
        }
    }
}

void TlhjzForm::CheckBox1Click() {
    wayClick(CheckBox1, CurrencyEdit2);
}

void TlhjzForm::CheckBox2Click() {
    wayClick(CheckBox2, CurrencyEdit3);
}

void TlhjzForm::CheckBox3Click() {
    wayClick(CheckBox3, CurrencyEdit4);
}

void TlhjzForm::CheckBox4Click() {
    wayClick(CheckBox4, CurrencyEdit5);
}

// Unticking a box runs its handler only if it was ticked, so the amounts are also cleared and
// disabled one by one afterwards. The stored-value way is offered only when syjzForm works with
// stored value.
void TlhjzForm::prepare() {
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(false);
    CheckBox4->setEnabled(syjzForm->storedValue());
    for (CurrencyEdit *e : {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5}) {
        e->setEnabled(false);
        e->setValue(0);
    }
    Edit1->setEnabled(false);
    CurrencyEdit1->setValue(syjzForm->CurrencyEdit1->value());
    Edit1->clear();
    Edit2->clear();
    gzjz = syjzForm->gzjz;
}

void TlhjzForm::BitBtn3Click() {
    if (!AskOkCancel("确定要结帐吗？")) return;
    const double cash = RoundCents(CurrencyEdit2->value());
    const double voucher = RoundCents(CurrencyEdit3->value());
    const double creditCard = RoundCents(CurrencyEdit4->value());
    const double card = RoundCents(CurrencyEdit5->value());
    // compared at cents: 120.10 + 79.90 is 200.00
    if (Cents(cash) + Cents(voucher) + Cents(creditCard) + Cents(card) != Cents(CurrencyEdit1->value())) {
        ShowMessage("付款金额不等于结算金额，请重新输入！", MsgIcon::Warning);
        return;
    }
    // The card number is asked for only when the credit card carries an amount; a ticked box with
    // 0 passes without one.
    if (Cents(creditCard) != 0 && Edit1->text().trimmed().isEmpty()) {
        ShowMessage("请填写信用卡卡号！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }

    // The bill's data comes from the checkout window; the lines below replace how it is paid.
    CheckoutPostInput in = syjzForm->postingInput();
    in.settlement = gzjz;
    in.box = CheckoutBox::None;
    in.cardDeduction = CheckBox4->isChecked() ? card : 0;
    CheckoutPayment &p = in.payment;
    // Starts from an empty payment, so nothing of the checkout window's own payment is carried
    // into the split one.
    p = CheckoutPayment{};
    p.kind = MixedPaymentKind(CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(),
                              CheckBox4->isChecked());
    // Received is the cash plus the deposit: 70.00 with a deposit of 50.00 gives 120.00. The cash
    // figure is then 120.00 for an ordinary checkout, but 70.00 when a credit bill is settled,
    // which leaves the deposit out.
    p.received = StoredAmount(cash + in.deposit);
    p.cash = gzjz ? cash : p.received;
    p.card = card;
    p.voucher = voucher;
    p.creditCard = creditCard;
    p.creditCardNo = Edit1->text().trimmed();
    // the stored-value member's deposit was taken in cash: it is counted there, not as a deposit
    p.depositInCash = syjzForm->storedValue();
    in.remark = Edit2->text().trimmed();

    const CheckoutPostResult posted = PostCheckout(in);
    // A refused posting leaves the dialog open with its entries. Otherwise the dialog is closed
    // first, and the checkout window then finishes its side.
    if (syjzForm->refusedPosting(posted)) return;
    accept();
    syjzForm->finishPosting(posted, nullptr);
}

void TlhjzForm::BitBtn4Click() {
    reject();
}

// Compares the amount due with the deposit as shown in the checkout window, in cents; text that is
// not a number counts as 0. Equal amounts are turned away too, since a deposit of 100.00 already
// covers 100.00.
void OpenMixedPayment() {
    if (Cents(StrToFloatDef(syjzForm->Label25->text(), 0)) <=
        Cents(StrToFloatDef(syjzForm->Label26->text(), 0))) {
        ShowMessage("押金已足够支付消费金额，不用采取联合结帐！", MsgIcon::Warning);
        return;
    }
    if (syjzForm->box() != CheckoutBox::None) {
        ShowMessage("挂帐、免费或退单的帐单不能联合结帐！", MsgIcon::Warning);
        return;
    }
    // With stored value the user must first agree to the deposit being added back to the amount;
    // declining ends here, before the dialog is prepared.
    if (syjzForm->storedValue() &&
        !AskOkCancel("采用储值卡联合结帐时，押金必须被加回到结算金额中！\n是否将押金加回到结算金额中？"))
        return;
    lhjzForm->prepare();
    ShowModal(lhjzForm);
}
