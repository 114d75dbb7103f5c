#pragma once
#include "ui_xfzd.h"

#include <QDialog>

// Moving one line of an open bill to the open bill of another occupied table: the line, its
// commission rows and both bills' top-up lines and totals, in one transaction.
struct MoveResult {
    enum Status { Moved, NoTargetBill, NoLine } status = NoLine;
    QString targetBill;
};
// NoTargetBill (the target table holds no open bill) and NoLine write nothing.
MoveResult MoveLine(const QString &zdh, const QString &sourceTable, qint64 lineId,
                    const QString &targetTable);

// The move dialog, filled by the ordering window's "转单" from the selected line.
class TxfzdForm : public QDialog, public Ui::TxfzdForm {
    Q_OBJECT
public:
    explicit TxfzdForm(QWidget *parent = nullptr);

    QString zdh;
    qint64 bh = 0;
    // What the move slip shows of the line: its quantity and amount as the grid shows them.
    QString sl, je;

public Q_SLOTS:
    void BitBtn1Click();
};

extern TxfzdForm *xfzdForm;

// "转单" of the ordering window on its selected line.
void OpenMoveDialog();
