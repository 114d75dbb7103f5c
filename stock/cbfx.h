#pragma once
#include "ui_cbfx.h"

#include <QDialog>

// "成本分析": what each goods item sold over a period, at what average price, cost and gross
// profit, filtered by category, name and stock flag, and the cost-analysis report.
class TcbfxForm : public QDialog, public Ui::TcbfxForm {
    Q_OBJECT
public:
    explicit TcbfxForm(QWidget *parent = nullptr);

    // The goods window's opening: today, every category, the work table emptied.
    void prepare();
    void applyLayout();
    // The filter of the computed rows from the category, the name box and the stock box.
    void applyFilter(bool withName = true);

public Q_SLOTS:
    void BitBtn1Click(); // 核算
    void BitBtn3Click(); // 打印
    void ComboBox1Change();
    void CheckBox1Click();
    void FormClose();

protected:
    void done(int r) override;
};

extern TcbfxForm *cbfxForm;

// What the goods window's 成本分析 opens, after its right.
void OpenCostAnalysis();
