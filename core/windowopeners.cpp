/*
 * Keeps a process-wide table from window key to opening function.
 */
#include "core/windowopeners.h"

#include <QHash>

static QHash<QString, WindowOpener> &openers() {
    // Created on first call, so registration works however early it happens.
    static QHash<QString, WindowOpener> map;
    return map;
}

void RegisterWindowOpener(const QString &key, WindowOpener opener) {
    // A second registration under the same key replaces the first.
    openers().insert(key, std::move(opener));
}

bool OpenRegisteredWindow(const QString &key) {
    const auto it = openers().constFind(key);
    if (it == openers().constEnd() || !it.value()) return false;
    // Runs a copy, so an opener may itself change the table.
    const WindowOpener open = it.value();
    open();
    return true;
}

bool HasWindowOpener(const QString &key) {
    return openers().contains(key);
}
