#include "platform/sys/password.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

static QByteArray derive(const QByteArray &pw, const QByteArray &salt, int iterations) {
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                      salt.size(), iterations, EVP_sha256(), out.size(),
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QString HashPassword(const QString &password, int iterations) {
    QByteArray salt(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size());
    const QByteArray hash = derive(password.toUtf8(), salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool CheckPassword(const QString &typed, const QString &stored) {
    if (stored.isEmpty()) return false;
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray got = derive(typed.toUtf8(), salt, iterations);
    return got.size() == want.size() && CRYPTO_memcmp(got.constData(), want.constData(), got.size()) == 0;
}
