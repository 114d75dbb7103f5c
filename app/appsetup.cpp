#include "app/appsetup.h"

#include "platform/sys/instancelock.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/messages.h"

#include <QApplication>

void SetUpApplication() {
    // Only the name: a display name would be appended by Qt to every caption, and the captions
    // are the system's own texts.
    QApplication::setApplicationName(QStringLiteral("Velmo咖啡厅管理系统"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmo"));
    InstallAppStyle();
}

bool LockDatabaseForRun(InstanceLock &lock) {
    switch (lock.tryLock()) {
    case InstanceLock::Outcome::Locked:
        return true;
    case InstanceLock::Outcome::HeldByAnother:
        ShowMessage(kSecondStartMessage, MsgIcon::Warning);
        return false;
    case InstanceLock::Outcome::NotPossible:
        // No lock file in that folder (missing, read-only): opening the database reports it.
        return true;
    }
    return true;
}
