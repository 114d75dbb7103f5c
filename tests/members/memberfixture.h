/*
 * Builds the member windows once and writes member, level and goods rows into a test database with
 * plain SQL, so a test starts from known values without going through a window. A test makes its
 * TestDatabase, calls makeForms, adds rows with card and addMember, and reads the outcome back
 * with memberValue, count and rows. The windows are global pointers that outlive each test's
 * database, while the row helpers act on the database handed to them.
 */
#pragma once
// Shared set-up of the members tests: the windows of the members subsystem on a fresh database,
// and rows made the way the windows store them.
#include "core/login.h"
#include "core/norviDM.h"
#include "members/dhspjlreport.h"
#include "members/grxfmxreport.h"
#include "members/hycz.h"
#include "members/hyczhzreport.h"
#include "members/hyczreport.h"
#include "members/hygl.h"
#include "members/hyhk.h"
#include "members/hyxfqkreport.h"
#include "members/hyxx.h"
#include "members/hyxxreport.h"
#include "members/hyzz.h"
#include "members/hyzzhzreport.h"
#include "members/memberrules.h"
#include "members/photo.h"
#include "members/xgmm.h"
#include "members/xzdhsp.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/password.h"
#include "tests/support/testdb.h"

#include <memory>

namespace memberfixture {

// Once per test program: the data module and the windows (they bind to its statements).
inline void makeForms() {
    if (!norviDMForm) norviDMForm = new TnorviDMForm;
    if (!LoginForm) LoginForm = new TLoginForm;
    // hyglForm stands for the whole group below: once it is set, later calls return here.
    // TestCards calls this before every test, so a window added further down is still built only
    // once.
    if (hyglForm) return;
    hyglForm = new ThyglForm;
    hyxxForm = new ThyxxForm;
    photoForm = new TphotoForm;
    xgmmForm = new TxgmmForm;
    hyhkForm = new ThyhkForm;
    hyczForm = new ThyczForm;
    hyczreportForm = new ThyczreportForm;
    hyzzForm = new ThyzzForm;
    xzdhspForm = new TxzdhspForm;
    hyxxreportForm = new ThyxxreportForm;
    hyxfqkreportForm = new ThyxfqkreportForm;
    grxfmxreportForm = new TgrxfmxreportForm;
    hyzzhzreportForm = new ThyzzhzreportForm;
    hyczhzreportForm = new ThyczhzreportForm;
    dhspjlreportForm = new TdhspjlreportForm;
}

// The defaults describe a stored-value card with no money, points or password. The number has no
// default and must be set, because memberValue finds the row by it.
struct Member {
    QString number;
    QString name = QStringLiteral("张三");
    QString cardType = kStoredValueCard;
    double balance = 0;
    qint64 points = 0;
    QString password; // plain; stored hashed
    QString level = QStringLiteral("金卡");
    QString phone = QStringLiteral("13800000000");
};

// Level and phone are not parameters, so they keep the defaults of Member.
inline Member card(const QString &number, const QString &name, const QString &cardType, double balance = 0,
                   qint64 points = 0, const QString &password = {}) {
    Member m;
    m.number = number;
    m.name = name;
    m.cardType = cardType;
    m.balance = balance;
    m.points = points;
    m.password = password;
    return m;
}

// An empty password is stored as an empty string, not as the hash of one, which is also how the
// editor leaves a card without a password. State, birthday and expiry are fixed in the statement;
// a test that needs others updates the row afterwards.
inline void addMember(TestDatabase &db, const Member &m) {
    db.exec("insert into [会员信息] "
            "([会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
            "[当前积分],[消费积分],[累计消费金额],[密码],[生日],[生日格式],[电话],[登记日期],[当前状态],["
            "永久会员],"
            "[有效日期],[备注],[照片]) values (:no,:name,'男',:type,:bal,0,:lvl,:pts,1,0,:pw,'1980-01-01 "
            "00:00:00',"
            "'01-01',:phone,'2024-01-01 00:00:00','可用',1,'2025-01-01 00:00:00','','')",
            {{"no", m.number},
             {"name", m.name},
             {"type", m.cardType},
             {"bal", m.balance},
             {"lvl", m.level},
             {"pts", m.points},
             {"pw", m.password.isEmpty() ? QString("") : HashPassword(m.password, 1000)},
             {"phone", m.phone}});
}

inline void addLevel(TestDatabase &db, const QString &name, qint64 initialPoints) {
    // There is no column list, so the values follow the table's own column order, with the initial
    // points second.
    db.exec("insert into [会员等级] values (:n,:p,0.9,0.8,0,0)", {{"n", name}, {"p", initialPoints}});
}

// A goods item; `tracked` items move stock.
inline void addGoods(TestDatabase &db, const QString &code, const QString &name, bool tracked, double stock,
                     bool redeemable, qint64 points) {
    db.exec("insert into [商品信息] "
            "([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],[是否参与库存计算],"
            "[当前库存],[销售总数],[报警库存],[提成比例/"
            "金额],[提成类别],[是否允许兑换],[兑换积分],[不最低消费],[不打折]) "
            "values (:c,:n,10,5,'饮品','瓶',:t,:s,0,0,0,1,:r,:p,0,0)",
            {{"c", code}, {"n", name}, {"t", tracked}, {"s", stock}, {"r", redeemable}, {"p", points}});
}

// A column name cannot be bound as a parameter, so it is put into the text, while the number is
// bound.
inline QVariant memberValue(TestDatabase &db, const QString &number, const QString &column) {
    return db.scalar(QString("select [%1] from [会员信息] where [会员编号]=:n").arg(column), {{"n", number}});
}

inline int count(TestDatabase &db, const QString &sql, const QVariantMap &p = {}) {
    return db.scalar(sql, p).toInt();
}

// Rows of a statement, each as its columns joined by "|" (numbers in shortest form).
inline QStringList rows(TestDatabase &db, const QString &sql) {
    return db.rows(sql);
}

} // namespace memberfixture
