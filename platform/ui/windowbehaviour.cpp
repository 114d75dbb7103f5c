#include "platform/ui/windowbehaviour.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

const char *const kFirstBoxProperty = "firstBox";

// Qt's own dialogs (message boxes, file and printer dialogs) keep their Esc.
bool isOwnWindow(const QObject *o) {
    const char *name = o->metaObject()->className();
    return name[0] != 'Q';
}

class WindowBehaviour : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Where the focus was when a window went away is no choice for its next showing; a box
        // its opener focuses before showing it again is.
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && isOwnWindow(watched)) {
            if (QWidget *f = static_cast<QWidget *>(watched)->focusWidget()) f->clearFocus();
            return false;
        }
        // A key that no control took travels up to its dialog, which would hide itself on Esc.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto *key = static_cast<QKeyEvent *>(event);
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow() && key->key() == Qt::Key_Escape &&
                key->modifiers() == Qt::NoModifier && isOwnWindow(dialog)) {
                dialog->close();
                return true;
            }
        }
        return false;
    }
};

// The control that takes typed text, for a widget met in the focus chain (an inner line edit of
// a spin box or a list stands for its owner).
QWidget *typingBox(QWidget *w) {
    if (QWidget *p = w->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)) w = p;
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->isReadOnly() ? nullptr : e;
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) return s->isReadOnly() ? nullptr : s;
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->isEditable() ? c : nullptr;
    if (auto *t = qobject_cast<QTextEdit *>(w)) return t->isReadOnly() ? nullptr : t;
    if (auto *t = qobject_cast<QPlainTextEdit *>(w)) return t->isReadOnly() ? nullptr : t;
    return nullptr;
}

bool canTakeFocus(QWidget *w, QWidget *window) {
    return w->isEnabled() && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

void InstallWindowBehaviour() {
    static QPointer<WindowBehaviour> installed;
    if (installed) return;
    installed = new WindowBehaviour(qApp);
    qApp->installEventFilter(installed);
}

void SetFirstBox(QWidget *window, QWidget *box) {
    window->setProperty(kFirstBoxProperty, box ? box->objectName() : QString());
}

void FocusFirstBox(QWidget *window) {
    if (!window || !isOwnWindow(window)) return;
    const QString named = window->property(kFirstBoxProperty).toString();
    if (!named.isEmpty()) {
        if (auto *box = window->findChild<QWidget *>(named); box && canTakeFocus(box, window)) {
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (QWidget *chosen = window->focusWidget()) {
        QWidget *box = typingBox(chosen);
        if (box && canTakeFocus(box, window)) return;
    }
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        QWidget *box = typingBox(w);
        if (box && box->window() == window && canTakeFocus(box, window)) {
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
