#pragma once
#include "ui_tcsz.h"

#include <QDialog>

// "多员工提成设置": one employee's share of the line's commission.
class TtcszForm : public QDialog, public Ui::TtcszForm {
    Q_OBJECT
public:
    explicit TtcszForm(QWidget *parent = nullptr);

    double sytc = 0; // still to be divided
    QString ygxm;    // the employee

public Q_SLOTS:
    void BitBtn1Click();
};

extern TtcszForm *tcszForm;
