#pragma once
#include <QDateTime>
#include <QString>

// The one posting of a checkout, shared by the checkout window, the credit-bill settlement and
// the mixed payment. Everything it writes lands in one transaction: the card debit, the number
// and its counter row, the bill and its lines, stock, commission rates, tables, the deletion of
// the open bill, and the member's spending and points. It reads the lines from the checkout's
// work table [临时结帐单]. What talks to the outside (text message, receipt) is the caller's,
// after it returns.

enum class CheckoutBox { None, Credit, Free, Cancelled }; // 挂帐, 免费, 退单

// How the guest paid; a mixed payment fills every column itself.
struct CheckoutPayment {
    QString kind;                               // [收款方式]: "现金", "储值卡" or "联合"
    double received = 0;                        // [实收金额]
    double cash = 0;                            // [现金]
    double card = 0;                            // [储值卡]
    double voucher = 0;                         // [代金券]
    double creditCard = 0;                      // [信用卡]
    QString creditCardNo = QStringLiteral("*"); // stored as given (a mixed payment without a card: empty)
    // A stored-value member's mixed payment counts the deposit in the cash: [押金] is stored as 0.
    bool depositInCash = false;
};

struct CheckoutPostInput {
    bool settlement = false; // gzjz: update the stored credit bill instead of a table checkout
    QString openBillNo;      // zdh: the open bill whose rows go
    QString settledBillNo;   // Label17: the credit bill being settled
    QString tableNo;         // Label18
    QDateTime entered;       // jdsj
    QString memberNo;        // empty for a walk-in guest
    QString memberName;      // without the card type
    double grossAmount = 0;  // Label20: before discounts
    double linesTotal = 0;   // Label25: after discounts
    double deposit = 0;      // Label26
    double discount = 0;     // Label27
    double signOff = 0;      // qdje
    QString signer;          // qdr; "*" when empty
    CheckoutBox box = CheckoutBox::None;
    double cardDeduction = 0; // what the stored-value card pays (negative credits it)
    CheckoutPayment payment;  // the columns of a payment that is not boxed
    QString remark;           // Edit2, trimmed; "*" when empty
    QString cashier;          // czry
};

struct CheckoutPostResult {
    // NoOpenBill: the table's open bill is gone (or never was); NotOnCredit: the credit bill was
    // settled meanwhile; NoMember: the card to pay from belongs to no member (any more);
    // NotTheBillsLines: the work table does not hold the open bill's lines, each once (another
    // copy of the program wrote it, or the bill changed since the window opened). Nothing is
    // written for any of them.
    enum Status { Posted, ShortBalance, NoOpenBill, NotOnCredit, NoMember, NotTheBillsLines } status = Posted;
    QString billNo;           // the number the bill is stored under
    double storedBalance = 0; // the card's balance as stored after the posting (or as read when short)
    bool hasCard = false;     // the member's row exists
    QString cardType;         // [会员卡类型] of the member
};

// The single payment of the checkout window (直接结帐): cash with the deposit for a walk-in or a
// discount card, the card for a stored-value member; nothing when boxed.
CheckoutPayment SinglePayment(bool storedValue, bool boxed, bool settlement, double collect, double paid,
                              double deposit);

// Posts; a card that cannot pay `cardDeduction` (compared at cents with the balance read inside
// the transaction) gives ShortBalance with nothing written. Throws DbError, with nothing written.
CheckoutPostResult PostCheckout(const CheckoutPostInput &in);

// [结帐状态] of a box.
QString CheckoutStatusText(CheckoutBox box);
