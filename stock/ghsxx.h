#pragma once
#include "ui_ghsxx.h"

#include <QDialog>

// The suppliers in the upper grid and, below, the documents of the selected one ("往来帐务").
class TghsxxForm : public QDialog, public Ui::TghsxxForm {
    Q_OBJECT
public:
    explicit TghsxxForm(QWidget *parent = nullptr);

    // The opening state: every supplier, the first one's documents, an empty search box.
    void prepare();
    // Shows the documents of the supplier grid's current row (none when it has no row).
    void loadDealings();

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click(); // also a double click on the supplier grid
    void SpeedButton3Click();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void done(int r) override;

private:
    void layOutSuppliers();
    bool m_open = false; // between the opening and the closing
};

extern TghsxxForm *ghsxxForm;

// "供货商信息" of the goods window (its right already checked).
void OpenSupplierWindow();
