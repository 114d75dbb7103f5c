#pragma once
#include <QStringList>

class QWidget;

// The input methods that can be found on this machine (possibly none).
QStringList InstalledInputMethods();
// Stores the input-method name on a text box; it is asked for when the box gets the focus.
void SetInputMethodName(QWidget *box, const QString &name);
QString InputMethodName(const QWidget *box);
