#pragma once
#include "ui_djqgl.h"

#include <QDialog>

// The voucher register: vouchers issued, filtered by issue time, changed and deleted one by one.
class TdjqglForm : public QDialog, public Ui::TdjqglForm {
    Q_OBJECT
public:
    explicit TdjqglForm(QWidget *parent = nullptr);

    void prepare();
    // After a save: the register reopened, its filter and layout kept.
    void reopenRegister();

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click(); // also a double click on the register
    void SpeedButton3Click();
    void SpeedButton4Click();

protected:
    void done(int r) override;

private:
    void layOutGrid();
};

extern TdjqglForm *djqglForm;

// "代金券管理" of the main window.
void OpenVoucherRegister();
