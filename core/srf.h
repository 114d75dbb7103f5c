#pragma once
#include "ui_srf.h"

#include <QDialog>

class TsrfForm : public QDialog, public Ui::TsrfForm {
    Q_OBJECT
public:
    explicit TsrfForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TsrfForm *srfForm;

// The input-method name read at start-up, kept for the whole run.
extern QString g_inputMethodName;
// Gives the input-method name to every text box where Chinese is typed.
void ApplyInputMethod(const QString &name);
