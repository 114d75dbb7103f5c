#pragma once
#include "ui_relogin.h"

#include <QDialog>

// The next operator logs in to take over the shift; only then is the hand-over stored.
class TreloginForm : public QDialog, public Ui::TreloginForm {
    Q_OBJECT
public:
    explicit TreloginForm(QWidget *parent = nullptr);

    // Every operator in table order, the first one chosen, no password.
    void FormFill();

public Q_SLOTS:
    void ComboBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TreloginForm *reloginForm;
