#include "members/smsgateway.h"

// Placeholder until the gateway client is built: nothing is sent.
QByteArray SmsGatewayPost(const QString &, const QString &) {
    return QByteArrayLiteral("error");
}

void SendMemberSms(const QString &, const QString &) {}

QString MemberPhone(const QString &) {
    return {};
}

void SendTopUpSms(const QString &, const QString &, double) {}
