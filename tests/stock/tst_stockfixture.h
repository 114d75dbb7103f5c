#pragma once
// Shared by the stock-document tests: the windows, a small catalogue and the picker driven as an
// operator drives it.
#include "config/xtsz.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dbgrid.h"
#include "core/mypreview.h"
#include "platform/ui/dateedit.h"
#include "stock/bsby.h"
#include "stock/cgjh.h"
#include "stock/cgjhreport.h"
#include "stock/cgjhxgsp.h"
#include "stock/cgjhzjsp.h"
#include "stock/cgth.h"
#include "stock/kcdb.h"
#include "stock/spgl.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

inline const QDateTime kStockNow(QDate(2026, 3, 10), QTime(10, 0, 0));

// Windows are made with the database open, as at start-up.
inline void MakeStockForms() {
    TestDatabase open;
    if (!LoginForm) LoginForm = new TLoginForm;
    if (spglForm) return;
    spglForm = new TspglForm;
    cgjhForm = new TcgjhForm;
    cgthForm = new TcgthForm;
    kcdbForm = new TkcdbForm;
    bsbyForm = new TbsbyForm;
    cgjhzjspForm = new TcgjhzjspForm;
    cgjhxgspForm = new TcgjhxgspForm;
    cgjhreportForm = new TcgjhreportForm;
}

// Goods A (cost 2.50) and B (cost 4.00) tracked, C untracked; A has 50 in each of "主仓库" and
// "二号仓" (so 100 in all), B none anywhere; a second supplier.
inline void FillStockCatalogue(TestDatabase &db) {
    auto goods = [&](const QString &code, const QString &name, double cost, bool tracked, double stock) {
        db.exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存]) values (:c,:n,9,:k,'服务类',:u,:t,:s,0,0)",
            {{"c", code},
             {"n", name},
             {"k", cost},
             {"u", tracked ? "瓶" : "杯"},
             {"t", tracked ? 1 : 0},
             {"s", stock}});
    };
    goods("A", "矿泉水", 2.5, true, 100);
    goods("B", "咖啡豆", 4, true, 0);
    goods("C", "现磨咖啡", 3, false, 0);
    db.exec("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('001','二号仓')");
    db.exec(
        "insert into [商品库存] ([项目编码],[仓库名称],[数量]) values ('A','主仓库',50), ('A','二号仓',50)");
    db.exec("insert into [供货商] ([单位编号],[单位名称],[联系人],[联系电话],[联系地址],[备注]) "
            "values ('001','鲜品供应','王','139','东街','')");
}

struct PickedLine {
    QString code;
    QString quantity;
    double price = -1; // the goods' cost when negative
};

// 添加 on the window, then in the picker: find each goods item, take it with its quantity, and save.
inline void PickLines(TestUiScript &ui, TStockDocForm *form, QPushButton *add,
                      const QList<PickedLine> &lines) {
    ui.onModal["cgjhzjspForm"] = [lines](QDialog *) {
        for (const PickedLine &l : lines) {
            if (!norviDMForm->ADODS_jhsp->locate("项目编码", l.code)) return int(QDialog::Rejected);
            if (l.price >= 0) cgjhzjspForm->CurrencyEdit1->setValue(l.price);
            cgjhzjspForm->Edit2->setText(l.quantity);
            cgjhzjspForm->BitBtn1->click();
        }
        cgjhzjspForm->BitBtn2->click();
        return cgjhzjspForm->result();
    };
    ui.onModal["cgjhxgspForm"] = [](QDialog *) {
        cgjhxgspForm->BitBtn1->click();
        return cgjhxgspForm->result();
    };
    Q_UNUSED(form)
    add->click();
}

// Rows of a table as text, in the order they were written.
inline QStringList StockRows(TestDatabase &db, const QString &sql) {
    QStringList out;
    Dataset q(db.connection());
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Field f = q.fields(i);
            cells << (f.type() == FieldType::Float ? QString::number(f.asFloat()) : f.asString());
        }
        out << cells.join("|");
    }
    return out;
}
