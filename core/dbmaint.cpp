#include "core/dbmaint.h"

#include "core/norviDM.h"
#include "core/schema.h"
#include "core/ysgc.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <sqlite3.h>

namespace {
std::filesystem::path fsPath(const QString &p) {
    return std::filesystem::path(QDir::toNativeSeparators(p).toStdU16String());
}

void setError(QString *error, const QString &text) {
    if (error) *error = text;
}

bool connectionOpen() {
    const Connection *c = norviDMForm->mainADOC;
    return c->isOpen() && !c->isSuspended();
}

// Rewrites a closed database file without its free pages.
bool vacuumFile(const QString &path, const QString &key) {
    try {
        Connection c;
        c.open(path, key);
        c.execute("VACUUM");
    } catch (const DbError &) {
        return false;
    }
    return true;
}

// A raw handle for the engine's backup, which the connection class does not offer.
struct RawDb {
    sqlite3 *db = nullptr;
    ~RawDb() {
        if (db) sqlite3_close(db);
    }
};
} // namespace

QString MaintainedDatabasePath() {
    const QString open = norviDMForm->mainADOC->path();
    return open.isEmpty() ? DatabasePath() : open;
}

QString MaintainedDatabaseKey() {
    const QString key = norviDMForm->mainADOC->key();
    return norviDMForm->mainADOC->path().isEmpty() ? DatabasePassword() : key;
}

void SuspendDatabase() {
    Connection *c = norviDMForm->mainADOC;
    c->close();
    c->setSuspended(true);
}

void ReopenDatabase() {
    Connection *c = norviDMForm->mainADOC;
    const QString path = MaintainedDatabasePath();
    const QString key = MaintainedDatabaseKey();
    c->setSuspended(false);
    if (QFileInfo(path) == QFileInfo(DatabasePath()) && key == DatabasePassword())
        OpenMainConnection();
    else
        c->open(path, key);
}

bool ReplaceFile(const QString &from, const QString &to, QString *error) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        setError(error, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    return true;
}

namespace {
// The engine's online backup of `source` into `target`, checked before it takes the name.
bool copyDatabaseInto(sqlite3 *source, const QString &key, const QString &target, QString *error) {
    const QFileInfo info(target);
    if (!info.absoluteDir().exists()) {
        setError(error, QStringLiteral("备份路径不存在"));
        return false;
    }
    const QString temp = target + ".tmp";
    QFile::remove(temp);
    bool copied = false;
    {
        RawDb dest;
        const QByteArray file = temp.toUtf8();
        if (sqlite3_open_v2(file.constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK) {
            const QByteArray k = key.toUtf8();
            sqlite3_key(dest.db, k.constData(), k.size());
            if (sqlite3_backup *b = sqlite3_backup_init(dest.db, "main", source, "main")) {
                const int step = sqlite3_backup_step(b, -1);
                const int finish = sqlite3_backup_finish(b);
                copied = step == SQLITE_DONE && finish == SQLITE_OK;
            }
            if (!copied) setError(error, QString::fromUtf8(sqlite3_errmsg(dest.db)));
        } else {
            setError(error, dest.db ? QString::fromUtf8(sqlite3_errmsg(dest.db))
                                    : QStringLiteral("无法创建备份文件"));
        }
    }
    if (copied) copied = CheckDatabaseFile(temp, key, error) && ReplaceFile(temp, target, error);
    if (!copied) {
        QFile::remove(temp);
        QFile::remove(temp + "-journal");
    }
    return copied;
}

// The main connection holding the database file alone, from the check to the replacement.
sqlite3 *g_held = nullptr;

// True when no other program holds the file: the main connection then holds it, kept from every
// other statement, until releaseDatabaseFile().
bool holdDatabaseFile() {
    Connection *c = norviDMForm->mainADOC;
    sqlite3 *h = c->handle();
    // A reader that finishes within the connection's busy time is waited for.
    if (sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    c->setSuspended(true);
    g_held = h;
    return true;
}

// Lets the file go and closes the connection, which stays suspended until ReopenDatabase().
void releaseDatabaseFile() {
    sqlite3_exec(g_held, "ROLLBACK", nullptr, nullptr, nullptr);
    g_held = nullptr;
    SuspendDatabase();
}
} // namespace

bool BackupDatabaseTo(const QString &target, QString *error) {
    return copyDatabaseInto(norviDMForm->mainADOC->handle(), norviDMForm->mainADOC->key(), target, error);
}

bool CheckDatabaseFile(const QString &path, const QString &key, QString *error) {
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("文件不存在"));
        return false;
    }
    try {
        Connection c;
        c.open(path, key);
        for (const TableDef &t : DatabaseTables()) {
            if (c.scalar("select count(*) from sqlite_master where type='table' and name=:name",
                         {{"name", t.name}})
                    .toInt() == 0) {
                setError(error, QStringLiteral("缺少数据表") + t.name);
                return false;
            }
            Dataset ds(&c);
            // names from the program's own schema, not from the file
            ds.setSql("select * from [" + t.name + "] where 0");
            ds.open();
            for (const ColumnDef &col : t.columns)
                if (ds.fieldIndex(col.name) < 0) {
                    setError(error, QStringLiteral("数据表%1缺少列%2").arg(t.name, col.name));
                    return false;
                }
        }
        const QString check = c.scalar("PRAGMA integrity_check").toString();
        if (check != "ok") {
            setError(error, check);
            return false;
        }
    } catch (const DbError &e) {
        setError(error, e.message());
        return false;
    }
    return true;
}

RestoreOutcome RestoreDatabaseFile(const QString &backupFile, QString *error) {
    if (!QFileInfo(backupFile).isFile()) {
        setError(error, QStringLiteral("文件不存在"));
        return RestoreOutcome::NoSuchFile;
    }
    const QString db = MaintainedDatabasePath();
    const QString temp = db + ".restore";
    QFile::remove(temp);
    // The copy beside the database is what gets checked and then renamed into place.
    if (!QFile::copy(backupFile, temp)) {
        QFile::remove(temp);
        setError(error, QStringLiteral("无法复制恢复文件"));
        return RestoreOutcome::Failed;
    }
    QFile(temp).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!CheckDatabaseFile(temp, MaintainedDatabaseKey(), error)) {
        QFile::remove(temp);
        QFile::remove(temp + "-journal");
        return RestoreOutcome::NotOurDatabase;
    }
    // Another program reading the file would be left on the replaced one, and its next write lost.
    if (!holdDatabaseFile()) {
        QFile::remove(temp);
        setError(error, QStringLiteral("数据库文件正被其它程序使用"));
        return RestoreOutcome::FileInUse;
    }
    const bool replaced = ReplaceFile(temp, db, error);
    releaseDatabaseFile();
    if (!replaced) QFile::remove(temp);
    ReopenDatabase();
    return replaced ? RestoreOutcome::Restored : RestoreOutcome::Failed;
}

bool CompactDatabaseFile() {
    ysgcForm->ShowProgress("压缩数据", "正在压缩，请稍候......");
    const QString db = MaintainedDatabasePath();
    const QString key = MaintainedDatabaseKey();
    const QString compacted = QFileInfo(db).absolutePath() + "/vrn1.wvd";
    bool ok = !(QFileInfo::exists(compacted) && !QFile::remove(compacted));
    // The file is held from the copy to the replacement: nobody may read it on the old file or
    // write to it after it was copied.
    if (ok && connectionOpen() && holdDatabaseFile()) {
        // Held, with every write of this program committed, the file itself is a complete database.
        ok = QFile::copy(db, compacted) && vacuumFile(compacted, key) && CheckDatabaseFile(compacted, key) &&
             ReplaceFile(compacted, db);
        releaseDatabaseFile();
    } else {
        ok = false;
    }
    if (ok) {
        ysgcForm->close();
        return true;
    }
    if (QFileInfo(compacted).isFile()) QFile::remove(compacted);
    QFile::remove(compacted + "-journal");
    // the failure is told over the progress box, which goes only once the operator has read it
    ShowMessage("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。", MsgIcon::Warning);
    ysgcForm->close();
    ReopenDatabase();
    return false;
}

void CleanupDatabase() {
    Connection *conn = norviDMForm->mainADOC;
    Dataset *q = norviDMForm->ADOQ_change;
    Transaction t(conn);
    q->close();
    q->clearParams();
    for (const QString &table : CleanupTables()) {
        // the table names are the program's own list
        q->setSql("Delete From [" + table + "]");
        q->execSql();
    }
    q->setSql("update [包间信息] set [餐台状态]=:ctzt");
    q->setParam("ctzt", "可供");
    q->execSql();
    t.commit();
}
