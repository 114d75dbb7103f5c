/*
 * Runs SQL against one keyed SQLite file and keeps prepared statements for reuse.
 * Connection::openFile() opens and keys the file, then registers a Cache under the engine handle,
 * so that a Statement built from the bare handle finds it through registry(). A Statement borrows
 * the Entry for its exact SQL text, is bound and stepped, and hands the entry back in its
 * destructor; if that entry is already running, it prepares a private copy instead. Closing rolls
 * back an unfinished transaction, marks the cache closed and leaves statements still in use to be
 * finalized by their owners.
 */
#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"
#include "platform/db/sqlvalue.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace stmtcache {
// A prepared statement kept for reuse, with what binding it needs to know of its parameters.
struct Entry {
    sqlite3_stmt *stmt = nullptr;
    // Set while a Statement holds the entry. A second Statement may not share it, since both would
    // step the same cursor, and neither trim() nor clear() may free it.
    bool inUse = false;
    QVector<QString> names;
    QVector<bool> dated;
    QVector<QByteArray> held; // bound text, alive until the next reset
    bool ddl = false;         // changes the schema
};

// The prepared statements of one connection, by their text. Preparing costs more than running
// most of the program's statements, and the same few texts run again and again.
struct Cache {
    // Reaching this count triggers trim(), which drops every idle entry at once, not just the
    // oldest. Entries in use stay, so the hash can grow past this number.
    static constexpr int kCapacity = 400;
    sqlite3 *db = nullptr;
    bool closed = false;
    QSet<QString> dateColumns; // lower case
    QHash<QString, Entry *> entries;

    ~Cache() { clear(); }
    // Runs on close and on destruction. An entry in use is not deleted here: its null stmt tells
    // ~Statement() that the cache has let go, and the Statement then frees both the entry and the
    // prepared statement.
    void clear() {
        for (Entry *e : std::as_const(entries)) {
            if (e->inUse) {
                e->stmt = nullptr; // its Statement finalizes it
                continue;
            }
            sqlite3_finalize(e->stmt);
            delete e;
        }
        entries.clear();
    }
    // Makes room by dropping the statements not in use.
    void trim() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it.value()->inUse) {
                ++it;
                continue;
            }
            sqlite3_finalize(it.value()->stmt);
            delete it.value();
            it = entries.erase(it);
        }
    }
};

namespace {
// Caches of the open connections, by their engine handle.
QHash<sqlite3 *, QSharedPointer<Cache>> &registry() {
    static QHash<sqlite3 *, QSharedPointer<Cache>> r;
    return r;
}

// Tells whether the text left after the first statement holds only white space, semicolons and
// comments. For " -- done" it skips the blank, then the comment up to the terminating NUL, and
// returns true; for " drop" it stops at the d and returns false.
bool onlyBlanks(const char *p) {
    while (*p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';' || *p == '\f' || *p == '\v') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = strstr(p + 2, "*/");
            if (!end) return true; // an open comment runs to the end
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Reduces a quoted or qualified name to its last part. "[t].[rq]" first loses its outer brackets,
// leaving "t].[rq", and then the text after the last "].[" is kept, giving "rq".
QString bareName(QString n) {
    n = n.trimmed();
    if (n.size() >= 2 && ((n.startsWith('[') && n.endsWith(']')) || (n.startsWith('"') && n.endsWith('"')) ||
                          (n.startsWith('`') && n.endsWith('`'))))
        n = n.mid(1, n.size() - 2);
    const int dot = n.lastIndexOf(QStringLiteral("].["));
    if (dot >= 0) n = n.mid(dot + 3);
    return n;
}

// Which parameters are compared with or written into a date-time column: "[col] op :p", ":p op [col]",
// "[col] between :a and :b", and an insert's column list against its values.
QVector<bool> datedParameters(const QString &sql, const QVector<QString> &names, const QSet<QString> &dates) {
    // Works on the text alone and matches columns by name, whatever their table. With "rq" a date
    // column, "update t set [rq]=:d where id=:i" puts d in hits, so the names {d, i} give {true,
    // false}.
    QVector<bool> dated(names.size(), false);
    if (dates.isEmpty() || names.isEmpty()) return dated;
    QSet<QString> hits;
    auto mark = [&](const QString &column, const QString &param) {
        if (dates.contains(bareName(column).toLower())) hits.insert(param.toLower());
    };
    static const QString col = QStringLiteral("(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w.]+)");
    static const QString op = QStringLiteral("\\s*(?:=|==|<>|!=|<=|>=|<|>)\\s*");
    static const QRegularExpression left(col + op + QStringLiteral(":(\\w+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression right(QStringLiteral(":(\\w+)") + op + col,
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression between(col + QStringLiteral("\\s+between\\s+:(\\w+)\\s+and\\s+:(\\w+)"),
                                            QRegularExpression::UseUnicodePropertiesOption |
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(
        QStringLiteral("insert\\s+into\\s+\\S+?\\s*\\(([^)]*)\\)\\s*values\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = left.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        mark(m.captured(1), m.captured(2));
    }
    for (auto it = right.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        mark(m.captured(2), m.captured(1));
    }
    for (auto it = between.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        mark(m.captured(1), m.captured(2));
        mark(m.captured(1), m.captured(3));
    }
    const auto ins = insert.match(sql);
    if (ins.hasMatch()) {
        const QStringList cols = ins.captured(1).split(',');
        const QStringList vals = ins.captured(2).split(',');
        // Columns and values are paired by position, so lists of different lengths are skipped. A
        // comma inside a value, as in f(:a, 1), adds an extra piece and can cause this.
        if (cols.size() == vals.size())
            for (int i = 0; i < cols.size(); ++i) {
                const QString v = vals[i].trimmed();
                if (v.startsWith(':')) mark(cols[i], v.mid(1));
            }
    }
    for (int i = 0; i < names.size(); ++i)
        dated[i] = hits.contains(names[i].toLower());
    return dated;
}

// Looks only at the first word, so a "drop" further inside the text does not count.
// Connection::execute() uses the answer to decide whether the idle cached statements must go.
bool isSchemaChange(const QString &sql) {
    static const QRegularExpression ddl(QStringLiteral("^\\s*(create|alter|drop)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    // The length includes the terminating NUL, which lets SQLite read the buffer in place instead
    // of copying it. tail points into text, so it has to be examined before text goes out of
    // scope.
    if (sqlite3_prepare_v2(db, text.constData(), text.size() + 1, &stmt, &tail) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(msg);
    }
    // SQLite reports success with a null statement when the text is empty or holds only comments.
    if (!stmt) throw DbError(QStringLiteral("空的SQL语句"));
    // A second statement would otherwise be dropped without a word.
    if (tail && !onlyBlanks(tail)) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("一次只能执行一条SQL语句：%1").arg(sql.trimmed()));
    }
    return stmt;
}
} // namespace
} // namespace stmtcache

using namespace stmtcache;

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db) {
    if (!db) throw DbError(QStringLiteral("数据库连接未打开"));
    m_cache = registry().value(db);
    if (m_cache && !m_cache->closed) {
        auto it = m_cache->entries.constFind(sql);
        if (it == m_cache->entries.constEnd()) {
            if (m_cache->entries.size() >= Cache::kCapacity) m_cache->trim();
            // The entry joins the cache only after prepare() has succeeded, so a text that does
            // not compile leaves nothing behind.
            auto *e = new Entry;
            try {
                e->stmt = prepare(db, sql);
            } catch (...) {
                delete e;
                throw;
            }
            e->names = sqlvalue::parameterNames(e->stmt);
            e->dated = datedParameters(sql, e->names, m_cache->dateColumns);
            e->ddl = isSchemaChange(sql);
            m_cache->entries.insert(sql, e);
            m_entry = e;
        } else if (!it.value()->inUse) {
            m_entry = it.value();
        }
        if (m_entry) {
            m_entry->inUse = true;
            m_stmt = m_entry->stmt;
            return;
        }
    }
    // The same text already running (a statement inside a loop over its own rows), or no cache.
    m_stmt = prepare(db, sql);
}

Statement::~Statement() {
    // The reset also ends an unfinished read, as when scalar() stops after one row; a statement
    // left midway would keep its read lock on the file.
    if (m_entry && m_entry->stmt) {
        // Bindings stay: the next use binds every parameter again (see step()).
        sqlite3_reset(m_stmt);
        m_entry->inUse = false;
        return;
    }
    delete m_entry; // dropped by its connection's close while in use
    sqlite3_finalize(m_stmt);
}

void Statement::bind(const QVariantMap &params) {
    m_bound = true;
    if (m_entry) {
        sqlvalue::bindAll(m_stmt, m_entry->names, m_entry->dated, params, &m_entry->held);
        return;
    }
    // A private statement has no stored analysis, so the names and date marks are worked out again
    // from the text SQLite keeps.
    const QVector<QString> names = sqlvalue::parameterNames(m_stmt);
    sqlvalue::bindAll(
        m_stmt, names,
        m_cache ? datedParameters(QString::fromUtf8(sqlite3_sql(m_stmt)), names, m_cache->dateColumns)
                : QVector<bool>(),
        params);
}

// The hook and the clearing of old bindings belong to the first call of an execution, not to each
// row. A result other than a row or the end, a busy database included, is thrown with the engine's
// message.
bool Statement::step() {
    if (!m_started) {
        // a reused statement run without bind() must not see its last use's values
        if (!m_bound && m_entry) sqlite3_clear_bindings(m_stmt);
        faulthook::beforeStatement();
        m_started = true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool Statement::changesSchema() const {
    return m_entry ? m_entry->ddl : isSchemaChange(QString::fromUtf8(sqlite3_sql(m_stmt)));
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QVariant Statement::value(int column) const {
    return sqlvalue::columnValue(m_stmt, column);
}

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() {
    close();
}

void Connection::open(const QString &path, const QString &key) {
    if (!QFileInfo::exists(path)) throw DbError(QStringLiteral("找不到数据库文件：%1").arg(path));
    openFile(path, key, false);
}

void Connection::create(const QString &path, const QString &key) {
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(path));
    openFile(path, key, true);
}

namespace {
// Column names declared DATETIME in some table and as nothing else in any other.
QSet<QString> dateColumnsOf(sqlite3 *db) {
    // Parameters are matched to columns by name alone, so a name counts only when it means a date
    // everywhere. With rq DATETIME in one table and TEXT in another, rq lands in both sets and the
    // difference drops it.
    QSet<QString> dated, other;
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type='table'", -1, &tables, nullptr) !=
        SQLITE_OK)
        return {};
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
        QString q = t;
        q.replace('"', "\"\"");
        sqlite3_stmt *cols = nullptr;
        const QByteArray sql = ("pragma table_info(\"" + q + "\")").toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &cols, nullptr) == SQLITE_OK)
            while (sqlite3_step(cols) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 1))).toLower();
                const QString type =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 2))).toUpper();
                (type.startsWith(QStringLiteral("DATE")) ? dated : other).insert(name);
            }
        sqlite3_finalize(cols);
    }
    sqlite3_finalize(tables);
    return dated - other;
}
} // namespace

void Connection::openFile(const QString &path, const QString &key, bool create) {
    // The new handle stays in a local variable and the members are set only after the key check,
    // so a failure leaves the connection closed.
    close();
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开数据库");
        // SQLite can hand back a handle even when opening fails, and it must be closed; closing a
        // null handle does nothing.
        sqlite3_close(db);
        throw DbError(msg);
    }
    const QByteArray k = key.toUtf8();
    // Has to come before the first read, because pages are decrypted with this key from then on.
    sqlite3_key(db, k.constData(), k.size());
    // The key is only checked by the first read.
    char *err = nullptr;
    if (sqlite3_exec(
            db, "SELECT count(*) FROM sqlite_master; PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;",
            nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        sqlite3_close(db);
        throw DbError(msg);
    }
    sqlite3_busy_timeout(db, 2000);
    m_db = db;
    m_path = path;
    m_key = key;
    m_depth = 0;
    m_cache = QSharedPointer<Cache>::create();
    m_cache->db = db;
    m_cache->dateColumns = dateColumnsOf(db);
    registry().insert(db, m_cache);
}

void Connection::close() {
    if (!m_db) return;
    // Sent while the handle still works, so listeners can finish their use of the connection.
    Q_EMIT aboutToClose();
    const bool inTransaction = m_depth > 0;
    if (inTransaction) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    // Unregistered before the handle is closed, because SQLite may give a later connection the
    // same address, which would then lead to a stale cache.
    registry().remove(m_db);
    if (m_cache) {
        m_cache->closed = true;
        m_cache->clear();
        m_cache.reset();
    }
    // The v2 form accepts statements that are still alive: the handle lingers until the last
    // Statement has finalized its own.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // Sent after m_db is null, so a Dataset sees isOpen() false and restores its snapshot or keeps
    // its rows without querying.
    if (inTransaction) Q_EMIT transactionEnded(1, false);
}

sqlite3 *Connection::handle() const {
    if (!m_db || m_suspended) throw DbError(QStringLiteral("数据库连接未打开"));
    return m_db;
}

void Connection::raise(const QString &context) const {
    // The message is that of the latest engine call on this handle, so raise() has to follow the
    // failing call directly.
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库连接未打开");
    if (!context.isEmpty()) msg = context + ": " + msg;
    throw DbError(msg);
}

int Connection::execute(const QString &sql, const QVariantMap &params) {
    int changes = 0;
    bool schemaChanged = false;
    {
        // The inner scope hands the statement back before trim() runs below; while in use, its
        // entry would be passed over and kept.
        Statement st(handle(), sql);
        st.bind(params);
        while (st.step()) {
        }
        changes = sqlite3_changes(m_db);
        schemaChanged = st.changesSchema();
    }
    if (schemaChanged && m_cache) {
        // A kept "select *" would still report the old columns until it runs again.
        m_cache->trim();
        // A new table or column may be a date-time one.
        static const QRegularExpression columns(
            QStringLiteral("^\\s*(create\\s+(temp\\w*\\s+)?table|alter)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        if (columns.match(sql).hasMatch()) m_cache->dateColumns = dateColumnsOf(m_db);
    }
    return changes;
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params) {
    Statement st(handle(), sql);
    st.bind(params);
    if (st.step() && st.columnCount() > 0) return st.value(0);
    return {};
}

qint64 Connection::lastInsertRowId() const {
    // Dataset::post() and updateBatch() read this straight after their insert, since another
    // insert on the connection replaces the value.
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Connection::endTransaction(int level, bool committed) {
    Q_EMIT transactionEnded(level, committed);
}

void Connection::rollbackAll() {
    // Remembered first, because m_depth is cleared before the signal. One signal for level 1 is
    // enough: nested savepoints are undone together with the outermost transaction.
    const bool was = m_db && m_depth > 0;
    if (was) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    if (was) endTransaction(1, false);
}
