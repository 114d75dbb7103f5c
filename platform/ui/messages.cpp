/*
 * Shows notices, confirmations, database errors and modal windows, each through the installed
 * UiScript when there is one, else through a blocking Qt dialog. The script is held as a plain
 * pointer and is not owned here, so it must stay alive until another script or nullptr is
 * installed.
 */
#include "platform/ui/messages.h"

#include "platform/ui/windowbehaviour.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
UiScript *g_script = nullptr;

QMessageBox::Icon toIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message belongs in front of the window the operator works in, also a preview that runs
// beside a modal window.
QWidget *parentWindow() {
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *active = QApplication::activeWindow();
    // Climbs from the active window through its parents. If the climb meets the modal window, the
    // active one is that window or sits on top of it and becomes the parent; otherwise the modal
    // window does. With no modal window the result is the active one, which may be null.
    for (QWidget *w = active; modal && w; w = w->parentWidget())
        if (w == modal) return active;
    return modal ? modal : active;
}
} // namespace

void InstallUiScript(UiScript *script) {
    g_script = script;
}
UiScript *CurrentUiScript() {
    return g_script;
}

void ShowMessage(const QString &text, MsgIcon icon, const QString &caption) {
    if (g_script) {
        g_script->message(caption, text, icon);
        return;
    }
    QMessageBox box(toIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool AskOkCancel(const QString &text, const QString &caption) {
    if (g_script) return g_script->question(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Ok);
    // Esc and the close box count as Cancel, so they give false.
    return box.exec() == QMessageBox::Ok;
}

void ShowDbError(const QString &text) {
    if (g_script) {
        g_script->dbError(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    parentWindow());
    box.exec();
}

int ShowModal(QDialog *form) {
    // Done before the script check, so a scripted run starts with the same focus as a real one.
    FocusFirstBox(form);
    if (g_script) return g_script->modal(form);
    return form->exec();
}
