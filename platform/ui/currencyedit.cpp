/*
 * Keeps the amount only as the box's text: value() parses it, and reformat() writes it back with
 * two decimals, so empty or invalid text becomes "0.00".
 */
#include "platform/ui/currencyedit.h"

#include "platform/sys/format.h"
#include "platform/ui/keyfilters.h"

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InstallAmountKeyFilter(this);
    setText(FormatFloat(QStringLiteral("0.00"), 0));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        reformat();
        Q_EMIT valueChanged(value());
    });
}

double CurrencyEdit::value() const {
    return StrToFloatDef(text().trimmed(), 0);
}

void CurrencyEdit::setValue(double v) {
    setText(FormatFloat(QStringLiteral("0.00"), v));
    // setText() does not raise editingFinished, so the signal is sent here. It carries the shown
    // amount: 1.125 is reported as 1.13.
    Q_EMIT valueChanged(value());
}

void CurrencyEdit::focusOutEvent(QFocusEvent *e) {
    QLineEdit::focusOutEvent(e);
    reformat();
}

void CurrencyEdit::reformat() {
    const QString shown = FormatFloat(QStringLiteral("0.00"), value());
    if (shown != text()) setText(shown);
}
