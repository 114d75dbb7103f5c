#include "platform/ui/keyfilters.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

namespace {

enum class NumberKind { Amount, SignedAmount, WholeNumber };

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Text made only of the characters the box allows. A leading minus is tolerated in every box so
// that a negative value put there by the program can still be edited; only a signed amount box
// lets it be typed.
bool allowedText(const QString &s, NumberKind kind) {
    int i = s.startsWith(u'-') ? 1 : 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) continue;
        if (kind != NumberKind::WholeNumber && s[i] == u'.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

// Holds pasted, dropped and composed text to the allowed characters. Text the program put in
// that does not fit is left editable rather than locking the box.
class NumberValidator : public QValidator {
public:
    NumberValidator(QLineEdit *edit, NumberKind kind) : QValidator(edit), m_kind(kind), m_last(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &t) { m_last = t; });
    }
    State validate(QString &input, int &) const override {
        return allowedText(input, m_kind) || !allowedText(m_last, m_kind) ? Acceptable : Invalid;
    }

private:
    NumberKind m_kind;
    QString m_last;
};

class NumberKeyFilter : public QObject {
public:
    NumberKeyFilter(QLineEdit *edit, NumberKind kind) : QObject(edit), m_edit(edit), m_kind(kind) {}

    bool eventFilter(QObject *obj, QEvent *e) override {
        if (obj != m_edit || e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
            return false; // shortcuts: copy, paste (checked by the validator), undo
        const QString t = k->text();
        if (t.isEmpty() || !t[0].isPrint())
            return false; // Backspace, Delete, arrows, Home, End, Tab, Enter, Esc
        for (QChar c : t) {
            if (isDigit(c)) continue;
            if (m_kind != NumberKind::WholeNumber && c == u'.' && !hasPointOutsideSelection()) continue;
            if (m_kind == NumberKind::SignedAmount && c == u'-' && t.size() == 1 && minusFitsAtCursor())
                continue;
            return true;
        }
        return false;
    }

private:
    // A minus goes only at the start, and only once.
    bool minusFitsAtCursor() const {
        QString s = m_edit->text();
        int at = m_edit->cursorPosition();
        if (m_edit->hasSelectedText()) {
            at = m_edit->selectionStart();
            s.remove(at, m_edit->selectedText().size());
        }
        return at == 0 && !s.startsWith(u'-');
    }

    bool hasPointOutsideSelection() const {
        QString s = m_edit->text();
        if (m_edit->hasSelectedText()) s.remove(m_edit->selectionStart(), m_edit->selectedText().size());
        return s.contains(u'.');
    }

    QLineEdit *m_edit;
    NumberKind m_kind;
};

void install(QLineEdit *edit, NumberKind kind) {
    if (!edit) return;
    edit->installEventFilter(new NumberKeyFilter(edit, kind));
    edit->setValidator(new NumberValidator(edit, kind));
}

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        auto *w = static_cast<QWidget *>(obj);
        if (!wantsEnterAsTab(w)) return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }

    static bool isInputControl(const QWidget *w) {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
               qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
               qobject_cast<const QRadioButton *>(w);
    }

private:
    static bool wantsEnterAsTab(const QWidget *w) {
        // The line edit inside a combo box or a spin box answers for its owner.
        for (const QWidget *p = w; p; p = p->parentWidget()) {
            const QVariant v = p->property(kEnterAsTabProperty);
            if (v.isValid()) return v.toBool();
            if (p->isWindow() || !isInputControl(p->parentWidget())) break;
        }
        return true;
    }
};

} // namespace

void InstallAmountKeyFilter(QLineEdit *edit) {
    install(edit, NumberKind::Amount);
}

void InstallSignedAmountKeyFilter(QLineEdit *edit) {
    install(edit, NumberKind::SignedAmount);
}

void InstallWholeNumberKeyFilter(QLineEdit *edit) {
    install(edit, NumberKind::WholeNumber);
}

void InstallEnterAsTab(QWidget *dialog) {
    if (!dialog) return;
    auto *filter = new EnterAsTabFilter(dialog);
    const QList<QWidget *> children = dialog->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (EnterAsTabFilter::isInputControl(w)) w->installEventFilter(filter);
}
