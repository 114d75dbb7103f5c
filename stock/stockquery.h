#pragma once
#include <QDateTime>
#include <QString>
#include <array>

class Connection;

// Figures the stock query windows show, without widgets.

// A document is settled when what is due equals what was paid (and received) at cents.
bool DocumentSettled(double payable, double paid, double receivable, double received);

// The paid or received figure after booking one amount: stored at cents, so parts that add up
// to the total compare equal to it.
double BookedAmount(double stored, double amount);

// An item is in alarm when its stock has fallen to or below its alarm level.
bool StockInAlarm(double stock, double alarm);

// The document types in the order the windows show their figures.
inline const std::array<QString, 5> kDocumentTypes = {QStringLiteral("进货"), QStringLiteral("退货"),
                                                      QStringLiteral("调拨"), QStringLiteral("报损"),
                                                      QStringLiteral("报溢")};

// The quantity the lines of each document type moved for one item between two moments (over
// every warehouse), in the order of kDocumentTypes; an empty sum is 0.
std::array<double, 5> PeriodMovements(const QString &code, const QDateTime &from, const QDateTime &to,
                                      Connection *conn = nullptr);

// What a payment or receipt books on one document header.
enum class PaymentKind { Payment = 1, Receipt = 2 };
// Adds the amount to the header's paid (payment) or received (receipt) figure, read again inside
// one transaction; false when the document is gone. `stored` receives the new figure. Throws
// DbError on a database failure (nothing changed).
bool BookDocumentPayment(const QString &number, PaymentKind kind, double amount, double *stored = nullptr,
                         Connection *conn = nullptr);

// Deletes a supplier and its dealings (its purchases and returns with their lines) in one
// transaction. Internal documents, stored under "本单位", are never a supplier's. Stock moved by the
// deleted documents stays moved.
void DeleteSupplierWithDealings(const QString &code, const QString &name, Connection *conn = nullptr);
