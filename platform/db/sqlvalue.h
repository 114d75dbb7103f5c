#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

namespace sqlvalue {
// The one stored form of a date-time: whole seconds, no zone.
inline constexpr const char *kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString dateTimeText(const QDateTime &dt);
QDateTime parseDateTime(const QString &text);
// The stored form of a date-time written as text ("2026-12-01 9:05", "2026/12/01 09:05:00"; a date
// alone is midnight); empty when the text is no date-time of the calendar.
QString normalizedDateTimeText(const QString &text);
// The calendar date and the time of day a date-time text names, without any time zone; false when
// the text is none.
bool splitDateTime(const QString &text, QDate *date, QTime *time);

// Binds every `:name` parameter of the statement from the map (names without the colon, any case);
// a parameter not in the map is bound as Null.
void bindAll(sqlite3_stmt *stmt, const QVariantMap &params);
// The same with the parameters' names (without the colon) known; a parameter marked in `dated` is
// compared with or written into a date-time column: text bound to it is stored in the one form,
// and text that is no date-time is refused with a DbError.
// `held` (one a parameter) keeps bound text alive until the statement is reset, so the engine need not
// copy it.
void bindAll(sqlite3_stmt *stmt, const QVector<QString> &names, const QVector<bool> &dated,
             const QVariantMap &params, QVector<QByteArray> *held = nullptr);
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, QByteArray *held = nullptr);
// Names of the statement's parameters, without their colon, by index - 1.
QVector<QString> parameterNames(sqlite3_stmt *stmt);
QVariant columnValue(sqlite3_stmt *stmt, int column);
} // namespace sqlvalue
