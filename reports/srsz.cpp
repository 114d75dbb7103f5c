/*
 * Takes one income entry from the user. Saving goes through SaveFinanceEntry with kIncome and the
 * finance window's period, and the dialog closes as accepted only on success. The opener sets qsrq
 * and zzrq before a save; the item type button opens the list of income types.
 */
#include "reports/srsz.h"

#include "reports/entrywindow.h"
#include "reports/financebook.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"

#include <QLayout>

TsrszForm *srszForm = nullptr;

TsrszForm::TsrszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("srszForm");
    // a fixed box with its close box only
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
}

void TsrszForm::BitBtn2Click() {
    if (SaveFinanceEntry(this, kIncome, qsrq, zzrq)) accept();
}

void TsrszForm::BitBtn3Click() {
    reject();
}

void TsrszForm::SpeedButton1Click() {
    OpenItemTypes(kIncome);
}
