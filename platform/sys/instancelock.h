#pragma once
#include <QString>

#include <memory>

class QLockFile;

// One running program a database file: a lock file beside it, held from the start to the end.
// The system frees it when the holder ends in any way, and a lock left by a program that died is
// taken over, so only a running holder blocks.
class InstanceLock {
public:
    enum class Outcome { Locked, HeldByAnother, NotPossible };

    explicit InstanceLock(const QString &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // The lock file of a database file: its name with ".lock".
    static QString lockPathFor(const QString &databasePath);

    // Tries once, without waiting.
    Outcome tryLock();
    bool isLocked() const;
    void unlock();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
