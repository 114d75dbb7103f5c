/*
 * Changes one member's card password. OpenCardPasswordChange puts the number of the current row
 * into the disabled Edit1 and empties the password boxes; BitBtn1Click then reads the member
 * again, checks the old password, compares the two new entries and writes the new stored form.
 */
#include "members/xgmm.h"

#include "core/norviDM.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TxgmmForm *xgmmForm = nullptr;

TxgmmForm::TxgmmForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xgmmForm");
    Edit1->setEnabled(false);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TxgmmForm::BitBtn1Click() {
    const QString number = Edit1->text().trimmed();
    const MemberRow m = ReadMember(number);
    if (!m.found) return;
    // The password just read from the database decides, not what the open list holds.
    if (!CardPasswordMatches(Edit2->text(), m.password)) {
        ShowMessage("您输入的旧密码不正确，请重新输入！", MsgIcon::Warning);
        Edit2->clear();
        Edit2->setFocus();
        return;
    }
    // Compared trimmed because StoredCardPassword trims too. Two blank entries match and leave the
    // card without a password.
    if (Edit3->text().trimmed() != Edit4->text().trimmed()) {
        ShowMessage("两次输入的密码不一致，请重新输入！", MsgIcon::Warning);
        Edit3->clear();
        Edit4->clear();
        Edit3->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // ADOQ_change is a shared dataset, so parameters of an earlier statement are dropped first.
    q->clearParams();
    q->setSql("update [会员信息] set [密码]=:mm where [会员编号]=:hybh");
    q->setParam("mm", StoredCardPassword(Edit3->text()));
    q->setParam("hybh", m.number);
    PostAndShow([&] { q->execSql(); },
                [&] {
                    // The members list is reloaded at this member's number, if its window exists.
                    if (hyglForm) hyglForm->reopenMembers(m.number);
                });
    ShowMessage("密码修改成功！", MsgIcon::Warning);
    accept();
}

void TxgmmForm::BitBtn2Click() {
    reject();
}

void OpenCardPasswordChange() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!ds->isActive() || ds->isEmpty()) return;
    xgmmForm->Edit1->setText(ds->fieldByName("会员编号").asString());
    for (QLineEdit *e : {xgmmForm->Edit2, xgmmForm->Edit3, xgmmForm->Edit4})
        e->clear();
    ShowModal(xgmmForm);
}
