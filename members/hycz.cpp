#include "members/hycz.h"

#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "members/amountbox.h"
#include "members/checkouttopup.h"
#include "members/hyczreport.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

ThyczForm *hyczForm = nullptr;

namespace {
const QString kNoMemberToTopUp = QStringLiteral("该会员不存在，不能充值！");
}

ThyczForm::ThyczForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hyczForm");
    InstallEnterAsTab(this);
    SelectAllOnFocus(CurrencyEdit1);
    SelectAllOnFocus(CurrencyEdit2);
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, Guarded([this] { CurrencyEdit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

double ReadTopUpRatio() {
    Dataset *ds = norviDMForm->ADODS_hysz;
    ds->close();
    ds->open();
    double r = 1;
    if (!ds->isEmpty())
        r = TopUpRatio(ds->fieldByName("启用比例").asBoolean(), ds->fieldByName("折对比例").asFloat());
    ds->close();
    return r;
}

void ThyczForm::prepare(int mode, const QString &memberNo, const QString &memberName,
                        const QString &balanceText) {
    ratio = ReadTopUpRatio();
    Label7->setText(memberNo);
    Label8->setText(memberName);
    Label9->setText(balanceText);
    Label10->setText(FloatToStr(ratio));
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    czms = mode;
    CurrencyEdit1->setFocus();
    CurrencyEdit1->selectAll();
    stored = false;
    newBalance = 0;
}

void ThyczForm::CurrencyEdit1Change() {
    // The credited amount follows the cash; the operator may still type over it.
    CurrencyEdit2->setValue(CurrencyEdit1->value() * ratio);
}

void ThyczForm::BitBtn1Click() {
    const bool textOn = mainForm && mainForm->czdx;
    if (textOn && mainForm->dlzt == QStringLiteral("未登录")) {
        ShowMessage("请先登录再发短信！", MsgIcon::Warning);
        return;
    }
    const QString number = Label7->text();
    const QString name = Label8->text();
    const double paid = RoundCents(CurrencyEdit1->value());
    const double credited = RoundCents(CurrencyEdit2->value());
    const QString operatorName = LoginForm ? LoginForm->czry : QString();
    TopUpResult r;
    PostAndShow([&] { r = PostTopUp(number, name, paid, credited, operatorName); },
                [&] {
                    // From the checkout the members window is not open: nothing of it to show.
                    if (!hyglForm || czms != 1 || r.outcome != TopUpOutcome::Done) return;
                    hyglForm->reopenMembers(number);
                    hyglForm->showToday(4);
                });
    switch (r.outcome) {
    case TopUpOutcome::NoMember:
        ShowMessage(kNoMemberToTopUp, MsgIcon::Warning);
        reject();
        return;
    case TopUpOutcome::NegativeBalance:
        Label9->setText(FormatFloat("0.00", r.newBalance));
        ShowMessage("充值后卡内总金额不能小于零！", MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        return;
    case TopUpOutcome::Done:
        break;
    }
    stored = true;
    newBalance = r.newBalance;

    // Nothing from here on reads the database: the slip and the text have what they need.
    ShowMessage("充值成功！当前卡内总金额为：" + FormatFloat("0.00", r.newBalance), MsgIcon::Warning);
    // Closed before the slip shows: the slip belongs to the window underneath, which stays open;
    // owned by this dialog it would sit behind that window and take no clicks.
    accept();
    hyczreportForm->Fill(number, name, Now(), paid, credited, r.newBalance, operatorName);
    hyczreportForm->QuickRep1Preview();
    if (textOn) SendTopUpSms(r.phone, number, name, credited);
}

void ThyczForm::BitBtn2Click() {
    reject();
}

void OpenTopUp() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!ds->isActive() || ds->isEmpty()) return;
    if (ds->fieldByName("会员卡类型").asString() != kStoredValueCard) {
        ShowMessage("非储值卡不能进行充值！", MsgIcon::Warning);
        return;
    }
    hyczForm->prepare(1, ds->fieldByName("会员编号").asString(), ds->fieldByName("会员姓名").asString(),
                      FormatFloat("0.00", ds->fieldByName("储值卡余额").asFloat()));
    ShowModal(hyczForm);
}

double OpenCheckoutTopUp(const QString &memberNo) {
    // The program makes both at start-up; a caller's own test may not have.
    if (!hyczForm) hyczForm = new ThyczForm;
    if (!hyczreportForm) hyczreportForm = new ThyczreportForm;
    const MemberRow m = ReadMember(memberNo.trimmed());
    // A credit bill outlives its member; their card is gone with them.
    if (!m.found) {
        ShowMessage(kNoMemberToTopUp, MsgIcon::Warning);
        return -1;
    }
    hyczForm->prepare(2, memberNo.trimmed(), m.name, FormatFloat("0.00", m.balance));
    ShowModal(hyczForm);
    return hyczForm->stored ? hyczForm->newBalance : -1;
}
