/*
 * Tests whether a command is all or nothing by running it again and again, with a later statement
 * failing each time, and comparing text dumps of the tables. A failed run must match the dump
 * taken at the start, unless its writes were committed before the failure. In that case its dump
 * is kept, the database is restored from an image, and the kept dumps are compared once a run
 * finishes.
 */
#include "tests/support/allornothing.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {
QStringList tables(Connection *conn) {
    QStringList out;
    Statement st(conn->handle(), "select name from sqlite_master where type='table' order by name");
    while (st.step())
        out << st.value(0).toString();
    return out;
}
} // namespace

QString DatabaseDump(Connection *conn) {
    // An armed failure must not strike the dump's own statements, so the hook has to be armed
    // after a dump.
    faulthook::disarm();
    QString out;
    for (const QString &t : tables(conn)) {
        out += "## " + t + "\n";
        // Sorting by rowid makes equal tables print alike; it needs every table to have a rowid.
        Statement st(conn->handle(), QStringLiteral("select * from [%1] order by rowid").arg(t));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.value(i);
                cells << (v.isValid() ? QString::fromLatin1(v.typeName()) + ":" + v.toString()
                                      : QStringLiteral("NULL"));
            }
            out += cells.join(" | ") + "\n";
        }
    }
    return out;
}

namespace {
// A copy of the database file to put back after a run whose writes landed before its failure, so
// that every run starts from the same rows.
class Image {
public:
    explicit Image(Connection *conn) : m_conn(conn) {}
    // Runs before m_dir is destroyed, so the file is closed when its folder is removed.
    ~Image() {
        if (m_copy) sqlite3_close(m_copy);
    }
    void take() {
        const QByteArray path = (m_dir.path() + "/image.db").toUtf8();
        sqlite3_open(path.constData(), &m_copy);
        // The key has to be set before the first page of the new file is touched.
        const QByteArray key = m_conn->key().toUtf8();
        sqlite3_key(m_copy, key.constData(), int(key.size()));
        copy(m_copy, m_conn->handle());
    }
    void putBack() { copy(m_conn->handle(), m_copy); }

private:
    static void copy(sqlite3 *to, sqlite3 *from) {
        // -1 copies all pages in one step, and only SQLITE_DONE means that the whole of `to` was
        // replaced. A failed init gives null, which finish accepts.
        sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
        const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    }
    Connection *m_conn;
    QTemporaryDir m_dir;
    sqlite3 *m_copy = nullptr;
};
} // namespace

static QString firstDifference(const QString &a, const QString &b) {
    const QStringList la = a.split('\n'), lb = b.split('\n');
    // value(i) is empty past the end, so an extra last row in b is reported with an empty
    // "before".
    for (int i = 0; i < qMax(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("before: %1\n  after: %2").arg(la.value(i), lb.value(i));
    return {};
}

AllOrNothingResult RunFailingEachStatement(Connection *conn, const std::function<void()> &command,
                                           const std::function<void()> &beforeEachRun) {
    AllOrNothingResult r;
    // Taken once for all runs, so beforeEachRun must leave the rows as they are.
    const QString before = DatabaseDump(conn);
    Image image(conn);
    image.take();
    // the statement count at the last commit of the outermost transaction in the current run
    int lastCommitAt = -1;
    const QMetaObject::Connection watch =
        QObject::connect(conn, &Connection::transactionEnded, [&](int level, bool committed) {
            if (level == 1 && committed) lastCommitAt = faulthook::statements();
        });
    // The watcher writes to a local variable, so it has to be disconnected on every way out of the
    // function.
    struct Unwatch {
        QMetaObject::Connection c;
        ~Unwatch() { QObject::disconnect(c); }
    } unwatch{watch};
    QList<QPair<int, QString>> landed; // failed after the writes had landed: must match the finished run
    for (int k = 1; k < 100000; ++k) {
        if (beforeEachRun) beforeEachRun();
        lastCommitAt = -1;
        faulthook::failAt(k);
        try {
            command();
        } catch (const DbError &) {
            // a command without its own guard: the failure reaches the test
        }
        const int ran = faulthook::statements();
        const int committedAt = lastCommitAt;
        faulthook::disarm();
        // With four statements, runs 1 to 4 fail and run 5 counts only 4, so 4 < 5 ends the loop.
        if (ran < k) { // nothing failed: the command is done
            r.statements = ran;
            if (conn->transactionDepth() != 0) {
                r.ok = false;
                r.failure = QStringLiteral("the completed run left a transaction open");
                return r;
            }
            const QString done = DatabaseDump(conn);
            // The command has to write the same values in every run, or these dumps differ for
            // that reason alone.
            for (const auto &[at, dump] : std::as_const(landed))
                if (dump != done) {
                    r.ok = false;
                    r.failure = QStringLiteral("statement %1 failing after a commit left the database "
                                               "neither as before nor as the command leaves it:\n  %2")
                                    .arg(at)
                                    .arg(firstDifference(done, dump));
                    return r;
                }
            r.afterCommit = int(landed.size());
            return r;
        }
        // Checked before the dump, which reads through the same connection and would see
        // uncommitted rows.
        if (conn->transactionDepth() != 0) {
            r.ok = false;
            r.failure = QStringLiteral("statement %1 failing left a transaction open").arg(k);
            conn->rollbackAll();
            return r;
        }
        const QString after = DatabaseDump(conn);
        if (after != before) {
            // If the commit came at count 4, a failure at 5 counts as landed and one at 4 does
            // not.
            if (committedAt >= 0 && k > committedAt) {
                landed << qMakePair(k, after);
                image.putBack();
                continue;
            }
            r.ok = false;
            r.failure = QStringLiteral("statement %1 of the command failing left the database changed:\n  %2")
                            .arg(k)
                            .arg(firstDifference(before, after));
            return r;
        }
    }
    r.ok = false;
    r.failure = QStringLiteral("the command never completed");
    return r;
}
