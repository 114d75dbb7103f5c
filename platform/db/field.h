#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

class Dataset;

enum class FieldType { Unknown, Text, Integer, Float, Boolean, DateTime, Blob };

// One column of a dataset's current row. A Null reads as 0, false or empty text.
class Field {
public:
    Field() = default;
    Field(Dataset *ds, int index) : m_ds(ds), m_index(index) {}

    bool isValid() const { return m_ds && m_index >= 0; }
    QString name() const;
    FieldType type() const;
    int index() const { return m_index; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // Writes into the current row's edit buffer (the dataset goes into edit state when browsing).
    void setValue(const QVariant &v) const;
    void clear() const { setValue(QVariant()); }

private:
    Dataset *m_ds = nullptr;
    int m_index = -1;
};

// Conversions shared with grids and reports.
namespace fieldtext {
QString display(const QVariant &v, FieldType type);
// What a grid cell or a report field shows: display(), except that a date-time at midnight shows
// the date alone (a birthday or a period's day, not a moment).
QString cellText(const QVariant &v, FieldType type);
double toFloat(const QVariant &v);
} // namespace fieldtext
