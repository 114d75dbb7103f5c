#pragma once
#include "ui_tpsz.h"

#include <QDialog>

class Dataset;
class QAction;

// The set-meal editor: a goods item of the category "套餐" with its own price and commission,
// and the goods it contains, gathered in a work table while the window is open.
class TtpszForm : public QDialog, public Ui::TtpszForm {
    Q_OBJECT
public:
    explicit TtpszForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: creating a set meal; false: changing the one whose code is in Edit2
    QAction *N1;       // "删除此项" on the component grid's pop-up menu

    void prepareAdd();
    void prepareChange(Dataset *row); // a goods row of the category "套餐"

public Q_SLOTS:
    void Edit1Change();
    void BitBtn1Click(); // also a double click on the goods list
    void N1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void done(int r) override;

private:
    void openGoodsList();
    void emptyWorkTable();
    void layOutGrids();
    bool inWorkTable(const QString &code) const;
};

extern TtpszForm *tpszForm;

// "添加套餐", and "修改商品" on a goods row of the category "套餐" (the data module's ADODS_spxx).
void AddSetMeal();
void ChangeSetMeal();
