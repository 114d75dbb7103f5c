#pragma once
#include "ui_btjs.h"

#include <QDialog>

// Merging bills: every bill chosen into the merge area ([合并区2]) takes the main table's bill
// number, with its lines and their commission rows, in one transaction. Tables keep their own
// open-bill rows, statuses and amounts.
enum class MergeResult { Merged, NoMainBill };
// NoMainBill (the main table holds no open bill) writes nothing.
MergeResult MergeBills(const QString &mainTable);

// "合并帐单": open bills on the left, the merge area on the right.
class TbtjsForm : public QDialog, public Ui::TbtjsForm {
    Q_OBJECT
public:
    explicit TbtjsForm(QWidget *parent = nullptr);

    void prepare();

public Q_SLOTS:
    void Edit1Change();
    void SpeedButton1Click(); // also a double click in DBGrid1
    void SpeedButton2Click(); // also a double click in DBGrid2
    void DBGrid2CellClick();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void done(int r) override;

private:
    void reopen();
};

extern TbtjsForm *btjsForm;

// "合并帐单" of the main window, after its right check.
void OpenMergeBills();
