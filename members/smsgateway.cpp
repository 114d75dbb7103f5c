/*
 * Talks to a text-message gateway over HTTP: a line builder makes the request, SmsGatewayPost
 * sends it and ReadSmsReply turns the answer into a message and a count. The login lives in
 * mainForm: SmsLogin fills it, SmsRefresh and SendMemberSms update the count, SmsLogout clears it.
 * The texts after a checkout or a top-up need a login first and their own switch on. A failed
 * transfer comes back as the word "error", which is not XML, so the test for a well-formed reply
 * covers it as well.
 */
#include "members/smsgateway.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "platform/net/httppost.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/gbk.h"
#include "platform/ui/messages.h"

#include <QXmlStreamReader>

#include <exception>

namespace {
int g_timeoutMs = 15000;
constexpr qsizetype kMaxReply = 1024 * 1024;
const QByteArray kError = QByteArrayLiteral("error");
const QString kLoggedIn = QStringLiteral("已登录");
const QString kLoggedOut = QStringLiteral("未登录");
const QString kSuccess = QStringLiteral("操作成功");

QString quotes() {
    // The value is two literal quote characters, so a request reads userid=""&account= and so on.
    return QStringLiteral("\"\"");
}

QString timeText(const QDateTime &when) {
    // Month and day carry no leading zero and the hour runs to 23: 5 March, seven past nine in the
    // morning, gives "3月5日 09:07".
    return when.toString(QStringLiteral("M月d日 hh:mm"));
}
} // namespace

SmsLoginState CurrentSmsLoginState() {
    SmsLoginState s;
    s.dlzt = kLoggedOut;
    s.syts = QStringLiteral("0");
    // Before the main window exists the copy reads as logged out with a count of 0 and both
    // switches off, so readers need no null test of their own.
    if (!mainForm) return s;
    s.wgdz = mainForm->wgdz;
    s.dxqm = mainForm->dxqm;
    s.dlzt = mainForm->dlzt;
    s.yhzh = mainForm->yhzh;
    s.syts = mainForm->syts;
    s.xfdx = mainForm->xfdx;
    s.czdx = mainForm->czdx;
    return s;
}

int SmsGatewayTimeoutMs() {
    return g_timeoutMs;
}

void SetSmsGatewayTimeoutMs(int ms) {
    // Zero or a negative value brings back the default of 15 seconds.
    g_timeoutMs = ms > 0 ? ms : 15000;
}

QByteArray SmsGatewayPost(const QString &url, const QString &line) {
    try {
        if (url.trimmed().isEmpty()) return kError;
        // The line is built as Unicode text and becomes GBK bytes only here; CR LF ends the
        // request line.
        const QByteArray body = ToGbk(line) + "\r\n";
        const QList<QByteArray> headers = {
            "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
            "Accept-Charset: gb2312,utf-8;q=0.7,*;q=0.7", "Accept-Encoding: gzip",
            "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.0.1) Gecko/2008070208 "
            "Firefox/3.0.1",
            "Connection: keep-alive"};
        const HttpPostResult r =
            HttpPost(url, body, g_timeoutMs, "application/x-www-form-urlencoded", headers);
        // The size is tested on the body already received; one byte over the limit makes the whole
        // reply a failure, not a shortened text.
        if (!r.ok || r.body.size() > kMaxReply) return kError;
        return r.body;
    } catch (...) {
        return kError;
    }
}

QString SmsFormValue(const QString &value) {
    QString v = value;
    v.replace(QChar('&'), QChar(0xFF06));
    v.replace(QChar('='), QChar(0xFF1D));
    // The pair goes first, so a CR LF becomes one blank; replacing the single characters first
    // would leave two. "a=b&c" comes out as "a＝b＆c".
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QChar('\r'), QChar(' '));
    v.replace(QChar('\n'), QChar(' '));
    return v;
}

QString SmsOverageLine(const QString &account, const QString &password) {
    return "action=overage&userid=" + quotes() + "&account=" + SmsFormValue(account) +
           "&password=" + SmsFormValue(password) + "&";
}

QString SmsSendLine(const QString &account, const QString &password, const QString &mobile,
                    const QString &content) {
    return "action=send&userid=" + quotes() + "&account=" + SmsFormValue(account) +
           "&password=" + SmsFormValue(password) + "&mobile=" + SmsFormValue(mobile) +
           "&content=" + SmsFormValue(content) + "&";
}

QString SmsSendListLine(const QString &account, const QString &password, const QStringList &numbers,
                        const QString &content) {
    QString mobile;
    // Each number is cleaned before its CR LF is added, because cleaning the joined list would
    // turn the separators into blanks. "111" and "222" give "111\r\n222\r\n"; an empty list gives
    // an empty value.
    for (const QString &n : numbers)
        mobile += SmsFormValue(n) + "\r\n";
    return "action=send&userid=" + quotes() + "&account=" + SmsFormValue(account) +
           "&password=" + SmsFormValue(password) + "&mobile=" + mobile + "&content=" + SmsFormValue(content) +
           "&";
}

SmsReply ReadSmsReply(const QByteArray &body) {
    SmsReply reply;
    // The gateway answers in GBK; a document that declares UTF-8 is read as such.
    const QByteArray head = body.left(100).toLower();
    // Only the declaration is searched, so "utf-8" inside a message does not change the decoding.
    // Lower case lets "UTF-8" match too.
    const bool utf8 = head.startsWith("<?xml") && head.left(head.indexOf("?>")).contains("utf-8");
    QString text = utf8 ? QString::fromUtf8(body) : FromGbk(body);
    // The text is decoded by now, so the encoding named in the declaration no longer applies and
    // the declaration is cut off. One without an end leaves the reply marked as not well formed.
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end < 0) return reply;
        text = text.mid(end + 2);
    }
    QXmlStreamReader xml(text);
    // Depth 1 is the root and depth 2 its direct children, whose text is wanted whatever the root
    // is called. In <r><message>x</message></r> the x is read at depth 2; text nested deeper is
    // passed over.
    int depth = 0;
    bool sawRoot = false;
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1) sawRoot = true;
            if (depth == 2) current = xml.name().toString();
        } else if (xml.isEndElement()) {
            // Tested before the depth goes down, while a start tag is tested after it goes up, so
            // both see 2 for the same element.
            if (depth == 2) current.clear();
            --depth;
        } else if (xml.isCharacters() && depth == 2) {
            // The reader may hand over one element's text in several pieces, around a CDATA
            // section for example, so they are appended.
            if (current == QLatin1String("message"))
                reply.message += xml.text();
            else if (current == QLatin1String("overage"))
                reply.overage += xml.text();
        }
    }
    reply.wellFormed = sawRoot && !xml.hasError();
    // An error can come after the message was read; clearing both texts keeps half a document from
    // passing on its "操作成功" or its count.
    if (!reply.wellFormed) {
        reply.message.clear();
        reply.overage.clear();
    }
    return reply;
}

SmsLoginOutcome SmsLogin(const QString &account, const QString &password, QString *message) {
    const QString a = account.trimmed();
    const QString p = password.trimmed();
    // The address comes from the state copy because mainForm may be null; it is then empty, the
    // post gives "error" and the outcome is BadReply.
    const SmsReply reply = ReadSmsReply(SmsGatewayPost(CurrentSmsLoginState().wgdz, SmsOverageLine(a, p)));
    // Set before the outcome is decided, so a refused login still hands the gateway's own words to
    // the caller; after a BadReply it is empty.
    if (message) *message = reply.message;
    if (!reply.wellFormed) return SmsLoginOutcome::BadReply;
    if (reply.message != kSuccess) return SmsLoginOutcome::Refused;
    // Account and password are kept trimmed, just as the gateway accepted them, because SmsRefresh
    // and SendMemberSms send them again.
    if (mainForm) {
        mainForm->dlzt = kLoggedIn;
        mainForm->yhzh = a;
        mainForm->yhmm = p;
        mainForm->syts = reply.overage.trimmed();
    }
    return SmsLoginOutcome::LoggedIn;
}

SmsLoginOutcome SmsRefresh(QString *message) {
    if (!mainForm) return SmsLoginOutcome::Refused;
    const SmsReply reply =
        ReadSmsReply(SmsGatewayPost(mainForm->wgdz, SmsOverageLine(mainForm->yhzh, mainForm->yhmm)));
    if (message) *message = reply.message;
    if (!reply.wellFormed) return SmsLoginOutcome::BadReply;
    // A refusal here leaves the login state and the old count as they were; it does not log out.
    if (reply.message != kSuccess) return SmsLoginOutcome::Refused;
    mainForm->syts = reply.overage.trimmed();
    return SmsLoginOutcome::LoggedIn;
}

void SmsLogout() {
    if (!mainForm) return;
    mainForm->dlzt = kLoggedOut;
    mainForm->yhzh.clear();
    mainForm->yhmm.clear();
    mainForm->syts = QStringLiteral("0");
}

void SaveSmsSwitches(bool xfdx, bool czdx) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("update [短信设置] set [消费短信]=:xfdx,[充值短信]=:czdx");
    q->setParam("xfdx", xfdx);
    q->setParam("czdx", czdx);
    // The database comes first: if the update throws, the switches in memory keep their old values
    // and still agree with the table. The statement has no where clause, so it sets each row.
    q->execSql();
    if (mainForm) {
        mainForm->xfdx = xfdx;
        mainForm->czdx = czdx;
    }
}

bool SendMemberSms(const QString &phone, const QString &content) {
    try {
        if (!mainForm) return false;
        const SmsReply reply = ReadSmsReply(
            SmsGatewayPost(mainForm->wgdz, SmsSendLine(mainForm->yhzh, mainForm->yhmm, phone, content)));
        if (reply.ok()) {
            bool isNumber = false;
            // The count is kept as text and lowered here without asking the gateway: "100" becomes
            // "99", and a text that is no number stays as it is. SmsRefresh replaces it with the
            // gateway's own figure.
            const qlonglong left = mainForm->syts.trimmed().toLongLong(&isNumber);
            if (isNumber) mainForm->syts = QString::number(left - 1);
            ShowMessage(QStringLiteral("短信发送成功！"), MsgIcon::Warning);
            return true;
        }
        // A readable refusal is shown in the gateway's words; a reply that is not XML, "error"
        // included, gets the general text.
        ShowMessage(reply.wellFormed ? reply.message + QStringLiteral("！")
                                     : QStringLiteral("短信发送失败！"),
                    MsgIcon::Warning);
    } catch (const std::exception &) {
        // the caller's work goes on whatever happened here
    }
    return false;
}

QString MemberPhone(const QString &memberNo) {
    Dataset *q = norviDMForm->ADOQ_hybhxx;
    q->close();
    q->setParam("hybh", memberNo);
    q->open();
    // The phone is copied out before close() gives up the row.
    const QString phone = q->isEmpty() ? QString() : q->fieldByName("电话").asString();
    q->close();
    return phone;
}

QString ConsumptionSmsText(const QString &memberLabel, const QString &memberNo, const QString &amountText,
                           const QDateTime &when, const QString &signature) {
    return "会员：" + memberLabel + "(" + memberNo + ")于" + timeText(when) + "消费￥" + amountText + "元【" +
           signature + "】";
}

void SendConsumptionSms(const QString &memberLabel, const QString &memberNo, const QString &amountText) {
    try {
        const SmsLoginState s = CurrentSmsLoginState();
        // Tested before the phone is looked up, so with the switch off or no login neither the
        // database nor the gateway is used.
        if (!s.xfdx || !s.loggedIn()) return;
        SendMemberSms(MemberPhone(memberNo),
                      ConsumptionSmsText(memberLabel, memberNo, amountText, Now(), s.dxqm));
    } catch (const std::exception &) {
        // a phone that cannot be read is a text not sent; the checkout stands
    }
}

void SendTopUpSms(const QString &memberNo, const QString &memberName, double credited) {
    try {
        const SmsLoginState s = CurrentSmsLoginState();
        if (!s.czdx || !s.loggedIn()) return;
        // The text names the amount put on the card, not the amount paid: 40 is written as
        // "40.00". A database error from the phone lookup ends in the catch below, so it does not
        // reach the caller.
        SendMemberSms(MemberPhone(memberNo), "会员：" + memberName + "(" + memberNo + ")于" +
                                                 timeText(Now()) + "充值￥" + FormatFloat("0.00", credited) +
                                                 "元【" + s.dxqm + "】");
    } catch (const std::exception &) {
    }
}
