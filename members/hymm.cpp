/*
 * Asks for a card's password and reports whether it matched. AskCardPassword resets the shared
 * dialog through prepare, shows it and then reads mmzq, which only a match in BitBtn1Click sets to
 * 1.
 */
#include "members/hymm.h"

#include "platform/sys/password.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

ThymmForm *hymmForm = nullptr;

ThymmForm::ThymmForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hymmForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ThymmForm::prepare(const QString &storedPassword) {
    Edit1->clear();
    kmm = storedPassword;
    // Reset before each showing, so closing the window without a match cannot return an earlier
    // success.
    mmzq = 0;
    Edit1->setFocus();
}

void ThymmForm::BitBtn1Click() {
    if (CheckPassword(Edit1->text().trimmed(), kmm)) {
        mmzq = 1;
        accept();
        return;
    }
    ShowMessage("密码错误，请重新输入！", MsgIcon::Error);
    Edit1->setFocus();
}

void ThymmForm::BitBtn2Click() {
    mmzq = 0;
    reject();
}

bool AskCardPassword(const QString &storedPassword) {
    // A card without a password passes with no prompt.
    if (storedPassword.isEmpty()) return true;
    hymmForm->prepare(storedPassword);
    ShowModal(hymmForm);
    return hymmForm->mmzq == 1;
}
