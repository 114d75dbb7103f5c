/*
 * Seeds a test database by plain SQL with the rows a checkout needs and reads the results back as
 * numbers or column maps. A test first writes the table, the goods, the bill and its lines, then
 * calls openCheckout, which takes them through the table board into the checkout window;
 * enterMember comes after that because it acts on the filled window. Amounts are stored as given
 * and nothing is added up here, so the caller must pass figures that agree.
 */
#pragma once
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/syjz.h"
#include "platform/db/dataset.h"
#include "platform/sys/password.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QVariantMap>

// Bills, goods, members and operators for the tests of the checkout's adjustments, the mixed
// payment and the credit bills.
struct CheckoutVenue {
    // Borrowed, not owned. A reference cannot be pointed elsewhere, so a test that replaces its
    // database has to build a new venue too.
    TestDatabase &db;

    // Two hours and a quarter after entered(); line() stamps its rows 18:10, which falls between
    // the two.
    static QDateTime now() { return QDateTime(QDate(2026, 12, 21), QTime(20, 15, 0)); }
    static QDateTime entered() { return QDateTime(QDate(2026, 12, 21), QTime(18, 0, 0)); }

    void exec(const QString &sql, const QVariantMap &p = {}) { db.exec(sql, p); }
    QVariant scalar(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p); }

    void roomType(const QString &type, double minimum) {
        exec("insert into [包间类型] ([房间类型],[最低消费]) values (:t,:m)", {{"t", type}, {"m", minimum}});
    }
    void table(const QString &no, const QString &type = "大厅", const QString &status = "占用") {
        exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values (:c,:t,:s)",
             {{"c", no}, {"t", type}, {"s", status}});
    }
    // The stock of 20 is written twice, on the goods row and for 主仓库, and the two must stay equal.
    // The price of 10 is independent of what line() puts on a bill.
    void goods(const QString &code, const QString &name, bool noDiscount = false) {
        exec("insert into [商品信息] ([项目编码],[项目名称],[预售单价],[项目类别],[是否参与库存计算],"
             "[当前库存],[销售总数],[不最低消费],[不打折]) values (:c,:n,10,'饮品',1,20,0,0,:nd)",
             {{"c", code}, {"n", name}, {"nd", noDiscount}});
        exec("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (:c,'主仓库',20)", {{"c", code}});
    }
    // The stored total starts at 0 and line() does not raise it.
    void openBill(const QString &bill, const QString &tableNo, double deposit) {
        exec("insert into [顾客开单] "
             "([餐台号],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],[当前状态]) "
             "values (:c,'',:d,0,:z,:t,'正在消费')",
             {{"c", tableNo}, {"d", deposit}, {"z", bill}, {"t", entered()}});
    }
    // Price, rate and quantity are text because some lines carry "---" there, as the room fee
    // does. The amount is not derived from them.
    void line(const QString &bill, const QString &tableNo, const QString &code, const QString &name,
              const QString &price, const QString &rate, const QString &qty, double amount) {
        exec("insert into [顾客消费] "
             "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
             "[消费金额],[服务生],[消费时间],[记帐人]) values (:z,:c,:x,:n,:p,:r,:q,:a,'小李',:t,'收银员甲')",
             {{"z", bill},
              {"c", tableNo},
              {"x", code},
              {"n", name},
              {"p", price},
              {"r", rate},
              {"q", qty},
              {"a", amount},
              {"t", entered().addSecs(600)}});
    }
    void level(const QString &name, double goodsFactor, double roomFactor) {
        exec("insert into [会员等级] ([会员等级],[初始积分],[商品打折],[房间费打折],[限制使用],[限制次数]) "
             "values (:n,0,:g,:r,0,0)",
             {{"n", name}, {"g", goodsFactor}, {"r", roomFactor}});
    }
    // The empty password, the permanent flag and an expiry in 2030, well after now(), leave
    // balance, level and points as what a test varies. The level is stored by name; its factors
    // come from level().
    void member(const QString &no, const QString &name, const QString &type, double balance, double spent = 0,
                qint64 points = 0, const QString &levelName = "普通") {
        exec(
            "insert into [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
            "[当前积分],[消费积分],[累计消费金额],[密码],[电话],[当前状态],[永久会员],[有效日期]) values "
            "(:no,:n,:t,:b,0,:l,:p,1,:s,'','13800000001','可用',1,'2030-01-01 00:00:00')",
            {{"no", no},
             {"n", name},
             {"t", type},
             {"b", balance},
             {"l", levelName},
             {"p", points},
             {"s", spent}});
    }
    // Takes the password in plain text and stores its hash, so a test types the same plain text
    // into the sign-off panel.
    void operatorWith(const QString &name, const QString &password) {
        exec("insert into [操作人员] ([操作人员],[操作密码]) values (:n,:p)",
             {{"n", name}, {"p", HashPassword(password, 1000)}});
    }
    void right(const QString &op, const QString &rightName, bool on = true) {
        exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values "
             "(:o,'前台',:r,:on)",
             {{"o", op}, {"r", rightName}, {"on", on}});
    }
    // Switches the whole-house discount off with a rate of 1, which leaves rounding and free line
    // discounts as the two settings under test. It is an update, so it needs the settings row to
    // exist already.
    void wholeHouse(bool round, bool anyDiscount = true) {
        exec("update [全场打折] set [全场打折]=0,[打折比率]=1,[四舍五入]=:w,[任意打折]=:a",
             {{"w", round}, {"a", anyDiscount}});
    }
    void points(bool on, double yuanPerPoint) {
        exec("update [会员设置] set [启用积分]=:o,[消费积分]=:y", {{"o", on}, {"y", yuanPerPoint}});
    }
    // A credit bill as a credit checkout stores it, with its lines.
    void creditBill(const QString &no, const QString &memberNo, const QString &memberName, double amount,
                    double discount, const QString &tableNo = "A1") {
        // Nothing is received and the payment columns are 0; 挂帐 in 结帐状态 is what marks the debt.
        // The lines come separately, through creditLine with the same bill number.
        exec("insert into [结帐单] "
             "([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],[签单人],"
             "[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],[收款人],["
             "结帐状态],"
             "[当前状态],[会员编号],[会员姓名],[结帐备注]) values (:z,:c,0,:a,:d,0,0,'*','现金',0,0,0,0,'*',"
             "'2026-12-20 21:00:00','2026-12-20 19:00:00','收银员乙','挂帐','已离店',:m,:n,'*')",
             {{"z", no}, {"c", tableNo}, {"a", amount}, {"d", discount}, {"m", memberNo}, {"n", memberName}});
    }
    // The table is fixed to A1, which is creditBill's default.
    void creditLine(const QString &bill, const QString &code, const QString &name, const QString &price,
                    const QString &qty, double amount) {
        exec("insert into [结帐清单] "
             "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
             "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values (:z,'A1',:x,:n,:p,'1.00',:q,:a,"
             "'2026-12-20 19:10:00','2026-12-20 21:00:00','收银员乙','小李')",
             {{"z", bill}, {"x", code}, {"n", name}, {"p", price}, {"q", qty}, {"a", amount}});
    }

    // The newest checkout bill, or the one numbered `no`, column by column.
    QVariantMap bill(const QString &no = {}) {
        Dataset q(db.connection());
        // Newest means last inserted: the order is by rowid, not by checkout time.
        q.setSql(no.isEmpty() ? "select * from [结帐单] order by rowid desc limit 1"
                              : "select * from [结帐单] where [帐单号]=:z");
        q.setParam("z", no);
        q.open();
        QVariantMap out;
        if (!q.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i)
                out.insert(q.fieldName(i), q.fields(i).value());
        // With no such bill the map is empty, and a column read from it gives 0 or empty text.
        // Check a non-zero column as well when a test expects zeros.
        return out;
    }
    // The column name is joined into the SQL because a parameter can stand for a value but not for
    // a name.
    double memberValue(const QString &col, const QString &no = "M001") {
        return scalar("select [" + col + "] from [会员信息] where [会员编号]=:n", {{"n", no}}).toDouble();
    }
    int count(const QString &tableName) { return scalar("select count(*) from [" + tableName + "]").toInt(); }

    // The board shows the table, then the checkout window is filled for it.
    void openCheckout(const QString &tableNo) {
        // The board is rebuilt first so that it takes in tables inserted since it was last built.
        // xzct is then set by hand, in place of a click on the board.
        RebuildTableBoard();
        mainForm->xzct = tableNo;
        ShowTableInfo(tableNo);
        syjzForm->prepareTableCheckout(tableNo);
    }
    // Setting the text sends no key event, so the handler that looks the member up is called
    // directly.
    void enterMember(const QString &no) {
        syjzForm->Edit1->setText(no);
        syjzForm->Edit1KeyPress();
    }
};
