/*
 * Shows the issued vouchers in a grid and lets them be added, changed, deleted and filtered by
 * issue time. Grid, filter and edit dialog share one dataset of the data module, which prepare
 * opens unfiltered before each showing and done closes again. Adding and changing are handed to
 * ffdjqForm, whose save calls reopenRegister here.
 */
#include "frontdesk/djqgl.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "frontdesk/ffdjq.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TdjqglForm *djqglForm = nullptr;

namespace {
Dataset *vouchers() {
    return norviDMForm->ADODS_djq;
}
// The active test comes first, so a closed dataset is never asked whether it is empty.
bool hasRows(Dataset *ds) {
    return ds->isActive() && !ds->isEmpty();
}
} // namespace

TdjqglForm::TdjqglForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("djqglForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(sizeHint()));
    DBGrid1->setDataSource(vouchers());
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
}

void TdjqglForm::layOutGrid() {
    const int widths[] = {100, 100, 150, 100, 270};
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        DBGridColumn &c = DBGrid1->column(i);
        // Column 0 is hidden and column i takes widths[i - 1]: column 1 gets 100, column 5 gets
        // 270. Columns past the fifth keep their own width.
        c.visible = i > 0;
        if (i > 0 && i <= 5) c.width = widths[i - 1];
    }
    DBGrid1->centerAllTitles();
}

void TdjqglForm::prepare() {
    DateEdit1->setDate(Today());
    DateEdit2->setDate(Today());
    // The boxes propose the whole of today, but nothing is filtered until SpeedButton4Click.
    MaskEdit1->setTime(QTime(0, 0, 0));
    MaskEdit2->setTime(QTime(23, 59, 59));
    Dataset *ds = vouchers();
    ds->close();
    ds->setFiltered(false);
    ds->open();
    layOutGrid();
}

void TdjqglForm::reopenRegister() {
    Dataset *ds = vouchers();
    if (ds->isActive())
        ds->requery();
    else
        ds->open();
    layOutGrid();
}

void TdjqglForm::SpeedButton1Click() {
    ffdjqForm->prepareAdd();
    ShowModal(ffdjqForm);
}

void TdjqglForm::SpeedButton2Click() {
    if (!hasRows(vouchers())) return;
    ffdjqForm->prepareChange(vouchers());
    ShowModal(ffdjqForm);
}

void TdjqglForm::SpeedButton3Click() {
    Dataset *ds = vouchers();
    if (!hasRows(ds)) return;
    if (!AskOkCancel("确定删除该代金券信息吗？")) return;
    ds->deleteRecord();
}

void TdjqglForm::SpeedButton4Click() {
    Dataset *ds = vouchers();
    if (!ds->isActive()) return;
    // The old filter is switched off while the new condition is set. Both bounds are inclusive, so
    // a voucher issued exactly at the end time is shown.
    ds->setFiltered(false);
    ds->setFilter(
        Filter::condition("发放时间", Filter::GreaterEqual,
                          QDateTime(DateEdit1->date(), MaskEdit1->time())) &&
        Filter::condition("发放时间", Filter::LessEqual, QDateTime(DateEdit2->date(), MaskEdit2->time())));
    ds->setFiltered(true);
}

// accept() and reject() both pass through done(), so the shared dataset is left unfiltered and
// closed either way.
void TdjqglForm::done(int r) {
    vouchers()->setFiltered(false);
    vouchers()->close();
    QDialog::done(r);
}

void OpenVoucherRegister() {
    djqglForm->prepare();
    ShowModal(djqglForm);
}
