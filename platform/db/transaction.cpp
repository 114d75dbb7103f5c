#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"

#include <sqlite3.h>

static void run(Connection *c, const QByteArray &sql) {
    faulthook::beforeStatement();
    char *err = nullptr;
    if (sqlite3_exec(c->handle(), sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "transaction failed");
        sqlite3_free(err);
        throw DbError(msg);
    }
}

Transaction::Transaction(Connection *conn) : m_conn(conn) {
    m_level = conn->m_depth + 1;
    if (m_level == 1)
        run(conn, "BEGIN IMMEDIATE");
    else
        run(conn, "SAVEPOINT velmo_sp" + QByteArray::number(m_level));
    conn->m_depth = m_level;
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (m_done) return;
    if (m_conn->m_depth < m_level) {
        m_done = true;
        throw DbError(QStringLiteral("事务已被回滚"));
    }
    // After a disk-full or I/O error the engine may have undone the transaction by itself; then
    // the command's writes are gone and must not be reported as saved.
    if (sqlite3_get_autocommit(m_conn->handle())) {
        m_done = true;
        m_conn->m_depth = 0;
        m_conn->endTransaction(1, false);
        throw DbError(QStringLiteral("事务已被数据库回滚，数据没有保存"));
    }
    try {
        if (m_level == 1)
            run(m_conn, "COMMIT");
        else
            run(m_conn, "RELEASE velmo_sp" + QByteArray::number(m_level));
    } catch (const DbError &) {
        // A refused COMMIT (a reader's lock, a deferred constraint) leaves the transaction open in the
        // engine; undo it now, or every later command would nest inside it and never reach the disk.
        rollback();
        throw;
    }
    m_done = true;
    m_conn->m_depth = m_level - 1;
    m_conn->endTransaction(m_level, true);
}

void Transaction::rollback() {
    if (m_done) return;
    m_done = true;
    if (m_conn->m_depth < m_level || !m_conn->isOpen()) return; // already undone by an outer rollback
    m_conn->m_depth = m_level - 1;
    if (m_level == 1) {
        sqlite3_exec(m_conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray n = QByteArray::number(m_level);
        sqlite3_exec(m_conn->handle(), ("ROLLBACK TO velmo_sp" + n + "; RELEASE velmo_sp" + n).constData(),
                     nullptr, nullptr, nullptr);
    }
    m_conn->endTransaction(m_level, false);
}
