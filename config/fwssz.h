#pragma once
#include "ui_fwssz.h"

#include <QDialog>

class Dataset;

// The waiter editor: name, gender, level, phone, identity card, the date pay counts from and a
// description. When adding, it stays open for the next waiter after each save.
class TfwsszForm : public QDialog, public Ui::TfwsszForm {
    Q_OBJECT
public:
    explicit TfwsszForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the waiter numbered xgbh
    int xgbh = 0;

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the waiter grid

    // The pay date box may be empty (no date stored).
    bool payDateEmpty() const;
    void clearPayDate();

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void fillLevels();
};

extern TfwsszForm *fwsszForm;

// The commands of the settings window's waiter page on waiters ("添加人员", "修改人员" or a double
// click on the waiter grid, "删除人员"); they work on the data module's ADODS_fwssz.
void AddWaiter();
void ChangeWaiter();
void DeleteWaiter();
