#pragma once
#include "platform/db/field.h"
#include "platform/db/filter.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class Connection;

// A query or dataset: SQL with `:name` parameters, a set of rows read at open, a current row,
// edits written back to the base table by rowid, and a client-side filter.
class Dataset : public QObject {
    Q_OBJECT
    struct Column {
        QString name;
        FieldType type = FieldType::Unknown;
        QString origin; // column of the base table, empty for an expression
    };
    struct Row {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };

public:
    enum State { Inactive, Browse, Edit, Insert };

    explicit Dataset(Connection *conn, const QString &name = {}, QObject *parent = nullptr);

    Connection *connection() const { return m_conn; }
    QString name() const { return objectName(); }

    void setSql(const QString &sql);
    void setCommandText(const QString &sql) { setSql(sql); }
    QString sql() const { return m_sql; }

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name); }
    void clearParams() { m_params.clear(); }
    QVariantMap params() const { return m_params; }

    void open();
    void close();
    void requery(); // reopen keeping the current row position where possible
    bool isActive() const { return m_state != Inactive; }
    // Runs the statement without keeping rows; returns the number of rows changed.
    int execSql();

    // Navigation over the rows that pass the filter.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_visible.isEmpty(); }
    int recordCount() const { return m_visible.size(); }
    int recNo() const { return m_current + 1; } // 1-based; 0 when empty
    void setRecNo(int recNo);
    bool locate(const QString &field, const QVariant &value);

    int fieldCount() const { return m_columns.size(); }
    QString fieldName(int i) const { return m_columns.value(i).name; }
    int fieldIndex(const QString &name) const;
    FieldType fieldType(int i) const { return m_columns.value(i).type; }
    QStringList fieldNames() const;
    Field fieldByName(const QString &name);
    Field findField(const QString &name);
    Field fields(int i);

    // Editing of the current row.
    State state() const { return m_state; }
    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool canModify() const { return !m_table.isEmpty(); }
    QString baseTable() const { return m_table; }

    // Cached updates: posts are kept until updateBatch() sends them in one transaction.
    void setBatchMode(bool on) { m_batch = on; }
    bool batchMode() const { return m_batch; }
    bool hasPendingUpdates() const { return !m_pending.isEmpty(); }
    void updateBatch();
    void cancelBatch();

    void setFilter(const Filter &f);
    Filter filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // Row access for grids and reports: row is an index into the filtered rows.
    QVariant value(int row, int column) const;
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant &v);
    int currentRow() const { return m_current; }

    // The filtered rows as they are now, sharing the dataset's storage until it changes them: a
    // preview keeps what it was given while the window goes on, at no copy of the rows.
    class Rows {
    public:
        int count() const { return int(m_visible.size()); }
        QVariant value(int row, int column) const { return m_rows[m_visible[row]].values[column]; }
        int fieldIndex(const QString &name) const;
        FieldType fieldType(int column) const { return m_columns.value(column).type; }
        QString datasetName() const { return m_name; }

    private:
        friend class Dataset;
        QVector<Row> m_rows;
        QVector<int> m_visible;
        QVector<Column> m_columns;
        QString m_name;
    };
    Rows rows() const;

Q_SIGNALS:
    void rowsReset();         // opened, closed, requeried, filtered
    void rowUpdated(int row); // a row's values changed
    void currentChanged(int row);

private:
    struct Pending {
        enum Kind { Update, Insert, Delete } kind;
        qint64 rowid;
        int rowIndex;
        QVector<QVariant> values;
        QVector<bool> changed;
    };

    // Rows as they were before this dataset's first write inside a transaction, so that a rolled
    // back transaction (a refused commit, a failed statement) takes its rows back too.
    struct Snapshot {
        int level = 0;
        QVector<Row> rows;
        int current = -1;
    };

    void onTransactionEnded(int level, bool committed);
    void noteWrite(int appendedRow = -1);
    void restoreSnapshot();
    void analyseSql();
    void requireActive() const;
    void rebuildVisible(int keepRowIndex);
    void setCurrent(int row);
    bool rowMatches(int rowIndex) const;
    void writeRow(const Pending &p);
    void checkBrowse();
    int rowIndexOfCurrent() const;

    Connection *m_conn;
    QString m_sql;
    QVariantMap m_params;
    QVector<Column> m_columns;
    QVector<Row> m_rows;
    QVector<int> m_visible;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = Inactive;
    QString m_table;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    bool m_batch = false;
    QVector<Pending> m_pending;
    Filter m_filter;
    bool m_filtered = false;
    QString m_analysedSql;
    bool m_sqlPlain = false;
    int m_selectEnd = -1;
    bool m_hasSnapshot = false;
    Snapshot m_snapshot;
    int m_touchedLevel = 0; // deepest transaction level this dataset wrote or was opened in
    int m_openedLevel = 0;  // the transaction level it was last opened in; 0 outside any
};
