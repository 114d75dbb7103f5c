#pragma once
#include "ui_spsz.h"

#include <QDialog>

class Dataset;

// The goods editor: code, name, prices, category, unit, stock keeping, commission, points
// redemption and the discount and minimum-spend flags of one goods item.
class TspszForm : public QDialog, public Ui::TspszForm {
    Q_OBJECT
public:
    explicit TspszForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the item whose code is in Edit1

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the goods grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void CheckBox1MouseUp();

private:
    void fillCategories();
    void showCommissionAsPercent(bool percent);
};

extern TspszForm *spszForm;

// The commands of the settings window's goods page on goods ("添加商品", "修改商品" or a double
// click on the goods grid, "删除商品"); they work on the data module's ADODS_spxx. Changing a set
// meal opens the set-meal editor.
// Whether a goods item or set meal already has this code.
bool GoodsCodeExists(const QString &code);
void AddGoods();
void ChangeGoods();
void DeleteGoods();
