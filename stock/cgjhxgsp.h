#pragma once
#include "ui_cgjhxgsp.h"

#include <QDialog>

class QLineEdit;

// The line dialog: the unit price and quantity of a line about to enter the picker's basket, or of
// a line of the document being changed.
class TcgjhxgspForm : public QDialog, public Ui::TcgjhxgspForm {
    Q_OBJECT
public:
    explicit TcgjhxgspForm(QWidget *parent = nullptr);

    QString xmbm;   // goods code
    QString xmdw;   // unit
    int xgms = 0;   // 1 new basket line; 2, 3, 4 change a line of the purchase, return, other window
    double yje = 0; // the changed line's old amount

    void prepare(int mode, double price, const QString &quantityText, const QString &name,
                 const QString &code, const QString &unit, double oldAmount);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TcgjhxgspForm *cgjhxgspForm;

// Quantity boxes: digits, the point, the minus sign and Backspace; left empty they read "1" again.
void InstallQuantityBox(QLineEdit *edit);
