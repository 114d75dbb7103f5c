#pragma once
#include "ui_ysgc.h"

#include <QDialog>

// A borderless box with one line of text, shown while a long job runs.
class TysgcForm : public QDialog, public Ui::TysgcForm {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget *parent = nullptr);

    // Sets caption and text, shows the box without waiting and paints it at once.
    void ShowProgress(const QString &caption, const QString &text);
};

extern TysgcForm *ysgcForm;
