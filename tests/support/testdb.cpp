#include "tests/support/testdb.h"

#include "core/norviDM.h"
#include "core/schema.h"
#include "platform/ui/guard.h"

#include <QDir>
#include <QFile>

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
    if (!norviDMForm) norviDMForm = new TnorviDMForm;
    norviDMForm->mainADOC->open(m_path, kKey);
    SetGuardConnection(norviDMForm->mainADOC);
}

TestDatabase::~TestDatabase() {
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
