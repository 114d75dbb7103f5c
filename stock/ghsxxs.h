#pragma once
#include "ui_ghsxxs.h"

#include <QDialog>

// The supplier editor: adds a supplier or changes the selected one (its code stays).
class TghsxxsForm : public QDialog, public Ui::TghsxxsForm {
    Q_OBJECT
public:
    explicit TghsxxsForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the supplier whose code is in Edit1
    QString savedName; // the name of the supplier last saved

    void prepareAdd();
    void prepareChange(); // from the current row of the supplier grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TghsxxsForm *ghsxxsForm;
