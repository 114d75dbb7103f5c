/*
 * Lists operators, looks up a stored password and checks a newly typed one. The look-ups borrow
 * the shared general-purpose datasets and close them again, so a caller must not be holding its
 * own rows open in them.
 */
#include "core/operators.h"

#include "core/norviDM.h"
#include "platform/ui/messages.h"

#include <QLineEdit>

QStringList OperatorNames() {
    QStringList names;
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select [操作人员] from [操作人员] order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next())
        names << list->fields(0).asString();
    list->close();
    return names;
}

bool FindOperatorPassword(const QString &name, QString *stored) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [操作人员] where [操作人员]=:czry");
    q->setParam("czry", name);
    q->open();
    // Whether a row exists is kept apart from the text, as *stored is empty both for an unknown
    // operator and for a blank password field.
    const bool found = !q->isEmpty();
    *stored = found ? q->fieldByName("操作密码").asString() : QString();
    q->close();
    return found;
}

bool AcceptNewPassword(QLineEdit *password, QLineEdit *confirm, QString *accepted) {
    const QString typed = password->text().trimmed();
    // Tested before the comparison, since two blank boxes would count as equal.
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
