#pragma once
#include "ui_ht.h"

#include <QDialog>

// Moving a table's whole open bill to a free table: both statuses, the open-bill row, its lines
// and their commission rows, in one transaction. The old table stays reserved when a pending
// reservation holds it, as after a checkout; otherwise it becomes free.
struct TableChangeResult {
    QString bill;             // the bill moved (kNoBill when the old table had none)
    bool oldReserved = false; // the old table was left "预订"
};
TableChangeResult ChangeTable(const QString &oldTable, const QString &newTable);

// "调换餐台": the selected occupied table's bill to one of the free tables.
class ThtForm : public QDialog, public Ui::ThtForm {
    Q_OBJECT
public:
    explicit ThtForm(QWidget *parent = nullptr);

    void prepare(const QString &tableNo);

public Q_SLOTS:
    void BitBtn1Click();
};

extern ThtForm *htForm;

// "更换餐台" of the main window, after its right and status checks.
void OpenChangeTable();
