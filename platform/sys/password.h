#pragma once
#include <QString>

// Passwords are kept as salted PBKDF2-HMAC-SHA256 hashes: "pbkdf2-sha256$iterations$salt$hash".
QString HashPassword(const QString &password, int iterations = 100000);
// The typed text against the stored hash, exactly as typed; an empty stored value matches nothing.
bool CheckPassword(const QString &typed, const QString &stored);
