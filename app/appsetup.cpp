#include "app/appsetup.h"

#include "platform/ui/appstyle.h"

#include <QApplication>

void SetUpApplication() {
    // Only the name: a display name would be appended by Qt to every caption, and the captions
    // are the system's own texts.
    QApplication::setApplicationName(QStringLiteral("Velmo咖啡厅管理系统"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velmo"));
    InstallAppStyle();
}
