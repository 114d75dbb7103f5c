/*
 * Maintains the list of expense or income types and hands the names back to the entry window. lxms
 * selects the dataset, the type table and the combo box to refill, so the opener must set it to 1
 * or 2 first. With any other value the buttons find no dataset and change nothing.
 */
#include "reports/fyxm.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "reports/financebook.h"
#include "reports/fysz.h"
#include "reports/srsz.h"
#include "stock/querygrid.h"

#include <QCloseEvent>

TfyxmForm *fyxmForm = nullptr;

namespace {
Dataset *typesOf(int mode) {
    if (mode == 1) return norviDMForm->ADODS_fyxm;
    if (mode == 2) return norviDMForm->ADODS_srxm;
    return nullptr;
}
// Treats everything but 1 as income, so callers first let typesOf rule out an unset mode.
QString typeOf(int mode) {
    return mode == 1 ? kExpense : kIncome;
}
} // namespace

TfyxmForm::TfyxmForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fyxmForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
}

void TfyxmForm::layOutGrid() {
    LayOutQueryGrid(DBGrid1, {{"类型名称", 100}, {"附加说明", 150}});
}

void TfyxmForm::SpeedButton1Click() {
    Dataset *types = typesOf(lxms);
    if (!types) return;
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("类型名称不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // Checks the trimmed name, the same form that is stored: 房租 with blanks around it counts as
    // 房租.
    if (ItemTypeExists(typeOf(lxms), name)) {
        ShowMessage("该类型名称已存在！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // Closed before the insert and reopened after it, so that the list is read again with the new
    // type in it.
    types->close();
    AddItemType(typeOf(lxms), name, Edit2->text().trimmed());
    types->open();
    types->last();
    layOutGrid();
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void TfyxmForm::SpeedButton2Click() {
    Dataset *types = typesOf(lxms);
    if (!types || !HasRows(types)) return;
    if (!AskOkCancel("是否要删除该类型信息？")) return;
    types->deleteRecord();
}

void TfyxmForm::SpeedButton3Click() {
    Dataset *types = typesOf(lxms);
    if (types && types->isActive()) {
        // Reaching this line means lxms is 1 or 2, so the else branch is the income window.
        QComboBox *list = lxms == 1 ? fyszForm->ComboBox1 : srszForm->ComboBox1;
        list->clear();
        for (types->first(); !types->eof(); types->next())
            list->addItem(types->fieldByName("类型名称").asString());
        // accept() does not pass through reject() or closeEvent(), so the dataset is closed here,
        // once its names are copied.
        types->close();
        // Selects the first type, or none (-1) when the list is empty.
        list->setCurrentIndex(list->count() ? 0 : -1);
    }
    accept();
}

void TfyxmForm::FormClose() {
    norviDMForm->ADODS_fyxm->close();
    norviDMForm->ADODS_srxm->close();
}

void TfyxmForm::closeEvent(QCloseEvent *e) {
    FormClose();
    QDialog::closeEvent(e);
}

// Escape arrives here without a close event. For a visible window QDialog::closeEvent also calls
// reject(), so FormClose can run twice in one closing.
void TfyxmForm::reject() {
    FormClose();
    QDialog::reject();
}
