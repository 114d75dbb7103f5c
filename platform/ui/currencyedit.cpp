/*
 * Keeps the exact amount in m_value and shows it with two decimals: text changes from outside go
 * into m_value, while display() sets m_showing so that the box's own rounded text leaves it alone.
 */
#include "platform/ui/currencyedit.h"

#include "platform/sys/format.h"
#include "platform/ui/keyfilters.h"

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InstallSignedAmountKeyFilter(this);
    // Any text not put in by the box itself (typed, pasted, or set by a caller) is the new value.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_showing) m_value = StrToFloatDef(t.trimmed(), 0);
    });
    display(FormatFloat(QStringLiteral("0.00"), 0));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        reformat();
        Q_EMIT valueChanged(value());
    });
}

double CurrencyEdit::value() const {
    return m_value;
}

void CurrencyEdit::setValue(double v) {
    m_value = v;
    display(FormatFloat(QStringLiteral("0.00"), v));
    Q_EMIT valueChanged(value());
}

void CurrencyEdit::focusOutEvent(QFocusEvent *e) {
    QLineEdit::focusOutEvent(e);
    reformat();
}

void CurrencyEdit::reformat() {
    display(FormatFloat(QStringLiteral("0.00"), m_value));
}

void CurrencyEdit::display(const QString &text) {
    if (text == this->text()) return;
    // Without the flag the textChanged handler would read the rounded text back: setValue(0.125)
    // shows 0.13 and would then store 0.13.
    m_showing = true;
    setText(text);
    m_showing = false;
}
