/*
 * Converts between QVariant and SQLite's storage, keeping date-times as text in the form
 * yyyy-MM-dd HH:mm:ss, whose fixed width lets a plain text comparison put them in time order. On
 * the way in, bindAll() finds each parameter's value by name, rewrites text for a dated parameter
 * into that form and hands it to bindValue(), which picks the SQLite type. On the way out,
 * columnValue() goes by how the value is stored, so a date comes back as text and parseDateTime()
 * makes a QDateTime of it.
 */
#include "platform/db/sqlvalue.h"

#include "platform/db/dberror.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace sqlvalue {

QString dateTimeText(const QDateTime &dt) {
    // From the wall-clock parts: a time the zone skips for summer time (in some zones midnight)
    // makes an invalid QDateTime, yet its text is still the one meant.
    if (!dt.date().isValid() || !dt.time().isValid()) return {};
    return dt.date().toString("yyyy-MM-dd") + ' ' + dt.time().toString("HH:mm:ss");
}

// A wall-clock time skipped by the change to summer time reads as the moment after the skip.
static QDateTime validLocal(const QDateTime &dt) {
    if (dt.isValid() || !dt.date().isValid() || !dt.time().isValid()) return dt;
    // The offset of the same wall-clock time a day earlier stands for the one before the skip. If
    // clocks go from 02:00 to 03:00 at UTC+1, 02:30 becomes 01:30 UTC, which reads locally as
    // 03:30.
    const int offsetBefore = QDateTime(dt.date().addDays(-1), dt.time()).offsetFromUtc();
    return QDateTime(dt.date(), dt.time(), Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

// Date and time of a text written by hand or by another program; false when it is none.
bool splitDateTime(const QString &text, QDate *date, QTime *time) {
    // the stored form itself, read at every minute's pass for every bill: no expression needed
    if (text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
        text[16] == ':') {
        // Gives -1 at the first character that is no digit; the text then goes on to the looser
        // pattern below instead of being refused here.
        auto num = [&](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i) {
                const char16_t c = text[i].unicode();
                if (c < '0' || c > '9') return -1;
                v = v * 10 + (c - '0');
            }
            return v;
        };
        const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2),
                  s = num(17, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && s >= 0) {
            *date = QDate(y, mo, d);
            *time = QTime(h, mi, s);
            // Six good numbers settle the matter, so 2024-02-30 is refused without trying the
            // pattern. The outputs have been written even when the result is false.
            return date->isValid() && time->isValid();
        }
    }
    // Takes one-digit months, days and hours, optional seconds, and drops fractions: "2024/5/1
    // 8:05" is 2024-05-01 08:05:00. A missing seconds group captures empty text, which toInt()
    // turns into 0.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ "
                       "T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d*)?)?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    *date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    *time = m.capturedLength(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())
                                : QTime(0, 0);
    return date->isValid() && time->isValid();
}

// Returns an empty string for text that is neither a date nor a time of day; bindAll() relies on
// this to reject it. "8:30" becomes "1899-12-30 08:30:00".
QString normalizedDateTimeText(const QString &text) {
    QDate d;
    QTime t;
    if (!splitDateTime(text, &d, &t)) {
        // a time of day alone is a time on the day the original engine counts from, as read back
        static const QRegularExpression timeOnly(
            QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
        const auto m = timeOnly.match(text);
        if (!m.hasMatch()) return {};
        d = QDate(1899, 12, 30);
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!t.isValid()) return {};
    }
    return d.toString("yyyy-MM-dd") + ' ' + t.toString("HH:mm:ss");
}

QDateTime parseDateTime(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QDate date;
    QTime time;
    if (splitDateTime(t, &date, &time)) return validLocal(QDateTime(date, time));
    QDateTime dt = validLocal(QDateTime::fromString(t, kDateTimeFormat));
    if (dt.isValid()) return dt;
    for (const char *fmt : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-M-d H:m:s", "yyyy-M-d", "yyyy/M/d H:m:s",
                            "yyyy/M/d", "yyyy-MM-ddTHH:mm:ss"}) {
        dt = validLocal(QDateTime::fromString(t, QString::fromLatin1(fmt)));
        if (dt.isValid()) return dt;
    }
    const QTime alone = QTime::fromString(t, "HH:mm:ss");
    // The same base day as in normalizedDateTimeText(), so both read "08:30:00" as the same
    // moment.
    if (alone.isValid()) return QDateTime(QDate(1899, 12, 30), alone);
    return {};
}

// With a holder, SQLite keeps a pointer into it (SQLITE_STATIC), so its bytes must stay alive and
// unchanged until the parameter is bound again or the statement is finalized. Without one, SQLite
// makes its own copy (SQLITE_TRANSIENT), since the local array dies on return.
static void bindText(sqlite3_stmt *stmt, int index, const QString &text, QByteArray *held) {
    if (held) {
        *held = text.toUtf8();
        sqlite3_bind_text(stmt, index, held->constData(), int(held->size()), SQLITE_STATIC);
        return;
    }
    const QByteArray t = text.toUtf8();
    sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, QByteArray *held) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDateTime:
        bindText(stmt, index, dateTimeText(value.toDateTime()), held);
        return;
    case QMetaType::QDate:
        bindText(stmt, index, dateTimeText(QDateTime(value.toDate(), QTime(0, 0))), held);
        return;
    case QMetaType::QTime:
        bindText(stmt, index, value.toTime().toString("HH:mm:ss"), held);
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // Copied even when a holder is given, because b is gone after the return.
        sqlite3_bind_blob(stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString:
        // Reads the string inside the variant directly, with no temporary; valid only because
        // typeId() has just been matched to QString.
        bindText(stmt, index, *static_cast<const QString *>(value.constData()), held);
        return;
    default:
        bindText(stmt, index, value.toString(), held);
        return;
    }
}

QVector<QString> parameterNames(sqlite3_stmt *stmt) {
    const int n = sqlite3_bind_parameter_count(stmt);
    QVector<QString> names(n);
    // SQLite numbers parameters from 1, the vector from 0. A bare ? has no name and leaves an
    // empty string at its place, so positions still line up.
    for (int i = 1; i <= n; ++i) {
        const char *raw = sqlite3_bind_parameter_name(stmt, i);
        QString name = raw ? QString::fromUtf8(raw) : QString();
        if (name.startsWith(':') || name.startsWith('@') || name.startsWith('$')) name.remove(0, 1);
        names[i - 1] = name;
    }
    return names;
}

static QVariant paramValue(const QVariantMap &params, const QString &name) {
    // An exact key wins; failing that, the first key in map order that differs only in case. A
    // parameter without a key is bound as null, not reported.
    auto it = params.constFind(name);
    if (it != params.constEnd()) return it.value();
    for (auto j = params.constBegin(); j != params.constEnd(); ++j)
        if (j.key().compare(name, Qt::CaseInsensitive) == 0) return j.value();
    return {};
}

void bindAll(sqlite3_stmt *stmt, const QVector<QString> &names, const QVector<bool> &dated,
             const QVariantMap &params, QVector<QByteArray> *held) {
    // Each parameter needs its own entry, since SQLite may still point at the earlier ones while
    // later ones are bound. A longer vector is left as it is.
    if (held && held->size() < names.size()) held->resize(names.size());
    for (int i = 0; i < names.size(); ++i) {
        QVariant v = paramValue(params, names[i]);
        // The flags may be fewer than the names, or none; parameters past their end are bound
        // unchanged. Only text is rewritten here, as bindValue() formats real dates itself.
        if (i < dated.size() && dated[i] && v.typeId() == QMetaType::QString) {
            const QString text = v.toString();
            if (text.trimmed().isEmpty()) {
                v = QVariant(); // an emptied date box holds no date
            } else {
                const QString stored = normalizedDateTimeText(text);
                // Unreadable text for a dated parameter ends the command here; the parameters
                // before it are already bound.
                if (stored.isEmpty()) throw DbError(QStringLiteral("日期时间格式不正确：%1").arg(text));
                v = stored;
            }
        }
        bindValue(stmt, i + 1, v, held ? &(*held)[i] : nullptr);
    }
}

// Asks the statement for its names on each call and treats no parameter as dated, so date text is
// bound as given.
void bindAll(sqlite3_stmt *stmt, const QVariantMap &params) {
    bindAll(stmt, parameterNames(stmt), {}, params);
}

QVariant columnValue(sqlite3_stmt *stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        // The explicit length keeps text with zero bytes inside it whole.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        // NULL becomes an invalid QVariant, which bindValue() writes back as NULL.
        return QVariant();
    }
}

} // namespace sqlvalue
