/*
 * Carries out a transfer between two stored-value cards in one dialog. OpenTransfer takes the
 * sender from the row selected in the members list and empties the boxes; BitBtn1Click checks
 * password, amount and receiver, asks for confirmation and calls PostTransfer, which decides again
 * on the stored data. A refusal leaves the dialog open for a correction, while success refreshes
 * the members window, sends the texts if they are switched on and closes the dialog.
 */
#include "members/hyzz.h"

#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "members/amountbox.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

ThyzzForm *hyzzForm = nullptr;

ThyzzForm::ThyzzForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hyzzForm");
    // The name is only displayed: Edit2Change looks it up from the number, and the operator cannot
    // type into it.
    Edit3->setEnabled(false);
    InstallEnterAsTab(this);
    SelectAllOnFocus(CurrencyEdit1);
    connect(Edit2, &QLineEdit::textChanged, this, Guarded([this] { Edit2Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void ThyzzForm::Edit2Change() {
    // Cleared first on each change, so a name never stays beside a number it does not belong to;
    // an unknown number leaves it empty.
    Edit3->clear();
    const QString number = Edit2->text().trimmed();
    if (number.isEmpty()) return;
    const MemberRow m = ReadMember(number);
    if (m.found) Edit3->setText(m.name);
}

void ThyzzForm::BitBtn1Click() {
    const QString senderNo = Label7->text();
    // The sender is read again here, so password and balance are those stored now and not those
    // from when the dialog opened.
    const MemberRow sender = ReadMember(senderNo);
    if (!sender.found) return;
    if (!CardPasswordMatches(Edit1->text(), sender.password)) {
        ShowMessage("转帐密码不正确，请重新输入！", MsgIcon::Warning);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    const double amount = RoundCents(CurrencyEdit1->value());
    // A negative amount passes: it moves money from the receiver to the sender.
    if (Cents(amount) == 0) {
        ShowMessage("请输入转帐金额！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    }
    // Compared in cents so that binary fractions do not decide. A negative amount passes this
    // test; whether the receiver can cover it is checked in PostTransfer.
    if (Cents(amount) > Cents(sender.balance)) {
        ShowMessage("转帐金额不能大于转帐余额！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    }
    const QString receiverNo = Edit2->text().trimmed();
    if (receiverNo.isEmpty()) {
        ShowMessage("请输入接收转帐的编号！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    // Catches a number typed in different case before anything is posted; PostTransfer compares
    // once more, using the numbers as stored.
    if (receiverNo.compare(sender.number, Qt::CaseInsensitive) == 0) {
        ShowMessage("接收转帐的编号不能和转帐编号相同！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    if (!AskOkCancel("确定转帐吗？")) return;
    const QString operatorName = LoginForm ? LoginForm->czry : QString();
    const QString receiverName = Edit3->text().trimmed();
    TransferResult r;
    PostAndShow([&] { r = PostTransfer(sender.number, receiverNo, receiverName, amount, operatorName); },
                [&] {
                    // A refused transfer has written nothing, so the lists keep their period and
                    // place.
                    if (!hyglForm || r.outcome != TransferOutcome::Done) return;
                    hyglForm->showToday(3);
                    hyglForm->reopenMembers(sender.number);
                });
    switch (r.outcome) {
    case TransferOutcome::NoSender:
    case TransferOutcome::NoReceiver:
        return;
    case TransferOutcome::SameMember:
        ShowMessage("接收转帐的编号不能和转帐编号相同！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    case TransferOutcome::ReceiverNotStoredValue:
        ShowMessage("接收编号非储值卡，不能接收转帐！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    case TransferOutcome::Insufficient:
        // The stored balance may have fallen since the dialog opened, so the label is brought up
        // to date before the operator corrects the amount.
        Label8->setText(FloatToStr(r.senderBalance));
        ShowMessage("转帐金额不能大于转帐余额！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    case TransferOutcome::ReceiverInsufficient:
        ShowMessage("接收转帐人的储值卡余额不足，不能转帐！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    case TransferOutcome::Done:
        break;
    }
    ShowMessage("会员转帐成功！", MsgIcon::Warning);
    // Both cards hear of it, through the same switch as a top-up; texts never undo the transfer. The
    // phones were read with the transfer: nothing after it reads the database.
    if (mainForm && mainForm->czdx && mainForm->dlzt == QStringLiteral("已登录")) {
        const QDateTime now = Now();
        const QString when =
            QString("%1月%2日 %3").arg(now.date().month()).arg(now.date().day()).arg(now.toString("hh:mm"));
        // The sign chooses the word and the amount is printed without it: -50 reads 转出￥50.00. If a
        // transfer of -50 was posted, the sender's change is +50 and that text says 转入.
        auto text = [&](const QString &name, const QString &number, double change) {
            return "会员：" + name + "(" + number + ")于" + when + (change < 0 ? "转出￥" : "转入￥") +
                   FormatFloat("0.00", qAbs(change)) + "元【" + mainForm->dxqm + "】";
        };
        SendMemberSms(r.senderPhone, text(r.senderName, sender.number, -amount));
        SendMemberSms(r.receiverPhone, text(receiverName, receiverNo, amount));
    }
    accept();
}

void ThyzzForm::BitBtn2Click() {
    reject();
}

void OpenTransfer() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!ds->isActive() || ds->isEmpty()) return;
    if (ds->fieldByName("会员卡类型").asString() != kStoredValueCard) {
        ShowMessage("非储值卡不能进行转帐！", MsgIcon::Warning);
        return;
    }
    hyzzForm->Label7->setText(ds->fieldByName("会员编号").asString());
    hyzzForm->Label8->setText(FloatToStr(ds->fieldByName("储值卡余额").asFloat()));
    // The dialog object is used again for each transfer, so password, receiver and amount of the
    // last one must be emptied.
    hyzzForm->Edit1->clear();
    hyzzForm->Edit2->clear();
    hyzzForm->Edit3->clear();
    hyzzForm->CurrencyEdit1->setValue(0);
    ShowModal(hyzzForm);
}
