/*
 * Lets the user tick rows of a work table and hands back the numbers of the ticked ones in picked.
 * prepare reopens the dataset for each use, a click on the first column toggles and stores the
 * tick, and confirming gathers the numbers before the dataset is closed.
 */
#include "frontdesk/xzydbk.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TxzydbkForm *xzydbkForm = nullptr;

namespace {
Dataset *rows() {
    return norviDMForm->ADODS_xzydbk;
}
} // namespace

TxzydbkForm::TxzydbkForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xzydbkForm");
    DBGrid1->setDataSource(rows());
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::C});
    connect(DBGrid1, &DBGrid::cellClick, this,
            [this](int column) { RunGuarded([=, this] { DBGrid1CellClick(column); }); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TxzydbkForm::prepare() {
    picked.clear();
    Dataset *ds = rows();
    ds->close();
    ds->open();
    ds->first();
    const int widths[] = {110, 70, 120, 100};
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        DBGridColumn &c = DBGrid1->column(i);
        // Four columns are shown and widths has four entries. The fifth, index 4, stays hidden; it
        // holds the number that BitBtn1Click collects.
        c.visible = i < 4;
        if (c.visible) c.width = widths[i];
    }
    DBGrid1->centerAllTitles();
}

void TxzydbkForm::DBGrid1CellClick(int column) {
    Dataset *ds = rows();
    if (column != 0 || !ds->isActive() || ds->isEmpty()) return;
    ds->edit();
    ds->fields(0).setValue(!ds->fields(0).asBoolean());
    ds->post();
}

void TxzydbkForm::BitBtn1Click() {
    Dataset *ds = rows();
    picked.clear();
    if (ds->isActive())
        for (int row = 0; row < ds->recordCount(); ++row)
            if (fieldtext::toFloat(ds->value(row, 0)) != 0) picked << ds->value(row, 4).toLongLong();
    // Closed only after the loop, which still reads the rows.
    ds->close();
    accept();
}

void TxzydbkForm::BitBtn2Click() {
    picked.clear();
    reject();
}

void TxzydbkForm::done(int r) {
    // Closing the window by other means than the two buttons arrives here too, so picked is
    // emptied whichever way the dialog is left unaccepted.
    if (r != QDialog::Accepted) picked.clear();
    rows()->close();
    QDialog::done(r);
}

void OpenArrivalPicker() {
    xzydbkForm->prepare();
    ShowModal(xzydbkForm);
}
