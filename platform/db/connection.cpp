#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"
#include "platform/db/sqlvalue.h"

#include <QFileInfo>
#include <sqlite3.h>

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db) {
    if (!db) throw DbError(QStringLiteral("数据库连接未打开"));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), text.size(), &m_stmt, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(msg);
    }
    if (!m_stmt) throw DbError(QStringLiteral("空的SQL语句"));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::bind(const QVariantMap &params) {
    sqlvalue::bindAll(m_stmt, params);
}

bool Statement::step() {
    if (!m_started) {
        faulthook::beforeStatement();
        m_started = true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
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

void Connection::openFile(const QString &path, const QString &key, bool create) {
    close();
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开数据库");
        sqlite3_close(db);
        throw DbError(msg);
    }
    const QByteArray k = key.toUtf8();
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
}

void Connection::close() {
    if (!m_db) return;
    Q_EMIT aboutToClose();
    if (m_depth > 0) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3 *Connection::handle() const {
    if (!m_db || m_suspended) throw DbError(QStringLiteral("数据库连接未打开"));
    return m_db;
}

void Connection::raise(const QString &context) const {
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库连接未打开");
    if (!context.isEmpty()) msg = context + ": " + msg;
    throw DbError(msg);
}

int Connection::execute(const QString &sql, const QVariantMap &params) {
    Statement st(handle(), sql);
    st.bind(params);
    while (st.step()) {
    }
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params) {
    Statement st(handle(), sql);
    st.bind(params);
    if (st.step() && st.columnCount() > 0) return st.value(0);
    return {};
}

qint64 Connection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Connection::rollbackAll() {
    if (m_db && m_depth > 0) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
}
