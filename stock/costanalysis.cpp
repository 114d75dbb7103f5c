/*
 * Computes sales, average price, cost and gross profit per goods code and stores them in a work
 * table. The goods list is first read into a hash, then the sold lines of the period are
 * accumulated in memory, and only the finished rows are inserted, one statement per goods item.
 * Codes are matched through noCase() on both sides. The work runs on shared datasets of the data
 * module, so each is closed before it gets a new statement or period.
 */
#include "stock/costanalysis.h"

#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

#include <QHash>
#include <QVector>

#include <cfenv>
#include <cmath>

namespace {
double roundEven(double x) {
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, whatever rounding mode the thread is
    // in; that mode is put back afterwards.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

double number(const QVariant &v) {
    // Doubles and 64-bit integers are taken directly; a value of another type goes through its
    // text and must parse as a number.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return v.toDouble();
    return StrToFloat(v.toString());
}

QString noCase(const QString &text) {
    QString k = text;
    for (QChar &c : k)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
    return k;
}

void run(const QString &sql, const QVariantMap &params = {}) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql(sql);
    // The query object is reused for each statement, so parameters of the previous one are cleared
    // before the new ones are set.
    q->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        q->setParam(it.key(), it.value());
    q->execSql();
}

struct Goods {
    QString category, code, name, unit;
    double unitCost = 0;
    bool counted = false;
};

struct Row {
    Goods goods;
    double average = 0, quantity = 0, cost = 0, amount = 0, margin = 0;
};
} // namespace

void BuildCostAnalysis(const QDateTime &begin, const QDateTime &end) {
    TnorviDMForm *dm = norviDMForm;
    dm->ADODS_cbfx->setFiltered(false);
    dm->ADODS_cbfx->close();
    Transaction tx(dm->mainADOC);
    run("delete from [成本分析]");

    // The goods rows, read once instead of once per line.
    QHash<QString, Goods> goods;
    Dataset *list = dm->ADODS_list;
    list->close();
    list->setCommandText("select [项目编码],[项目名称],[单位],[单位成本],[项目类别],[是否参与库存计算] from "
                         "[商品信息] order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next()) {
        Goods g;
        g.code = list->fieldByName("项目编码").asString();
        g.name = list->fieldByName("项目名称").asString();
        g.unit = list->fieldByName("单位").asString();
        g.unitCost = list->fieldByName("单位成本").asFloat();
        g.category = list->fieldByName("项目类别").asString();
        g.counted = list->fieldByName("是否参与库存计算").asBoolean();
        const QString key = noCase(g.code);
        if (!goods.contains(key)) goods.insert(key, g); // the first row, as a lookup finds it
    }
    list->close();

    // The lines query is shared with the goods statistics: whatever filter it was left with goes.
    Dataset *src = dm->ADOQ_jzqdmx;
    src->close();
    src->setFiltered(false);
    src->setFilter({});
    src->setParam("begintime", begin);
    src->setParam("endtime", end);
    src->open();
    const int cCode = src->fieldIndex("项目编码"), cPrice = src->fieldIndex("项目单价"),
              cRatio = src->fieldIndex("打折比例"), cQty = src->fieldIndex("消费数量"),
              cAmount = src->fieldIndex("应收金额");
    // Maps a key to a position in rows. A position stays valid when the vector grows and moves its
    // elements; a pointer would not.
    QHash<QString, int> index;
    QVector<Row> rows;
    for (int r = 0; r < src->recordCount(); ++r) {
        const QString key = noCase(src->value(r, cCode).toString());
        auto g = goods.constFind(key);
        if (g == goods.constEnd()) continue;
        const double q = number(src->value(r, cQty));
        const QVariant amountValue = src->value(r, cAmount);
        const double a = amountValue.isNull() ? 0 : number(amountValue);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            Row row;
            row.goods = *g;
            // The code is stored as the first sold line spells it, which may differ in case from
            // the goods list.
            row.goods.code = src->value(r, cCode).toString();
            const double c = g->unitCost;
            // The first line of an item takes its average from price times ratio: 9.99 at 0.85
            // gives 849.15, rounded to 849, so 8.49.
            row.average =
                roundEven(100 * number(src->value(r, cPrice)) * number(src->value(r, cRatio))) / 100;
            row.quantity = q;
            row.cost = roundEven(100 * q * c) / 100;
            row.amount = a;
            // The margin is taken from the unrounded cost, so the rounding of the cost column does
            // not enter it.
            row.margin = roundEven(100 * (a - q * c)) / 100;
            index.insert(key, rows.size());
            rows << row;
            continue;
        }
        Row &row = rows[*it];
        // From the second line on, everything is derived again from the totals. At unit cost 10, 2
        // sold for 34 and then 1 for 20 give quantity 3, amount 54, average 18, cost 30 and margin
        // 24.
        const double tq = q + row.quantity, ta = a + row.amount, c = row.goods.unitCost;
        // Quantities can cancel out, such as 2 and -2; the average is then 0 instead of a division
        // by zero.
        row.average = tq != 0 ? roundEven(ta * 100 / tq) / 100 : 0;
        row.quantity = tq;
        row.cost = roundEven(tq * 100 * c) / 100;
        row.amount = ta;
        row.margin = roundEven(100 * (ta - tq * c)) / 100;
    }
    src->close();
    for (const Row &row : rows)
        run("insert into [成本分析] "
            "([项目类别],[项目编码],[项目名称],[单位],[单位成本],[平均售价],[销售数量],"
            "[销售成本],[销售金额],[毛利],[是否参与库存计算]) values(:xmlb,:xmbm,:xmmc,:dw,:dwcb,:pjsj,:xssl,"
            ":xscb,:xsje,:ml,:cyjs)",
            {{"xmlb", row.goods.category},
             {"xmbm", row.goods.code},
             {"xmmc", row.goods.name},
             {"dw", row.goods.unit},
             {"dwcb", row.goods.unitCost},
             {"pjsj", row.average},
             {"xssl", row.quantity},
             {"xscb", row.cost},
             {"xsje", row.amount},
             {"ml", row.margin},
             {"cyjs", row.goods.counted}});
    tx.commit();
}
