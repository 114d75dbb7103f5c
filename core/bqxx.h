#pragma once
#include "ui_bqxx.h"

#include <QDialog>

// About the software: its maker, how to reach them, and the terms of use.
class TbqxxForm : public QDialog, public Ui::TbqxxForm {
    Q_OBJECT
public:
    explicit TbqxxForm(QWidget *parent = nullptr);
};

extern TbqxxForm *bqxxForm;

// Help menu "版权信息".
void OpenAboutWindow();
