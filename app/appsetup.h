#pragma once
#include <QString>

class InstanceLock;

// The application's name, look and manner, and Qt's own dialogs in Chinese (Qt's translations,
// Debian's qt6-translations-l10n), before any window exists.
void SetUpApplication();

// Takes the lock of the database file for this run. False, after telling the operator, when another
// running copy of the program has the file: two copies would rewrite each other's work tables.
bool LockDatabaseForRun(InstanceLock &lock);
inline const QString kSecondStartMessage =
    QStringLiteral("此数据库已被另一个正在运行的本系统打开，不能重复启动！");
