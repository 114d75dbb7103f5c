#pragma once
#include "ui_xgmm.h"

#include <QDialog>

// "修改密码": changes the card password of the member selected in the members list.
class TxgmmForm : public QDialog, public Ui::TxgmmForm {
    Q_OBJECT
public:
    explicit TxgmmForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TxgmmForm *xgmmForm;

// 改密码 of the members window (after its right).
void OpenCardPasswordChange();
