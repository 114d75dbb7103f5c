#pragma once
#include "ui_gkkd.h"

#include <QDialog>
#include <QList>

// The bill window: opens a table's bill with its deposit, minimum-spend line and room-fee line, or
// changes the deposit of the table's open bill ("修改登记").
class TgkkdForm : public QDialog, public Ui::TgkkdForm {
    Q_OBJECT
public:
    explicit TgkkdForm(QWidget *parent = nullptr);

    bool kdbz = false; // true: a new bill; false: the deposit of the table's open bill
    bool ydbz = false; // true: the table was reserved
    // Reservations the arrival picker ticked; deleted with the opening of the bill.
    QList<qint64> ydbh;

    // The opening states: a new bill (reserved or not) or a change of deposit on the table.
    void prepareNew(const QString &tableNo, bool reserved, const QList<qint64> &arrived = {});
    void prepareModify(const QString &tableNo);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void fillTable(const QString &tableNo);
    // The opening's rows in one transaction; false (nothing written) when the table already holds
    // an open bill.
    bool openBill();
    void showOnBoard(const QString &jflx, double deposit, double minimum);
};

extern TgkkdForm *gkkdForm;

// What the main window's commands open: "顾客开单" on a free table, on a reserved one (after the
// arrival picker), and "修改登记" on an occupied one. Each works on the board's selected table.
void OpenNewBill();
void OpenReservedBill();
void OpenModifyBill();
