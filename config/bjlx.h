#pragma once
#include "ui_bjlx.h"

#include <QDialog>

class Dataset;

// The room-type editor: name, minimum spend, capacity and the billing types of ordinary days
// and the three kinds of holiday.
class TbjlxForm : public QDialog, public Ui::TbjlxForm {
    Q_OBJECT
public:
    explicit TbjlxForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the row numbered xgbh
    int xgbh = 0;

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the room-type grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();

private:
    void fillBillingLists();
    void billingBoxClicked(QCheckBox *box, QComboBox *list);
};

extern TbjlxForm *bjlxForm;

// The room types in table order, for the drop-down lists of the table editors.
void FillRoomTypeList(QComboBox *list);
