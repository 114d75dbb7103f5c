#pragma once
#include "ui_ckszs.h"

#include <QDialog>

// The warehouse editor: adds a warehouse or renames the selected one (its code stays).
class TckszsForm : public QDialog, public Ui::TckszsForm {
    Q_OBJECT
public:
    explicit TckszsForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the warehouse whose code is in Edit1

    void prepareAdd();
    void prepareChange(); // from the current row of the warehouse grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TckszsForm *ckszsForm;
