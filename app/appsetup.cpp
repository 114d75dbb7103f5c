#include "app/appsetup.h"

#include "platform/sys/instancelock.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
void InstallQtTranslation() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(qApp);
    // qt_zh_CN loads the catalogue of every module; qtbase_zh_CN, the one with the dialogs, will do.
    if (translator->load(QStringLiteral("qt_zh_CN"), folder) ||
        translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    delete translator; // without the translations Qt's dialogs stay in English
}
} // namespace

void SetUpApplication() {
    // Only the name: a display name would be appended by Qt to every caption, and the captions
    // are the system's own texts.
    QApplication::setApplicationName(QStringLiteral("Velmo咖啡厅管理系统"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmo"));
    InstallAppStyle();
    InstallQtTranslation();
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
