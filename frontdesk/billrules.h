#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The rules of an open bill and its lines, shared by the front-desk windows (opening, ordering,
// returns, gifts, moves, checkout). Plain functions: the windows gather input and show results.

// The two fixed lines every other window recognises.
inline const QString kTopUpCode = QStringLiteral("abc123");
inline const QString kTopUpLine = QStringLiteral("最低消费补差");
inline const QString kRoomFeeCode = QStringLiteral("cde345");
inline const QString kRoomFeeLine = QStringLiteral("房间费");
// The bill number of a table that has no open bill.
inline const QString kNoBill = QStringLiteral("XXXYYYZZZ");
inline const QString kSetMealCategory = QStringLiteral("套餐");

// ---- numbers -------------------------------------------------------------------------------

// A line's amount: Round(q × (price × 100) × rate) / 100, the half cent to the even cent.
double LineAmount(double quantity, double price, double rate);
// What the top-up line must hold so that the bill reaches its minimum: minimum − counted when the
// counted lines are short of it (at cents), else 0.
double MinimumSpendTopUp(double minimum, double counted);

// The room type's billing columns and today's kind of day: the first that applies of 计费4 on a
// special holiday, 计费3 on a weekday of set 2, 计费2 on a weekday of set 1, else the standard
// type (which may be empty).
struct BillingChoices {
    QString standard, type2, type3, type4;
};
struct DayKind {
    bool specialHoliday = false;
    bool weekdaySet2 = false;
    bool weekdaySet1 = false;
};
QString ChooseBillingType(const BillingChoices &choices, const DayKind &day);

// The whole-venue discount as a line takes it: the rate and its "0.00" text; 1 and "1.00" when the
// discount is off or the item is never discounted.
struct LineRate {
    double rate = 1;
    QString text = QStringLiteral("1.00");
};
LineRate RateForLine(bool discountOn, double discountRate, bool neverDiscounted);

// ---- reading the database -------------------------------------------------------------------

// The minimum spend of a table: its room type's 最低消费, 0 when the table or its room type has no
// row.
double TableMinimumSpend(const QString &tableNo);
// The billing type a new bill on a table of this room type gets today (empty when none applies).
QString BillingTypeForToday(const QString &roomType, const QDate &today);
// The table's open-bill number (the first open-bill row of the table), kNoBill when there is none.
QString OpenBillNumber(const QString &tableNo);
// The next open-bill number of the day, "KD" + yyyymmdd + four digits. The day's greatest sequence
// is taken over every table that keeps open-bill numbers (open bills, their lines and the
// commission rows, which outlive a checkout), so a number is never handed out twice. Throws
// DocumentNumberError past the 9999th bill of the day.
QString NextOpenBillNumber(const QDate &day);

// ---- writing --------------------------------------------------------------------------------

// One line of an open bill, written with the one insert every window uses.
struct BillLine {
    QString zdh, cth, code, name;
    QString priceText, rateText, quantityText;
    double amount = 0;
    QString waiter = QStringLiteral("*");
    QDateTime time;
    QString clerk;
};
// Inserts the line; returns its 编号.
qint64 InsertBillLine(const BillLine &line);

// Recomputes the bill's top-up line and stores the bill's total, inside the caller's transaction
// (or its own). When `exempt` (the item changed was marked 不最低消费) or the minimum is 0, only
// the total is stored. Counted lines: every line but the room fee and the top-up whose code is no
// goods item or one not marked 不最低消费. A bill without a top-up line keeps it absent. Returns
// the stored total (at cents).
double RecalcMinimumSpend(const QString &zdh, const QString &cth, double minimum, bool exempt);

// Adding a goods item or a set meal to a table's open bill ("增加"), in one transaction: the set
// meal's zero-priced components first, then the item's line, its row for the order slip, the top-up
// line and the bill total.
struct AddItemRequest {
    QString zdh, cth;
    QString code, name;
    double price = 0;    // the list price the operator picked
    double quantity = 0; // as typed
    QString clerk;
    QDateTime time;
};
struct AddedItem {
    qint64 lineId = 0;
    double amount = 0;
    LineRate rate;
    bool setMeal = false;
    int components = 0;
    int commissionKind = 0; // 提成类别
    double commission = 0;  // 提成比例/金额
    double billTotal = 0;
};
enum class AddItemResult { Added, NoOpenBill };
// NoOpenBill (nothing written) when the table holds no open bill under that number.
AddItemResult AddItemToBill(const AddItemRequest &request, AddedItem *added = nullptr);
