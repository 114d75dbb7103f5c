/*
 * Lets another operator take over at a shift change. FormFill loads the names, BitBtn1Click checks
 * the chosen one's password against the stored value, and only a match reaches hbdlForm, which
 * must exist by then. The slots run through Guarded.
 */
#include "core/relogin.h"

#include "core/hbdl.h"
#include "core/norviDM.h"
#include "core/operators.h"
#include "platform/sys/password.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TreloginForm *reloginForm = nullptr;

TreloginForm::TreloginForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("reloginForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    // activated fires on the user's choice only, so FormFill can set the index without moving the
    // focus.
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this,
            Guarded([this] { ComboBox1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TreloginForm::FormFill() {
    ComboBox1->clear();
    ComboBox1->addItems(OperatorNames());
    // With no operators the index is -1, meaning nothing is chosen.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    Edit1->clear();
}

void TreloginForm::ComboBox1Click() {
    Edit1->setFocus();
}

void TreloginForm::BitBtn1Click() {
    // With nothing chosen the name is empty, and the look-up below answers for that case as well.
    const QString name = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [操作人员] where [操作人员]=:czry");
    // ADOQ_change is shared, so values bound for an earlier statement are dropped first.
    q->clearParams();
    q->setParam("czry", name);
    q->open();
    if (q->isEmpty()) {
        q->close();
        ShowMessage("查无此人！", MsgIcon::Error);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setFocus();
        return;
    }
    // Copied out before the close, because the row is not available afterwards.
    const QString stored = q->fieldByName("操作密码").asString();
    q->close();
    if (!CheckPassword(Edit1->text(), stored)) {
        ShowMessage("您输入的密码不对，不能换班登录！", MsgIcon::Error);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    hbdlForm->CompleteHandover(name);
}

void TreloginForm::BitBtn2Click() {
    close();
}
