/*
 * Checks the old password, has the new one accepted, then writes its hash to the operator's row.
 * OpenChangePassword sets xgry before the window shows, since both the lookup and the update find
 * the row by it. A refused password returns early, with the window open and nothing written;
 * accept() is reached only after the update has run.
 */
#include "core/changemm.h"

#include "core/operators.h"

#include "core/login.h"
#include "core/norviDM.h"
#include "platform/sys/password.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TchangemmForm *changemmForm = nullptr;

TchangemmForm::TchangemmForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("changemmForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    xgry.clear();
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TchangemmForm::BitBtn1Click() {
    Dataset *q = norviDMForm->ADOQ_findsamery;
    q->close();
    q->setParam("czry", xgry);
    q->open();
    const QString stored = q->isEmpty() ? QString() : q->fieldByName("操作密码").asString();
    q->close();
    // The old password counts exactly as typed, as at the login.
    if (!CheckPassword(Edit1->text(), stored)) {
        ShowMessage("原密码不正确，不能更改密码！", MsgIcon::Error);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    QString password;
    if (!AcceptNewPassword(Edit2, Edit3, &password)) return;
    Dataset *u = norviDMForm->ADOQ_change;
    u->close();
    u->setSql("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry");
    // ADOQ_change is shared with other commands, so parameters left by the previous one are
    // dropped before these are set.
    u->clearParams();
    u->setParam("czmm", HashPassword(password));
    u->setParam("czry", xgry);
    u->execSql();
    accept();
}

void TchangemmForm::BitBtn2Click() {
    reject();
}

void OpenChangePassword() {
    // One window serves every opening, so passwords typed last time would otherwise still be in
    // the edits.
    changemmForm->Edit1->clear();
    changemmForm->Edit2->clear();
    changemmForm->Edit3->clear();
    changemmForm->xgry = LoginForm ? LoginForm->czry : QString();
    ShowModal(changemmForm);
}
