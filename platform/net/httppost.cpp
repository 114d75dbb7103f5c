/*
 * Sends one POST through libcurl and reports the outcome in an HttpPostResult. HttpPost() makes
 * sure the library is initialised, gathers the headers, sets the options and performs the request;
 * during that call curl hands the reply piece by piece to collect(), which fills the Reply on
 * HttpPost()'s stack. A return before the end leaves ok false and a text in error, and EasyHandle
 * then frees the handle and the header list.
 */
#include "platform/net/httppost.h"

#include <curl/curl.h>

#include <mutex>

namespace {

constexpr int kDefaultTimeoutMs = 30000;
// A gateway reply is a few hundred bytes; anything this large is not one.
constexpr qsizetype kMaxReplyBytes = 4 * 1024 * 1024;

// curl_global_init is not thread-safe in every libcurl; run it exactly once. It is never undone:
// cleanup at exit could race a request still running on another thread.
bool ensureCurlReady(QString *error) {
    static std::once_flag once;
    static CURLcode initResult = CURLE_OK;
    // Threads that arrive together wait here until the first call has finished, so they read the
    // final initResult; a failed start is kept and reported to later requests too.
    std::call_once(once, [] { initResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initResult != CURLE_OK) {
        *error = QStringLiteral("libcurl initialisation failed: %1")
                     .arg(QString::fromUtf8(curl_easy_strerror(initResult)));
        return false;
    }
    return true;
}

struct Reply {
    QByteArray body;
    bool tooLarge = false;
};

size_t collect(char *data, size_t size, size_t count, void *userdata) {
    auto *reply = static_cast<Reply *>(userdata);
    const size_t bytes = size * count;
    // Checked before appending, so body never exceeds the limit. When curl undoes an encoding, the
    // bytes counted are the decoded ones, so a small compressed reply can reach the limit too.
    if (reply->body.size() + qsizetype(bytes) > kMaxReplyBytes) {
        reply->tooLarge = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    reply->body.append(data, qsizetype(bytes));
    return bytes;
}

struct EasyHandle {
    CURL *curl = curl_easy_init();
    curl_slist *headers = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

bool headerNamed(const QByteArray &line, const char *name) {
    const qsizetype colon = line.indexOf(':');
    return colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

HttpPostResult HttpPost(const QString &url, const QByteArray &body, int timeoutMs,
                        const QByteArray &contentType, const QList<QByteArray> &headers) {
    HttpPostResult result;
    if (!ensureCurlReady(&result.error)) return result;
    if (url.trimmed().isEmpty()) {
        result.error = QStringLiteral("no address to post to");
        return result;
    }

    EasyHandle h;
    if (!h.curl) {
        result.error = QStringLiteral("libcurl could not make a request");
        return result;
    }
    CURL *c = h.curl;
    const QByteArray urlBytes = url.trimmed().toUtf8();
    const long timeout = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Reply reply;

    QByteArray acceptEncoding;
    bool hasAcceptEncoding = false;
    h.headers = curl_slist_append(h.headers, ("Content-Type: " + contentType).constData());
    for (const QByteArray &line : headers) {
        // A line break would smuggle in further headers or a second request.
        if (line.contains('\r') || line.contains('\n') || line.contains('\0')) continue;
        if (headerNamed(line, "Content-Type") || headerNamed(line, "Content-Length") ||
            headerNamed(line, "Host"))
            continue;                               // these follow from contentType, the body and the address
        if (headerNamed(line, "Accept-Encoding")) { // curl then also undoes the encoding
            hasAcceptEncoding = true;
            // The line is not passed on as it stands: "Accept-Encoding: gzip" leaves "gzip" for
            // CURLOPT_ACCEPT_ENCODING, and a second such line replaces the first.
            acceptEncoding = line.mid(line.indexOf(':') + 1).trimmed();
            continue;
        }
        h.headers = curl_slist_append(h.headers, line.constData());
    }
    // A name with nothing after the colon tells curl to leave that header out, so the body is sent
    // without waiting for a 100 Continue.
    h.headers = curl_slist_append(h.headers, "Expect:");

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the data, so body must stay alive until
    // curl_easy_perform returns. The size is given separately, so a zero byte does not end the
    // body.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);
    if (hasAcceptEncoding) curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, acceptEncoding.constData());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty string, unlike an unset option, also turns off a proxy named in the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // timeouts without SIGALRM, safe off the main thread
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    char *type = nullptr;
    // The string belongs to the handle, so it is copied into the result before h goes out of
    // scope.
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) result.contentType = type;

    // A failed transfer may already have a status, for example 200 when time runs out halfway
    // through the body; status is then set, but result.body stays empty.
    if (code != CURLE_OK) {
        // A cut-off reply is no reply: the caller must not read half a document.
        if (reply.tooLarge)
            result.error = QStringLiteral("reply larger than %1 bytes").arg(kMaxReplyBytes);
        else if (errorBuffer[0])
            result.error = QString::fromUtf8(errorBuffer);
        else
            result.error = QString::fromUtf8(curl_easy_strerror(code));
        return result;
    }
    result.body = reply.body;
    // An unfollowed redirect also ends here: 302 gives ok false and "HTTP status 302", with the
    // body kept.
    if (status < 200 || status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
        return result;
    }
    result.ok = true;
    return result;
}
