#pragma once
#include <QStringList>

class QLineEdit;

// Every operator's name in table order, the super user included.
QStringList OperatorNames();
// The operator's stored password hash; false when there is no such operator.
bool FindOperatorPassword(const QString &name, QString *stored);
// A new password typed twice: not blank and the same both times (trimmed). Otherwise shows the
// system's message, empties what must be typed again, focuses the first box and returns false.
bool AcceptNewPassword(QLineEdit *password, QLineEdit *confirm, QString *accepted);
