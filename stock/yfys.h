#pragma once
#include "ui_yfys.h"

#include <QDialog>

// Books one payment to a supplier or one receipt from it against a stock document.
class TyfysForm : public QDialog, public Ui::TyfysForm {
    Q_OBJECT
public:
    explicit TyfysForm(QWidget *parent = nullptr);

    int yfms = 0; // 1: payment (付款); 2: receipt (收款)

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TyfysForm *yfysForm;
