/*
 * Checks an operator's name and password and, when they match, brings up the main window under
 * that operator. czry carries the chosen name from the combo box into the password check and the
 * status bar. BitBtn2Click, Esc and the close box all end in closeEvent, which closes the database
 * connection and queues the end of the program. norviDMForm and mainForm must exist before
 * BitBtn1Click runs.
 */
#include "core/login.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "core/operators.h"
#include "core/splash.h"
#include "core/userinfo.h"
#include "platform/sys/password.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCloseEvent>

TLoginForm *LoginForm = nullptr;
std::function<void(int)> TLoginForm::birthdayReminder;

TLoginForm::TLoginForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("LoginForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Panel2->setMinimumHeight(Panel2->fontMetrics().lineSpacing() * 3 + 26);
    setFixedWidth(400);
    adjustSize();
    // The width is fixed first so that adjustSize finds the height the wrapped contents need at
    // 400; only then is the size frozen.
    setFixedSize(size());
    Panel2->setText(QStringLiteral("超级用户的初始密码是生成数据库时的设定（见说明文件 README，默认 8888）。"
                                   "首次登录后请在“更改当前用户操作密码”中立即更改。"));
    connect(ComboBox1, QOverload<int>::of(&QComboBox::activated), this,
            Guarded([this] { ComboBox1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    FormCreate();
}

void TLoginForm::FormCreate() {
    ComboBox1->clear();
    ComboBox1->addItems(OperatorNames());
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // The activated signal reports choices made by the user, not setCurrentIndex, so the
    // preselected name has to be copied here. With no operators czry becomes empty.
    czry = ComboBox1->currentText();
    Edit1->clear();
    Edit1->setFocus();
}

void TLoginForm::ComboBox1Click() {
    czry = ComboBox1->currentText();
    Edit1->setFocus();
}

void TLoginForm::BitBtn1Click() {
    QString stored;
    if (!FindOperatorPassword(czry, &stored)) {
        ShowMessage("查无此人！", MsgIcon::Error);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setFocus();
        return;
    }
    if (!CheckPassword(Edit1->text(), stored)) {
        ShowMessage("您输入的密码不对，不能登录！", MsgIcon::Error);
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    if (splashForm) {
        splashForm->hide();
        splashForm->deleteLater();
        splashForm = nullptr;
    }
    // Hidden, not closed: closeEvent would shut the database connection the next lines read from
    // and end the program.
    hide();

    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select * from [用户信息]");
    list->open();
    const QString company = list->isEmpty() ? QString() : list->fieldByName("用户名称").asString();
    list->close();
    mainForm->setWindowTitle("Velmo咖啡厅管理系统5.7版     用户名称：" + company);
    mainForm->setStatusPanel(2, " 本软件使用单位：" + company);
    mainForm->setStatusPanel(1, " 操作人员：" + czry);
    if (userinfoForm) userinfoForm->setCompanyName(company);
    mainForm->showMaximized();

    Dataset *hysz = norviDMForm->ADODS_hysz;
    hysz->close();
    hysz->open();
    // An empty settings table means no reminder. Both values are read before the dataset closes,
    // and the callback runs only after that.
    const bool remind = !hysz->isEmpty() && hysz->fieldByName("启用提醒").asBoolean();
    const int days = hysz->isEmpty() ? 0 : int(hysz->fieldByName("生日提醒").asInteger());
    hysz->close();
    if (remind && birthdayReminder) birthdayReminder(days);
}

void TLoginForm::BitBtn2Click() {
    norviDMForm->mainADOC->close();
    close();
}

void TLoginForm::FormClose() {
    norviDMForm->mainADOC->close();
}

void TLoginForm::reject() {
    close();
}

void TLoginForm::closeEvent(QCloseEvent *e) {
    FormClose();
    e->accept();
    // The login window is the application's main window: closing it ends the program.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
