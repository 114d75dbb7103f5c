/*
 * Decides whether the logged-in operator may run a named command by looking up that operator's
 * entry for the right, and shows a message on refusal.
 */
#include "core/rights.h"

#include "core/login.h"
#include "core/norviDM.h"
#include "platform/ui/messages.h"

namespace {
const QString kSuperUser = QStringLiteral("超级用户");
}

bool CheckOperatorRight(const QString &rightName) {
    const QString czry = LoginForm ? LoginForm->czry : QString();
    // The built-in super user holds every right and has no rights rows.
    if (czry == kSuperUser) return true;
    Dataset *q = norviDMForm->ADOQ_findgzqx;
    q->close();
    q->setParam("czry", czry);
    q->setParam("gnmc", rightName);
    q->open();
    // A missing row refuses just as a row with its flag off does.
    const bool granted = !q->isEmpty() && q->fields(0).asBoolean();
    q->close();
    if (!granted) ShowMessage("对不起，您无权进行" + rightName + "操作！", MsgIcon::Error);
    return granted;
}
