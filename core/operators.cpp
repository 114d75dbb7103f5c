#include "core/operators.h"

#include "core/norviDM.h"
#include "platform/ui/messages.h"

#include <QLineEdit>

bool FindOperatorPassword(const QString &name, QString *stored) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [操作人员] where [操作人员]=:czry");
    q->setParam("czry", name);
    q->open();
    const bool found = !q->isEmpty();
    *stored = found ? q->fieldByName("操作密码").asString() : QString();
    q->close();
    return found;
}

bool AcceptNewPassword(QLineEdit *password, QLineEdit *confirm, QString *accepted) {
    const QString typed = password->text().trimmed();
    if (typed.isEmpty()) {
        ShowMessage("操作密码不能为空！", MsgIcon::Error);
        password->setFocus();
        return false;
    }
    if (typed != confirm->text().trimmed()) {
        ShowMessage("两次密码不同,请重新输入！", MsgIcon::Error);
        password->clear();
        confirm->clear();
        password->setFocus();
        return false;
    }
    *accepted = typed;
    return true;
}
