#pragma once
#include "ui_cksz.h"

#include <QDialog>

// The warehouse list. Stock is kept by warehouse name, so a renamed or deleted warehouse leaves
// its stock rows under the old name.
class TckszForm : public QDialog, public Ui::TckszForm {
    Q_OBJECT
public:
    explicit TckszForm(QWidget *parent = nullptr);

    void prepare();

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click(); // also a double click on the grid
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void done(int r) override;

private:
    void layOut();
};

extern TckszForm *ckszForm;

// "仓库设置" of the goods window (its right already checked).
void OpenWarehouseWindow();
