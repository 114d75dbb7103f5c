/*
 * Builds a fixed scene of tables, goods and open bills for tests that move or change bill lines,
 * and turns the resulting rows into short strings to compare. Plain rows go in through Venue,
 * while bill lines go through the application's own InsertBillLine and RecalcMinimumSpend, so
 * top-ups and totals come from the code under test. build() runs first; order() and commission()
 * then add to its bills, and the id that order() returns ties a commission row to its line.
 */
#pragma once
#include "app/forms.h"
#include "core/mypreview.h"
#include "frontdesk/billrules.h"
#include "frontdesk/zjxf.h"
#include "platform/db/connection.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "tests/frontdesk/openbill_fixture.h"

#include <QtTest>
#include <memory>

// Three occupied tables with open bills, one occupied table without, two free ones; goods with and
// without commission, an exempt item and a set meal. Bills: A1 and A2 of 大厅 (minimum 200), B1 of
// 包厢 (minimum 100).
struct MovesVenue {
    TestDatabase &db;
    static inline const QString kA1 = QStringLiteral("KD202612210001");
    static inline const QString kA2 = QStringLiteral("KD202612210002");
    static inline const QString kB1 = QStringLiteral("KD202612210003");
    // The bills are opened back from this moment: A1 at 19:05, A2 at 19:35 and B1 at 19:55.
    static inline const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 5, 0)};

    // A new Venue for each call is fine, as it holds nothing but the reference to the same
    // database.
    Venue venue() { return Venue{db}; }

    void build() {
        Venue v = venue();
        v.roomType("大厅", 200, "标准");
        v.roomType("包厢", 100, "标准");
        v.table("A1", "大厅", "占用");
        v.table("A2", "大厅", "占用");
        v.table("B1", "包厢", "占用");
        v.table("X1", "大厅", "占用"); // marked occupied, no open bill
        v.table("F1", "大厅", "可供");
        v.table("F2", "包厢", "可供");
        v.category("01", "饮品");
        v.goods("D01", "咖啡", "饮品", 10, false, false, 5);
        v.goods("D02", "茶", "饮品", 20);
        v.goods("S01", "薯条", "饮品", 12);
        v.goods("S02", "开瓶费", "服务类", 30, /*exempt*/ true);
        // Has to follow the goods, because setMeal copies its parts from their rows.
        v.setMeal("T01", "双人套餐", 88, {"D02", "S01"});
        v.openBill("A1", kA1, 100, kNow.addSecs(-3600));
        v.openBill("A2", kA2, 0, kNow.addSecs(-1800));
        v.openBill("B1", kB1, 0, kNow.addSecs(-600));
        // With no goods ordered yet, a bill's top-up line holds the whole minimum of its room
        // type: 200 for 大厅 and 100 for 包厢. The room fee on A1 has an amount but no unit price or
        // quantity, hence the dashes.
        line(kA1, "A1", kTopUpCode, kTopUpLine, "200.00", "1.00", 200);
        line(kA1, "A1", kRoomFeeCode, kRoomFeeLine, "---", "---", 15);
        line(kA2, "A2", kTopUpCode, kTopUpLine, "200.00", "1.00", 200);
        line(kB1, "B1", kTopUpCode, kTopUpLine, "100.00", "1.00", 100);
        // Runs after the lines are in, since openBill stored a total of 0 and the top-up and total
        // are worked out from the lines.
        for (const auto &[bill, table, minimum] :
             {std::tuple{kA1, "A1", 200.0}, std::tuple{kA2, "A2", 200.0}, std::tuple{kB1, "B1", 100.0}})
            RecalcMinimumSpend(bill, table, minimum, false);
    }
    // A goods line as the ordering window writes it; returns its 编号.
    qint64 line(const QString &bill, const QString &table, const QString &code, const QString &name,
                const QString &price, const QString &qty, double amount, const QString &waiter = "*") {
        // The rate is fixed at 1.00 and the time at kNow. Recalculating the bill is left to the
        // caller; order() does it.
        BillLine l;
        l.zdh = bill;
        l.cth = table;
        l.code = code;
        l.name = name;
        l.priceText = price;
        l.rateText = "1.00";
        l.quantityText = qty;
        l.amount = amount;
        l.waiter = waiter;
        l.time = kNow;
        l.clerk = "张三";
        return InsertBillLine(l);
    }
    // A goods line and the bill's top-up and total after it.
    qint64 order(const QString &bill, const QString &table, const QString &code, const QString &name,
                 double price, double qty) {
        // The texts get two decimals, so a price of 10 is stored as "10.00", while the amount is
        // computed from the numbers themselves. LineAmount takes the quantity before the price.
        const qint64 id = line(bill, table, code, name, FormatFloat("0.00", price), FormatFloat("0.00", qty),
                               LineAmount(qty, price, 1));
        // The line must be stored before this call, or the top-up would be worked out without it.
        // The minimum is looked up from the table here, whereas build() passes it as a figure.
        RecalcMinimumSpend(bill, table, TableMinimumSpend(table), false);
        return id;
    }
    // lineId is the 编号 returned by line() or order() and goes into 标记编号, so the bill line has to
    // exist first. The service name, the amount of 10 and the rate of 1 stay the same whatever
    // line is given.
    void commission(qint64 lineId, const QString &employee, double share, double qty, const QString &bill,
                    const QString &table) {
        db.exec("insert into [员工提成] "
                "([员工姓名],[服务项目],[提成比例],[数量],[消费金额],[打折比例],[提成类别],"
                "[餐台号],[帐单号],[服务时间],[标记编号]) values (:e,'咖啡',:s,:q,10,1,1,:c,:z,:t,:b)",
                {{"e", employee},
                 {"s", share},
                 {"q", qty},
                 {"c", table},
                 {"z", bill},
                 {"t", kNow},
                 {"b", lineId}});
    }
    // Commission rows as "employee/share/quantity/amount/bill/table/line", in the order written.
    QStringList commissionRows() {
        Statement st(
            db.connection()->handle(),
            "select [员工姓名],[提成比例],[数量],[消费金额],[帐单号],[餐台号],[标记编号] from [员工提成] "
            "order by rowid");
        QStringList out;
        while (st.step()) {
            QStringList row;
            // Share, quantity and amount pass through a double, so 1 and 1.0 both read "1" and the
            // comparison does not hang on how the number was stored.
            for (int i = 0; i < 7; ++i)
                row << (i >= 1 && i <= 3 ? QString::number(st.value(i).toDouble()) : st.value(i).toString());
            out << row.join('/');
        }
        return out;
    }
    // The bill's top-up line as "price|amount" and its stored total.
    QString topUp(const QString &bill, const QString &table) {
        // The database joins the two values, so a whole real amount reads "200.0" here, where
        // lines() gives "200". The top-up code is spelled out in the query and must stay equal to
        // kTopUpCode.
        return db
            .scalar(
                "select [项目单价]||'|'||[消费金额] from [顾客消费] where [帐单号]=:z and [餐台号]=:c and "
                "[项目编码]='abc123'",
                {{"z", bill}, {"c", table}})
            .toString();
    }
    double total(const QString &bill, const QString &table) { return venue().billTotal(bill, table); }
    QStringList lines(const QString &bill, const QString &table) { return venue().lines(bill, table); }
    int count(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
    void grant(const QString &operatorName, const QString &right) {
        db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values "
                "(:o,'前台',:r,1)",
                {{"o", operatorName}, {"r", right}});
    }
};

// The ordering window on a table with the bill grid's current row on the line.
inline void SelectOrderLine(const QString &table, qint64 lineId) {
    // prepare() fills the grid's dataset for the table, so it has to come before the search. A
    // failed QVERIFY leaves this helper but not the calling test, which carries on with whatever
    // row is current.
    zjxfForm->prepare(table);
    QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", lineId));
}

// Deletes the previews instead of hiding them, so that a later test does not count them among its
// own.
inline void ClosePreviews() {
    for (TVaskPreview *p : OpenReportPreviews())
        delete p;
}
