#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

struct HttpPostResult {
    bool ok = false;        // a reply arrived and its status is 2xx
    int status = 0;         // the reply's HTTP status; 0 when none arrived
    QByteArray body;        // the reply body (also kept for a non-2xx status)
    QByteArray contentType; // the reply's Content-Type as sent (charset included); empty when none
    QString error;          // why it failed; empty when ok
};

// One synchronous POST on a connection of its own, closed afterwards. The request line names HTTP/1.0,
// as the text-message gateway expects; `body` goes out byte for byte. `timeoutMs` bounds connecting
// and the whole exchange (<= 0 means 30 s). Redirects are not followed, and no proxy is used.
// `headers` are extra "Name: value" lines; an "Accept-Encoding" line also makes the reply be decoded.
// The body is never logged or put into `error`: it carries the gateway password.
HttpPostResult HttpPost(const QString &url, const QByteArray &body, int timeoutMs,
                        const QByteArray &contentType = "application/x-www-form-urlencoded",
                        const QList<QByteArray> &headers = {});
