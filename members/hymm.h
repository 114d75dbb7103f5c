#pragma once
#include "ui_hymm.h"

#include <QDialog>

// The card password prompt of checkout: the typed password against the card's stored hash.
class ThymmForm : public QDialog, public Ui::ThymmForm {
    Q_OBJECT
public:
    explicit ThymmForm(QWidget *parent = nullptr);

    QString kmm;  // the card's stored password (a salted hash)
    int mmzq = 0; // 1 when the typed password matched

    // Empties the box and the result for a card with this stored password.
    void prepare(const QString &storedPassword);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern ThymmForm *hymmForm;

// The prompt for a card whose stored password is not empty: true once the right one was typed.
bool AskCardPassword(const QString &storedPassword);
