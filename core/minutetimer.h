#pragma once
#include <QString>
#include <QStringList>

// The work of the main window's minute timer, without the board: the window refreshes the board
// after these have run.

// The whole-house discount rate applied to room fees, and its "0.00" text; 1 and "1.00" when the
// whole-house discount is off.
struct DiscountRate {
    double rate = 1;
    QString text = QStringLiteral("1.00");
};
DiscountRate CurrentDiscountRate();

// Re-prices the room-fee line ("房间费") of every open bill and moves the bill's total by the
// difference, all in one transaction. A bill whose billing type cannot be priced (no segments, a
// unit of 0 hours, an hour that is no hour of the day, no entry time) keeps its line and total.
// Returns the number of bills re-priced. Throws DbError (nothing of the pass is kept then).
int RepriceOpenBills(double rate, const QString &rateText);

// Deletes every reservation whose hold time has passed and sets its table free when it is
// "预订" and no other pending reservation holds it; one transaction. Returns the tables set
// free, whose board icons it has already redrawn when the board exists. Throws DbError.
QStringList ExpireReservations();

// One tick: the rate, the re-pricing, the expiry, in that order. Returns false, running nothing,
// while another tick is still under way, while a command's transaction is open, or while the
// connection is closed or suspended by a restore or compaction. Throws DbError.
bool RunMinuteTick();
