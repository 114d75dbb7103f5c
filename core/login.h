#pragma once
#include "ui_login.h"

#include <QDialog>
#include <functional>

class TLoginForm : public QDialog, public Ui::TLoginForm {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget *parent = nullptr);

    QString czry; // the current operator

    // Shows the birthday reminder for the next `days` days; set by the members subsystem.
    static std::function<void(int days)> birthdayReminder;

public Q_SLOTS:
    void FormCreate();
    void ComboBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // Esc: what the close box does (the program ends), never a hidden login with no way out.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void FormClose();
};

extern TLoginForm *LoginForm;
