/*
 * Builds the purchase-return window on TStockDocForm, handing the base its widgets through bind
 * once setupUi has created them, and adding the warehouse to the common document.
 */
#include "stock/cgth.h"

TcgthForm *cgthForm = nullptr;

TcgthForm::TcgthForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("cgthForm");
    bind(supplierParts(this));
}

void TcgthForm::fillWarehouses(const QStringList &names) {
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

StockDocument TcgthForm::document() const {
    StockDocument d = commonDocument();
    d.warehouse = ComboBox1->currentText();
    return d;
}
