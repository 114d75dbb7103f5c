#pragma once
#include "ui_changemm.h"

#include <QDialog>

// Changes the password of the operator logged in.
class TchangemmForm : public QDialog, public Ui::TchangemmForm {
    Q_OBJECT
public:
    explicit TchangemmForm(QWidget *parent = nullptr);

    QString xgry; // the operator whose password is changed

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TchangemmForm *changemmForm;

// The main window's "更改当前用户操作密码": for the current operator, with no right check.
void OpenChangePassword();
