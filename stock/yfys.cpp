/*
 * Books one payment or receipt from a small dialog. The opener sets yfms and puts the document
 * number in Label4; confirming books the entered amount, refreshes the header grid and closes,
 * while cancelling writes nothing.
 */
#include "stock/yfys.h"

#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "stock/stockquery.h"

#include <QLayout>

TyfysForm *yfysForm = nullptr;

TyfysForm::TyfysForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("yfysForm");
    InstallEnterAsTab(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TyfysForm::BitBtn1Click() {
    if (yfms == 1 || yfms == 2) {
        const PaymentKind kind = yfms == 1 ? PaymentKind::Payment : PaymentKind::Receipt;
        BookDocumentPayment(Label4->text(), kind, CurrencyEdit1->value());
        // The header grid shows the stored figure at once, on the same row.
        Dataset *headers = norviDMForm->ADOQ_djhz;
        if (headers->isActive()) headers->requery();
    }
    // An exception from the booking or the requery skips this, so the dialog stays open.
    accept();
}

void TyfysForm::BitBtn2Click() {
    reject();
}
