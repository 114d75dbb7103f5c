#pragma once
#include "ui_gktc.h"

#include <QDateTime>
#include <QDialog>

// Returns and gifts of an open bill's lines. A return writes a negative line for part or all of a
// line's quantity; a gift turns the line into a free one. Each keeps the line's commission rows in
// step and recomputes the top-up line and the bill total, in one transaction.

// The net quantity of an item on a bill's table, earlier returns included (0 when none).
double ReturnableQuantity(const QString &zdh, const QString &cth, const QString &code);

struct ReturnRequest {
    QString zdh, cth;
    qint64 lineId = 0; // the returned line's 编号
    double quantity = 0;
    QString clerk;
    QDateTime time;
};
struct ReturnResult {
    enum Status { Returned, TooMany, NoLine } status = NoLine;
    double returnable = 0; // read inside the posting
    double amount = 0;     // of the return line (negative)
};
// TooMany or NoLine write nothing.
ReturnResult ReturnLine(const ReturnRequest &request);

enum class GiftResult { Given, NoLine, NotAllowed, Returned, AlreadyGiven };
// The checks of the gift are made again on the stored line; anything but Given writes nothing.
GiftResult GiveLineAway(const QString &zdh, const QString &cth, qint64 lineId, const QString &clerk,
                        const QDateTime &time);

// The return dialog, filled by the ordering window's "退单" from the selected line.
class TgktcForm : public QDialog, public Ui::TgktcForm {
    Q_OBJECT
public:
    explicit TgktcForm(QWidget *parent = nullptr);

    QString zdh, cth, xmbm, xfxm, fws;
    double xmdj = 0, dzbl = 0, ktsl = 0;
    qint64 bh = 0;

public Q_SLOTS:
    void BitBtn1Click();
};

extern TgktcForm *gktcForm;

// "退单" of the ordering window on its selected line.
void OpenReturnDialog();
// "赠单" of the ordering window on its selected line.
void GiveSelectedLineAway();
