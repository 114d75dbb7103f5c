#pragma once
#include "ui_main.h"

#include <QMainWindow>

class QLabel;

class TmainForm : public QMainWindow, public Ui::TmainForm {
    Q_OBJECT
public:
    explicit TmainForm(QWidget *parent = nullptr);

    void setStatusPanel(int index, const QString &text);
    QString statusPanel(int index) const;

public Q_SLOTS:
    void N5Click();
    void N7Click();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // Asks "您确定退出本系统吗？"; on OK makes the exit backup and ends the program.
    bool confirmLeave();
    QLabel *m_panels[3];
    bool m_leaving = false;
};

extern TmainForm *mainForm;
