/*
 * Moves a member to a new card number after checking the password of the old card.
 * OpenCardReplacement copies the number and stored password of the selected row into the dialog,
 * and BitBtn1Click works on those copies. It tests the password, then the new number, then asks
 * for confirmation; a failed step leaves the dialog open for another try.
 */
#include "members/hyhk.h"

#include "core/norviDM.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

ThyhkForm *hyhkForm = nullptr;

ThyhkForm::ThyhkForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hyhkForm");
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void ThyhkForm::BitBtn1Click() {
    if (!CardPasswordMatches(Edit1->text(), dqkmm)) {
        ShowMessage("您输入的密码不正确，请重新输入！", MsgIcon::Warning);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    const QString newNo = Edit2->text().trimmed();
    if (newNo.isEmpty()) {
        ShowMessage("请输入换卡后的会员卡号！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    if (IsReservedMemberNo(newNo)) {
        ShowMessage("该会员编号不能使用！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    if (ReadMember(newNo).found) {
        ShowMessage("该会员卡号已存在，请重新输入！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    if (!AskOkCancel("确定换卡吗？")) return;
    // ReplaceCard can still return false although ReadMember found no such number. The list then
    // goes back to the old number, and the dialog stays open for a different one.
    bool replaced = false;
    PostAndShow([&] { replaced = ReplaceCard(Label4->text(), newNo); },
                [&] {
                    if (hyglForm) hyglForm->reopenMembers(replaced ? newNo : Label4->text());
                });
    if (!replaced) {
        ShowMessage("该会员卡号已存在，请重新输入！", MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    accept();
}

void ThyhkForm::BitBtn2Click() {
    reject();
}

void OpenCardReplacement() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    // Without a selected row there is no card to replace, so no dialog opens.
    if (!ds->isActive() || ds->isEmpty()) return;
    hyhkForm->Label4->setText(ds->fieldByName("会员编号").asString());
    hyhkForm->Edit1->clear();
    hyhkForm->Edit2->clear();
    hyhkForm->dqkmm = ds->fieldByName("密码").asString();
    ShowModal(hyhkForm);
}
