#pragma once
#include <QString>

// Passwords are kept as salted PBKDF2-HMAC-SHA256 hashes: "pbkdf2-sha256$iterations$salt$hash".
// Throws DbError when the random source or the key derivation fails: no hash is better than a weak one.
QString HashPassword(const QString &password, int iterations = 100000);
// The typed text against the stored hash, exactly as typed; an empty stored value matches nothing.
// Throws DbError when the key derivation fails.
bool CheckPassword(const QString &typed, const QString &stored);
