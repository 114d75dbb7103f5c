/*
 * Builds request lines for a text-message gateway, posts them over HTTP and turns the XML replies
 * into outcomes. A request goes from one of the line builders through SmsGatewayExchange to
 * ReadSmsReply, and the login, refresh and send functions judge the result. The account, password
 * and remaining count live in mainForm: SmsLogin fills them, SmsRefresh and SendMemberSms use
 * them, SmsLogout resets them. The checkout and top-up texts sit on top and go out only when their
 * switch is on and the state is logged in. A failed exchange travels as the body "error", not as
 * an exception.
 */
#include "members/smsgateway.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "platform/net/httppost.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/gbk.h"
#include "platform/ui/messages.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <exception>
#include <optional>

namespace {
int g_timeoutMs = 15000;
constexpr qsizetype kMaxReply = 1024 * 1024;
// Not XML, so ReadSmsReply turns it into a reply that is not well formed; callers need no separate
// test for a failed exchange.
const QByteArray kError = QByteArrayLiteral("error");
// SmsLoginState::loggedIn() compares dlzt with its own copy of this text; change both together, or
// a successful login would not count as one.
const QString kLoggedIn = QStringLiteral("已登录");
const QString kLoggedOut = QStringLiteral("未登录");
// The same text stands in SmsReply::ok(), and the two must stay equal.
const QString kSuccess = QStringLiteral("操作成功");

QString quotes() {
    return QStringLiteral("\"\"");
}

QString timeText(const QDateTime &when) {
    return when.toString(QStringLiteral("M月d日 hh:mm"));
}

// A charset by its name, or none when the name is empty or unknown: then the next source decides.
std::optional<QString> decodeAs(const QByteArray &charset, const QByteArray &body) {
    const QByteArray name = charset.trimmed().toLower();
    if (name.isEmpty()) return std::nullopt;
    // Tested before Qt's own lookup, which without ICU knows little beyond the Unicode encodings
    // and Latin-1. "gb2312" is read as GBK too, since GBK contains it.
    static const QByteArrayList gbk = {"gbk", "gb2312", "gb18030", "cp936", "x-gbk", "windows-936"};
    if (gbk.contains(name)) return FromGbk(body);
    const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForName(name.constData());
    // System would decode by the locale of the PC, so the same reply could read differently on two
    // machines; it counts as unknown.
    if (!e || *e == QStringConverter::System) return std::nullopt;
    QStringDecoder decoder(*e);
    return QString(decoder(body));
}

// The value of `key` in "type/sub; key=value" or "key='value'", unquoted.
QByteArray parameter(const QByteArray &header, const QByteArray &key) {
    const QList<QByteArray> parts = header.split(';');
    // Part 0 is the media type, so the search starts at 1. Names are lowered before the
    // comparison, so `key` must be given in lower case: "text/xml; Charset='utf-8'" with "charset"
    // gives utf-8.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != key) continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// The encoding named by an XML declaration at the very start of the body.
QByteArray declaredEncoding(const QByteArray &body) {
    if (!body.startsWith("<?xml")) return {};
    const qsizetype end = body.indexOf("?>");
    if (end < 0) return {};
    // Cut before "?>", so the word "encoding" further down in the document is never taken for the
    // declaration's.
    const QByteArray decl = body.left(end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0) return {};
    // 8 is the length of "encoding". XML allows blanks around the "=", hence the two skipping
    // loops; a value without a quote, or with one that does not close, counts as no encoding.
    qsizetype i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=') return {};
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    const char quote = decl[i];
    const qsizetype close = decl.indexOf(quote, i + 1);
    if (close < 0) return {};
    return decl.mid(i + 1, close - i - 1);
}

// A byte-order mark, then the Content-Type's charset, then the declaration; GBK when none speaks.
QString decodeReply(const QByteArray &body, const QByteArray &contentType) {
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(body)) {
        QStringDecoder decoder(*bom);
        return decoder(body);
    }
    // A charset that is named but unknown also falls through: "charset=foo" leaves the choice to
    // the XML declaration, and an unknown name there leaves it to GBK.
    if (const std::optional<QString> t = decodeAs(parameter(contentType, "charset"), body)) return *t;
    if (const std::optional<QString> t = decodeAs(declaredEncoding(body), body)) return *t;
    return FromGbk(body);
}
} // namespace

SmsLoginState CurrentSmsLoginState() {
    SmsLoginState s;
    // Without a main window the copy reads as logged out with a count of 0 and an empty address,
    // so the automatic texts stop at loggedIn() and an exchange fails before any connection.
    s.dlzt = kLoggedOut;
    s.syts = QStringLiteral("0");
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
    // Zero or a negative value restores the default of 15 seconds.
    g_timeoutMs = ms > 0 ? ms : 15000;
}

SmsGatewayReply SmsGatewayExchange(const QString &url, const QString &line) {
    // Starts as the failure reply, so each early return below reports failure without further
    // work.
    SmsGatewayReply reply{kError, {}};
    try {
        if (url.trimmed().isEmpty()) return reply;
        const QByteArray body = ToGbk(line) + "\r\n";
        const QList<QByteArray> headers = {
            "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
            "Accept-Charset: gb2312,utf-8;q=0.7,*;q=0.7", "Accept-Encoding: gzip",
            "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.0.1) Gecko/2008070208 "
            "Firefox/3.0.1",
            "Connection: keep-alive"};
        const HttpPostResult r =
            HttpPost(url, body, g_timeoutMs, "application/x-www-form-urlencoded", headers);
        // A body of exactly 1 MiB still passes; one byte more is refused whole rather than cut, as
        // a cut reply would not parse.
        if (!r.ok || r.body.size() > kMaxReply) return reply;
        reply.body = r.body;
        reply.contentType = r.contentType;
    } catch (...) {
        // Both fields are set again, so an exception halfway cannot leave a real body with no
        // content type, or the reverse.
        reply = {kError, {}};
    }
    return reply;
}

QByteArray SmsGatewayPost(const QString &url, const QString &line) {
    return SmsGatewayExchange(url, line).body;
}

QString SmsFormValue(const QString &value) {
    QString v = value;
    v.replace(QChar('&'), QChar(0xFF06));
    v.replace(QChar('='), QChar(0xFF1D));
    // The pair goes before the single characters, so a CR LF becomes one blank and not two:
    // "a=1\r\nb" ends as "a＝1 b".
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
    for (const QString &n : numbers)
        mobile += SmsFormValue(n) + "\r\n";
    return "action=send&userid=" + quotes() + "&account=" + SmsFormValue(account) +
           "&password=" + SmsFormValue(password) + "&mobile=" + mobile + "&content=" + SmsFormValue(content) +
           "&";
}

SmsReply ReadSmsReply(const QByteArray &body, const QByteArray &contentType) {
    SmsReply reply;
    QString text = decodeReply(body, contentType);
    // A mark left in front would hide the declaration from the test below.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end < 0) return reply;
        // The text is already decoded, so the encoding named in the declaration no longer
        // describes it; the parser gets only what follows.
        text = text.mid(end + 2);
    }
    QXmlStreamReader xml(text);
    int depth = 0;
    bool sawRoot = false;
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1) sawRoot = true;
            // Only direct children of the root count, whatever the root is called. In
            // "<r><message>操作成功</message><overage>12</overage></r>", r is depth 1 and message is
            // depth 2, so its text is collected; text nested deeper is ignored.
            if (depth == 2) current = xml.name().toString();
        } else if (xml.isEndElement()) {
            if (depth == 2) current.clear();
            --depth;
        } else if (xml.isCharacters() && depth == 2) {
            if (current == QLatin1String("message"))
                reply.message += xml.text();
            else if (current == QLatin1String("overage"))
                reply.overage += xml.text();
        }
    }
    reply.wellFormed = sawRoot && !xml.hasError();
    // A reply cut off after its message would otherwise still carry "操作成功"; clearing both keeps
    // half-read values from the callers.
    if (!reply.wellFormed) {
        reply.message.clear();
        reply.overage.clear();
    }
    return reply;
}

SmsLoginOutcome SmsLogin(const QString &account, const QString &password, QString *message) {
    const QString a = account.trimmed();
    const QString p = password.trimmed();
    const SmsReply reply =
        ReadSmsReply(SmsGatewayExchange(CurrentSmsLoginState().wgdz, SmsOverageLine(a, p)));
    // Set before the outcome is judged, so a refusal carries the gateway's reason; for a bad reply
    // it is empty.
    if (message) *message = reply.message;
    if (!reply.wellFormed) return SmsLoginOutcome::BadReply;
    if (reply.message != kSuccess) return SmsLoginOutcome::Refused;
    if (mainForm) {
        // The trimmed account and password that the gateway accepted are kept, since later
        // refreshes and sends use them. A refusal or bad reply returns earlier and leaves a
        // previous login as it was.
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
        ReadSmsReply(SmsGatewayExchange(mainForm->wgdz, SmsOverageLine(mainForm->yhzh, mainForm->yhmm)));
    if (message) *message = reply.message;
    if (!reply.wellFormed) return SmsLoginOutcome::BadReply;
    if (reply.message != kSuccess) return SmsLoginOutcome::Refused;
    // Replaces the count that SendMemberSms keeps by subtraction with the gateway's own figure.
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
    q->execSql();
    // Memory follows the table: if execSql throws, the switches in use stay as they were.
    if (mainForm) {
        mainForm->xfdx = xfdx;
        mainForm->czdx = czdx;
    }
}

bool SendMemberSms(const QString &phone, const QString &content) {
    try {
        if (!mainForm) return false;
        const SmsReply reply = ReadSmsReply(
            SmsGatewayExchange(mainForm->wgdz, SmsSendLine(mainForm->yhzh, mainForm->yhmm, phone, content)));
        if (reply.ok()) {
            bool isNumber = false;
            const qlonglong left = mainForm->syts.trimmed().toLongLong(&isNumber);
            // Counts the text locally without another request: "12" becomes "11". A count that is
            // not a whole number is left alone.
            if (isNumber) mainForm->syts = QString::number(left - 1);
            ShowMessage(QStringLiteral("短信发送成功！"), MsgIcon::Warning);
            return true;
        }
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
    // Closed first so that open runs again with the new number; only the parameter is set here,
    // the SQL is the query's own.
    q->close();
    q->setParam("hybh", memberNo);
    q->open();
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
        // Checked before MemberPhone, so a switched-off text costs no database read.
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
        SendTopUpSms(MemberPhone(memberNo), memberNo, memberName, credited);
    } catch (const std::exception &) {
    }
}

void SendTopUpSms(const QString &phone, const QString &memberNo, const QString &memberName, double credited) {
    const SmsLoginState s = CurrentSmsLoginState();
    // Checked here too, because callers that already hold the phone enter at this overload. It
    // needs no try for the sending, as SendMemberSms catches standard exceptions itself.
    if (!s.czdx || !s.loggedIn()) return;
    SendMemberSms(phone, "会员：" + memberName + "(" + memberNo + ")于" + timeText(Now()) + "充值￥" +
                             FormatFloat("0.00", credited) + "元【" + s.dxqm + "】");
}
