/*
 * Takes one expense from the user. Saving passes the window and the finance window's period to
 * SaveFinanceEntry, and the dialog is accepted only if that reports success; otherwise it stays
 * open with what was typed. The opener sets qsrq and zzrq, which start out as invalid dates.
 */
#include "reports/fysz.h"

#include "reports/entrywindow.h"
#include "reports/financebook.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"

#include <QLayout>

TfyszForm *fyszForm = nullptr;

TfyszForm::TfyszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fyszForm");
    // a fixed box with its close box only
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
}

void TfyszForm::BitBtn2Click() {
    if (SaveFinanceEntry(this, kExpense, qsrq, zzrq)) accept();
}

void TfyszForm::BitBtn3Click() {
    reject();
}

void TfyszForm::SpeedButton1Click() {
    OpenItemTypes(kExpense);
}
