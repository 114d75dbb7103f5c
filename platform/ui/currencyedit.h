#pragma once
#include <QLineEdit>

// A box holding an amount of money: typed as digits and one point, shown as "0.00" once the
// operator leaves it or the program sets it.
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
};
