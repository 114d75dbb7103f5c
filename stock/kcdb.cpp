#include "stock/kcdb.h"

TkcdbForm *kcdbForm = nullptr;

TkcdbForm::TkcdbForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("kcdbForm");
    Parts p;
    p.title = Label1;
    p.number = Label3;
    p.date = DateEdit1;
    p.lines = DBGrid1;
    p.add = BitBtn1;
    p.change = BitBtn2;
    p.remove = BitBtn3;
    p.print = BitBtn4;
    p.save = BitBtn5;
    p.close = BitBtn6;
    p.remark = Edit2;
    p.handler = ComboBox3;
    bind(p);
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
