#include "tests/support/allornothing.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/faulthook.h"

#include <QStringList>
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
    faulthook::disarm();
    QString out;
    for (const QString &t : tables(conn)) {
        out += "## " + t + "\n";
        Statement st(conn->handle(), QStringLiteral("select * from [%1] order by rowid").arg(t));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.value(i);
                cells << (v.isValid() ? QString::fromLatin1(v.typeName()) + ":" + v.toString() : QStringLiteral("NULL"));
            }
            out += cells.join(" | ") + "\n";
        }
    }
    return out;
}

static QString firstDifference(const QString &a, const QString &b) {
    const QStringList la = a.split('\n'), lb = b.split('\n');
    for (int i = 0; i < qMax(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("before: %1\n  after: %2").arg(la.value(i), lb.value(i));
    return {};
}

AllOrNothingResult RunFailingEachStatement(Connection *conn, const std::function<void()> &command,
                                           const std::function<void()> &beforeEachRun) {
    AllOrNothingResult r;
    const QString before = DatabaseDump(conn);
    for (int k = 1; k < 100000; ++k) {
        if (beforeEachRun) beforeEachRun();
        faulthook::failAt(k);
        try {
            command();
        } catch (const DbError &) {
            // a command without its own guard: the failure reaches the test
        }
        const int ran = faulthook::statements();
        faulthook::disarm();
        if (ran < k) { // nothing failed: the command is done
            r.statements = ran;
            if (conn->transactionDepth() != 0) {
                r.ok = false;
                r.failure = QStringLiteral("the completed run left a transaction open");
            }
            return r;
        }
        if (conn->transactionDepth() != 0) {
            r.ok = false;
            r.failure = QStringLiteral("statement %1 failing left a transaction open").arg(k);
            conn->rollbackAll();
            return r;
        }
        const QString after = DatabaseDump(conn);
        if (after != before) {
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
