/*
 * Validates and stores one warehouse, either as a new row or as a new name for an existing code.
 * prepareAdd or prepareChange must run before the window is shown, since the form object is reused
 * and tjbz decides which statement BitBtn1Click executes. After saving, the shared warehouse list
 * is reopened for the calling window.
 */
#include "stock/ckszs.h"

#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QLayout>

TckszsForm *ckszsForm = nullptr;

TckszsForm::TckszsForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ckszsForm");
    InstallEnterAsTab(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TckszsForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    Edit1->setEnabled(true);
    tjbz = true;
}

void TckszsForm::prepareChange() {
    Dataset *ckxx = norviDMForm->ADODS_ckxx;
    Edit1->setText(ckxx->fieldByName("仓库编号").asString());
    Edit2->setText(ckxx->fieldByName("仓库名称").asString());
    // The code is locked because the update finds its row by it.
    Edit1->setEnabled(false);
    tjbz = false;
}

void TckszsForm::BitBtn1Click() {
    // Trimmed before the checks, so spaces alone count as empty.
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    if (code.isEmpty()) {
        ShowMessage("仓库编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("仓库名称不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    // Checked only when adding: on a change the code belongs to the row being edited and would
    // always be found.
    if (tjbz) {
        q->close();
        q->setSql("select * from [仓库信息] where [仓库编号]=:ckbh");
        q->setParam("ckbh", code);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的仓库编号！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    Dataset *ckxx = norviDMForm->ADODS_ckxx;
    q->close();
    // Both statements use the same two parameters, so they are set in one place below.
    q->setSql(tjbz ? "insert into [仓库信息] ([仓库编号],[仓库名称]) values(:ckbh,:ckmc)"
                   : "update [仓库信息] set [仓库名称]=:ckmc where [仓库编号]=:ckbh");
    q->setParam("ckbh", code);
    q->setParam("ckmc", name);
    q->execSql();
    // the list is read again only once the row is written, so a failure leaves it as it was
    ckxx->close();
    ckxx->open();
    // Reopening loses the current row, so the list is moved back to the warehouse just saved.
    ckxx->locate("仓库编号", code);
    accept();
}

void TckszsForm::BitBtn2Click() {
    reject();
}
