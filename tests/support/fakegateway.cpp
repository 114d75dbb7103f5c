/*
 * Runs a small HTTP server in its own thread that records requests and answers them with whatever
 * reply the test has set. The FakeGateway methods run in the test's thread and share the settings
 * and the record with the worker under one mutex. In the worker, bytes gather per socket until a
 * whole request is there; it is then recorded, the settings are copied, and the reply is sent at
 * once or from a timer. Start-up and shutdown are blocking calls into the gateway's thread,
 * because the server and its sockets must be created, used and destroyed there.
 */
#include "tests/support/fakegateway.h"

#include "platform/sys/gbk.h"

#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// Lives in the gateway's thread; the settings and the record are shared with the test's thread.
class FakeGatewayWorker : public QObject {
public:
    // Guards the settings and the record below. The server and the pending buffers need no lock,
    // as only the gateway's thread touches them.
    mutable QMutex mutex;
    int status = 200;
    QByteArray replyBody = FakeGateway::replyXml(QStringLiteral("操作成功"), QStringLiteral("100"));
    QList<QByteArray> replyHeaders;
    int delayMs = 0;
    bool drop = false;
    QList<FakeGatewayRequest> received;

    // Must run in the gateway's thread, so that the server and its sockets get their events there.
    // Port 0 lets the system choose a free port; a return of 0 means that listening failed.
    quint16 listen() {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
        if (!m_server->listen(QHostAddress::LocalHost, 0)) return 0;
        return m_server->serverPort();
    }

    // Aborting a connected socket emits disconnected, whose handler drops its buffer and schedules
    // its deletion. The loop walks a list already collected, so this does not disturb it.
    void stop() {
        if (m_server) m_server->close();
        for (QTcpSocket *socket : findChildren<QTcpSocket *>())
            socket->abort();
    }

private:
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_pending;

    void accept(QTcpSocket *socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }

    // Called for each arriving piece, so a request may take several calls. With the blank line
    // found at offset 120 and a Content-Length of 30, nothing is recorded until 154 bytes are
    // there: 120, 4 for the separator, 30 of body.
    void read(QTcpSocket *socket) {
        QByteArray &buffer = m_pending[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) return;

        FakeGatewayRequest request;
        // Splitting on the line feed leaves a carriage return at each line's end, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        request.requestLine = lines.value(0).trimmed();
        request.peerPort = socket->peerPort();
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const QByteArray length = request.header("Content-Length");
        if (!length.isNull()) contentLength = length.toLongLong();
        if (buffer.size() < headEnd + 4 + contentLength) return; // the rest of the body is still on its way
        request.body = buffer.mid(headEnd + 4, contentLength);
        // This ends the life of `buffer`, a reference into the hash, so it must not be used below.
        m_pending.remove(socket);

        int replyStatus;
        QByteArray body;
        QList<QByteArray> extraHeaders;
        int delay;
        bool dropIt;
        {
            // Recording and copying under one lock ties the request to one consistent set of
            // settings. The lock is released before answering, so a delayed reply does not block
            // the test's setters.
            QMutexLocker lock(&mutex);
            received.append(request);
            replyStatus = status;
            body = replyBody;
            extraHeaders = replyHeaders;
            delay = delayMs;
            dropIt = drop;
        }
        // The client may hang up during the delay and the socket be deleted; the guard then turns
        // null and the answer is skipped.
        QPointer<QTcpSocket> guard(socket);
        auto answer = [guard, replyStatus, body, extraHeaders, dropIt] {
            if (!guard) return;
            if (dropIt) {
                guard->abort();
                return;
            }
            QByteArray out =
                "HTTP/1.1 " + QByteArray::number(replyStatus) + " " + reason(replyStatus) + "\r\n";
            bool ownType = false; // a Content-Type among the extra lines stands instead of the usual one
            for (const QByteArray &line : extraHeaders)
                ownType = ownType || line.toLower().startsWith("content-type:");
            if (!ownType) out += "Content-Type: text/xml; charset=gbk\r\n";
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            for (const QByteArray &line : extraHeaders)
                out += line + "\r\n";
            out += "Connection: close\r\n\r\n";
            out += body;
            guard->write(out);
            // Closes only after the written bytes have gone out, whereas abort() above discards
            // them.
            guard->disconnectFromHost();
        };
        if (delay > 0)
            QTimer::singleShot(delay, socket, answer);
        else
            answer();
    }

    static QByteArray reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }
};

QByteArray FakeGatewayRequest::header(const QByteArray &name) const {
    // A header present with an empty value comes back empty but not null, because hasHeader tells
    // absence by null.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second.isNull() ? QByteArray("") : h.second;
    return QByteArray();
}

FakeGateway::FakeGateway() : m_thread(new QThread), m_worker(new FakeGatewayWorker) {
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // Blocking until listen() returns means the port is set before the constructor ends.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

FakeGateway::~FakeGateway() {
    // The worker and its sockets belong to the gateway's thread: take them down there.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_worker->stop();
            delete m_worker;
        },
        Qt::BlockingQueuedConnection);
    // The thread object may be deleted only once its event loop has ended, hence the wait.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString FakeGateway::url() const {
    return QStringLiteral("http://127.0.0.1:%1/smsgbk.aspx").arg(m_port);
}

QByteArray FakeGateway::replyXml(const QString &message, const QString &overage) {
    return ToGbk(QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?><returnsms><message>%1</message>"
                                "<overage>%2</overage></returnsms>")
                     .arg(message, overage));
}

// Status and body change under one lock, so no request gets the new status with the old body.
void FakeGateway::setReply(int status, const QByteArray &body) {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->status = status;
    m_worker->replyBody = body;
}

void FakeGateway::setReplyHeaders(const QList<QByteArray> &lines) {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->replyHeaders = lines;
}

void FakeGateway::setDelayMs(int ms) {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->delayMs = ms;
}

void FakeGateway::setDropConnection(bool drop) {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->drop = drop;
}

QList<FakeGatewayRequest> FakeGateway::requests() const {
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->received;
}

int FakeGateway::requestCount() const {
    QMutexLocker lock(&m_worker->mutex);
    return int(m_worker->received.size());
}

FakeGatewayRequest FakeGateway::lastRequest() const {
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->received.isEmpty() ? FakeGatewayRequest() : m_worker->received.last();
}

void FakeGateway::clearRequests() {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->received.clear();
}
