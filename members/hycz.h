#pragma once
#include "ui_hycz.h"

#include <QDialog>

// "会员储值卡充值": tops up a stored-value card, from the members window (czms 1) or from the
// checkout when the card's balance is short (czms 2).
class ThyczForm : public QDialog, public Ui::ThyczForm {
    Q_OBJECT
public:
    explicit ThyczForm(QWidget *parent = nullptr);

    int czms = 0;          // 1: members window; 2: checkout
    double ratio = 1;      // cash to credit
    bool stored = false;   // a top-up was stored by the last showing
    double newBalance = 0; // the card's balance after it

    // Fills the dialog for a member; the amounts start at 0.
    void prepare(int mode, const QString &memberNo, const QString &memberName, const QString &balanceText);

public Q_SLOTS:
    void CurrencyEdit1Change();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern ThyczForm *hyczForm;

// 充值 of the members window (after its right).
void OpenTopUp();
// The ratio of the member settings: [折对比例] when [启用比例] is on, else 1.
double ReadTopUpRatio();
