#pragma once
#include "ui_kcbj.h"

#include <QDialog>

// The tracked goods with their stock and alarm level; those at or below it in red, and on
// request only those.
class TkcbjForm : public QDialog, public Ui::TkcbjForm {
    Q_OBJECT
public:
    explicit TkcbjForm(QWidget *parent = nullptr);

    void prepare();

public Q_SLOTS:
    void BitBtn1Click(); // also a change of ComboBox1
    void CheckBox1Click();
    void BitBtn3Click();

protected:
    void done(int r) override;

private:
    void applyFilter();
    void layOut();
    bool m_open = false;
};

extern TkcbjForm *kcbjForm;

// "库存报警" of the goods window (its right already checked).
void OpenStockAlarm();
