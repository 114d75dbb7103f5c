/*
 * Supplies the purchase window's own part: one warehouse box, filled from a list of names and
 * added to the common document.
 */
#include "stock/cgjh.h"

TcgjhForm *cgjhForm = nullptr;

TcgjhForm::TcgjhForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("cgjhForm");
    bind(supplierParts(this));
}

void TcgjhForm::fillWarehouses(const QStringList &names) {
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // An index of -1 leaves nothing selected when there are no warehouses.
    ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

StockDocument TcgjhForm::document() const {
    StockDocument d = commonDocument();
    d.warehouse = ComboBox1->currentText();
    return d;
}
