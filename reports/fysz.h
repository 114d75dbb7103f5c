#pragma once
#include "ui_fysz.h"

#include <QDate>
#include <QDialog>

// The expense entry window: books one expense entry of the finance book (stored negative).
class TfyszForm : public QDialog, public Ui::TfyszForm {
    Q_OBJECT
public:
    explicit TfyszForm(QWidget *parent = nullptr);

    QDate qsrq; // the finance window's period, rebuilt after a save
    QDate zzrq;

public Q_SLOTS:
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void FormCreate() {}
};

extern TfyszForm *fyszForm;
