/*
 * Maintains the rows of [服务生等级] through one dialog and three free functions that add, change or
 * delete a level. The add and change functions call a prepare method and then show the dialog;
 * tjbz, set there, decides whether BitBtn1Click inserts or updates. The level code is the key, so
 * it is editable only while adding.
 */
#include "config/fwsdj.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TfwsdjForm *fwsdjForm = nullptr;

namespace {
// The order of the tests matters: a null pointer and a closed dataset are turned away before
// isEmpty is asked.
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

TfwsdjForm::TfwsdjForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fwsdjForm");
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TfwsdjForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    Edit1->setEnabled(true);
    tjbz = true;
}

void TfwsdjForm::prepareChange(Dataset *row) {
    Edit1->setText(row->fieldByName("等级编号").asString());
    // The disabled box still supplies the key: BitBtn1Click reads the code from it for the where
    // clause, so no separate row number is kept.
    Edit1->setEnabled(false);
    Edit2->setText(row->fieldByName("服务级别").asString());
    tjbz = false;
}

void TfwsdjForm::BitBtn1Click() {
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    if (code.isEmpty()) {
        ShowMessage("等级编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("等级名称不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    // ADOQ_change serves twice when adding, first for this lookup and then for the insert, so it
    // is closed before its SQL is replaced.
    if (tjbz) {
        q->close();
        q->setSql("select * from [服务生等级] where [等级编号]=:djbh");
        q->setParam("djbh", code);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的等级编号！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }

    norviDMForm->ADODS_fwsdj->close();
    q->close();
    if (tjbz)
        q->setSql("insert into [服务生等级] ([等级编号],[服务级别]) values (:djbh,:fwjb)");
    else
        q->setSql("update [服务生等级] set [服务级别]=:fwjb where [等级编号]=:djbh");
    // Both statements use the same two parameter names. The code is a stored value in the insert
    // and the search key in the update.
    q->setParam("djbh", code);
    q->setParam("fwjb", name);
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid5);
    else
        norviDMForm->ADODS_fwsdj->open();
    accept();
}

void TfwsdjForm::BitBtn2Click() {
    reject();
}

void AddWaiterLevel() {
    fwsdjForm->prepareAdd();
    ShowModal(fwsdjForm);
}

void ChangeWaiterLevel() {
    Dataset *ds = norviDMForm->ADODS_fwsdj;
    if (!hasRows(ds)) return;
    fwsdjForm->prepareChange(ds);
    ShowModal(fwsdjForm);
}

void DeleteWaiterLevel() {
    Dataset *ds = norviDMForm->ADODS_fwsdj;
    if (!hasRows(ds)) return;
    if (!AskOkCancel("确定删除该等级信息吗？", "删除")) return;
    // This deletes the dataset's current row, the same row ChangeWaiterLevel would load into the
    // dialog.
    ds->deleteRecord();
}
