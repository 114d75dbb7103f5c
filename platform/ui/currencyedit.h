#pragma once
#include <QLineEdit>

// A box holding an amount of money: typed as an optional leading minus, digits and one point,
// shown as "0.00" once the operator leaves it or the program sets it. Its value is what was put
// in or typed (0.125 stays 0.125 while the box shows "0.13").
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    double value() const;
    void setValue(double v);

Q_SIGNALS:
    void valueChanged(double value); // when the operator has finished editing or setValue ran

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void reformat();
    void display(const QString &text);

    double m_value = 0;
    bool m_showing = false; // the box itself is putting in the text for m_value
};
