#pragma once
#include "ui_fyxm.h"

#include <QDialog>

// The item types of the finance book: income types ([收入项目]) or expense types ([费用项目]),
// as the entry window that opened it says.
class TfyxmForm : public QDialog, public Ui::TfyxmForm {
    Q_OBJECT
public:
    explicit TfyxmForm(QWidget *parent = nullptr);

    int lxms = 0; // 1: expense types; 2: income types; 0: not yet opened

    void layOutGrid(); // first column hidden, titles centred

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormCreate() {}
    void FormClose();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
};

extern TfyxmForm *fyxmForm;
