#pragma once
#include <QString>
#include <functional>

// How the main window reaches windows of other subsystems (which link the core, not the other way
// round): the window creation list registers an opener per key, such as "TxtszForm" or
// "TgkkdForm.new"; the main window's command checks its right and precondition and then opens it.
using WindowOpener = std::function<void()>;

void RegisterWindowOpener(const QString &key, WindowOpener opener);
// Runs the opener; false when no window is registered under the key.
bool OpenRegisteredWindow(const QString &key);
bool HasWindowOpener(const QString &key);
