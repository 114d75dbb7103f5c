#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

enum class MsgIcon { None, Error, Warning, Information, Question };

inline const QString kMessageCaption = QStringLiteral("提示信息");

// A notice with OK (Warning is the exclamation icon).
void ShowMessage(const QString &text, MsgIcon icon = MsgIcon::Warning,
                 const QString &caption = kMessageCaption);
// A confirmation with OK and Cancel and the question icon: true only for OK.
bool AskOkCancel(const QString &text, const QString &caption = kMessageCaption);
// The platform's error dialog for a database error.
void ShowDbError(const QString &text);
// Shows a window modally and returns its result; the focus starts in its first box (FocusFirstBox).
int ShowModal(QDialog *form);

// What tests put in place of the real dialogs, so that nothing blocks.
class UiScript {
public:
    virtual ~UiScript() = default;
    virtual void message(const QString &caption, const QString &text, MsgIcon icon) = 0;
    virtual bool question(const QString &caption, const QString &text) = 0;
    virtual void dbError(const QString &text) = 0;
    virtual int modal(QDialog *form) = 0;
};
void InstallUiScript(UiScript *script); // nullptr restores the real dialogs
UiScript *CurrentUiScript();
