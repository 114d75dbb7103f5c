/*
 * Shows the warehouses in a modal list and opens ckszsForm to add or change one. Both windows work
 * on the shared ADODS_ckxx: the editor takes its values from the current row and reopens the
 * dataset after saving. OpenWarehouseWindow runs prepare, which reads the table afresh, before
 * showing the list, and done closes the dataset again.
 */
#include "stock/cksz.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/ckszs.h"
#include "stock/querygrid.h"

TckszForm *ckszForm = nullptr;

namespace {
Dataset *warehouses() {
    return norviDMForm->ADODS_ckxx;
}
} // namespace

TckszForm::TckszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ckszForm");
    DBGrid1->setDataSource(warehouses());
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
}

void TckszForm::layOut() {
    LayOutQueryGrid(DBGrid1, {{"仓库编号", 75}, {"仓库名称", 100}});
}

void TckszForm::prepare() {
    warehouses()->close();
    warehouses()->open();
    layOut();
}

void TckszForm::done(int r) {
    warehouses()->close();
    QDialog::done(r);
}

void TckszForm::BitBtn1Click() {
    ckszsForm->prepareAdd();
    ShowModal(ckszsForm);
    // The editor reopens the dataset when it saves, so the columns are laid out again.
    layOut();
}

void TckszForm::BitBtn2Click() {
    // A double click also lands here, even on an empty grid, where there is no row to change.
    if (!HasRows(warehouses())) return;
    // The row with code 000 is reserved and is turned away before the editor opens; BitBtn3Click
    // applies the same test before deleting.
    if (warehouses()->fieldByName("仓库编号").asString() == "000") {
        ShowMessage("主仓库是系统保留名称，不能被修改！", MsgIcon::Warning);
        return;
    }
    ckszsForm->prepareChange();
    ShowModal(ckszsForm);
    layOut();
}

void TckszForm::BitBtn3Click() {
    if (!HasRows(warehouses())) return;
    if (warehouses()->fieldByName("仓库编号").asString() == "000") {
        ShowMessage("主仓库是系统保留名称，不能被删除！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("删除后将不能恢复，真的要删除？")) return;
    warehouses()->deleteRecord();
}

void TckszForm::BitBtn4Click() {
    reject();
}

void OpenWarehouseWindow() {
    ckszForm->prepare();
    ShowModal(ckszForm);
}
