#pragma once
#include "ui_ygtc.h"

#include <QDialog>

// "员工提成": a new line's commission divided among employees, one share each. The division lives
// in the work tables [所有员工] and [临时提成] while the dialog is open; "确认退出" writes the rows.
class TygtcForm : public QDialog, public Ui::TygtcForm {
    Q_OBJECT
public:
    explicit TygtcForm(QWidget *parent = nullptr);

    int tclb = 0;    // commission kind: 1 percent, 2 yuan a unit
    qint64 bjbh = 0; // the line's 编号
    double sytc = 0; // still to be divided
    double xmdj = 0; // the item's list price
    double dzbl = 1; // the line's discount rate
    QString xmmc, cth, zdh;

    // The opening state for a line just added.
    void prepare(qint64 lineId, const QString &code, const QString &name, const QString &bill,
                 const QString &table, int kind, double commission, double price, double rate,
                 const QString &quantityText);

public Q_SLOTS:
    void SpeedButton1Click(); // also a double click in DBGrid1
    void SpeedButton2Click(); // also a double click in DBGrid2
    void SpeedButton3Click();

protected:
    void done(int r) override;

private:
    void reopen();
};

extern TygtcForm *ygtcForm;

// The ordering window's hook after adding a line of an item with a commission.
void OpenCommissionSplit();
