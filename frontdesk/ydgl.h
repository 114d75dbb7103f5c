#pragma once
#include "ui_ydgl.h"

#include <QDateTime>
#include <QDialog>

class QMenu;
class QAction;

// Reservations and their tables, without widgets. Each must run inside the caller's transaction;
// the board's icons are left to the caller, after its commit.

// After a table's reservation was deleted or cancelled: the table goes back to "可供" only when it
// is "预订" and no other pending reservation of that room type holds it; an occupied, dirty or
// out-of-service table keeps its status. True when the table was set free.
bool ReleaseReservedTable(const QString &roomType, const QString &tableNo);
// A new or restored pending reservation: the table shows "预订" unless it is occupied or reserved
// already. True when its status was changed.
bool MarkTableReserved(const QString &tableNo);
// Whether an arrival falls inside a pending reservation, both ends included.
bool ArrivalOverlaps(const QDateTime &arrival, const QDateTime &from, const QDateTime &to);

// The reservation list: lists, filters, edits, deletes, cancels, restores and prints reservations.
class TydglForm : public QDialog, public Ui::TydglForm {
    Q_OBJECT
public:
    explicit TydglForm(QWidget *parent = nullptr);

    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3;
    QMenu *PopupMenu2;
    QAction *N4, *N5;

    void prepare();
    // Reopens the list after a save, with its filter and layout.
    void reopenList();
    void layOutGrid();

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click(); // also a double click on the list
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();

protected:
    void done(int r) override;

private:
    void filterArrivalsOf(const QDate &day);
};

extern TydglForm *ydglForm;

// "预订管理" of the main window.
void OpenReservationList();
