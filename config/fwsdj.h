#pragma once
#include "ui_fwsdj.h"

#include <QDialog>

class Dataset;

// The waiter-level editor: a code that never changes and the level's name.
class TfwsdjForm : public QDialog, public Ui::TfwsdjForm {
    Q_OBJECT
public:
    explicit TfwsdjForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the level whose code is in Edit1

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the waiter-level grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TfwsdjForm *fwsdjForm;

// The commands of the settings window's waiter page on levels ("添加等级", "修改等级" or a double
// click on the level grid, "删除等级"); they work on the data module's ADODS_fwsdj.
void AddWaiterLevel();
void ChangeWaiterLevel();
void DeleteWaiterLevel();
