/*
 * Lets the operator change a table's status by hand or go on to a reservation from a free table.
 * OpenTableStatus reads the selected table and hands it to prepare, which keeps number and status
 * in two labels. The buttons decide from those labels, not from a fresh read, so prepare has to
 * run before each showing. A permitted change goes through change(), which writes the database,
 * adjusts the board and closes the dialog.
 */
#include "frontdesk/ctzt.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TctztForm *ctztForm = nullptr;

namespace {
// These texts are both compared with [餐台状态] and written to it, so they have to match the stored
// values exactly.
const QString kFree = QStringLiteral("可供");
const QString kOccupied = QStringLiteral("占用");
const QString kReserved = QStringLiteral("预订");
const QString kDirty = QStringLiteral("脏台");
const QString kOutOfService = QStringLiteral("停用");
} // namespace

TctztForm::TctztForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ctztForm");
    // a fixed single border
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
}

void TctztForm::prepare(const QString &tableNo, const QString &status, const QString &roomType) {
    Label3->setText(tableNo);
    Label4->setText(status);
    fjlx = roomType;
}

// True means the table is held and the message has already been shown; the caller only has to
// stop.
bool TctztForm::refuseHeld(const QString &status) {
    if (status != kOccupied && status != kReserved) return false;
    ShowMessage("没有可寄托的主单，不能改变其状态！", MsgIcon::Warning);
    return true;
}

// The deltas are differences to the board's counters, and 0 leaves a counter alone. The update
// comes first, so if it throws, image and counters still show the old status.
void TctztForm::change(const QString &status, int image, int freeDelta, int outOfServiceDelta) {
    const QString table = Label3->text();
    norviDMForm->mainADOC->execute("update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                                   {{"ctzt", status}, {"cth", table}});
    SetTableImage(table, image);
    if (freeDelta) AdjustBoardCounter(mainForm->Label24, freeDelta);
    if (outOfServiceDelta) AdjustBoardCounter(mainForm->Label26, outOfServiceDelta);
    accept();
}

void TctztForm::SpeedButton1Click() {
    const QString s = Label4->text();
    if (refuseHeld(s)) return;
    // A table back from out of service leaves that counter and joins the free one (+1, -1). Dirty
    // tables have no counter here, so only the free one rises. A table already free just closes
    // the dialog.
    if (s == kOutOfService)
        change(kFree, 0, +1, -1);
    else if (s == kDirty)
        change(kFree, 0, +1, 0);
    else
        accept();
}

void TctztForm::SpeedButton2Click() {
    const QString s = Label4->text();
    // Called here only for its message. A reserved table is not refused by this button: it reaches
    // the last branch, which closes without a change.
    if (s == kOccupied) {
        refuseHeld(s);
    } else if (s == kOutOfService) {
        ShowMessage("此餐台处于停用状态，请选择其它餐台预订！", MsgIcon::Warning);
    } else if (s == kDirty) {
        ShowMessage("此餐台处于脏台状态，请选择其它餐台预订！", MsgIcon::Warning);
    } else if (s == kFree) {
        // the reservation entry is reached only with its own right, as from every other place
        if (!CheckOperatorRight("预订管理")) return;
        // The dialog is accepted before the reservation entry opens, and the table's status is not
        // written here.
        accept();
        OpenRegisteredWindow("TyddjlrForm.status");
    } else {
        accept();
    }
}

void TctztForm::SpeedButton3Click() {
    const QString s = Label4->text();
    if (refuseHeld(s)) return;
    if (s == kFree)
        change(kOutOfService, 4, -1, +1);
    else if (s == kDirty)
        change(kOutOfService, 4, 0, +1);
    else
        accept();
}

void TctztForm::SpeedButton4Click() {
    const QString s = Label4->text();
    if (refuseHeld(s)) return;
    if (s == kFree)
        change(kDirty, 3, -1, 0);
    else if (s == kOutOfService)
        change(kDirty, 3, 0, -1);
    else
        accept();
}

void OpenTableStatus() {
    const QString table = SelectedTable();
    // Status and room type come from the database at opening rather than from the board's picture.
    const QVariant status = norviDMForm->mainADOC->scalar(
        "select [餐台状态] from [包间信息] where [餐台号]=:cth", {{"cth", table}});
    const QVariant type = norviDMForm->mainADOC->scalar(
        "select [房间类型] from [包间信息] where [餐台号]=:cth", {{"cth", table}});
    ctztForm->prepare(table, status.toString(), type.toString());
    ShowModal(ctztForm);
}
