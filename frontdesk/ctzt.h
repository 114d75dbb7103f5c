#pragma once
#include "ui_ctzt.h"

#include <QDialog>

// "改变状态": a table's status set by hand among free, out of service and dirty, or a reservation
// started for a free table. An occupied or reserved table follows its bill or reservation and is
// not changed here.
class TctztForm : public QDialog, public Ui::TctztForm {
    Q_OBJECT
public:
    explicit TctztForm(QWidget *parent = nullptr);

    // The table's room type, handed on to the reservation entry with the table (Label3).
    QString fjlx;

    void prepare(const QString &tableNo, const QString &status, const QString &roomType);

public Q_SLOTS:
    void SpeedButton1Click(); // 变为可供
    void SpeedButton2Click(); // 变为预订
    void SpeedButton3Click(); // 变为停用
    void SpeedButton4Click(); // 变为脏台

private:
    bool refuseHeld(const QString &status);
    void change(const QString &status, int image, int freeDelta, int outOfServiceDelta);
};

extern TctztForm *ctztForm;

// "餐台状态" of the main window and its double click on an out-of-service or dirty table.
void OpenTableStatus();
