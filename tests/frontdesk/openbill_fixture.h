/*
 * Writes venue rows for the front-desk tests, and drives and reads the main window's table board.
 * Venue works on the database alone, while the free functions work on the global mainForm and need
 * MakeMainWindow, or another way of creating it, to have run. A test usually stores its rows,
 * brings up the window, selects a table by number and then compares statuses, bill lines or board
 * counters as text.
 */
#pragma once
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/pictures.h"
#include "platform/db/connection.h"
#include "tests/support/testdb.h"

#include <QListWidget>
#include <QStringList>
#include <QtTest>

// A small venue for the front-desk tests: room types, tables, goods, set meals, reservations.
struct Venue {
    // Held by reference, so the database must outlive the venue; copies of a venue work on the
    // same data.
    TestDatabase &db;

    // Billing methods that are left out go in as default strings, and the room seats 4 unless the
    // test updates the row itself.
    void roomType(const QString &name, double minimum, const QString &standard = {}, const QString &t2 = {},
                  const QString &t3 = {}, const QString &t4 = {}) {
        db.exec("insert into [包间类型] "
                "([房间类型],[最低消费],[标准计费方式],[容纳人数],[计费2],[计费3],[计费4]) "
                "values (:a,:b,:s,4,:t2,:t3,:t4)",
                {{"a", name}, {"b", minimum}, {"s", standard}, {"t2", t2}, {"t3", t3}, {"t4", t4}});
    }
    void table(const QString &no, const QString &type, const QString &status) {
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                {{"a", no}, {"b", type}, {"c", status}});
    }
    // Cost 1, stock 10 and commission type 1 are fixed. The category is stored by name, so it has
    // to match a name given to category() where a test lists goods by category.
    void goods(const QString &code, const QString &name, const QString &category, double price,
               bool exempt = false, bool noDiscount = false, double commission = 0) {
        db.exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:a,:b,:p,1,:c,'份',1,10,0,0,:tc,1,0,0,:e,:n)",
            {{"a", code},
             {"b", name},
             {"c", category},
             {"p", price},
             {"e", exempt ? 1 : 0},
             {"n", noDiscount ? 1 : 0},
             {"tc", commission}});
    }
    void category(const QString &no, const QString &name) {
        db.exec("insert into [商品类别] ([类别编号],[类别名称]) values (:a,:b)", {{"a", no}, {"b", name}});
    }
    // The meal is itself a goods row of category 套餐 with its own price, and its parts keep theirs:
    // T01 at 88 holds 茶 at 20 and 薯条 at 12. Parts are copied from existing goods rows, so an
    // unknown code adds no part and raises no error here.
    void setMeal(const QString &code, const QString &name, double price, const QStringList &parts) {
        goods(code, name, "套餐", price);
        for (const QString &p : parts)
            db.exec("insert into [套餐商品] ([套餐编号],[项目编号],[项目名称],[单价]) select :t,[项目编码],"
                    "[项目名称],[预售单价] from [商品信息] where [项目编码]=:p",
                    {{"t", code}, {"p", p}});
    }
    // Changes the existing settings row and writes the rate even when the discount is off.
    // Rounding and the other settings keep their values.
    void discount(bool on, double rate) {
        db.exec("update [全场打折] set [全场打折]=:a,[打折比率]=:b", {{"a", on ? 1 : 0}, {"b", rate}});
    }
    // The date is stored as the text given, so the caller has to use the format in which the
    // application looks it up.
    void holiday(const QString &kind, const QString &date) {
        db.exec("insert into [节日] ([节日类型],[日期],[节日名称]) values (:a,:b,'*')",
                {{"a", kind}, {"b", date}});
    }
    // The table is held for one hour after the arrival time.
    qint64 reservation(const QString &type, const QString &table, const QString &guest,
                       const QDateTime &arrival, const QString &status = "预订中") {
        db.exec("insert into [预订包间] "
                "([预订状态],[房间类型],[餐台编号],[宾客姓名],[联系电话],[预抵时间],[保留时间]) "
                "values (:s,:t,:c,:g,'13800000000',:a,:h)",
                {{"s", status},
                 {"t", type},
                 {"c", table},
                 {"g", guest},
                 {"a", arrival},
                 {"h", arrival.addSecs(3600)}});
        // This is the id of the connection's latest insert, so it must be read before anything
        // else is inserted.
        return db.connection()->lastInsertRowId();
    }
    // An open bill as the bill window writes it, with its lines given as name/amount pairs.
    void openBill(const QString &table, const QString &zdh, double deposit, const QDateTime &at) {
        // Writes just the bill row with a total of 0; the caller adds the lines.
        db.exec("insert into [顾客开单] "
                "([餐台号],[宾客姓名],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],"
                "[当前状态],[结帐单号],[开单员工],[备注]) values "
                "(:c,'*','',:d,0,:z,:t,'正在消费','*','张三','老客')",
                {{"c", table}, {"d", deposit}, {"z", zdh}, {"t", at}});
    }
    int count(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
    QString status(const QString &table) {
        return db.scalar("select [餐台状态] from [包间信息] where [餐台号]=:c", {{"c", table}}).toString();
    }
    // The bill's lines as "code/name/price/rate/quantity/amount", in the order written.
    QStringList lines(const QString &zdh, const QString &cth) {
        // Both the bill number and the table pick the lines, and 编号 keeps them in the order of
        // insertion.
        Statement st(
            db.connection()->handle(),
            "select [项目编码],[消费项目],[项目单价],[打折比例],[消费数量],[消费金额] from [顾客消费] "
            "where [帐单号]=:z and [餐台号]=:c order by [编号]");
        st.bind({{"z", zdh}, {"c", cth}});
        QStringList out;
        // Amounts print without trailing zeros, 20.00 as "20", and with at most six significant
        // digits, so 12345.67 would read "12345.7".
        while (st.step())
            out << QStringList{st.value(0).toString(), st.value(1).toString(),
                               st.value(2).toString(), st.value(3).toString(),
                               st.value(4).toString(), QString::number(st.value(5).toDouble())}
                       .join('/');
        return out;
    }
    // The total as stored on the bill, not a sum over its lines, so it shows whether a
    // recalculation has been saved.
    double billTotal(const QString &zdh, const QString &cth) {
        return db
            .scalar("select [消费金额] from [顾客开单] where [帐单号]=:z and [餐台号]=:c",
                    {{"z", zdh}, {"c", cth}})
            .toDouble();
    }
};

// The main window over the test database, with an operator logged in.
inline void MakeMainWindow(const QString &operatorName = "张三") {
    // Replaces earlier windows, and deleting a null pointer does nothing, so the first call works
    // too. The operator is set before the main window is created, so that its constructor already
    // finds one logged in.
    delete mainForm;
    delete LoginForm;
    LoginForm = new TLoginForm;
    LoginForm->czry = operatorName;
    mainForm = new TmainForm;
}

// Searches the board's lists in turn for an exact match and gives null if the table is on none of
// them. The list owns the item, so look it up again after the board has been rebuilt.
inline QListWidgetItem *BoardItem(const QString &no) {
    for (QListWidget *l : mainForm->ctlb)
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == no) return l->item(i);
    return nullptr;
}

// Selecting an item in code is not a click, so the click handler is called by hand once the item
// is current. An unknown table fails at QVERIFY, before the pointer is used.
inline void SelectTable(const QString &no) {
    QListWidgetItem *it = BoardItem(no);
    QVERIFY(it);
    it->listWidget()->setCurrentItem(it);
    it->setSelected(true);
    mainForm->NewListViewClick(it->listWidget());
}

// Icons have no comparison by content, so both are drawn at the same size and compared pixel by
// pixel. A table that is not on the board gives false.
inline bool BoardShows(const QString &no, int image) {
    QListWidgetItem *it = BoardItem(no);
    return it && it->icon().pixmap(48).toImage() == QIcon(TablePicture(image)).pixmap(48).toImage();
}

inline QString BoardCounters() {
    TmainForm *m = mainForm;
    return QStringList{m->Label22->text(), m->Label23->text(), m->Label24->text(),
                       m->Label25->text(), m->Label26->text(), m->Label27->text()}
        .join(' ');
}
