/*
 * Sends requests from the SMS client to a fake HTTP gateway inside the test and compares the bytes
 * received, the outcome returned and the state left behind. That state, meaning the login, the
 * password, the count of texts left and the two switches, lives in mainForm, which stays for the
 * whole run along with the database. The gateway is new for every test, and init() logs out and
 * points mainForm at its address. Tests that need a session call logIn() first, which also clears
 * the request list so that later counts start at zero.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/sys/gbk.h"
#include "tests/support/fakegateway.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The gateway client: the exact request bytes, the replies of log in, refresh and send, and the
// failures that must come back as "error" without holding the window.
class TestSmsGateway : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Made anew for each test, so requests and prepared replies do not carry over.
    std::unique_ptr<FakeGateway> gateway;

    // Logs in with spaces around both values, which are cut off, and with "&" in the password,
    // which the request checks below rely on. The reply set here stays in force for later requests
    // until a test sets another.
    void logIn(const QString &overage = "100") {
        gateway->setReplyXml("操作成功", overage);
        QCOMPARE(SmsLogin(" acct ", " pw&1 "), SmsLoginOutcome::LoggedIn);
        gateway->clearRequests();
    }

private Q_SLOTS:
    // Runs once, before the first test.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>();
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        // Short, so that the case of a gateway that never answers ends after about a second and a
        // half.
        SetSmsGatewayTimeoutMs(1500);
    }
    void init() {
        gateway = std::make_unique<FakeGateway>();
        QVERIFY(gateway->isListening());
        // The login of the test before is still in mainForm and would let a text go out where none
        // is expected.
        SmsLogout();
        // The client takes the address from here when it sends. dxqm below is the signature that
        // ends the texts in 【】.
        mainForm->wgdz = gateway->url();
        mainForm->dxqm = "Velmo";
    }
    void cleanup() {
        // The clock is released here because some tests stop it and may fail before their end.
        gateway.reset();
        clock_control::release();
    }

    void startsLoggedOut() {
        // the state the main window loads at creation
        delete mainForm;
        // Replaces the window that init() prepared, so what is read below was set by its creation
        // and not by SmsLogout().
        mainForm = new TmainForm;
        const SmsLoginState s = CurrentSmsLoginState();
        QCOMPARE(s.dlzt, QString("未登录"));
        QCOMPARE(s.syts, QString("0"));
        QVERIFY(s.yhzh.isEmpty() && mainForm->yhmm.isEmpty());
        QVERIFY(!s.xfdx && !s.czdx);
    }

    void loginSendsTheOverageLine() {
        gateway->setReplyXml("操作成功", "57");
        QCOMPARE(SmsLogin(" 账号1 ", " secret "), SmsLoginOutcome::LoggedIn);
        const FakeGatewayRequest req = gateway->lastRequest();
        QCOMPARE(req.requestLine, QByteArray("POST /smsgbk.aspx HTTP/1.0"));
        // The exact bytes: userid is a pair of quotes, the values have lost their outer spaces,
        // and a last "&" comes before the line end. All of it is GBK, where each Chinese character
        // takes two bytes.
        QCOMPARE(req.body, ToGbk("action=overage&userid=\"\"&account=账号1&password=secret&") + "\r\n");
        // The length counts encoded bytes, the closing line end included, and not characters.
        QCOMPARE(req.header("Content-Length"), QByteArray::number(req.body.size()));
        QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(req.header("Accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(req.header("Accept-Charset"), QByteArray("gb2312,utf-8;q=0.7,*;q=0.7"));
        QCOMPARE(req.header("Accept-Encoding"), QByteArray("gzip"));
        QCOMPARE(req.header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.0.1) "
                            "Gecko/2008070208 Firefox/3.0.1"));
        QCOMPARE(req.header("Connection"), QByteArray("keep-alive"));
        const SmsLoginState s = CurrentSmsLoginState();
        QCOMPARE(s.dlzt, QString("已登录"));
        QCOMPARE(s.yhzh, QString("账号1"));
        QCOMPARE(mainForm->yhmm, QString("secret"));
        QCOMPARE(s.syts, QString("57"));
    }

    // Refused means a readable reply that says something other than 操作成功. BadReply means one that
    // cannot be read as XML or did not come with status 200.
    void failedLoginKeepsTheState_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 200 << FakeGateway::replyXml("帐号或密码错误", "0")
                                 << int(SmsLoginOutcome::Refused) << "帐号或密码错误";
        // A reply without a message counts as a refusal with an empty text, not as a broken reply.
        QTest::newRow("no message element")
            << 200 << ToGbk("<r><overage>3</overage></r>") << int(SmsLoginOutcome::Refused) << "";
        QTest::newRow("bad xml") << 200 << QByteArray("<r><message>操作成功</r>")
                                 << int(SmsLoginOutcome::BadReply) << "";
        QTest::newRow("not xml at all") << 200 << QByteArray("hello") << int(SmsLoginOutcome::BadReply) << "";
        // The body reports success, but the status 500 decides.
        QTest::newRow("server error")
            << 500 << FakeGateway::replyXml("操作成功", "9") << int(SmsLoginOutcome::BadReply) << "";
    }
    void failedLoginKeepsTheState() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Starts from a good login with 40 texts left, the state that the failure must not touch.
        logIn("40");
        gateway->setReply(status, body);
        QString message;
        // The outcome travels through the data table as an int, which needs no registration of the
        // enum.
        QFETCH(int, outcome);
        QCOMPARE(int(SmsLogin("other", "x", &message)), outcome);
        QTEST(message, "message");
        QCOMPARE(mainForm->dlzt, QString("已登录"));
        // The account tried last is not kept: the old login goes on.
        QCOMPARE(mainForm->yhzh, QString("acct"));
        QCOMPARE(mainForm->syts, QString("40"));
        // a refresh with the same reply leaves the count as well
        QString m2;
        QVERIFY(SmsRefresh(&m2) != SmsLoginOutcome::LoggedIn);
        QCOMPARE(mainForm->syts, QString("40"));
    }

    // A refresh sends the same request as a login, with the stored account, and replaces the
    // count.
    void refreshAndLogout() {
        logIn("40");
        gateway->setReplyXml("操作成功", "39");
        QCOMPARE(SmsRefresh(), SmsLoginOutcome::LoggedIn);
        QCOMPARE(mainForm->syts, QString("39"));
        // the refresh carries the stored account; "&" in the password cannot start a key
        QCOMPARE(gateway->lastRequest().body,
                 ToGbk("action=overage&userid=\"\"&account=acct&password=pw＆1&") + "\r\n");
        SmsLogout();
        // Only the refresh was received, so logging out is a local matter and sends nothing.
        QCOMPARE(gateway->requestCount(), 1);
        const SmsLoginState s = CurrentSmsLoginState();
        QCOMPARE(s.dlzt, QString("未登录"));
        QVERIFY(s.yhzh.isEmpty() && mainForm->yhmm.isEmpty());
        QCOMPARE(s.syts, QString("0"));
    }

    void sendBytesAndCountDown() {
        logIn("10");
        TestUiScript ui;
        clock_control::setFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        const QString text = ConsumptionSmsText("王小明(储值卡)", "M001", "123.50", Now(), "Velmo");
        // Month and day have no leading zero, the time has, and the seconds are dropped: 5 March
        // 09:07:30 reads 3月5日 09:07.
        QCOMPARE(text, QString("会员：王小明(储值卡)(M001)于3月5日 09:07消费￥123.50元【Velmo】"));
        const bool sent = SendMemberSms("13800000000", text);
        QVERIFY2(sent, qPrintable(ui.texts().join("/")));
        QCOMPARE(gateway->lastRequest().body,
                 ToGbk("action=send&userid=\"\"&account=acct&password=pw＆1&mobile=13800000000&content=" +
                       text + "&") +
                     "\r\n");
        // The gateway still answers with 10, as set by logIn(). The 9 therefore comes from the
        // client's own counting and not from the reply.
        QCOMPARE(mainForm->syts, QString("9"));
        QCOMPARE(ui.texts(), QStringList{"短信发送成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
    }

    // No value can add a key or a line: "&", "=", CR and LF are replaced before encoding;
    // characters GBK cannot hold go out as "?".
    void valuesCannotAddKeys_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("sent");
        QTest::newRow("ampersand and equals") << "a&mobile=1"
                                              << "a＆mobile＝1";
        // A CR LF pair becomes one space, and so does a single LF or CR.
        QTest::newRow("line breaks") << "one\r\ntwo\nthree\rfour"
                                     << "one two three four";
        QTest::newRow("plain chinese") << "谢谢光临"
                                       << "谢谢光临";
        // The character is a pair of UTF-16 units but goes out as one "?".
        QTest::newRow("outside gbk") << "A😀B"
                                     << "A?B";
    }
    void valuesCannotAddKeys() {
        QFETCH(QString, content);
        QFETCH(QString, sent);
        logIn();
        TestUiScript ui;
        // The number is cleaned in the same way as the content: "139&x=1" goes out as 139＆x＝1.
        SendMemberSms("139&x=1", content);
        const QByteArray body = gateway->lastRequest().body;
        QVERIFY(body.endsWith("&\r\n"));
        // The only line end is the one that closes the body, so the content has added none.
        QCOMPARE(body.count("\r\n"), 1);
        // For the row with "?" the start is compared only up to "content=", and the text itself is
        // looked for separately below.
        const QByteArray expected =
            ToGbk("action=send&userid=\"\"&account=acct&password=pw＆1&mobile=139＆x＝1&content=") +
            (QString(sent).contains('?') ? QByteArray() : ToGbk(sent));
        QVERIFY(body.startsWith(expected));
        if (QString(sent).contains('?')) QVERIFY(body.contains(sent.toLatin1()));
    }

    // The notice is the gateway's own message with "！" added, so an empty message leaves just the
    // mark. A reply that cannot be read, or another status than 200, gives the fixed text.
    void failedSendsTellAndKeepTheCount_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::newRow("gateway refuses") << 200 << FakeGateway::replyXml("余额不足", "0") << "余额不足！";
        QTest::newRow("no message") << 200 << ToGbk("<r><overage>1</overage></r>") << "！";
        QTest::newRow("bad xml") << 200 << QByteArray("<r>") << "短信发送失败！";
        QTest::newRow("status 404") << 404 << FakeGateway::replyXml("操作成功", "1") << "短信发送失败！";
    }
    void failedSendsTellAndKeepTheCount() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        logIn("10");
        gateway->setReply(status, body);
        TestUiScript ui;
        QVERIFY(!SendMemberSms("1", "x"));
        QTEST(ui.lastText(), "notice");
        // The count goes down only after a text was accepted.
        QCOMPARE(mainForm->syts, QString("10"));
    }

    // A byte-order mark, then the Content-Type's charset, then the XML declaration decide; GBK
    // only when none of them speaks.
    void replyCharset_data() {
        // All rows carry this one document in different encodings. Its Chinese message comes out
        // wrong when the wrong charset is chosen.
        const QString doc = "<returnsms><message>操作成功</message><overage>7</overage></returnsms>";
        const QByteArray utf8 = doc.toUtf8();
        const QByteArray bom = "\xEF\xBB\xBF";
        // The caller passes the quotes along with the name, so single quotes can be tried as well.
        auto decl = [](const char *encoding) {
            return QByteArray("<?xml version=\"1.0\" encoding=") + encoding + "?>";
        };
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("gbk, nothing says so") << ToGbk(doc) << QByteArray();
        QTest::newRow("gbk, no charset in the type") << ToGbk(doc) << QByteArray("text/xml");
        QTest::newRow("gbk, named gb2312") << ToGbk(doc) << QByteArray("text/xml; charset=gb2312");
        QTest::newRow("utf-8 with a mark") << bom + utf8 << QByteArray();
        QTest::newRow("utf-8 with a mark and a declaration")
            << bom + decl("\"utf-8\"") + utf8 << QByteArray();
        // Type and declaration both say GBK while the bytes are UTF-8, so only the mark leads to
        // the right text.
        QTest::newRow("the mark before a gbk type and declaration")
            << bom + decl("\"gbk\"") + utf8 << QByteArray("text/xml; charset=gbk");
        // FF FE announces the low byte first. utf16() gives the units in the machine's own order,
        // which fits on a little-endian machine, and two bytes per unit make the length.
        QTest::newRow("utf-16 with a mark")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char *>(doc.utf16()), doc.size() * 2)
            << QByteArray();
        QTest::newRow("the type says utf-8") << utf8 << QByteArray("text/xml; charset=utf-8");
        QTest::newRow("the type, quoted and in capitals") << utf8 << QByteArray("text/xml;Charset=\"UTF-8\"");
        QTest::newRow("the type before a gbk declaration")
            << decl("\"gbk\"") + utf8 << QByteArray("text/html; charset=utf-8");
        // Here the declaration is the wrong one: the bytes are GBK, as the type says.
        QTest::newRow("the type before a utf-8 declaration")
            << decl("\"utf-8\"") + ToGbk(doc) << QByteArray("text/xml; charset=GBK");
        QTest::newRow("the declaration") << decl("\"UTF-8\"") + utf8 << QByteArray();
        QTest::newRow("the declaration in single quotes") << decl("'utf-8'") + utf8 << QByteArray("text/xml");
        // A charset name that is not known is passed over, as if the type had named none.
        QTest::newRow("an unknown charset leaves it to the declaration")
            << decl("\"utf-8\"") + utf8 << QByteArray("text/xml; charset=x-unknown");
    }
    void replyCharset() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        // Reads the reply directly, without the gateway, so a failure here lies in the decoding
        // and not in the transfer.
        const SmsReply reply = ReadSmsReply(body, contentType);
        QVERIFY(reply.wellFormed);
        QCOMPARE(reply.message, QString("操作成功"));
        QCOMPARE(reply.overage, QString("7"));
    }

    // Through the wire: a UTF-8 reply logs in and a sent text lowers the count.
    void utf8RepliesFromTheGateway() {
        const QString doc = "<returnsms><message>操作成功</message><overage>%1</overage></returnsms>";
        // the fake gateway names charset=gbk unless told otherwise: the mark still decides
        gateway->setReply(200, "\xEF\xBB\xBF" + doc.arg(20).toUtf8());
        QCOMPARE(SmsLogin("acct", "pw"), SmsLoginOutcome::LoggedIn);
        QCOMPARE(mainForm->syts, QString("20"));

        // Now without a mark: the header alone says that the reply is UTF-8.
        gateway->setReplyHeaders({"Content-Type: text/xml; charset=utf-8"});
        gateway->setReply(200, doc.arg(19).toUtf8());
        TestUiScript ui;
        QVERIFY(SendMemberSms("13800000000", "x"));
        QCOMPARE(ui.texts(), QStringList{"短信发送成功！"});
        // 20 less the text just sent. The refresh below reads 19 from the gateway and agrees.
        QCOMPARE(mainForm->syts, QString("19"));
        QCOMPARE(SmsRefresh(), SmsLoginOutcome::LoggedIn);
        QCOMPARE(mainForm->syts, QString("19"));
    }

    // A gateway that never answers, drops the line, is not there, or floods: "error", and nothing
    // reaches the caller.
    void unreachableGatewayGivesError_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("never answers") << "delay";
        QTest::newRow("drops the connection") << "drop";
        QTest::newRow("empty address") << "empty";
        QTest::newRow("nobody listening") << "closed";
        QTest::newRow("reply over 1 MiB") << "huge";
        QTest::newRow("https without a valid certificate") << "https";
    }
    void unreachableGatewayGivesError() {
        QFETCH(QString, how);
        QString url = gateway->url();
        // A minute, far beyond the 1500 ms set in initTestCase(), so the client has to give up by
        // itself.
        if (how == "delay") gateway->setDelayMs(60000);
        if (how == "drop") gateway->setDropConnection(true);
        // An address of spaces only counts as empty.
        if (how == "empty") url = "  ";
        // 1100 x 1024 = 1,126,400 bytes of digits, above the limit of 1,048,576. The reply is
        // otherwise well formed, so the size is the only reason to turn it down.
        if (how == "huge")
            gateway->setReply(200, "<r><message>操作成功</message><overage>" + QByteArray(1100 * 1024, '1') +
                                       "</overage></r>");
        // The server behind the address speaks plain HTTP, so no secure connection comes about.
        if (how == "https") url.replace("http://", "https://");
        if (how == "closed") {
            gateway.reset();
            gateway = std::make_unique<FakeGateway>();
            // Port 1 of the local machine, where no server is expected. The new gateway above is
            // not used by this row.
            url = "http://127.0.0.1:1/smsgbk.aspx";
        }
        // The failure comes back as an ordinary value, so callers tell it by comparing with
        // "error".
        QCOMPARE(SmsGatewayPost(url, "action=overage&userid=\"\"&account=a&password=secret&"),
                 QByteArray("error"));
        // Without an address no connection is tried, and after a timeout the request is not sent
        // again.
        if (how == "empty") QCOMPARE(gateway->requestCount(), 0);
        if (how == "delay") QCOMPARE(gateway->requestCount(), 1);
    }

    // Automatic texts need a login and their own switch. The request count shows at each step
    // whether one went out.
    void automaticTextsOnlyWhenLoggedInAndSwitchedOn() {
        db->exec("insert into [会员信息] ([会员编号],[会员姓名],[电话]) values ('M1','张三','13900000001')");
        TestUiScript ui;
        // The first switch is for consumption and the second for top-ups. Saving writes them to
        // the table and to mainForm in one go.
        SaveSmsSwitches(true, false);
        QCOMPARE(db->scalar("select [消费短信] from [短信设置]").toInt(), 1);
        QCOMPARE(db->scalar("select [充值短信] from [短信设置]").toInt(), 0);
        QVERIFY(mainForm->xfdx && !mainForm->czdx);

        // The switch is on, so the missing login alone holds this text back.
        SendConsumptionSms("张三(折扣卡)", "M1", "10.00"); // not logged in
        QCOMPARE(gateway->requestCount(), 0);
        logIn();
        SendTopUpSms("M1", "张三", 50); // czdx off
        QCOMPARE(gateway->requestCount(), 0);
        SendConsumptionSms("张三(折扣卡)", "M1", "10.00");
        QCOMPARE(gateway->requestCount(), 1);
        // The caller gives only the member number; the phone number is read from the member's row.
        QVERIFY(gateway->lastRequest().body.contains("&mobile=13900000001&"));
        SaveSmsSwitches(false, true);
        // Logged in as before, but the switch is now off, so the count stays at 1.
        SendConsumptionSms("张三(折扣卡)", "M1", "10.00");
        QCOMPARE(gateway->requestCount(), 1);
        clock_control::setFixed(QDateTime(QDate(2026, 11, 25), QTime(18, 30)));
        // The amount is given as a number here and is written with two decimals in the text.
        SendTopUpSms("NOBODY", "李四", 100);
        QCOMPARE(gateway->requestCount(), 2);
        // a member without a row sends with an empty mobile
        QCOMPARE(gateway->lastRequest().body, ToGbk("action=send&userid=\"\"&account=acct&password=pw＆1&"
                                                    "mobile=&content=会员：李四(NOBODY)于11月25日 "
                                                    "18:30充值￥100.00元【Velmo】&") +
                                                  "\r\n");
        // The switches are kept in the table and in mainForm, both of which outlast this test, so
        // they are turned off again.
        SaveSmsSwitches(false, false);
    }
};

QTEST_MAIN(TestSmsGateway)
#include "tst_smsgateway.moc"
