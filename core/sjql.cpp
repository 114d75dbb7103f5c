/*
 * Wipes the business records while a progress box is up, then puts the table board into the
 * matching state by hand instead of refilling its lists from the database.
 */
#include "core/sjql.h"

#include "core/dbmaint.h"
#include "core/main.h"
#include "core/sjys.h"
#include "core/tableboard.h"
#include "core/ysgc.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QListWidget>

TsjqlForm *sjqlForm = nullptr;

TsjqlForm::TsjqlForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("sjqlForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    StyleMaintenanceNote(Memo1);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
}

void TsjqlForm::BitBtn1Click() {
    ysgcForm->ShowProgress("清理数据", "正在清理，请稍候......");
    // Takes the progress box down even when CleanupDatabase throws.
    struct CloseProgress {
        ~CloseProgress() { ysgcForm->close(); }
    } closeProgress;
    CleanupDatabase();

    TmainForm *m = mainForm;
    for (int i = 0; i < m->ctlbsl; ++i) {
        QListWidget *list = m->ctlb[i];
        for (int j = 0; j < list->count(); ++j)
            SetTableImage(list->item(j)->text(), 0);
    }
    // ClearTableInfo empties xzct, so the selection is kept here and put back.
    const QString selected = m->xzct;
    ClearTableInfo();
    m->xzct = selected;
    m->Label23->setText("0");
    // With the icons all set to the free picture, the free count equals the total in Label22.
    m->Label24->setText(m->Label22->text());
    m->Label25->setText("0");
    m->Label26->setText("0");
    m->Label27->setText("0.00%");

    ysgcForm->close();
    ShowMessage("数据清理完毕！", MsgIcon::Warning);
    close();
}

void OpenCleanupWindow() {
    ShowModal(sjqlForm);
}
