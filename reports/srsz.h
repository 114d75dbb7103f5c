#pragma once
#include "ui_srsz.h"

#include <QDate>
#include <QDialog>

// The income entry window: books one income entry of the finance book.
class TsrszForm : public QDialog, public Ui::TsrszForm {
    Q_OBJECT
public:
    explicit TsrszForm(QWidget *parent = nullptr);

    QDate qsrq; // the finance window's period, rebuilt after a save
    QDate zzrq;

public Q_SLOTS:
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void FormCreate() {}
};

extern TsrszForm *srszForm;
