#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

#include <QRegularExpression>
#include <optional>
#include <sqlite3.h>

namespace {
const char *kRowidColumn = "__velmo_rowid__";

QString quoteIdent(const QString &name) {
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// The order of the tests decides: BOOL and DATE are looked for at the start of the declaration,
// before the looser searches. VARCHAR(20) gets as far as the CHAR test and gives Text. A column
// computed by an expression has no declaration and gives Unknown, which open() then tries to
// settle from the values.
FieldType typeFromDecl(const char *decl) {
    if (!decl) return FieldType::Unknown;
    const QString d = QString::fromLatin1(decl).toUpper();
    if (d.startsWith("BOOL")) return FieldType::Boolean;
    if (d.startsWith("DATE")) return FieldType::DateTime;
    if (d.contains("INT")) return FieldType::Integer;
    if (d.contains("REAL") || d.contains("DOUB") || d.contains("FLOA")) return FieldType::Float;
    if (d.contains("TEXT") || d.contains("CHAR")) return FieldType::Text;
    if (d.contains("BLOB")) return FieldType::Blob;
    return FieldType::Unknown;
}

FieldType typeFromValue(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

// Stored form of a value written through a field, so that what the dataset holds is what a reread gives.
QVariant storedForm(const QVariant &v, FieldType type) {
    if (!v.isValid() || v.isNull()) return QVariant();
    // The engine would store 2.0 in a text column as "2.0"; the text is the number as it is shown.
    if (type == FieldType::Text && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
        return FloatToStr(v.toDouble());
    // An emptied number or date box means no value: stored text would compare above every number.
    if ((type == FieldType::Float || type == FieldType::Integer || type == FieldType::DateTime) &&
        v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    // A date typed by hand is kept in the one stored form, or a later comparison reads it wrongly.
    if (type == FieldType::DateTime && v.typeId() == QMetaType::QString) {
        const QString stored = sqlvalue::normalizedDateTimeText(v.toString());
        if (stored.isEmpty()) throw DbError(QStringLiteral("日期时间格式不正确：%1").arg(v.toString()));
        return stored;
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return sqlvalue::dateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return sqlvalue::dateTimeText(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return qlonglong(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return qlonglong(v.toLongLong());
    case QMetaType::Float:
        return v.toDouble();
    default:
        break;
    }
    if (type == FieldType::Boolean && v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return qlonglong(s.compare("true", Qt::CaseInsensitive) == 0 || s.toDouble() != 0 ? 1 : 0);
    }
    if ((type == FieldType::Float || type == FieldType::Integer) && v.typeId() == QMetaType::QString) {
        double d = 0;
        if (TryStrToFloat(v.toString(), d)) return type == FieldType::Integer && d == qRound64(d) ? QVariant(qlonglong(d)) : QVariant(d);
    }
    return v;
}
} // namespace

Dataset::Dataset(Connection *conn, const QString &name, QObject *parent) : QObject(parent), m_conn(conn) {
    setObjectName(name);
    if (conn) connect(conn, &Connection::transactionEnded, this, &Dataset::onTransactionEnded);
}

// Called before the write, while m_rows still holds the old values, so the snapshot shows the rows
// as they were before the transaction touched them. Later writes keep that first snapshot and can
// only raise m_touchedLevel. Outside a transaction there is no rollback to prepare for.
void Dataset::noteWrite(int appendedRow) {
    const int depth = m_conn->transactionDepth();
    if (depth <= 0) return;
    m_touchedLevel = qMax(m_touchedLevel, depth);
    // Rows read inside a transaction may already contain writes that a rollback undoes, so they
    // are no basis for a snapshot; onTransactionEnded() rereads them instead.
    if (m_hasSnapshot || m_openedLevel > 0) return;
    m_hasSnapshot = true;
    m_snapshot = {depth, m_rows, rowIndexOfCurrent()};
    // append() has already added the new row, so it is taken out of the copy, or it would reappear
    // after a rollback. The cursor then has no row to return to, and restoreSnapshot() falls back
    // on its position.
    if (appendedRow >= 0 && appendedRow < m_snapshot.rows.size()) {
        m_snapshot.rows.remove(appendedRow);
        m_snapshot.current = -1;
    }
}

void Dataset::restoreSnapshot() {
    m_rows = m_snapshot.rows;
    m_hasSnapshot = false;
    m_state = Browse;
    m_buffer.clear();
    // Saved before rebuildVisible() overwrites it. With no row to return to, a position of 7 over
    // five visible rows becomes qMin(7, 4), the last row.
    const int pos = m_current;
    rebuildVisible(m_snapshot.current);
    if (m_snapshot.current < 0 && !m_visible.isEmpty()) setCurrent(qMin(qMax(pos, 0), m_visible.size() - 1));
    if (m_current >= 0) m_eof = m_bof = false;
    Q_EMIT rowsReset();
}

void Dataset::onTransactionEnded(int level, bool committed) {
    if (committed) {
        // a released savepoint's writes now belong to the transaction around it
        const int keep = level - 1;
        if (keep == 0) {
            m_hasSnapshot = false;
            m_snapshot = {};
        }
        // A write made at level 2 counts as level 1 once its savepoint is released, so a later
        // rollback of level 1 still finds this dataset touched.
        m_touchedLevel = qMin(m_touchedLevel, keep);
        m_openedLevel = qMin(m_openedLevel, keep);
        if (m_hasSnapshot) m_snapshot.level = qMin(m_snapshot.level, keep);
        return;
    }
    if (m_touchedLevel < level) return; // nothing of this dataset was undone
    // The snapshot serves only if it was taken at the undone level or deeper. One taken at level 1
    // when only level 2 is rolled back would also throw away level 1 writes that still stand, so
    // the rows are read again instead.
    const bool restorable = m_hasSnapshot && m_snapshot.level >= level && m_openedLevel == 0;
    m_touchedLevel = level - 1;
    m_openedLevel = qMin(m_openedLevel, level - 1);
    if (m_state == Inactive) {
        m_hasSnapshot = false;
        return;
    }
    if (restorable) {
        restoreSnapshot();
        return;
    }
    m_hasSnapshot = false;
    // Read again what the database holds now; should that fail too, keep what is shown.
    try {
        if (m_conn->isOpen() && !m_conn->isSuspended()) requery();
    } catch (const DbError &) {
    }
}

void Dataset::setSql(const QString &sql) {
    // Parameters belong to their text: a different text drops them, while setting the same text
    // again keeps them for the next open().
    if (sql != m_sql) m_params.clear();
    m_sql = sql;
}

void Dataset::setParam(const QString &name, const QVariant &value) {
    QString n = name;
    if (n.startsWith(':')) n.remove(0, 1);
    m_params.insert(n, value);
}

// What the text of the statement says about writing its rows back, worked out once a text.
void Dataset::analyseSql() {
    if (m_analysedSql == m_sql && !m_analysedSql.isNull()) return;
    // A row of such a query need not stand for one stored row, so it cannot be written back by
    // rowid. The words are searched for in the whole text, so one inside a string literal counts
    // too.
    static const QRegularExpression notPlain(QStringLiteral("\\b(distinct|group\\s+by|union|having)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    m_sqlPlain = !m_sql.contains(notPlain);
    const auto m = head.match(m_sql);
    // The offset just past "select", where open() inserts the rowid column; -1 when the text
    // begins otherwise, for example with a WITH clause.
    m_selectEnd = m.hasMatch() ? int(m.capturedEnd()) : -1;
    m_analysedSql = m_sql;
}

void Dataset::requireActive() const {
    if (m_state == Inactive) throw DbError(QStringLiteral("%1: 数据集未打开").arg(objectName()));
}

void Dataset::open() {
    // The old rows go first, so an open that throws further down leaves the dataset inactive.
    // m_params is not cleared by close(), so the same query can be opened again.
    close();
    sqlite3 *db = m_conn->handle();
    QVector<Column> columns;
    QString table;
    bool writable = false;
    Statement probe(db, m_sql);
    {
        const int n = probe.columnCount();
        if (n == 0) throw DbError(QStringLiteral("%1: 语句不返回数据").arg(objectName()));
        QString only;
        bool single = true;
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(probe.handle(), i));
            c.type = typeFromDecl(sqlite3_column_decltype(probe.handle(), i));
            const char *t = sqlite3_column_table_name(probe.handle(), i);
            const char *o = sqlite3_column_origin_name(probe.handle(), i);
            // Both are null for an expression such as count(*). That column keeps an empty origin,
            // which makes writeRow() leave it out, but it does not stop the table's own columns
            // from being written.
            if (t && o) {
                const QString tn = QString::fromUtf8(t);
                if (only.isEmpty())
                    only = tn;
                else if (only.compare(tn, Qt::CaseInsensitive) != 0)
                    single = false;
                c.origin = QString::fromUtf8(o);
            }
            columns << c;
        }
        analyseSql();
        writable = single && !only.isEmpty() && m_sqlPlain;
        table = writable ? only : QString();
    }

    // Rows are read through the rewritten statement when it finds the table's rows, else through the
    // probe itself: prepared statements are kept by the connection, so a reopen prepares nothing.
    bool withRowid = false;
    std::optional<Statement> rewrittenSt;
    if (writable) {
        if (m_selectEnd >= 0) {
            // "select a, b from t" becomes "select rowid AS ..., a, b from t", so the query's own
            // columns start at 1 and offset makes up for it. Where the table has no rowid the text
            // does not compile, and the rows are read through the probe.
            const QString rewritten =
                QStringLiteral("select rowid AS %1, ").arg(kRowidColumn) + m_sql.mid(m_selectEnd);
            try {
                rewrittenSt.emplace(db, rewritten);
                sqlite3_stmt *test = rewrittenSt->handle();
                // A view or a subquery in FROM has a Null rowid: its rows cannot be found in the table.
                const char *from = sqlite3_column_table_name(test, 0);
                if (sqlite3_column_count(test) == columns.size() + 1 && from &&
                    table.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0)
                    withRowid = true;
                else
                    rewrittenSt.reset();
            } catch (const DbError &) {
                rewrittenSt.reset();
            }
        }
        if (!withRowid) table.clear();
    }

    Statement &st = withRowid ? *rewrittenSt : probe;
    st.bind(m_params);
    const int offset = withRowid ? 1 : 0;
    QVector<Row> rows;
    while (st.step()) {
        Row r;
        r.rowid = withRowid ? sqlite3_column_int64(st.handle(), 0) : 0;
        r.values.resize(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            r.values[i] = st.value(i + offset);
        rows << r;
    }
    // A column without a usable declaration takes the type of its first non-null value; if it has
    // none, it stays Unknown.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].type != FieldType::Unknown) continue;
        for (const Row &r : rows)
            if (r.values[i].isValid() && !r.values[i].isNull()) {
                columns[i].type = typeFromValue(r.values[i]);
                break;
            }
    }
    m_columns = columns;
    m_rows = rows;
    m_table = table;
    m_state = Browse;
    m_pending.clear();
    // Rows read inside a transaction may be undone with it.
    m_hasSnapshot = false;
    m_openedLevel = qMax(0, m_conn->transactionDepth());
    // Reading counts as touching here: rolling back this level has to refresh the rows even if
    // this dataset wrote nothing itself.
    m_touchedLevel = qMax(m_touchedLevel, m_openedLevel);
    rebuildVisible(-1);
    Q_EMIT rowsReset();
}

void Dataset::close() {
    const bool was = m_state != Inactive;
    m_state = Inactive;
    m_rows.clear();
    m_visible.clear();
    m_columns.clear();
    m_pending.clear();
    m_buffer.clear();
    m_current = -1;
    m_eof = m_bof = true;
    if (was) Q_EMIT rowsReset();
}

void Dataset::requery() {
    // Keeps the position, not the record: after rows were added or removed the cursor may stand on
    // a different one. If fewer rows come back, it stops at the last.
    const int pos = m_current;
    open();
    if (pos >= 0 && !m_visible.isEmpty()) setCurrent(qMin(pos, m_visible.size() - 1));
}

int Dataset::execSql() {
    if (m_state != Inactive) close();
    return m_conn->execute(m_sql, m_params);
}

bool Dataset::rowMatches(int rowIndex) const {
    if (!m_filtered || m_filter.isEmpty()) return true;
    const Row &r = m_rows[rowIndex];
    return m_filter.matches([&](const QString &name) {
        const int i = fieldIndex(name);
        return i >= 0 ? r.values[i] : QVariant();
    });
}

// keepRowIndex is an index into m_rows. If that row passes the filter the cursor stays on it;
// otherwise, or with -1, it goes to the first visible row. When rows 1 and 3 are visible, keeping
// 3 gives m_current 1. No signal is sent from here, so the callers emit their own.
void Dataset::rebuildVisible(int keepRowIndex) {
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowMatches(i)) m_visible << i;
    int pos = keepRowIndex >= 0 ? m_visible.indexOf(keepRowIndex) : -1;
    if (pos < 0) pos = m_visible.isEmpty() ? -1 : 0;
    m_current = pos;
    m_bof = true;
    m_eof = m_visible.isEmpty();
    if (keepRowIndex >= 0 && pos > 0) m_bof = false;
}

void Dataset::setCurrent(int row) {
    if (m_visible.isEmpty()) {
        m_current = -1;
        m_eof = m_bof = true;
        return;
    }
    row = qBound(0, row, m_visible.size() - 1);
    const bool moved = row != m_current;
    m_current = row;
    m_eof = m_bof = false;
    if (moved) Q_EMIT currentChanged(m_current);
}

// The moving methods call this first, so leaving a row under edit saves it. If post() throws, the
// move does not happen.
void Dataset::checkBrowse() {
    if (m_state == Edit || m_state == Insert) post();
}

void Dataset::first() {
    requireActive();
    checkBrowse();
    setCurrent(0);
    m_bof = true;
    m_eof = m_visible.isEmpty();
}

void Dataset::last() {
    requireActive();
    checkBrowse();
    setCurrent(m_visible.size() - 1);
    m_eof = true;
    m_bof = m_visible.isEmpty();
}

void Dataset::next() {
    requireActive();
    checkBrowse();
    // On the last row the cursor stays and only m_eof is raised, so a loop that tests for the end
    // after each next() visits the last row too.
    if (m_current < m_visible.size() - 1) {
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void Dataset::prior() {
    requireActive();
    checkBrowse();
    if (m_current > 0) {
        setCurrent(m_current - 1);
    } else {
        m_bof = true;
    }
}

void Dataset::setRecNo(int recNo) {
    requireActive();
    checkBrowse();
    setCurrent(recNo - 1);
}

bool Dataset::locate(const QString &field, const QVariant &value) {
    requireActive();
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(QStringLiteral("%1: 字段 %2 不存在").arg(objectName(), field));
    checkBrowse();
    // The column is already known, so the lambda below can ignore the name it is given. Only
    // visible rows are searched, and without a match the cursor is not moved by the search.
    const Filter f = Filter::eq(field, value);
    for (int i = 0; i < m_visible.size(); ++i) {
        const Row &r = m_rows[m_visible[i]];
        if (f.matches([&](const QString &) { return r.values[col]; })) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString &name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Dataset::Rows Dataset::rows() const {
    Rows r;
    if (!isActive()) return r;
    r.m_rows = m_rows;
    r.m_visible = m_visible;
    r.m_columns = m_columns;
    r.m_name = objectName();
    const int ri = rowIndexOfCurrent();
    if ((m_state == Edit || m_state == Insert) && ri >= 0 && ri < r.m_rows.size())
        r.m_rows[ri].values = m_buffer;
    return r;
}

int Dataset::Rows::fieldIndex(const QString &name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList Dataset::fieldNames() const {
    QStringList out;
    for (const Column &c : m_columns)
        out << c.name;
    return out;
}

Field Dataset::fieldByName(const QString &name) {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QStringLiteral("%1: 字段 '%2' 不存在").arg(objectName(), name));
    return Field(this, i);
}

Field Dataset::findField(const QString &name) {
    const int i = fieldIndex(name);
    return i < 0 ? Field() : Field(this, i);
}

Field Dataset::fields(int i) {
    if (i < 0 || i >= m_columns.size())
        throw DbError(QStringLiteral("%1: 字段序号 %2 超出范围").arg(objectName()).arg(i));
    return Field(this, i);
}

int Dataset::rowIndexOfCurrent() const {
    return m_current >= 0 && m_current < m_visible.size() ? m_visible[m_current] : -1;
}

QVariant Dataset::value(int row, int column) const {
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_columns.size()) return {};
    if (row == m_current && (m_state == Edit || m_state == Insert)) return m_buffer.value(column);
    return m_rows[m_visible[row]].values[column];
}

QVariant Dataset::currentValue(int column) const {
    if (m_state == Edit || m_state == Insert) return m_buffer.value(column);
    return value(m_current, column);
}

void Dataset::setCurrentValue(int column, const QVariant &v) {
    requireActive();
    // Writing a field while browsing starts an edit by itself. edit() throws when there is no
    // current row or the dataset cannot be modified, before the buffer is touched.
    if (m_state == Browse) edit();
    m_buffer[column] = storedForm(v, m_columns[column].type);
    m_changed[column] = true;
    Q_EMIT rowUpdated(m_current);
}

void Dataset::edit() {
    requireActive();
    if (m_state == Edit || m_state == Insert) return;
    const int ri = rowIndexOfCurrent();
    if (ri < 0) throw DbError(QStringLiteral("%1: 没有可以修改的记录").arg(objectName()));
    if (!canModify()) throw DbError(QStringLiteral("%1: 数据集不能修改").arg(objectName()));
    m_buffer = m_rows[ri].values;
    m_changed = QVector<bool>(m_columns.size(), false);
    m_state = Edit;
}

void Dataset::append() {
    requireActive();
    checkBrowse();
    if (!canModify()) throw DbError(QStringLiteral("%1: 数据集不能修改").arg(objectName()));
    Row r;
    r.values.resize(m_columns.size());
    // The blank row takes its place at the end of m_rows at once, so that the cursor can stand on
    // it; cancel() removes it again. It is made visible without asking the filter, which judges it
    // when post() rebuilds the list.
    m_rows << r;
    m_visible << m_rows.size() - 1;
    m_current = m_visible.size() - 1;
    m_eof = m_bof = false;
    m_buffer = r.values;
    m_changed = QVector<bool>(m_columns.size(), false);
    m_state = Insert;
    Q_EMIT rowsReset();
    Q_EMIT currentChanged(m_current);
}

void Dataset::cancel() {
    if (m_state == Insert) {
        const int ri = rowIndexOfCurrent();
        m_state = Browse;
        if (ri >= 0) m_rows.remove(ri);
        rebuildVisible(-1);
        if (!m_visible.isEmpty()) setCurrent(m_visible.size() - 1);
        Q_EMIT rowsReset();
    } else if (m_state == Edit) {
        m_state = Browse;
        Q_EMIT rowUpdated(m_current);
    }
    m_buffer.clear();
}

void Dataset::writeRow(const Pending &p) {
    QVariantMap params;
    if (p.kind == Pending::Delete) {
        params.insert("rid", p.rowid);
        m_conn->execute(QStringLiteral("DELETE FROM %1 WHERE rowid=:rid").arg(quoteIdent(m_table)), params);
        return;
    }
    QStringList cols, holders;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!p.changed[i] || m_columns[i].origin.isEmpty()) continue;
        // Parameters are named by column index, since a column name may hold characters that a
        // parameter name cannot. Changing columns 0 and 2 gives SET "a"=:p0,"c"=:p2, and untouched
        // columns are not written.
        const QString ph = QStringLiteral("p%1").arg(i);
        cols << quoteIdent(m_columns[i].origin);
        holders << ':' + ph;
        params.insert(ph, p.values[i]);
    }
    if (p.kind == Pending::Update) {
        if (cols.isEmpty()) return;
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets << cols[i] + '=' + holders[i];
        params.insert("rid", p.rowid);
        const int changed = m_conn->execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=:rid").arg(quoteIdent(m_table), sets.join(',')),
            params);
        // the row was deleted meanwhile: saying nothing would pass the lost edit off as saved
        if (changed == 0) throw DbError(QStringLiteral("%1: 要修改的记录已不存在").arg(objectName()));
        return;
    }
    if (cols.isEmpty())
        m_conn->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(m_table)));
    else
        m_conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdent(m_table), cols.join(','), holders.join(',')),
                        params);
}

// m_rows and m_state change only after the write has succeeded. When writeRow() throws, the edit
// therefore stays open with its buffer, ready for another post() or a cancel().
void Dataset::post() {
    if (m_state != Edit && m_state != Insert) return;
    const int ri = rowIndexOfCurrent();
    Pending p{m_state == Insert ? Pending::Insert : Pending::Update, ri >= 0 ? m_rows[ri].rowid : 0, ri,
              m_buffer, m_changed};
    if (m_batch) {
        // Deletes are passed over in the search because a deleted row's index is taken over by the
        // row after it. Two edits of row 3, first column 0 and then column 2, end as one queued
        // UPDATE with both columns marked.
        if (p.kind == Pending::Update) {
            // one pending write per row: later changes fold into it, also into a row not yet inserted
            for (Pending &q : m_pending)
                if (q.kind != Pending::Delete && q.rowIndex == ri) {
                    for (int i = 0; i < m_columns.size(); ++i)
                        if (p.changed[i]) {
                            q.values[i] = p.values[i];
                            q.changed[i] = true;
                        }
                    goto applied;
                }
        }
        m_pending << p;
    applied:;
    } else {
        noteWrite(p.kind == Pending::Insert ? ri : -1);
        writeRow(p);
        if (p.kind == Pending::Insert) {
            const qint64 rowid = m_conn->lastInsertRowId();
            m_rows[ri].rowid = rowid;
            QStringList cols;
            QVector<int> which;
            for (int i = 0; i < m_columns.size(); ++i)
                if (!m_columns[i].origin.isEmpty()) {
                    cols << quoteIdent(m_columns[i].origin);
                    which << i;
                }
            // Reading the new row back brings in what the database filled in itself, such as
            // default values and an automatic key.
            if (!cols.isEmpty()) {
                Statement st(m_conn->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid=:rid")
                                                   .arg(cols.join(','), quoteIdent(m_table)));
                st.bind({{"rid", rowid}});
                if (st.step())
                    for (int k = 0; k < which.size(); ++k)
                        m_buffer[which[k]] = st.value(k);
            }
        }
    }
    m_rows[ri].values = m_buffer;
    m_state = Browse;
    m_buffer.clear();
    // If the new values no longer pass the filter, the row drops out of view and the cursor goes
    // to the first visible row.
    rebuildVisible(ri);
    if (m_current >= 0) m_eof = m_bof = false;
    Q_EMIT rowUpdated(m_current);
}

void Dataset::deleteRecord() {
    requireActive();
    if (m_state == Insert) {
        cancel();
        return;
    }
    m_state = Browse;
    const int ri = rowIndexOfCurrent();
    if (ri < 0) throw DbError(QStringLiteral("%1: 没有可以删除的记录").arg(objectName()));
    if (!canModify()) throw DbError(QStringLiteral("%1: 数据集不能修改").arg(objectName()));
    Pending p{Pending::Delete, m_rows[ri].rowid, ri, {}, {}};
    if (m_batch) {
        m_pending << p;
    } else {
        noteWrite();
        writeRow(p);
    }
    const int pos = m_current;
    m_rows.remove(ri);
    // Queued indexes follow the shift. After row 2 is removed, an update queued for row 4 points
    // to 3, and one for row 2 itself gets -1, which updateBatch() skips. A Delete is carried out
    // by rowid and does not need its index.
    for (Pending &q : m_pending)
        if (q.rowIndex > ri)
            --q.rowIndex;
        else if (q.rowIndex == ri && q.kind != Pending::Delete)
            q.rowIndex = -1;
    rebuildVisible(-1);
    if (!m_visible.isEmpty()) setCurrent(qMin(pos, m_visible.size() - 1));
    Q_EMIT rowsReset();
}

void Dataset::updateBatch() {
    checkBrowse();
    if (m_pending.isEmpty()) return;
    Transaction tx(m_conn);
    QVector<QPair<int, qint64>> inserted;
    for (const Pending &p : m_pending) {
        if (p.kind == Pending::Insert && p.rowIndex < 0)
            continue; // appended and deleted again before the batch
        if (p.kind != Pending::Delete && p.rowIndex < 0 && p.kind == Pending::Update) continue;
        writeRow(p);
        if (p.kind == Pending::Insert) inserted << qMakePair(p.rowIndex, m_conn->lastInsertRowId());
    }
    // The new rowids and the emptied queue are taken over only after the commit. A write that
    // throws leaves m_pending complete, so the batch can be sent again.
    tx.commit();
    for (const auto &[ri, rowid] : inserted)
        if (ri >= 0 && ri < m_rows.size()) m_rows[ri].rowid = rowid;
    m_pending.clear();
}

void Dataset::cancelBatch() {
    if (m_pending.isEmpty()) return;
    m_pending.clear();
    // Queued changes are already in m_rows, so dropping the queue is not enough; only a reread
    // brings the stored values back.
    requery();
}

void Dataset::setFilter(const Filter &f) {
    m_filter = f;
    if (m_state != Inactive && m_filtered) {
        checkBrowse();
        rebuildVisible(rowIndexOfCurrent());
        Q_EMIT rowsReset();
    }
}

void Dataset::setFiltered(bool on) {
    if (m_filtered == on) return;
    m_filtered = on;
    if (m_state != Inactive) {
        // An open edit is posted before the list is rebuilt, because rebuilding can move the
        // cursor while the buffer belongs to the row it stood on.
        checkBrowse();
        rebuildVisible(rowIndexOfCurrent());
        Q_EMIT rowsReset();
    }
}
