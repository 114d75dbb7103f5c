#include "core/main.h"

#include "core/exitbackup.h"
#include "core/login.h"
#include "core/srf.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
#include <QLabel>

TmainForm *mainForm = nullptr;

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent) {
    setupUi(this);
    setObjectName("mainForm");
    const int widths[3] = {260, 220, 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (widths[i])
            m_panels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(m_panels[i], widths[i] ? 0 : 1);
    }
    m_panels[0]->setText(" 欢迎使用Velmo咖啡厅管理系统");
    connect(N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
    connect(N7, &QAction::triggered, this, Guarded([this] { N7Click(); }));
}

void TmainForm::setStatusPanel(int index, const QString &text) {
    if (index >= 0 && index < 3)
        m_panels[index]->setText(text);
}

QString TmainForm::statusPanel(int index) const { return index >= 0 && index < 3 ? m_panels[index]->text() : QString(); }

void TmainForm::N5Click() { ShowModal(srfForm); }

bool TmainForm::confirmLeave() {
    if (!AskOkCancel("您确定退出本系统吗？"))
        return false;
    m_leaving = true;
    RunExitBackup();
    LoginForm->close();
    return true;
}

void TmainForm::N7Click() {
    if (confirmLeave())
        close();
}

void TmainForm::closeEvent(QCloseEvent *e) {
    if (m_leaving) {
        e->accept();
        return;
    }
    bool left = false;
    RunGuarded([&] { left = confirmLeave(); });
    if (left)
        e->accept();
    else
        e->ignore();
}
