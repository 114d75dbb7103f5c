#pragma once
#include "ui_splb.h"

#include <QDialog>

class Dataset;

// The goods-category editor: a code that never changes and a name.
class TsplbForm : public QDialog, public Ui::TsplbForm {
    Q_OBJECT
public:
    explicit TsplbForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the category whose code is in Edit1

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the category grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TsplbForm *splbForm;

// The commands of the settings window's goods page on categories ("添加类型", "修改类型" or a
// double click on the category grid, "删除类型"); they work on the data module's ADODS_splb.
void AddGoodsCategory();
void ChangeGoodsCategory();
void DeleteGoodsCategory();
