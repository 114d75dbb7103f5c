#pragma once
#include "core/posting.h"
#include <QList>
#include <QString>
#include <functional>

// The postings of the members subsystem. Each runs in one transaction on the data module's
// connection: every row lands or none does; values that decide a posting are read inside it.
// A database error throws DbError with nothing written. Nothing here shows a window.

// One member row by number, as the postings read it.
struct MemberRow {
    bool found = false;
    QString number, name, cardType, phone, password;
    double balance = 0;
    qint64 points = 0;
};
MemberRow ReadMember(const QString &number);

// A stored-value top-up: the card's balance, the top-up row, a "ZD" counter row and the top-up bill
// ("充值卡充值"). Amounts go in at cents; the new balance is the stored balance + credited. Nothing
// is written for a member that does not exist, nor when the card would end below zero.
enum class TopUpOutcome { Done, NoMember, NegativeBalance };
struct TopUpResult {
    TopUpOutcome outcome = TopUpOutcome::Done;
    double newBalance = 0; // when refused for a negative balance: the stored one
    QString billNo;
    QString phone;
};
TopUpResult PostTopUp(const QString &memberNo, const QString &memberName, double paid, double credited,
                      const QString &operatorName);

// A transfer of `amount` from one stored-value card to another: two transfer rows and both balances.
// A negative amount moves money from the receiver to the sender; neither card may end below zero.
// A card never transfers to itself.
enum class TransferOutcome {
    Done,
    NoSender,
    NoReceiver,
    SameMember,
    ReceiverNotStoredValue,
    Insufficient,
    ReceiverInsufficient
};
struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Done;
    double senderBalance = 0;
    double receiverBalance = 0;
    QString senderName, senderPhone, receiverPhone; // as stored when the transfer was made
};
TransferResult PostTransfer(const QString &senderNo, const QString &receiverNo, const QString &receiverName,
                            double amount, const QString &operatorName);

// Moves a member and their history (redemptions, top-ups, transfers, checkout bills) to a new card
// number. False, with nothing written, when the new number is taken.
bool ReplaceCard(const QString &oldNo, const QString &newNo);

// Deletes a member with their top-ups and transfers. Checkout bills stay: they are the takings
// record; the member number stays on them as text. Redemption lines stay too.
void DeleteMember(const QString &number);

// A points redemption: one record per basket line, the stock of "主仓库", the member's points.
struct RedeemLine {
    QString code, name;
    qint64 quantity = 0;
    qint64 points = 0; // the line's points
};
enum class RedeemOutcome { Done, NotEnoughPoints, NoMember };
struct RedeemResult {
    RedeemOutcome outcome = RedeemOutcome::Done;
    qint64 pointsLeft = 0;
};
// The member's stored points decide, not those the window showed. Nothing is written for a member
// that does not exist.
RedeemResult PostRedemption(const QString &memberNo, const QString &memberName,
                            const QList<RedeemLine> &basket);

// Gives a redemption line's points back to its member (when the member still exists) and its
// goods back to stock, and deletes the line.
void ReverseRedemption(qint64 recordId);
