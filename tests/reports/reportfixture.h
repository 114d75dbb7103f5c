/*
 * Fills a test database with a fixed set of bills, bill lines, goods and commission rows, so that
 * tests can compare report output with totals worked out by hand. makeForms creates the data
 * module and the windows once and leaves them in global pointers, while the database is handed to
 * each helper and can be a new one for every test. fillDay writes through addBill, addLine,
 * addGoods and addCommission, and each line carries the number of its bill. Tests read results
 * back with rows from a table or with shown from a dataset. Expected rows in the tests are sums
 * over these amounts, so changing one value here changes totals there.
 */
#pragma once
// Shared set-up of the business-query tests: the windows on a fresh database and a day of business
// written the way checkout, counter sales, top-ups and the commission split store it.
#include "core/login.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/grxfmxreport.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"
#include "reports/bkxfmx.h"
#include "reports/bkxfmxreport.h"
#include "reports/fwstccx.h"
#include "reports/jzdcx.h"
#include "reports/jzdcxreport.h"
#include "reports/lbxxcx.h"
#include "reports/lbxxreport.h"
#include "reports/ryybbreport.h"
#include "reports/skmxreport.h"
#include "reports/spxfhzreport.h"
#include "reports/spxfmxreport.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/ygtcmxreport.h"
#include "reports/ygtctjreport.h"
#include "reports/yybb.h"
#include "reports/yycx.h"
#include "reports/yyybbreport.h"
#include "stock/cbfx.h"
#include "stock/cbfxreport.h"
#include "tests/support/testdb.h"

#include <QStringList>

namespace reportfixture {

// fillDay spells this date out in its literals, so the two must be changed together or date ranges
// built from kToday miss the data.
inline const QDate kToday(2024, 3, 15);

// Once per test program: the data module and the windows (they bind to its statements).
inline void makeForms() {
    // The data module must exist before the window constructors below run.
    if (!norviDMForm) norviDMForm = new TnorviDMForm;
    if (!LoginForm) LoginForm = new TLoginForm;
    // This one pointer stands for the whole set of windows: once it is set, none of the others is
    // created. A new window belongs below this line, so that it is created once as well.
    if (yycxForm) return;
    grxfmxreportForm = new TgrxfmxreportForm;
    yycxForm = new TyycxForm;
    symxcxForm = new TsymxcxForm;
    skmxreportForm = new TskmxreportForm;
    bkxfmxreportForm = new TbkxfmxreportForm;
    bkxfmxForm = new TbkxfmxForm;
    jzdcxreportForm = new TjzdcxreportForm;
    jzdcxForm = new TjzdcxForm;
    fwstccxForm = new TfwstccxForm;
    ygtctjreportForm = new TygtctjreportForm;
    ygtcmxreportForm = new TygtcmxreportForm;
    yybbForm = new TyybbForm;
    yyybbreportForm = new TyyybbreportForm;
    ryybbreportForm = new TryybbreportForm;
    spxftjForm = new TspxftjForm;
    spxfmxreportForm = new TspxfmxreportForm;
    spxfhzreportForm = new TspxfhzreportForm;
    cbfxreportForm = new TcbfxreportForm;
    cbfxForm = new TcbfxForm;
    lbxxcxForm = new TlbxxcxForm;
    lbxxreportForm = new TlbxxreportForm;
}

// One row of 结帐单, with kind as the payment method and state as the settlement state. Amounts
// default to 0, and "*" is the tables' mark for no value, used here instead of null. The payment
// parts are stored as given; nothing checks that they add up to paid or amount.
struct Bill {
    QString no, table, member, name, kind, state, cashier, when, came;
    double deposit = 0, amount = 0, discount = 0, paid = 0, signedOff = 0, cash = 0, card = 0, voucher = 0,
           credit = 0;
    QString creditNo = "*", remark = "*";
};

// Writes every field through a named parameter, so a name such as O'Brien needs no escaping. Two
// names are easily mixed up: :jd is the signed-off amount and :jd2 the time of arrival. The signer
// "*" and the state 已离店 are the same for all bills.
inline void addBill(TestDatabase &db, const Bill &b) {
    db.exec(
        "insert into [结帐单] "
        "([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],[签单人],"
        "[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],[收款人],[结帐状态],"
        "[当前状态],[会员编号],[会员姓名],[结帐备注]) values (:no,:t,:yj,:xf,:yh,:ss,:jd,'*',:fs,:xj,:czk,"
        ":djq,:xyk,:xykh,:sk,:jd2,:skr,:zt,'已离店',:hy,:hm,:bz)",
        {{"no", b.no},       {"t", b.table},      {"yj", b.deposit},    {"xf", b.amount}, {"yh", b.discount},
         {"ss", b.paid},     {"jd", b.signedOff}, {"fs", b.kind},       {"xj", b.cash},   {"czk", b.card},
         {"djq", b.voucher}, {"xyk", b.credit},   {"xykh", b.creditNo}, {"sk", b.when},   {"jd2", b.came},
         {"skr", b.cashier}, {"zt", b.state},     {"hy", b.member},     {"hm", b.name},   {"bz", b.remark}});
}

// Price, quantity and ratio are strings, which lets a test store text that is no number, such as
// "---" or "两杯". The amount is passed separately and not computed: 10.00 × 2.00 at ratio 0.90 has
// to be given as 18.
inline void addLine(TestDatabase &db, const QString &bill, const QString &table, const QString &code,
                    const QString &item, const QString &price, const QString &qty, double amount,
                    const QString &entered, const QString &ended, const QString &ratio = "1.00",
                    const QString &waiter = "*") {
    db.exec(
        "insert into [结帐清单] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
        "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) values (:z,:c,:b,:x,:p,:r,:q,:a,:t1,:t2,"
        "'张三',:w)",
        {{"z", bill},
         {"c", table},
         {"b", code},
         {"x", item},
         {"p", price},
         {"r", ratio},
         {"q", qty},
         {"a", amount},
         {"t1", entered},
         {"t2", ended},
         {"w", waiter}});
}

// The amount is the price of one unit before the ratio: 10 with quantity 3 and ratio 0.9 is a
// consumption of 27. Kind 1 takes the rate as a percentage of that consumption, kind 2 as money
// per unit.
inline void addCommission(TestDatabase &db, const QString &who, const QString &item, qint64 kind, double rate,
                          double qty, double amount, double ratio, const QString &when,
                          const QString &bill = "ZD202403150001") {
    db.exec(
        "insert into [员工提成] ([员工姓名],[服务项目],[提成比例],[数量],[消费金额],[打折比例],[提成类别],"
        "[餐台号],[帐单号],[服务时间],[标记编号]) values (:n,:x,:r,:q,:a,:d,:k,'A01',:z,:t,1)",
        {{"n", who},
         {"x", item},
         {"r", rate},
         {"q", qty},
         {"a", amount},
         {"d", ratio},
         {"k", kind},
         {"z", bill},
         {"t", when}});
}

// The list price is 10 for every item, so it shows up if a statistic uses it in place of the
// prices on the lines: K02 is sold at 6.00 and its average must be 6. Stock, sales count and
// commission start at 0.
inline void addGoods(TestDatabase &db, const QString &code, const QString &name, const QString &category,
                     double cost, bool tracked, const QString &unit = "杯") {
    db.exec("insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:c,:n,10,:cost,:lb,:u,:t,0,0,0,0,1,0,0,0,0)",
            {{"c", code}, {"n", name}, {"cost", cost}, {"lb", category}, {"u", unit}, {"t", tracked}});
}

// A day of business on 2024-03-15 and a bill on each side of it: walk-ins and members, every payment
// kind and state, a counter sale, a top-up, returns, gifts, room-fee and minimum-spend lines,
// commission rows, open bills with their lines.
inline void fillDay(TestDatabase &db) {
    // Shorthand with the amounts in the order amount, paid, cash, card, voucher, credit, deposit,
    // discount. The last two may be left out, so a single extra 100 is a deposit, and a discount
    // needs a 0 before it.
    const auto bill = [&](const QString &no, const QString &table, const QString &member, const QString &name,
                          const QString &kind, const QString &state, const QString &cashier,
                          const QString &when, double amount, double paid, double cash, double card,
                          double voucher, double credit, double deposit = 0, double discount = 0) {
        Bill b;
        b.no = no;
        b.table = table;
        b.member = member;
        b.name = name;
        b.kind = kind;
        b.state = state;
        b.cashier = cashier;
        b.when = when;
        // The first 11 characters are the date and the space after it, so a bill paid at
        // "2024-03-15 10:00:00" gets the arrival time "2024-03-15 08:30:00".
        b.came = when.left(11) + "08:30:00";
        b.amount = amount;
        b.paid = paid;
        b.cash = cash;
        b.card = card;
        b.voucher = voucher;
        b.credit = credit;
        b.deposit = deposit;
        b.discount = discount;
        // Only bills with a credit card part get a card number; the others keep "*".
        if (credit != 0) b.creditNo = "6222";
        addBill(db, b);
    };
    bill("ZD202403140001", "A01", "*", "*", "现金", "已结帐", "张三", "2024-03-14 21:00:00", 45, 45, 45, 0, 0,
         0);
    bill("ZD202403150001", "A01", "*", "*", "现金", "已结帐", "张三", "2024-03-15 10:00:00", 180, 180, 180, 0,
         0, 0, 100);
    // The quote in the name is deliberate test data, as is the star in the name on bill 0007.
    bill("ZD202403150002", "B02", "1001", "O'Brien", "储值卡", "已结帐", "李四", "2024-03-15 12:00:00", 80,
         100, 100, 80, 0, 0, 100);
    bill("ZD202403150003", "A03", "1002", "王五", "现金", "挂帐", "张三", "2024-03-15 13:00:00", 300, 0, 0, 0,
         0, 0);
    bill("ZD202403150004", "A01", "*", "*", "现金", "免费", "李四", "2024-03-15 14:00:00", 50, 0, 0, 0, 0, 0);
    bill("ZD202403150005", "C05", "*", "*", "现金", "退单", "张三", "2024-03-15 15:00:00", 20, 0, 0, 0, 0, 0);
    // A combined payment: 120 in cash and 80 by credit card, with a discount of 10, the only one
    // of the day.
    bill("ZD202403150006", "A02", "*", "*", "联合", "已结帐", "张三", "2024-03-15 16:00:00", 200, 120, 120, 0,
         0, 80, 0, 10);
    bill("ZD202403150007", "A04", "1003", "Star*", "代金券", "已结帐", "李四", "2024-03-15 17:00:00", 60, 0,
         0, 0, 60, 0);
    bill("ZD202403150008", "*", "1001", "O'Brien", "现金", "充值卡充值", "张三", "2024-03-15 18:00:00", 500,
         500, 500, 0, 0, 0);
    // The last second of the day; together with the bill at 00:00:00 on the 16th it pins down
    // where a day ends.
    bill("ZD202403150009", "B01", "*", "*", "信用卡", "已结帐", "李四", "2024-03-15 23:59:59", 90, 90, 0, 0,
         0, 90);
    bill("PK202403150001", "吧台", "*", "*", "现金", "已结帐", "张三", "2024-03-15 11:00:00", 24, 24, 24, 0,
         0, 0);
    bill("ZD202403160001", "A01", "*", "*", "现金", "已结帐", "张三", "2024-03-16 00:00:00", 33, 33, 33, 0, 0,
         0);

    // K99 is left out on purpose although a line below sells it, which gives the case of a sold
    // item that is no longer among the goods.
    addGoods(db, "K01", "咖啡", "饮品", 6, true);
    addGoods(db, "K02", "可乐", "饮品", 2, false, "瓶");
    addGoods(db, "K03", "蛋糕", "甜品", 5, true, "块");

    const QString e1 = "2024-03-15 10:00:00";
    // The price and quantity "---" cannot be read as numbers, so a build that converts them before
    // dropping room-fee lines would fail.
    addLine(db, "ZD202403150001", "A01", "cde345", "房间费", "---", "---", 60, "2024-03-15 08:30:00", e1);
    addLine(db, "ZD202403150001", "A01", "abc123", "最低消费补差", "88.00", "1.00", 88, "2024-03-15 08:30:00",
            e1);
    addLine(db, "ZD202403150001", "A01", "K01", "咖啡", "10.00", "2.00", 18, "2024-03-15 09:00:00", e1,
            "0.90", "小明 ");
    addLine(db, "ZD202403150001", "A01", "K01", "咖啡", "10.00", "1.00", 10, "2024-03-15 09:10:00", e1);
    const QString e2 = "2024-03-15 12:00:00";
    addLine(db, "ZD202403150002", "B02", "K02", "可乐", "6.00", "3.00", 18, "2024-03-15 11:00:00", e2);
    // A return has its own item name, a negative quantity and a negative amount, but keeps the
    // code K01. Statistics by name therefore show it apart, while those by code net it off.
    addLine(db, "ZD202403150002", "B02", "K01", "咖啡(退)", "10.00", "-1.00", -10, "2024-03-15 11:20:00", e2);
    addLine(db, "ZD202403150002", "B02", "K03", "蛋糕(赠)", "0.00", "1.00", 0, "2024-03-15 11:30:00", e2);
    addLine(db, "ZD202403150003", "A03", "K99", "旧货", "5.00", "2.00", 10, "2024-03-15 12:30:00",
            "2024-03-15 13:00:00");
    addLine(db, "ZD202403150005", "C05", "K02", "可乐", "6.00", "1.00", 6, "2024-03-15 14:40:00",
            "2024-03-15 15:00:00");
    addLine(db, "PK202403150001", "吧台", "K03", "蛋糕", "12.00", "2.00", 24, "2024-03-15 11:00:00",
            "2024-03-15 11:00:00");
    addLine(db, "ZD202403140001", "A01", "K01", "咖啡", "10.00", "4.00", 40, "2024-03-14 20:00:00",
            "2024-03-14 21:00:00");

    const QString t = "2024-03-15 09:00:00";
    // This row is worth 0.4 × 1% = 0.004 and occurs three times. Rounded row by row the total
    // stays 0.00, whereas rounding the sum 0.012 would give 0.01.
    addCommission(db, "小红", "咖啡", 1, 1, 1, 0.4, 1, t);
    addCommission(db, "小明", "咖啡", 2, 2, 3, 10, 0.9, t);
    addCommission(db, "小红", "咖啡", 1, 1, 1, 0.4, 1, "2024-03-15 09:10:00");
    addCommission(db, "小明", "咖啡", 1, 5, 2, 10, 0.9, "2024-03-15 09:20:00");
    addCommission(db, "小红", "咖啡", 1, 1, 1, 0.4, 1, "2024-03-15 09:30:00");
    // 0.125 lies exactly between two cents and shows which way a half is rounded.
    addCommission(db, "小兰", "蛋糕", 2, 0.125, 1, 12, 1, "2024-03-15 11:00:00");
    addCommission(db, "小明", "咖啡", 2, 7, 1, 10, 1, "2024-03-14 20:00:00");

    // Guests still in the venue.
    db.exec(
        "insert into [顾客开单] ([餐台号],[宾客姓名],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],"
        "[离店时间],[当前状态],[结帐单号],[开单员工],[备注]) values "
        "('A05','O''Neil','*',50,36,'KD202403150001','2024-03-15 19:00:00',null,'正在消费','*','张三','*'),"
        "('B10','*','*',0,12,'KD202403140009','2024-03-14 22:00:00',null,'正在消费','*','李四','*')");
    // Each line carries the number of its open bill, and its amount equals that bill's: 12.00 × 3
    // = 36 and 6.00 × 2 = 12.
    db.exec(
        "insert into [顾客消费] ([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
        "[消费金额],[服务生],[消费时间],[记帐人]) values "
        "('KD202403150001','A05','K01','咖啡','12.00','1.00','3.00',36,'*','2024-03-15 19:10:00','张三'),"
        "('KD202403140009','B10','K02','可乐','6.00','1.00','2.00',12,'*','2024-03-14 22:10:00','李四')");
    db.exec("insert into [操作人员] ([操作人员],[操作密码]) values ('张三','x'),('李四','x')");
}

// The values of one column over the rows a dataset shows.
inline QStringList shown(Dataset *ds, const QString &field) {
    QStringList out;
    // The column is looked up once by name, and the loop then reads it row by row in the dataset's
    // current order.
    const int col = ds->fieldIndex(field);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->value(r, col).toString();
    return out;
}

// Rows of a statement, each as its columns joined by "|" (numbers in shortest form).
inline QStringList rows(TestDatabase &db, const QString &sql) {
    return db.rows(sql);
}

// An operator holding only the named rights of the business queries.
inline void addOperatorWith(TestDatabase &db, const QString &name, const QStringList &granted) {
    // Every right is first copied in with the value 0, then the granted ones are set to 1. The
    // order matters because the update only changes rows that exist: a name missing from 操作权限集合表
    // grants nothing and raises no error here.
    db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:n,'x')", {{"n", name}});
    db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
            "select :n,[系统功能类别],[系统功能名称],0 from [操作权限集合表]",
            {{"n", name}});
    for (const QString &r : granted)
        db.exec("update [工作人员操作权限] set [操作权限]=1 where [操作人员]=:n and [系统功能名称]=:r",
                {{"n", name}, {"r", r}});
}

} // namespace reportfixture
