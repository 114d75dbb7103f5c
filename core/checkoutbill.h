#pragma once
#include <QDateTime>
#include <QString>

class Connection;

// One row of [结帐单], the stored bill of a checkout, a counter sale or a card top-up. The
// defaults are what a bill without a table, member, sign-off or card payment stores.
struct CheckoutBillRow {
    QString billNo;
    QString tableNo = QStringLiteral("*");
    double deposit = 0;
    double grossAmount = 0;    // 消费金额
    double discount = 0;       // 优惠金额
    double received = 0;       // 实收金额
    double signOff = 0;        // 签单/抹零
    QString signer = QStringLiteral("*");
    QString paymentKind = QStringLiteral("现金");
    double cash = 0;
    double card = 0;           // 储值卡
    double voucher = 0;        // 代金券
    double creditCard = 0;     // 信用卡
    QString creditCardNo = QStringLiteral("*");
    QDateTime paidAt;          // 收款时间
    QDateTime enteredAt;       // 进店时间
    QString cashier;           // 收款人
    QString status;            // 结帐状态
    QString presence = QStringLiteral("已离店"); // 当前状态
    QString memberNo = QStringLiteral("*");
    QString memberName = QStringLiteral("*");
    QString remark = QStringLiteral("*");      // 结帐备注
};

// The one insert of a stored bill, on `conn` inside the caller's transaction.
void InsertCheckoutBill(const CheckoutBillRow &row, Connection *conn);
