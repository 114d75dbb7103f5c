#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace sqlvalue {
// The one stored form of a date-time: whole seconds, no zone.
inline constexpr const char *kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString dateTimeText(const QDateTime &dt);
QDateTime parseDateTime(const QString &text);

// Binds every `:name` parameter of the statement from the map (names without the colon, any case);
// a parameter not in the map is bound as Null.
void bindAll(sqlite3_stmt *stmt, const QVariantMap &params);
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
QVariant columnValue(sqlite3_stmt *stmt, int column);
} // namespace sqlvalue
