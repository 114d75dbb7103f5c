#pragma once
#include "ui_btjz.h"

#include <QDialog>

// The posting of a counter sale: the cart of [快餐外卖] becomes a checkout bill under the next "PK"
// number with its lines, the stock of every row is moved in "主仓库" and the cart is emptied, all in
// one transaction. The cart and its total are read inside it.
struct CounterSale {
    enum Outcome { Posted, EmptyCart, ShortPayment };
    Outcome outcome = EmptyCart;
    QString number; // the stored "PK" number
    double amount = 0;
    double change = 0;
};
CounterSale PostCounterSale(double payment, const QString &cashier);

// The counter checkout: takes the cash for the cart, stores the sale and shows its slip.
class TbtjzForm : public QDialog, public Ui::TbtjzForm {
    Q_OBJECT
public:
    explicit TbtjzForm(QWidget *parent = nullptr);

    // The opening state for the cart's number and total.
    void prepare(const QString &saleNo, double total);
    // The number the sale was stored under, once "确定结帐" has posted it.
    QString storedNumber;
    // The number the cart window shows for the next sale, read with the posting.
    QString nextNumber;

public Q_SLOTS:
    void CurrencyEdit1Change();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TbtjzForm *btjzForm;
