#pragma once
#include "ui_hyzz.h"

#include <QDialog>

// "储值卡转帐": moves balance from the stored-value card selected in the members list to another.
class ThyzzForm : public QDialog, public Ui::ThyzzForm {
    Q_OBJECT
public:
    explicit ThyzzForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void Edit2Change();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern ThyzzForm *hyzzForm;

// 转帐 of the members window (after its right).
void OpenTransfer();
