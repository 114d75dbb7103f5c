#pragma once
// Shared set-up of the text-message tests: the windows on a fresh database, members stored the way
// the member editor stores them, and the gateway state on the main window.
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "members/fsdx.h"
#include "members/gjcx.h"
#include "members/mrtx.h"
#include "tests/support/testdb.h"

#include <QVariant>

namespace smsfixture {

inline void makeForms() {
    if (!norviDMForm) norviDMForm = new TnorviDMForm;
    if (!LoginForm) LoginForm = new TLoginForm;
    if (!mainForm) mainForm = new TmainForm;
    if (!fsdxForm) fsdxForm = new TfsdxForm;
    if (!gjcxForm) gjcxForm = new TgjcxForm;
    if (!mrtxForm) mrtxForm = new TmrtxForm;
}

struct Member {
    QString number;
    QString name;
    QString phone;
    QString level = QStringLiteral("金卡");
    QString status = QStringLiteral("可用");
    double balance = 0;
    qint64 points = 0;
    QVariant birthday = QDate(1980, 1, 1); // a QDate, or an invalid QVariant for none
    bool permanent = true;
    QVariant expiry = QDate(2030, 1, 1);
};

inline void addMember(TestDatabase &db, const Member &m) {
    const QDate b = m.birthday.toDate();
    db.exec("insert into [会员信息] ([会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[储值卡打折],"
            "[会员等级],[当前积分],[消费积分],[累计消费金额],[密码],[生日],[生日格式],[电话],[登记日期],"
            "[当前状态],[永久会员],[有效日期],[备注],[照片]) values (:no,:name,'男','储值卡',:bal,0,:lvl,"
            ":pts,1,0,'',:sr,:srgs,:phone,'2024-01-01 00:00:00',:st,:yj,:yx,'','')",
            {{"no", m.number},
             {"name", m.name},
             {"bal", m.balance},
             {"lvl", m.level},
             {"pts", m.points},
             {"sr", m.birthday.isValid() ? QVariant(QDateTime(b, QTime(0, 0))) : QVariant()},
             {"srgs", m.birthday.isValid() ? QVariant(b.toString("MM-dd")) : QVariant()},
             {"phone", m.phone.isNull() ? QVariant() : QVariant(m.phone)},
             {"st", m.status},
             {"yj", m.permanent},
             {"yx", m.expiry.isValid() ? QVariant(QDateTime(m.expiry.toDate(), QTime(0, 0))) : QVariant()}});
}

// The numbers of the members a dataset shows, in order.
inline QStringList shownNumbers(Dataset *ds) {
    QStringList out;
    if (!ds->isActive()) return out;
    const int col = ds->fieldIndex("会员编号");
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->value(r, col).toString();
    return out;
}

} // namespace smsfixture
