#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QThread;
class FakeGatewayWorker;

// One request as the gateway received it.
struct FakeGatewayRequest {
    QByteArray requestLine;                       // "POST /smsgbk.aspx HTTP/1.0"
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;                              // raw bytes, exactly as received
    quint16 peerPort = 0;                         // the client's port: a new one tells a new connection

    // First header of that name (case-insensitive), or a null QByteArray.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const { return !header(name).isNull(); }
};

// A text-message gateway on 127.0.0.1 at a free port. It serves from a thread of its own, so a
// blocking HttpPost from the test's thread is answered without spinning the test's event loop.
// Every request is recorded before it is answered (or dropped). It stops in its destructor.
class FakeGateway {
public:
    FakeGateway();
    ~FakeGateway();
    FakeGateway(const FakeGateway &) = delete;
    FakeGateway &operator=(const FakeGateway &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString url() const; // "http://127.0.0.1:PORT/smsgbk.aspx"

    // The gateway's usual XML reply, encoded as GBK.
    static QByteArray replyXml(const QString &message, const QString &overage);

    // What every following request gets; the default is 200 with replyXml("操作成功", "100").
    void setReply(int status, const QByteArray &body);
    void setReplyXml(const QString &message, const QString &overage) {
        setReply(200, replyXml(message, overage));
    }
    // Extra "Name: value" lines of every following reply (a Location, say); a Content-Type line
    // replaces the usual "text/xml; charset=gbk".
    void setReplyHeaders(const QList<QByteArray> &lines);
    // Wait this long before answering (to run a client into its timeout).
    void setDelayMs(int ms);
    // Close the connection without any answer.
    void setDropConnection(bool drop);

    QList<FakeGatewayRequest> requests() const;
    int requestCount() const;
    FakeGatewayRequest lastRequest() const; // empty when none came
    void clearRequests();

private:
    QThread *m_thread = nullptr;
    FakeGatewayWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
