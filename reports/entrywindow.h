#pragma once
#include <QDate>
#include <QString>

class QComboBox;
class QDialog;
class QLineEdit;
class CurrencyEdit;

// What the income and the expense entry windows share: their boxes and the save.
struct EntryBoxes {
    QComboBox *item;
    CurrencyEdit *amount;
    QComboBox *handler;
    QLineEdit *remark;
};

// Checks the amount and the item, books the entry and rebuilds the finance window's summary for the period
// with every type, all in one transaction; false (nothing written) when refused.
bool SaveFinanceEntry(const EntryBoxes &boxes, const QString &type, const QDate &start, const QDate &end);
template <class Form>
bool SaveFinanceEntry(Form *form, const QString &type, const QDate &start, const QDate &end) {
    return SaveFinanceEntry(EntryBoxes{form->ComboBox1, form->CurrencyEdit1, form->ComboBox2, form->Edit1},
                            type, start, end);
}

// The item-type window on the income (kIncome) or expense (kExpense) types.
void OpenItemTypes(const QString &type);
