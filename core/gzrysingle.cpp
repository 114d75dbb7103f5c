/*
 * Adds one operator from a small dialog. The name and the password are checked first, then the
 * operator and one switched-off rights row per catalogue entry are inserted in one transaction.
 * The operator list and the rights editor share datasets with this dialog, so they are closed or
 * flushed before the writing and reopened after it.
 */
#include "core/gzrysingle.h"

#include "core/operators.h"

#include "core/czsz.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/password.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TgzrysingleForm *gzrysingleForm = nullptr;

TgzrysingleForm::TgzrysingleForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("gzrysingleForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TgzrysingleForm::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("操作人员不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    QString password;
    // AcceptNewPassword judges the two entries and fills password; on refusal nothing has been
    // written yet.
    if (!AcceptNewPassword(Edit2, Edit3, &password)) return;
    Dataset *same = norviDMForm->ADOQ_findsamery;
    same->close();
    same->setParam("czry", name);
    same->open();
    // Read before the close, since the answer comes from the open result.
    const bool taken = !same->isEmpty();
    same->close();
    if (taken) {
        ShowMessage("请输入不同的操作人员！", MsgIcon::Error);
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        Edit1->setFocus();
        return;
    }

    // Ticks made before "增加" are kept: they are sent before the grids are reopened.
    if (czszForm) czszForm->SendRights();
    const QString hash = HashPassword(password);
    Dataset *list = norviDMForm->ADODS_gzry;
    list->close();
    // The list is open again on both ways out. On an exception the transaction object has already
    // been destroyed when the catch block runs, so the list is read after the transaction has
    // ended, and the rethrow leaves the error to the Guarded wrapper of the button.
    try {
        // The operator and his rights rows land together, so no operator is left without rows.
        Transaction tx(norviDMForm->mainADOC);
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql("insert into [操作人员] ([操作人员],[操作密码]) values(:zyxm,:czmm)");
        q->setParam("zyxm", name);
        q->setParam("czmm", hash);
        q->execSql();
        Dataset *catalogue = norviDMForm->ADODS_gzqx;
        catalogue->close();
        // Reopened to read the catalogue afresh, so the new operator gets a row for each function
        // it holds now.
        catalogue->open();
        q->setSql("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                  "values(:czry,:gnlb,:gnmc,:czqx)");
        for (catalogue->first(); !catalogue->eof(); catalogue->next()) {
            // The same statement is executed for each entry, so the previous entry's values are
            // dropped first.
            q->clearParams();
            q->setParam("czry", name);
            q->setParam("gnlb", catalogue->fieldByName("系统功能类别").asString());
            q->setParam("gnmc", catalogue->fieldByName("系统功能名称").asString());
            q->setParam("czqx", false);
            q->execSql();
        }
        catalogue->close();
        tx.commit();
    } catch (...) {
        list->open();
        throw;
    }
    list->open();
    // Comes after the commit, so that the editor can read the new operator's rows.
    if (czszForm) czszForm->ReopenRights();
    accept();
}

void TgzrysingleForm::BitBtn2Click() {
    reject();
}
