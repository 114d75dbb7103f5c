#pragma once
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

namespace stmtcache {
struct Cache;
struct Entry;
} // namespace stmtcache

// One prepared statement. On a connection's handle it is taken from the connection's cache of
// prepared statements (keyed by its text) and handed back, reset, when it goes out of scope; each
// use is a new execution with fresh bindings.
class Statement {
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QVariantMap &params);
    bool step(); // true while a row is available
    sqlite3_stmt *handle() const { return m_stmt; }
    int columnCount() const;
    QVariant value(int column) const;
    bool changesSchema() const; // create, alter or drop

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QSharedPointer<stmtcache::Cache> m_cache;
    stmtcache::Entry *m_entry = nullptr; // null: prepared for this object alone
    bool m_started = false;
    bool m_bound = false;
};

// The one connection to the encrypted database file.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Opens the file with its key and checks that the key opens it; throws DbError.
    void open(const QString &path, const QString &key);
    // Makes a new, empty encrypted file and opens it; an existing file is refused.
    void create(const QString &path, const QString &key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString key() const { return m_key; }
    sqlite3 *handle() const;

    // Runs one statement with its parameters; returns the number of rows changed.
    int execute(const QString &sql, const QVariantMap &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    qint64 lastInsertRowId() const;

    // Nesting depth of the transactions under way (see Transaction).
    int transactionDepth() const { return m_depth; }
    void rollbackAll();

    // While suspended (a restore or a compaction holds the file), statements are refused.
    void setSuspended(bool s) { m_suspended = s; }
    bool isSuspended() const { return m_suspended; }

    [[noreturn]] void raise(const QString &context = {}) const;

Q_SIGNALS:
    void aboutToClose();
    // A transaction (level 1 the outermost, deeper ones savepoints) has ended: its writes stay
    // (committed) or are undone.
    void transactionEnded(int level, bool committed);

private:
    friend class Transaction;
    void openFile(const QString &path, const QString &key, bool create);
    void endTransaction(int level, bool committed);
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_key;
    int m_depth = 0;
    bool m_suspended = false;
    QSharedPointer<stmtcache::Cache> m_cache;
};
