/*
 * Fills a test database with rows whose totals are known beforehand, and turns a dataset into text
 * lines a test can compare. The small insert methods write one row each; month() combines them
 * with StockRows into one scenario, through the same TestDatabase. A test calls month(), runs the
 * code it checks and reads the result with rowTexts(). Nothing here sets the clock to kToday.
 */
#pragma once
// A month of the finance book (December 2026, today the 22nd): checkout bills and their lines,
// income and expense entries with their item types, and stock documents, with rows just outside
// the month on both sides.
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"
#include "tests/stock/stockquery_fixture.h"

#include <QDateTime>

inline const QDate kMonthStart(2026, 12, 1);
inline const QDate kMonthEnd(2026, 12, 31);
inline const QDate kToday(2026, 12, 22);

struct FinanceRows {
    TestDatabase &db;

    // One value is bound to both the consumed and the collected amount, so the two are equal on
    // each bill.
    void bill(const QString &number, double received, const QDateTime &when) {
        db.exec(
            "insert into [结帐单] ([帐单号],[餐台号],[消费金额],[实收金额],[收款时间],[收款人],[结帐状态],"
            "[会员编号]) values (:n,'A01',:r,:r,:t,'小王','正常结帐','*')",
            {{"n", number}, {"r", received}, {"t", when}});
    }
    void line(const QString &bill, const QString &code, const QString &name, const QString &qty,
              const QDateTime &when) {
        db.exec("insert into [结帐清单] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[消费数量],[应收金额],"
                "[入帐时间],[记帐人]) values (:b,'A01',:c,:n,'10',:q,0,:t,'小王')",
                {{"b", bill}, {"c", code}, {"n", name}, {"q", qty}, {"t", when}});
    }
    // The amount goes in with its sign. Expenses are negative, so -50 and -35.5 make the month's
    // 85.50; income may be negative too, as in 200 - 15 + 80 + 15 = 280.
    void entry(const QDate &day, const QString &item, const QString &type, double stored,
               const QString &handler = "张三") {
        db.exec(
            "insert into [费用收入] ([日期],[项目名称],[项目类型],[金额],[经办人],[操作员],[备注]) values "
            "(:d,:i,:t,:a,:h,'超级用户','')",
            {{"d", day}, {"i", item}, {"t", type}, {"a", stored}, {"h", handler}});
    }
    void itemType(const QString &table, const QString &name, const QString &description = {}) {
        db.exec("insert into [" + table + "] ([类型名称],[附加说明]) values (:n,:d)",
                {{"n", name}, {"d", description}});
    }

    // The month: sales 200.00 (330.00 in all), cost of sales 22.00 (45.00), other income 95.00
    // (280.00), other expenses 85.50 (105.50).
    void month() {
        StockRows stock{db};
        stock.goods("G1", "橙汁", 0, 2.5);
        stock.goods("G2", "咖啡", 0, 4);
        // The overall cost of 45.00 comes from these counters, 10 × 2.5 + 5 × 4, as the lines hold
        // only 3 of G2. The month's 22.00 comes from the lines: 4 × 2.5 + 3 × 4.
        db.exec("update [商品信息] set [销售总数]=10 where [项目编码]='G1'");
        db.exec("update [商品信息] set [销售总数]=5 where [项目编码]='G2'");
        // The four bills lie one second before the month, on its first and last second, and on the
        // midnight after. Moving either limit by a second changes the 120.5 + 79.5 = 200.
        bill("ZD202611300001", 100, QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
        bill("ZD202612010001", 120.5, QDateTime(kMonthStart, QTime(0, 0, 0)));
        bill("ZD202612310001", 79.5, QDateTime(kMonthEnd, QTime(23, 59, 59)));
        bill("ZD202701010001", 30, QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)));
        line("ZD202611300001", "G1", "橙汁", "6", QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
        line("ZD202612010001", "G1", "橙汁", "4", QDateTime(kMonthStart, QTime(0, 0, 0)));
        line("ZD202612310001", "G2", "咖啡", "3", QDateTime(kMonthEnd, QTime(23, 59, 59)));
        // Quantities are text, and this line has no number in it and no goods row for its code, so
        // it must add nothing to the cost.
        line("ZD202612310001", "cde345", "房间费", "---", QDateTime(kMonthEnd, QTime(23, 59, 59)));
        itemType("收入项目", "场地租金", "外租");
        itemType("收入项目", "废品回收");
        itemType("费用项目", "工资", "员工工资");
        itemType("费用项目", "水电");
        itemType("费用项目", "杂费");
        entry(QDate(2026, 11, 20), "场地租金", "收入", 200);
        entry(QDate(2026, 11, 5), "废品回收", "收入", -15);
        entry(kMonthStart, "场地租金", "收入", 80);
        entry(QDate(2026, 12, 10), "废品回收", "收入", 15);
        entry(QDate(2026, 12, 15), "工资", "费用", -50, "李四");
        entry(kMonthEnd, "水电", "费用", -35.5);
        entry(QDate(2027, 1, 2), "工资", "费用", -20);
        stock.header("JH202612010001", kMonthStart, "进货", "甲供货商", 100, 60);
        stock.header("JH202612310001", kMonthEnd, "进货", "乙供货商", 100, 100);
        stock.header("TH202611300001", QDate(2026, 11, 30), "退货", "甲供货商", 0, 0, 40, 0);
        stock.line("JH202612010001", "进货", "G1", "橙汁", 10, 2.5, QDateTime(kMonthStart, QTime(9, 0)),
                   "甲供货商");
        stock.line("JH202612310001", "进货", "G2", "咖啡", 20, 4, QDateTime(kMonthEnd, QTime(9, 0)),
                   "乙供货商");
        stock.line("JH202612310001", "进货", "G1", "橙汁", 5, 2.5, QDateTime(kMonthEnd, QTime(9, 0)),
                   "乙供货商");
    }
};

// The rows of a dataset as "a|b|c" over the given fields.
inline QStringList rowTexts(Dataset *ds, const QStringList &fields) {
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            QVariant v = ds->value(r, ds->fieldIndex(f));
            // Doubles get two decimals, so 22 reads "22.00"; types other than these two go through
            // toString() as they are.
            if (v.typeId() == QMetaType::Double) v = QString::number(v.toDouble(), 'f', 2);
            if (v.typeId() == QMetaType::QDateTime) v = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
            cells << v.toString();
        }
        out << cells.join('|');
    }
    return out;
}
