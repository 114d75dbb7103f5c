#pragma once
#include "core/posting.h"
#include "ui_kcwm.h"

#include <QDialog>
#include <functional>

// The amount of a cart row: Round(100 × price × rate × quantity) / 100, half to even.
double CartLineAmount(double price, double rate, double quantity);

// Counter sales: a cart of goods and set meals under the next "PK" number, settled in cash at the
// counter checkout; the window then starts the next sale.
class TkcwmForm : public QDialog, public Ui::TkcwmForm {
    Q_OBJECT
public:
    explicit TkcwmForm(QWidget *parent = nullptr);

    double hjje = 0; // the cart's total

    // The opening state: the next number, an empty cart, both panels hidden.
    void prepare();
    // Inside a sale's posting, before its commit: the emptied cart read again, and the number the
    // next sale shows.
    QString readNextSale();
    // After a settled sale, from what readNextSale() read: the next number; the rate stays.
    void startNextSale(const QString &number);
    // The cart read again after a failed posting, to show what is stored.
    void showStoredCart() { reopenCart(false); }

public Q_SLOTS:
    void Edit2Click();
    void Edit2Change();
    void BitBtn7Click(); // also a double click on the goods list
    void BitBtn8Click();
    void BitBtn2Click(); // also a double click on the cart
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openGoodsList();
    void closeGoodsList();
    void reopenCart(bool toLast);
    void layOutCart();
};

extern TkcwmForm *kcwmForm;

// "吧台销售" of the main window.
void OpenCounterSale();
