#include "platform/sys/instancelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

// The lock that keeps a second copy of the program off a database file, between real processes:
// this test program started again as the other copy.
namespace {
const char *kHolderVariable = "VELMO_TEST_LOCK_HOLDER";

// The other copy: takes the lock, says how it went, and keeps it until its input ends.
int runHolder(const QString &databasePath) {
    InstanceLock lock(databasePath);
    const bool locked = lock.tryLock() == InstanceLock::Outcome::Locked;
    std::fputs(locked ? "locked\n" : "held\n", stdout);
    std::fflush(stdout);
    if (!locked) return 2;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString db() const { return m_dir.path() + "/vrn.wvd"; }

    // Starts the other copy on `path` and returns its first word.
    static QString startHolder(QProcess &p, const QString &path) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolderVariable, path);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForStarted(10000) || !p.waitForReadyRead(10000)) return {};
        return QString::fromLatin1(p.readLine()).trimmed();
    }

private Q_SLOTS:
    void cleanup() { QFile::remove(InstanceLock::lockPathFor(db())); }

    void lockBesideTheFile() {
        QCOMPARE(InstanceLock::lockPathFor("/x/data/vrn.wvd"), QString("/x/data/vrn.wvd.lock"));
        InstanceLock lock(db());
        QCOMPARE(lock.tryLock(), InstanceLock::Outcome::Locked);
        QVERIFY(QFileInfo::exists(db() + ".lock"));
        QVERIFY(lock.isLocked());
        lock.unlock();
        QVERIFY(!QFileInfo::exists(db() + ".lock"));
    }

    // A running copy blocks; once it is killed its lock file is left behind, and the next start
    // takes it over.
    void killedHolderFreesTheLock() {
        QProcess holder;
        QCOMPARE(startHolder(holder, db()), QString("locked"));
        InstanceLock second(db());
        QCOMPARE(second.tryLock(), InstanceLock::Outcome::HeldByAnother);
        QVERIFY(!second.isLocked());

        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(InstanceLock::lockPathFor(db())));
        QCOMPARE(second.tryLock(), InstanceLock::Outcome::Locked);
    }

    void endedHolderFreesTheLock() {
        QProcess holder;
        QCOMPARE(startHolder(holder, db()), QString("locked"));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(InstanceLock::lockPathFor(db())));
        InstanceLock next(db());
        QCOMPARE(next.tryLock(), InstanceLock::Outcome::Locked);
    }

    // The other way round: this copy holds it and the one started next is refused.
    void secondStartIsRefused() {
        InstanceLock first(db());
        QCOMPARE(first.tryLock(), InstanceLock::Outcome::Locked);
        QProcess second;
        QCOMPARE(startHolder(second, db()), QString("held"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 2);
        QVERIFY(first.isLocked());
    }

    // A long shift: a lock file written hours ago by a copy that still runs blocks all the same.
    void oldLockOfARunningCopyBlocks() {
        QProcess holder;
        QCOMPARE(startHolder(holder, db()), QString("locked"));
        QFile f(InstanceLock::lockPathFor(db()));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-10 * 3600),
                              QFileDevice::FileModificationTime));
        f.close();
        InstanceLock second(db());
        QCOMPARE(second.tryLock(), InstanceLock::Outcome::HeldByAnother);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }

    // Another database file, e.g. a second installation: no conflict.
    void otherDatabaseIsFree() {
        QProcess holder;
        QCOMPARE(startHolder(holder, db()), QString("locked"));
        InstanceLock other(m_dir.path() + "/other.wvd");
        QCOMPARE(other.tryLock(), InstanceLock::Outcome::Locked);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }

    void noFolderNoLock() {
        InstanceLock lock(m_dir.path() + "/missing/vrn.wvd");
        QCOMPARE(lock.tryLock(), InstanceLock::Outcome::NotPossible);
    }
};

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kHolderVariable)) return runHolder(qEnvironmentVariable(kHolderVariable));
    TestInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instancelock.moc"
