#pragma once
#include "ui_yddjlr.h"

#include <QDialog>

class Dataset;

// The reservation entry: new reservations for the tables listed in the booking, one row a table,
// or the change of one reservation.
class TyddjlrForm : public QDialog, public Ui::TyddjlrForm {
    Q_OBJECT
public:
    explicit TyddjlrForm(QWidget *parent = nullptr);

    bool xzbz = false; // true: new reservations for the booking's tables; false: change one
    qint64 ydbh = 0;   // 编号 of the reservation being changed

    // New reservations; with a table, the booking starts with it listed.
    void prepareNew(const QString &roomType, const QString &tableNo);
    // The change of the list's current reservation.
    void prepareEdit(Dataset *row);

public Q_SLOTS:
    void ComboBox1Change();
    void ComboBox2Change();
    void ArrivalExit();
    void Edit1Exit();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void done(int r) override;

private:
    void fillRoomTypes();
    void fillTables(const QString &roomType);
    void openBooked(const QString &tableNo);
    void emptyBooking();
    void setTimes(const QDateTime &arrival, const QDateTime &hold, const QDateTime &departure);
    QDateTime arrival() const;
    QDateTime hold() const;
    QDateTime departure() const;
};

extern TyddjlrForm *yddjlrForm;

// Opens the entry for new reservations; a table given is listed in the booking at once.
void OpenReservationEntry(const QString &roomType, const QString &tableNo);
// The main window's "宾客预订" on the board's selected table.
void OpenReservationEntryForSelectedTable();
// "变为预订" of the status window, on the table it shows.
void OpenReservationEntryFromStatus();
