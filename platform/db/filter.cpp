/*
 * Builds a tree of conditions and tests rows against it in memory. condition() makes the leaves,
 * join() combines them under And or Or nodes, and matches() walks the tree, fetching field values
 * through the caller's function and leaving ordered comparisons to compare(). Joining copies its
 * operands and leaves both unchanged.
 */
#include "platform/db/filter.h"

#include "platform/db/sqlvalue.h"
#include "platform/sys/format.h"

#include <QDateTime>

Filter Filter::condition(const QString &field, Op op, const QVariant &value) {
    Filter f;
    f.m_kind = Leaf;
    f.m_field = field;
    f.m_op = op;
    f.m_value = value;
    return f;
}

Filter Filter::join(bool isAnd, const Filter &other) const {
    // An empty filter is neutral in either join: Or with an empty one gives the other side, though
    // an empty filter alone matches every row.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    Filter f;
    f.m_kind = isAnd ? And : Or;
    for (const Filter *part : {this, &other}) {
        // A part of the same kind is merged, not nested: (a And b) And c becomes one And of three,
        // while (a And b) Or c keeps the And as a child.
        if (part->m_kind == f.m_kind)
            f.m_children += part->m_children;
        else
            f.m_children += *part;
    }
    return f;
}

static bool asNumber(const QVariant &v, double *out) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        return true;
    default: {
        return TryStrToFloat(v.toString(), *out);
    }
    }
}

// Dates in the stored form; a date alone is its midnight, as when it is bound.
static QString comparedText(const QVariant &v) {
    if (v.typeId() == QMetaType::QDateTime) return sqlvalue::dateTimeText(v.toDateTime());
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd") + " 00:00:00";
    return v.toString();
}

int Filter::compare(const QVariant &a, const QVariant &b) {
    double x, y;
    const bool aNum = asNumber(a, &x), bNum = asNumber(b, &y);
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    // Two texts are compared as text even when both look like numbers: "10" sorts before "9", but
    // the number 10 is greater than the text "9".
    if (aNum && bNum && !(aText && bText)) return x < y ? -1 : (x > y ? 1 : 0);
    return comparedText(a).compare(comparedText(b), Qt::CaseInsensitive);
}

bool Filter::matches(const std::function<QVariant(const QString &)> &get) const {
    switch (m_kind) {
    case Empty:
        return true;
    case And:
        for (const Filter &c : m_children)
            if (!c.matches(get)) return false;
        return true;
    case Or:
        for (const Filter &c : m_children)
            if (c.matches(get)) return true;
        return false;
    case Leaf:
        break;
    }
    const QVariant v = get(m_field);
    const bool isNull = !v.isValid() || v.isNull();
    switch (m_op) {
    case IsTrue: {
        double d = 0;
        return !isNull && asNumber(v, &d) && d != 0;
    }
    case IsFalse: {
        double d = 0;
        // Null and text that is no number count as false, so a row that fails IsTrue meets
        // IsFalse.
        return isNull || !asNumber(v, &d) || d == 0;
    }
    case Contains:
        return !isNull && v.toString().contains(m_value.toString(), Qt::CaseInsensitive);
    case StartsWith:
        return !isNull && v.toString().startsWith(m_value.toString(), Qt::CaseInsensitive);
    default:
        break;
    }
    // Of the remaining operators a Null meets NotEqual alone; in SQL that comparison would leave
    // the row out.
    if (isNull) return m_op == NotEqual;
    const int c = compare(v, m_value);
    switch (m_op) {
    case Equal:
        return c == 0;
    case NotEqual:
        return c != 0;
    case Less:
        return c < 0;
    case LessEqual:
        return c <= 0;
    case Greater:
        return c > 0;
    case GreaterEqual:
        return c >= 0;
    default:
        return false;
    }
}

// Names come in tree order, and a field used in two conditions is listed twice.
QStringList Filter::fieldNames() const {
    if (m_kind == Leaf) return {m_field};
    QStringList out;
    for (const Filter &c : m_children)
        out += c.fieldNames();
    return out;
}
