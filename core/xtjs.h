#pragma once
#include "ui_xtjs.h"

#include <QDialog>

// A short description of the product.
class TxtjsForm : public QDialog, public Ui::TxtjsForm {
    Q_OBJECT
public:
    explicit TxtjsForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click(); // 关闭
};

extern TxtjsForm *xtjsForm;

// Help menu "系统介绍".
void OpenIntroWindow();
