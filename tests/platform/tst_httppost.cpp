/*
 * Posts to a fake gateway on the loopback address and looks at both ends: the request as the
 * gateway recorded it, and the result HttpPost made of the reply. Successful replies go through
 * readReply, which picks out the two values the client needs. Failures are told apart by the
 * status, which stays 0 when no HTTP reply arrived. The last tests cover the GBK conversion that
 * request texts pass through before they are posted.
 */
#include "platform/net/httppost.h"
#include "platform/sys/gbk.h"
#include "tests/support/fakegateway.h"

#include <QTcpServer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The two children of the reply's document element that the gateway client reads.
QPair<QString, QString> readReply(const QByteArray &body) {
    QXmlStreamReader xml(body);
    QString message, overage;
    // Steps into the document element, whatever its name. A body without one, such as an empty
    // reply, gives two empty strings.
    if (!xml.readNextStartElement()) return {};
    // Returns false at the end tag of the document element, which ends the loop. That works only
    // if each child is consumed completely, hence the skip for other elements: without it their
    // own children would be taken for direct ones.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("message"))
            message = xml.readElementText();
        else if (xml.name() == QLatin1String("overage"))
            overage = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return {message, overage};
}

// Complete header lines, name and value in one string, as HttpPost takes them. The gzip line
// matters for the compressed reply below.
const QList<QByteArray> kGatewayHeaders = {
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
    "Accept-Charset: gb2312,utf-8;q=0.7,*;q=0.7",
    "Accept-Encoding: gzip",
    "User-Agent: Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.0.1) Gecko/2008070208 Firefox/3.0.1",
    "Connection: keep-alive",
};

} // namespace

// Slots that talk to a gateway create their own, so request counts start at zero and a reply set
// in one test cannot reach another.
class TestHttpPost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestLineAndHeaders() {
        FakeGateway gateway;
        QVERIFY(gateway.isListening());
        const QByteArray body = "action=overage&userid=\"\"&account=a&password=p&\r\n";
        const HttpPostResult r =
            HttpPost(gateway.url(), body, 5000, "application/x-www-form-urlencoded", kGatewayHeaders);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(gateway.requestCount(), 1);
        const FakeGatewayRequest req = gateway.lastRequest();
        QCOMPARE(req.requestLine, QByteArray("POST /smsgbk.aspx HTTP/1.0"));
        QCOMPARE(req.header("Host"), "127.0.0.1:" + QByteArray::number(gateway.port()));
        QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(req.header("Content-Length"), QByteArray::number(body.size()));
        for (const QByteArray &line : kGatewayHeaders) {
            const qsizetype colon = line.indexOf(':');
            QCOMPARE(req.header(line.left(colon)), line.mid(colon + 1).trimmed());
        }
        // With Expect: 100-continue a client holds the body back until the server sends an interim
        // answer, which a simple gateway may never do.
        QVERIFY(!req.hasHeader("Expect"));
    }

    void callerCannotBreakTheHeaders() {
        FakeGateway gateway;
        // Four caller headers with three outcomes. The line containing a line break is dropped
        // whole, so not even X-Note arrives. Content-Length and Content-Type give way to the
        // values HttpPost takes from the one-byte body and its own argument. X-Fine goes through
        // unchanged.
        const HttpPostResult r = HttpPost(gateway.url(), "x", 5000, "text/plain",
                                          {"X-Note: a\r\nX-Injected: 1", "Content-Length: 999",
                                           "Content-Type: application/evil", "X-Fine: yes"});
        QVERIFY2(r.ok, qPrintable(r.error));
        const FakeGatewayRequest req = gateway.lastRequest();
        QVERIFY(!req.hasHeader("X-Injected"));
        QVERIFY(!req.hasHeader("X-Note"));
        QCOMPARE(req.header("Content-Length"), QByteArray("1"));
        QCOMPARE(req.header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(req.header("X-Fine"), QByteArray("yes"));
        QCOMPARE(req.body, QByteArray("x"));
    }

    void bodyArrivesByteForByte_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GBK send line") << ToGbk(
            QStringLiteral("action=send&userid=\"\"&account=vm01&password=p&w=d&mobile=13800000000&"
                           "content=会员：张三(储值卡)(0001)于3月5日 09:07消费￥12.50元【Velmo】&\r\n"));
        // Form encoding or decoding on the way would alter these: "+" could become a blank and
        // "%41" an "A".
        QTest::newRow("escapes stay literal") << QByteArray("content=a+b %41%2F&x==y&\r\n");
        QTest::newRow("line breaks and blanks inside") << QByteArray("content=one\r\ntwo\n  three\t&\r\n");
        // The length is given because a QByteArray built from a plain C string ends at the first
        // zero byte, here the very first one.
        QTest::newRow("high and zero bytes") << QByteArray("\x00\xff\x80\xa3\xa4\x00", 6);
        // Even without a body the request has to carry Content-Length: 0.
        QTest::newRow("empty") << QByteArray();
    }
    void bodyArrivesByteForByte() {
        QFETCH(QByteArray, body);
        FakeGateway gateway;
        const HttpPostResult r = HttpPost(gateway.url(), body, 5000);
        QVERIFY2(r.ok, qPrintable(r.error));
        const FakeGatewayRequest req = gateway.lastRequest();
        QCOMPARE(req.body, body);
        QCOMPARE(req.header("Content-Length"), QByteArray::number(body.size()));
    }

    void xmlReplyDecodes() {
        FakeGateway gateway;
        gateway.setReplyXml(QStringLiteral("帐号或密码错误"), QStringLiteral("0"));
        HttpPostResult r = HttpPost(gateway.url(), "action=overage&", 5000);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(readReply(r.body), qMakePair(QStringLiteral("帐号或密码错误"), QStringLiteral("0")));

        // Replaces the earlier reply on the same gateway, so the second post shows that nothing of
        // the first result is carried over.
        gateway.setReply(200, FakeGateway::replyXml(QStringLiteral("操作成功"), QStringLiteral("100")));
        r = HttpPost(gateway.url(), "action=overage&", 5000);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readReply(r.body), qMakePair(QStringLiteral("操作成功"), QStringLiteral("100")));
        // The body starts right at the XML declaration, with no header bytes or blank line left in
        // front.
        QCOMPARE(r.body.left(5), QByteArray("<?xml"));
    }

    void gzipReplyIsDecoded() {
        // The gateway's client asks for gzip, so a compressing server must still yield the plain XML.
        FakeGateway gateway;
        // Tells HttpPost that the body is compressed. The bytes below are sent as they stand, and
        // readReply can find its two values only after they have been unpacked.
        gateway.setReplyHeaders({"Content-Encoding: gzip"});
        gateway.setReply(
            200, QByteArray::fromHex(
                     "1f8b0800000000000203b3b1afc8cd51284b2d2acecccfb35532d433505248cd4bce4fc9cc4bb7554a"
                     "4fca56b2b7b3294a2d292dca2bce2db6b3c94d2d2e4e4c4fb5db74f3faf7cd27772eb3d18789d8e403"
                     "4d01312c2d6df4616c1b7d845e006d4be9d66b000000"));
        const HttpPostResult r = HttpPost(gateway.url(), "action=overage&", 5000,
                                          "application/x-www-form-urlencoded", kGatewayHeaders);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readReply(r.body), qMakePair(QStringLiteral("操作成功"), QStringLiteral("99")));
    }

    void everyRequestOnItsOwnConnection() {
        FakeGateway gateway;
        QVERIFY(HttpPost(gateway.url(), "a", 5000, "text/plain", {"Connection: keep-alive"}).ok);
        QVERIFY(HttpPost(gateway.url(), "b", 5000, "text/plain", {"Connection: keep-alive"}).ok);
        const QList<FakeGatewayRequest> reqs = gateway.requests();
        QCOMPARE(reqs.size(), 2);
        // Different client ports mean two separate connections, although both requests asked for
        // keep-alive.
        QVERIFY(reqs.at(0).peerPort != reqs.at(1).peerPort);
    }

    void failures_data() {
        QTest::addColumn<int>("status"); // reply status, or 0 for no reply at all
        // Selects how the gateway misbehaves; the test slot turns the word into the matching
        // setter.
        QTest::addColumn<QString>("setup");
        QTest::newRow("server error") << 500 << "status";
        QTest::newRow("not found") << 404 << "status";
        QTest::newRow("connection dropped") << 0 << "drop";
        QTest::newRow("slower than the timeout") << 0 << "delay";
        QTest::newRow("nobody listening") << 0 << "closed";
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QString, setup);
        const QByteArray body = "action=overage&userid=\"\"&account=a&password=s3cret&\r\n";
        // Held by pointer so that the "closed" row can destroy it before posting. The URL is
        // therefore read first, while the gateway still exists.
        auto gateway = std::make_unique<FakeGateway>();
        const QString url = gateway->url();
        if (setup == "status")
            gateway->setReply(status, "<html>fault</html>");
        else if (setup == "drop")
            gateway->setDropConnection(true);
        else if (setup == "delay")
            gateway->setDelayMs(10000);
        else if (setup == "closed")
            gateway.reset(); // its port is closed once it is gone

        // Half a second is far below the 10 s delay, so the "delay" row ends by timeout.
        const HttpPostResult r = HttpPost(url, body, 500);
        QVERIFY(!r.ok);
        QCOMPARE(r.status, status);
        QVERIFY(!r.error.isEmpty());
        // Error texts get shown and logged, so the password from the body must not turn up in
        // them.
        QVERIFY(!r.error.contains("s3cret"));
        // A reply with an error status counts as a failure but keeps its status and body for the
        // caller.
        if (status != 0) {
            QVERIFY(r.error.contains(QString::number(status)));
            QCOMPARE(r.body, QByteArray("<html>fault</html>"));
        } else {
            QVERIFY(r.body.isEmpty());
        }
        // The pointer is null in the "closed" row. A count of exactly 1 also shows that a failed
        // post is not repeated.
        if (gateway) QCOMPARE(gateway->requestCount(), 1); // it got there and was answered badly
    }

    void redirectIsNotFollowed() {
        FakeGateway elsewhere;
        FakeGateway gateway;
        gateway.setReply(302, "");
        // Points to a second live gateway. Following it would hand the password to another
        // address, and that gateway's request count would reveal it.
        gateway.setReplyHeaders({"Location: " + elsewhere.url().toLatin1()});
        const HttpPostResult r = HttpPost(gateway.url(), "password=s3cret&", 5000);
        QVERIFY(!r.ok);
        QCOMPARE(r.status, 302);
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    void badAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("not http") << "file:///etc/passwd";
        // Has a scheme but no host to connect to.
        QTest::newRow("garbage") << "http://";
    }
    void badAddress() {
        QFETCH(QString, url);
        const HttpPostResult r = HttpPost(url, "x", 1000);
        QVERIFY(!r.ok);
        // No HTTP exchange took place, so there is no status to report.
        QCOMPARE(r.status, 0);
        QVERIFY(!r.error.isEmpty());
    }

    void gbkRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("gbk");
        // Four Chinese characters give eight bytes, two for each.
        QTest::newRow("success word")
            << QStringLiteral("操作成功") << QByteArray::fromHex("b2d9d7f7b3c9b9a6");
        QTest::newRow("ascii untouched") << QStringLiteral("a=b&c \"\"\r\n") << QByteArray("a=b&c \"\"\r\n");
        QTest::newRow("yuan sign and brackets")
            << QStringLiteral("￥【】") << QByteArray::fromHex("a3a4a1bea1bf");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void gbkRoundTrip() {
        QFETCH(QString, text);
        QFETCH(QByteArray, gbk);
        // Comes first, so that a system without a GBK codec fails here and not with a puzzling
        // difference in bytes.
        QVERIFY(!GbkCodecName().isEmpty());
        QCOMPARE(ToGbk(text), gbk);
        QCOMPARE(FromGbk(gbk), text);
    }

    // The emoji is two UTF-16 units but has to become a single "?". In the reply, 0xB2 opens a
    // two-byte character whose second byte never comes.
    void gbkEdges() {
        // Text a phone cannot get in GBK turns into "?" rather than disappearing.
        QCOMPARE(ToGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
        // A cut-off double-byte character at the end of a reply still shows, as U+FFFD.
        QCOMPARE(FromGbk(QByteArray("ab\xb2", 3)), QStringLiteral("ab\uFFFD"));
    }
};

QTEST_GUILESS_MAIN(TestHttpPost)
#include "tst_httppost.moc"
