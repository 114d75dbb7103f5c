/*
 * Finds input-method programs by the environment and the search path, and keeps a chosen name as a
 * dynamic property on the widget itself.
 */
#include "platform/sys/inputmethod.h"

#include <QStandardPaths>
#include <QWidget>

QStringList InstalledInputMethods() {
    QStringList out;
    const QString env = qEnvironmentVariable("QT_IM_MODULE");
    if (!env.isEmpty()) out << env;
    // The environment's choice stays first in the list and is not repeated when its program is
    // also found.
    for (const char *name : {"fcitx5", "fcitx", "ibus"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty() && !out.contains(name))
            out << QString::fromLatin1(name);
    return out;
}

void SetInputMethodName(QWidget *box, const QString &name) {
    if (box) box->setProperty("inputMethodName", name);
}

QString InputMethodName(const QWidget *box) {
    return box ? box->property("inputMethodName").toString() : QString();
}
