#pragma once
#include "ui_bjxx.h"

#include <QDialog>

class Dataset;

// The table editor: a new table (number, room type, area) or the area of an existing one.
class TbjxxForm : public QDialog, public Ui::TbjxxForm {
    Q_OBJECT
public:
    explicit TbjxxForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the row numbered xgbh
    int xgbh = 0;

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the tables grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TbjxxForm *bjxxForm;
