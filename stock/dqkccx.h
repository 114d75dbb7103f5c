#pragma once
#include "ui_dqkccx.h"

#include <QDialog>

class Dataset;

// The stock of every tracked item over all warehouses, or of the items held in one warehouse, and
// what the documents of a period moved of the selected item.
class TdqkccxForm : public QDialog, public Ui::TdqkccxForm {
    Q_OBJECT
public:
    explicit TdqkccxForm(QWidget *parent = nullptr);

    // The opening state: every warehouse and category, today, the figures of the first item.
    void prepare();
    // The dataset the grid shows (all warehouses or one).
    Dataset *shown() const;
    // The statistics panel for the grid's current row; nothing when the list is empty.
    void showItemStatistics();

public Q_SLOTS:
    void BitBtn1Click(); // also a change of ComboBox1 or ComboBox2
    void BitBtn3Click();

protected:
    void done(int r) override;

private:
    void clearStatistics();
    bool m_open = false; // between the opening and the closing
};

extern TdqkccxForm *dqkccxForm;

// "库存查询" of the goods window (its right already checked).
void OpenCurrentStockQuery();
