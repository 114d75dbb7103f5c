/*
 * Reads and writes one column of a dataset's current row and converts the value for callers. A
 * Field keeps only the dataset pointer and the column index, so a read fetches the value anew and
 * follows the dataset as its current row moves. The typed getters go through value(), which throws
 * DbError on an invalid field; the conversions in fieldtext work on bare values and need no
 * dataset.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlvalue.h"
#include "platform/sys/format.h"

QString Field::name() const {
    return m_ds->fieldName(m_index);
}
FieldType Field::type() const {
    return m_ds->fieldType(m_index);
}

QVariant Field::value() const {
    if (!isValid()) throw DbError(QStringLiteral("字段不存在"));
    return m_ds->currentValue(m_index);
}

bool Field::isNull() const {
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const {
    return fieldtext::display(value(), type());
}

double Field::asFloat() const {
    return fieldtext::toFloat(value());
}

qint64 Field::asInteger() const {
    const QVariant v = value();
    // Integers are returned directly, since a detour through double would lose digits above 2^53;
    // other values are rounded, so 2.6 gives 3.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
    return qRound64(fieldtext::toFloat(v));
}

bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare("true", Qt::CaseInsensitive) == 0) return true;
        // Text other than "true" counts by its number: "1" is true, while "0" and text that is no
        // number, such as "yes", are false.
        return s.toDouble() != 0;
    }
    return fieldtext::toFloat(v) != 0;
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return sqlvalue::parseDateTime(v.toString());
}

void Field::setValue(const QVariant &v) const {
    if (!isValid()) throw DbError(QStringLiteral("字段不存在"));
    m_ds->setCurrentValue(m_index, v);
}

namespace fieldtext {

QString display(const QVariant &v, FieldType type) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return sqlvalue::dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return sqlvalue::dateTimeText(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::LongLong:
    case QMetaType::Int:
        // The column type decides how a stored integer reads: 1 shows as True in a Boolean column
        // and as 1 in an Integer one.
        if (type == FieldType::Boolean)
            return v.toLongLong() ? QStringLiteral("True") : QStringLiteral("False");
        if (type == FieldType::Float) return FloatToStr(v.toDouble());
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

QString cellText(const QVariant &v, FieldType type) {
    QString text = display(v, type);
    const bool dateTime =
        type == FieldType::DateTime || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
    // Only the full stored form is cut: "2026-12-01 00:00:00" has 19 characters and loses the last
    // 9, leaving "2026-12-01".
    if (dateTime && text.size() == 19 && text.endsWith(QLatin1String(" 00:00:00"))) text.chop(9);
    return text;
}

double toFloat(const QVariant &v) {
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        return StrToFloatDef(v.toString(), 0);
    }
    return v.toDouble();
}

} // namespace fieldtext
