#pragma once
#include <QString>
#include <stdexcept>

// An error of the database engine; ends the command that raised it (see platform/ui/guard.h).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
