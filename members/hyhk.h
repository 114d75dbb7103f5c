#pragma once
#include "ui_hyhk.h"

#include <QDialog>

// "会员换卡": moves the member selected in the members list, with their history, to a new card.
class ThyhkForm : public QDialog, public Ui::ThyhkForm {
    Q_OBJECT
public:
    explicit ThyhkForm(QWidget *parent = nullptr);

    QString dqkmm; // the stored password of the card being replaced (a hash, or empty)

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern ThyhkForm *hyhkForm;

// 补卡 of the members window (after its right).
void OpenCardReplacement();
