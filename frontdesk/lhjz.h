#pragma once
#include "ui_lhjz.h"

#include <QDialog>

class CurrencyEdit;

// "联合结帐方式": the amount to collect split over cash, voucher amount, credit card and the
// stored-value card, posted as one checkout (or one credit-bill settlement) through the
// checkout's posting. Shows no receipt.
class TlhjzForm : public QDialog, public Ui::TlhjzForm {
    Q_OBJECT
public:
    explicit TlhjzForm(QWidget *parent = nullptr);

    bool gzjz = false; // the checkout window's gzjz: true settles a credit bill

    // Fills the dialog from the checkout window: every way unticked, the amount to settle.
    void prepare();

public Q_SLOTS:
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void BitBtn3Click();
    void BitBtn4Click();

private:
    void wayClick(QCheckBox *way, CurrencyEdit *amount);
};

extern TlhjzForm *lhjzForm;

// 联合结帐 of the checkout window: its refusals and question, then the dialog.
void OpenMixedPayment();
