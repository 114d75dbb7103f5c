/*
 * Gives each test a database file of its own, copied from a template built on first use, and opens
 * it on the data module's connection. That connection is shared, so only one TestDatabase can be
 * in use at a time. FileReader opens a database file through plain SQLite calls, apart from that
 * connection, to hold a read lock.
 */
#include "tests/support/testdb.h"

#include "core/norviDM.h"
#include "core/schema.h"
#include "platform/db/dataset.h"
#include "platform/ui/guard.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {
// Making the schema and hashing the password once per test program; each database is a copy.
QString templateFile() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.path() + "/template.wvd";
        CreateDatabaseFile(path, TestDatabase::kKey, TestDatabase::kAdminPassword);
    }
    return path;
}
} // namespace

TestDatabase::TestDatabase() {
    m_path = m_dir.path() + "/data/vrn.wvd";
    QDir().mkpath(m_dir.path() + "/data");
    QFile::copy(templateFile(), m_path);
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Made only if the test program has not done so, and kept afterwards for the next database.
    if (!norviDMForm) norviDMForm = new TnorviDMForm;
    norviDMForm->mainADOC->open(m_path, kKey);
    SetGuardConnection(norviDMForm->mainADOC);
}

TestDatabase::~TestDatabase() {
    // Closes the file before m_dir, destroyed after this body, removes its folder.
    if (norviDMForm) norviDMForm->mainADOC->close();
}

Connection *TestDatabase::connection() const {
    return norviDMForm->mainADOC;
}

int TestDatabase::exec(const QString &sql, const QVariantMap &params) const {
    return connection()->execute(sql, params);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantMap &params) const {
    return connection()->scalar(sql, params);
}

QStringList TestDatabase::rows(const QString &sql) const {
    Dataset q(connection());
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.fields(i).asString();
        out << cells.join("|");
    }
    q.close();
    return out;
}

FileReader::FileReader(const QString &path) {
    const QByteArray file = path.toUtf8();
    sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    // The key comes before the prepare, which already has to read the schema.
    sqlite3_key(m_db, TestDatabase::kKey, int(qstrlen(TestDatabase::kKey)));
    sqlite3_prepare_v2(m_db, "select * from [操作权限集合表]", -1, &m_st, nullptr);
}

FileReader::~FileReader() {
    // Finalizing frees the lock, and sqlite3_close() refuses while a statement is open.
    sqlite3_finalize(m_st);
    sqlite3_close(m_db);
}

bool FileReader::holdsLock() {
    // The lock lasts while the statement is in mid-read. Each call moves one row on, and the call
    // after the last row returns false with the lock gone.
    return sqlite3_step(m_st) == SQLITE_ROW;
}
