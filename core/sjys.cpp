/*
 * Compacts the database file and reopens it, carrying the table selection across the reset of the
 * main window's panel.
 */
#include "core/sjys.h"

#include "core/dbmaint.h"
#include "core/main.h"
#include "core/tableboard.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TsjysForm *sjysForm = nullptr;

void StyleMaintenanceNote(QWidget *note) {
    QPalette p = note->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    note->setPalette(p);
    // Keeps the note out of the Tab order.
    note->setFocusPolicy(Qt::NoFocus);
}

TsjysForm::TsjysForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("sjysForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    StyleMaintenanceNote(Memo1);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
}

void TsjysForm::BitBtn1Click() {
    const QString selected = SelectedTable();
    // On failure the window stays open and the board is left as it was.
    if (!CompactDatabaseFile()) return;
    // ClearTableInfo runs a query, so the database has to be open again first.
    ReopenDatabase();
    ClearTableInfo();
    // the data are the same, so the table stays selected
    if (mainForm) mainForm->xzct = selected;
    ShowMessage("恭喜，您已经压缩数据成功！", MsgIcon::Warning);
    close();
}

void OpenCompactWindow() {
    ShowModal(sjysForm);
}
