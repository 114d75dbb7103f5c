/*
 * Derives a 32-byte hash from a password and a random salt, and stores both with the iteration
 * count in one text. Checking reads the salt and count back from that text and derives again, so
 * hashes made with different counts stay valid together.
 */
#include "platform/sys/password.h"

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

static QByteArray derive(const QByteArray &pw, const QByteArray &salt, int iterations) {
    QByteArray out(32, '\0');
    // A failed derivation leaves no hash: storing or comparing the zeroed buffer would let anything in.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw DbError(QStringLiteral("无法计算密码的散列值"));
    return out;
}

QString HashPassword(const QString &password, int iterations) {
    QByteArray salt(16, '\0');
    // Without random bytes the salt would be sixteen zeros, the same for every password.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        throw DbError(QStringLiteral("无法取得随机数，密码没有保存"));
    const QByteArray hash = derive(password.toUtf8(), salt, iterations);
    // Base64 has no "$", so splitting the result on it gives exactly the four parts
    // CheckPassword() requires.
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
    // The count comes from stored text; zero, negative or non-numeric is a mismatch, not an error.
    if (!ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray got = derive(typed.toUtf8(), salt, iterations);
    // The sizes must agree first, because CRYPTO_memcmp reads that many bytes from both. Its
    // running time does not depend on where they differ.
    return got.size() == want.size() && CRYPTO_memcmp(got.constData(), want.constData(), got.size()) == 0;
}
