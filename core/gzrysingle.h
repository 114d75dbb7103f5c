#pragma once
#include "ui_gzrysingle.h"

#include <QDialog>

// Adds an operator with every right off, from the rights editor.
class TgzrysingleForm : public QDialog, public Ui::TgzrysingleForm {
    Q_OBJECT
public:
    explicit TgzrysingleForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TgzrysingleForm *gzrysingleForm;
