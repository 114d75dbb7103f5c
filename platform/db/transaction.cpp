#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <sqlite3.h>

static void run(Connection *c, const QByteArray &sql) {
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
    m_done = true;
    if (m_conn->m_depth < m_level) throw DbError(QStringLiteral("事务已被回滚"));
    if (m_level == 1)
        run(m_conn, "COMMIT");
    else
        run(m_conn, "RELEASE velmo_sp" + QByteArray::number(m_level));
    m_conn->m_depth = m_level - 1;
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
}
