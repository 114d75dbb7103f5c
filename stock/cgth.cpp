#include "stock/cgth.h"

TcgthForm *cgthForm = nullptr;

TcgthForm::TcgthForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("cgthForm");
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
    p.handler = ComboBox2;
    p.due = CurrencyEdit1;
    p.settled = CurrencyEdit2;
    p.supplier = Edit1;
    p.supplierButton = SpeedButton1;
    p.supplierPanel = Panel5;
    p.suppliers = DBGrid2;
    p.supplierOk = BitBtn7;
    p.supplierCancel = BitBtn8;
    bind(p);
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
