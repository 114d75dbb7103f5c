#include "stock/kcdb.h"

TkcdbForm *kcdbForm = nullptr;

TkcdbForm::TkcdbForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("kcdbForm");
    bind(commonParts(this, ComboBox3));
}

void TkcdbForm::fillWarehouses(const QStringList &names) {
    // No receiving warehouse until the operator picks one; the first as the giving one.
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->clear();
    ComboBox2->addItems(names);
    ComboBox2->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

StockDocument TkcdbForm::document() const {
    StockDocument d = commonDocument();
    d.warehouse = ComboBox1->currentText();
    d.giving = ComboBox2->currentText();
    return d;
}
