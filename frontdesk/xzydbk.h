#pragma once
#include "ui_xzydbk.h"

#include <QDialog>
#include <QList>

// The arrival picker: the reserved table's pending reservations, one tick a guest who arrived.
class TxzydbkForm : public QDialog, public Ui::TxzydbkForm {
    Q_OBJECT
public:
    explicit TxzydbkForm(QWidget *parent = nullptr);

    // The 编号 of the reservations ticked at the last "确定"; the bill window deletes them when the
    // bill is opened, so cancelling the bill keeps them.
    QList<qint64> picked;

    // Opens the work table the main window filled and lays the grid out.
    void prepare();

public Q_SLOTS:
    void DBGrid1CellClick(int column);
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void done(int r) override;
};

extern TxzydbkForm *xzydbkForm;

// "顾客开单" on a reserved table, after the main window filled [选择预订宾客].
void OpenArrivalPicker();
