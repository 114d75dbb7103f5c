#pragma once
#include "ui_ffdjq.h"

#include <QDateTime>
#include <QDialog>

// A typed range of voucher numbers, read as numbers: 999 to 1001 is three vouchers.
struct VoucherRange {
    enum Check { Ok, NoStart, NoEnd, StartAboveEnd, OutOfRange, TooMany };
    Check check = Ok;
    qint64 start = 0;
    qint64 end = 0;
    qint64 count() const { return check == Ok ? end - start + 1 : 0; }
};
// The greatest number the register's number column holds.
inline constexpr qint64 kMaxVoucherNumber = 2147483647;
// A range is written at once on the window's thread: a slip of a few digits must not fill the disk.
inline constexpr qint64 kMaxVouchersAtOnce = 100000;
VoucherRange ParseVoucherRange(const QString &startText, const QString &endText);

// Issues the vouchers of a checked range in one transaction; returns how many were written. A range
// holding a number already in the register writes nothing; `issuedBefore` gets the first such number
// (-1 when none).
qint64 IssueVouchers(const VoucherRange &range, double faceValue, const QDateTime &issued,
                     const QString &validity, const QString &note, qint64 *issuedBefore = nullptr);

// The voucher dialog: issues a numbered range at once, or changes one voucher.
class TffdjqForm : public QDialog, public Ui::TffdjqForm {
    Q_OBJECT
public:
    explicit TffdjqForm(QWidget *parent = nullptr);

    bool xzbz = false; // true: issue a range; false: change one voucher
    qint64 bh = 0;     // 编号 of the voucher being changed

    void prepareAdd();
    void prepareChange(class Dataset *row);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TffdjqForm *ffdjqForm;
