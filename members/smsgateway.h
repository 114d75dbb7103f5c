#pragma once
#include <QByteArray>
#include <QString>

// The text-message gateway client. The login state itself (dlzt, yhzh, yhmm, syts, wgdz, dxqm, xfdx,
// czdx) is held by the main window for the whole run.

// Posts one request line to the gateway and returns the reply's body; any failure gives "error".
// Never throws.
QByteArray SmsGatewayPost(const QString &url, const QString &line);

// Sends one text to one phone with the logged-in account and tells the operator how it went; the
// caller's work goes on either way. Never throws.
void SendMemberSms(const QString &phone, const QString &content);

// [会员信息].[电话] of a member; empty when there is no such member.
QString MemberPhone(const QString &memberNo);

// The text after a stored-value top-up, sent when czdx is on: "会员：" + name + "(" + number + ")于" +
// m月d日 hh:nn + "充值￥" + credited as 0.00 + "元【" + dxqm + "】".
void SendTopUpSms(const QString &memberNo, const QString &memberName, double credited);
