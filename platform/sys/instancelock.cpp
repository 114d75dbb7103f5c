#include "platform/sys/instancelock.h"

#include <QLockFile>

InstanceLock::InstanceLock(const QString &databasePath)
    : m_path(lockPathFor(databasePath)), m_lock(std::make_unique<QLockFile>(m_path)) {
    // Never by age: a shift runs for hours, and a holder that is still alive keeps its lock.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::lockPathFor(const QString &databasePath) {
    return databasePath + QStringLiteral(".lock");
}

InstanceLock::Outcome InstanceLock::tryLock() {
    if (m_lock->isLocked()) return Outcome::Locked;
    if (m_lock->tryLock(0)) return Outcome::Locked;
    return m_lock->error() == QLockFile::LockFailedError ? Outcome::HeldByAnother : Outcome::NotPossible;
}

bool InstanceLock::isLocked() const {
    return m_lock->isLocked();
}

void InstanceLock::unlock() {
    m_lock->unlock();
}
