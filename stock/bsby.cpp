/*
 * Runs one stock-document window for two kinds of document, told apart by nothing but the index of
 * ComboBox1. kind() reads that index, and the captions and titles follow from kind().
 */
#include "stock/bsby.h"

#include <QSignalBlocker>

TbsbyForm *bsbyForm = nullptr;

TbsbyForm::TbsbyForm(QWidget *parent) : TStockDocForm(parent) {
    setupUi(this);
    setObjectName("bsbyForm");
    // The order matters: kind() takes index 0 as loss and everything else as overflow.
    ComboBox1->addItems({"报损", "报溢"});
    ComboBox1->setCurrentIndex(0);
    bind(commonParts(this, ComboBox3));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

StockDocKind TbsbyForm::kind() const {
    return ComboBox1->currentIndex() == 0 ? StockDocKind::Loss : StockDocKind::Overflow;
}

void TbsbyForm::ComboBox1Change() {
    Label1->setText(kind() == StockDocKind::Loss ? "商品报损" : "商品报溢");
}

void TbsbyForm::fillWarehouses(const QStringList &names) {
    ComboBox1->setCurrentIndex(0);
    // Called directly because Qt sends no index change when the box already stands at 0.
    ComboBox1Change();
    ComboBox2->clear();
    ComboBox2->addItems(names);
    ComboBox2->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void TbsbyForm::showStoredType(const QString &type) {
    // A stored type other than 报溢 is shown as a loss.
    ComboBox1->setCurrentIndex(type == QStringLiteral("报溢") ? 1 : 0);
    ComboBox1Change();
}

StockDocument TbsbyForm::document() const {
    StockDocument d = commonDocument();
    d.warehouse = ComboBox2->currentText();
    return d;
}

QString TbsbyForm::takeCaption() const {
    return kind() == StockDocKind::Loss ? "报损" : "报溢";
}

QString TbsbyForm::basketCaption() const {
    return kind() == StockDocKind::Loss ? "商品报损清单" : "商品报溢清单";
}

QString TbsbyForm::reportTitle() const {
    return kind() == StockDocKind::Loss ? "商品报损单据" : "商品报溢单据";
}
