/*
 * Edits one supplier, either new or taken from the current row of ADODS_ghs. The caller picks the
 * mode with prepareAdd() or prepareChange() before showing the dialog, and tjbz carries it to the
 * save, which checks the input, writes through ADOQ_change and reopens the supplier list. The
 * dialog result tells the caller whether anything was saved.
 */
#include "stock/ghsxxs.h"

#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QLayout>

TghsxxsForm *ghsxxsForm = nullptr;

TghsxxsForm::TghsxxsForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ghsxxsForm");
    // Enter starts a new line in the remarks.
    Memo1->setProperty(kEnterAsTabProperty, false);
    InstallEnterAsTab(this);
    // Ties the dialog to its layout's preferred size, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TghsxxsForm::prepareAdd() {
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    Memo1->clear();
    Edit1->setEnabled(true);
    tjbz = true;
}

void TghsxxsForm::prepareChange() {
    // Needs an open dataset with a current row; the supplier window checks this before calling.
    Dataset *ghs = norviDMForm->ADODS_ghs;
    Edit1->setText(ghs->fieldByName("单位编号").asString());
    Edit2->setText(ghs->fieldByName("单位名称").asString());
    Edit3->setText(ghs->fieldByName("联系人").asString());
    Edit4->setText(ghs->fieldByName("联系电话").asString());
    Edit5->setText(ghs->fieldByName("联系地址").asString());
    Memo1->setPlainText(ghs->fieldByName("备注").asString());
    // The code is the key of the update, so it must stay as loaded.
    Edit1->setEnabled(false);
    tjbz = false;
}

void TghsxxsForm::BitBtn1Click() {
    // Trimmed before the checks, so blanks alone count as empty and " 005 " is compared and stored
    // as 005.
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    if (code.isEmpty()) {
        ShowMessage("单位编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("单位名称不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    // Only a new supplier can clash; in a change the code is expected to exist.
    if (tjbz) {
        q->close();
        q->setSql("select * from [供货商] where [单位编号]=:dwbh");
        q->setParam("dwbh", code);
        q->open();
        const bool exists = !q->isEmpty();
        // Closed before the result is acted on, because the same query object then does the
        // writing.
        q->close();
        if (exists) {
            ShowMessage("重复的单位编号！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    Dataset *ghs = norviDMForm->ADODS_ghs;
    q->close();
    // Both statements use the same six parameter names, so one set of assignments serves either
    // mode.
    q->setSql(tjbz ? "insert into [供货商] ([单位编号],[单位名称],[联系人],[联系电话],[联系地址],[备注]) "
                     "values(:dwbh,:dwmc,:lxr,:lxdh,:lxdz,:bz)"
                   : "update [供货商] set [单位名称]=:dwmc,[联系人]=:lxr,[联系电话]=:lxdh,[联系地址]=:lxdz,"
                     "[备注]=:bz where [单位编号]=:dwbh");
    q->setParam("dwbh", code);
    q->setParam("dwmc", name);
    q->setParam("lxr", Edit3->text().trimmed());
    q->setParam("lxdh", Edit4->text().trimmed());
    q->setParam("lxdz", Edit5->text().trimmed());
    q->setParam("bz", Memo1->toPlainText().trimmed());
    q->execSql();
    // the list is read again only once the row is written, so a failure leaves it as it was
    ghs->close();
    // Reached only after a successful write, so it never holds a name that failed to save.
    savedName = name;
    ghs->open();
    // The saved supplier becomes the selected one, so the dealings below are its own.
    ghs->locate("单位编号", code);
    // The supplier window refreshes its grids only on this result.
    accept();
}

void TghsxxsForm::BitBtn2Click() {
    reject();
}
