#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The text-message gateway client. The login state itself (dlzt, yhzh, yhmm, syts, wgdz, dxqm, xfdx,
// czdx) is held by the main window for the whole run; SmsLoginState is a copy of it for readers.

struct SmsLoginState {
    QString wgdz, dxqm, dlzt, yhzh, syts; // the password is never handed out
    bool xfdx = false;
    bool czdx = false;
    bool loggedIn() const { return dlzt == QStringLiteral("已登录"); }
};
SmsLoginState CurrentSmsLoginState();

// Posts one request line to the gateway and returns the reply's body; any failure gives "error":
// an empty address, no connection, a timeout, a status outside 2xx, a reply over 1 MiB.
// Never throws, never waits in a nested event loop.
QByteArray SmsGatewayPost(const QString &url, const QString &line);
// The same, with the reply's Content-Type, which may name the charset of the body.
struct SmsGatewayReply {
    QByteArray body;        // "error" on any failure
    QByteArray contentType; // empty when the gateway named none, or on failure
};
SmsGatewayReply SmsGatewayExchange(const QString &url, const QString &line);
// Bounds of one request (connecting and the whole exchange); tests shorten them.
int SmsGatewayTimeoutMs();
void SetSmsGatewayTimeoutMs(int ms);

// A value as it may stand in the request line: "&", "=" become their full-width forms and line
// breaks a blank, so no value can add or change a key.
QString SmsFormValue(const QString &value);
QString SmsOverageLine(const QString &account, const QString &password);
QString SmsSendLine(const QString &account, const QString &password, const QString &mobile,
                    const QString &content);
// The text-message window's send: one number a line, each line followed by CR LF as the gateway
// reads a list of numbers; inside a line "&" and "=" are replaced as in every other value.
QString SmsSendListLine(const QString &account, const QString &password, const QStringList &numbers,
                        const QString &content);

struct SmsReply {
    bool wellFormed = false; // the body is an XML document
    QString message;         // "操作成功" on success; empty when missing
    QString overage;
    bool ok() const { return wellFormed && message == QStringLiteral("操作成功"); }
};
// The body is read in the charset that a byte-order mark, else the Content-Type's charset, else the
// XML declaration names; in GBK, the gateway's own, when none of them does.
SmsReply ReadSmsReply(const QByteArray &body, const QByteArray &contentType = {});
inline SmsReply ReadSmsReply(const SmsGatewayReply &reply) {
    return ReadSmsReply(reply.body, reply.contentType);
}

// Log in (action=overage) with the trimmed account and password; the state changes only on
// success. BadReply: the reply is no XML document (the window reports it as an error).
enum class SmsLoginOutcome { LoggedIn, Refused, BadReply };
SmsLoginOutcome SmsLogin(const QString &account, const QString &password, QString *message = nullptr);
// The remaining count again, with the logged-in account; syts changes only on "操作成功".
SmsLoginOutcome SmsRefresh(QString *message = nullptr);
// No request: the state goes back to not logged in.
void SmsLogout();
// [短信设置] and the switches in memory.
void SaveSmsSwitches(bool xfdx, bool czdx);

// Sends one text to one phone with the logged-in account and tells the operator how it went; the
// caller's work goes on either way. True when the gateway took it. Never throws.
bool SendMemberSms(const QString &phone, const QString &content);

// [会员信息].[电话] of a member; empty when there is no such member.
QString MemberPhone(const QString &memberNo);

// "会员：" + label + "(" + number + ")于" + m月d日 hh:nn + "消费￥" + amount + "元【" + dxqm + "】".
QString ConsumptionSmsText(const QString &memberLabel, const QString &memberNo, const QString &amountText,
                           const QDateTime &when, const QString &signature);
// The text after a checkout, when the bill has a member, xfdx is on and the gateway is logged in.
void SendConsumptionSms(const QString &memberLabel, const QString &memberNo, const QString &amountText);

// The text after a stored-value top-up, sent when czdx is on: "会员：" + name + "(" + number + ")于" +
// m月d日 hh:nn + "充值￥" + credited as 0.00 + "元【" + dxqm + "】".
void SendTopUpSms(const QString &memberNo, const QString &memberName, double credited);
// The same to a phone already read (with the top-up), so nothing after the top-up reads the database.
void SendTopUpSms(const QString &phone, const QString &memberNo, const QString &memberName, double credited);
