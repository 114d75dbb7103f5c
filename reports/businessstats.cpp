/*
 * Fills four work tables with figures worked out from the data module's queries: commission per
 * employee, commission lines of one employee, takings per day and sales per item. Each build
 * closes the dataset that shows its table, empties the table inside a transaction, reads its
 * source query, inserts the new rows and commits. The three summaries add up in memory through
 * Keyed, so rows come out in the order their keys first appeared; the detail build inserts line by
 * line. The output datasets stay closed afterwards, and the caller opens them.
 */
#include "reports/businessstats.h"

#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"

#include <QHash>
#include <QVector>

#include <sqlite3.h>

#include <cfenv>
#include <cmath>

// Exact halves do not simply go up: 1.5 and 2.5 both give 2, and 3.5 gives 4.
double RoundHalfEven(double x) {
    // nearbyint follows the rounding mode; make sure it is the default one.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    // The rounding mode is state of the whole thread, so the caller's mode is put back for the
    // calculations that follow.
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

// Kind 1 with amount 200, quantity 2, ratio 0.8 and rate 10 gives 200 * 2 * 0.8 * 10 / 100 = 32.
// Any other kind ignores amount and ratio: quantity 2 at rate 15 gives 30.
double CommissionOfRow(qint64 kind, double amount, double quantity, double ratio, double rate) {
    if (kind == 1) return amount * quantity * ratio * rate / 100;
    return quantity * rate;
}

double ConsumptionOfRow(double amount, double quantity, double ratio) {
    return amount * quantity * ratio;
}

// 10 over 3 becomes 3333.33, is rounded to 3333 and gives 3.333. The test for 0 comes first
// because the division would otherwise yield infinity or NaN.
double GoodsAveragePrice(double amount, double quantity) {
    if (quantity == 0) return amount;
    return RoundHalfEven(1000 * amount / quantity) / 1000;
}

// Stricter than QueryRows::number, which turns text that is no number into 0: here it raises an
// error and so stops the build that reads it.
double LineNumber(const QString &text) {
    return StrToFloat(text);
}

// Adding 32 turns an ASCII capital into its small letter. Other letters keep their case, as in
// SQLite's NOCASE comparison, so "É" and "é" remain two keys.
QString NoCaseKey(const QString &text) {
    QString k = text;
    for (QChar &c : k)
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
    return k;
}

namespace {
// Every delete and insert goes through the one dataset ADOQ_change, so a build must read its
// source from another one. Parameters are cleared so that none of the previous statement's are
// left over.
void run(const QString &sql, const QVariantMap &params = {}) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql(sql);
    q->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        q->setParam(it.key(), it.value());
    q->execSql();
}

// Totals kept in the order their keys first appeared, looked up as the database would.
template <class T> struct Keyed {
    // Maps the folded key to a position shared by names and values, which must therefore grow
    // together. After "Ann", a lookup of "ANN" finds the same slot, and names keeps "Ann".
    QHash<QString, int> index;
    QVector<QString> names;
    QVector<T> values;
    // Returns the running value, adding a zero one for a new key. The reference holds only until
    // the next call, since appending may move the vector's storage.
    T &at(const QString &name, bool *fresh = nullptr) {
        const QString key = NoCaseKey(name);
        auto it = index.constFind(key);
        if (fresh) *fresh = it == index.constEnd();
        if (it != index.constEnd()) return values[*it];
        // The size before the append is the position the new value will get, so this has to
        // precede the two appends.
        index.insert(key, values.size());
        names << name;
        values << T{};
        return values.last();
    }
};

// The rows of a data-module query as the engine steps through them, each column read only when
// asked for. A build reads every row once and keeps none: a dataset's copy of all the rows and
// columns would cost more than the build itself.
class QueryRows {
public:
    // Runs the dataset's SQL in a statement of its own without opening the dataset. Parameters are
    // bound here, so they must be set before the object is made.
    explicit QueryRows(Dataset *query) : m_st(query->connection()->handle(), query->sql()) {
        m_st.bind(query->params());
    }
    // Finds the position once, ahead of the row loop. A missing column raises an error instead of
    // giving an index that would be read as empty values.
    int column(const char *name) const {
        for (int i = 0; i < m_st.columnCount(); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(m_st.handle(), i), name) == 0) return i;
        throw DbError(QStringLiteral("没有字段：%1").arg(QString::fromUtf8(name)));
    }
    bool next() { return m_st.step(); }
    // Null becomes a null string. The length is asked after the text, so that it counts the UTF-8
    // bytes, and the text is copied because SQLite's pointer ends with the next step.
    QString text(int c) const {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_st.handle(), c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st.handle(), c)) : QString();
    }
    // As a field reads a number: Null is 0, text that is no number is 0.
    double number(int c) const {
        // The type is asked before the value is read, because SQLite leaves it undefined once a
        // read has converted the column.
        switch (sqlite3_column_type(m_st.handle(), c)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_TEXT:
            return StrToFloatDef(text(c), 0);
        default:
            return sqlite3_column_double(m_st.handle(), c);
        }
    }

private:
    Statement m_st;
};
} // namespace

void BuildCommissionSummary(const QDateTime &begin, const QDateTime &end) {
    TnorviDMForm *dm = norviDMForm;
    dm->ADODS_ygtchz->setFiltered(false);
    dm->ADODS_ygtchz->close();
    Transaction tx(dm->mainADOC);
    run("delete from [员工提成汇总]");
    Dataset *src = dm->ADOQ_ygtchz;
    src->close();
    src->setParam("begintime", begin);
    src->setParam("endtime", end);
    src->open();
    const int cName = src->fieldIndex("员工姓名"), cRatio = src->fieldIndex("打折比例"),
              cRate = src->fieldIndex("提成比例"), cQty = src->fieldIndex("数量"),
              cAmount = src->fieldIndex("消费金额"), cKind = src->fieldIndex("提成类别");
    // Names that differ only in ASCII case share one total, shown under the first spelling met.
    Keyed<double> totals;
    for (int r = 0; r < src->recordCount(); ++r) {
        const double line = CommissionOfRow(
            src->value(r, cKind).toLongLong(), fieldtext::toFloat(src->value(r, cAmount)),
            fieldtext::toFloat(src->value(r, cQty)), fieldtext::toFloat(src->value(r, cRatio)),
            fieldtext::toFloat(src->value(r, cRate)));
        // Each step stores cents of what was stored plus the line, as the venue's totals always did.
        double &total = totals.at(src->value(r, cName).toString());
        // Fractions below half a cent are dropped at every step: three lines of 0.004 leave 0.00,
        // where rounding only their sum would give 0.01.
        total = RoundCents(total + line);
    }
    src->close();
    for (int i = 0; i < totals.names.size(); ++i)
        run("insert into [员工提成汇总] ([员工姓名],[提成金额]) values(:ygxm,:tcje)",
            {{"ygxm", totals.names[i]}, {"tcje", totals.values[i]}});
    tx.commit();
}

void BuildCommissionDetail(const QString &employee, const QDateTime &begin, const QDateTime &end) {
    TnorviDMForm *dm = norviDMForm;
    dm->ADODS_ygtcmx->close();
    Transaction tx(dm->mainADOC);
    run("delete from [员工提成明细]");
    Dataset *src = dm->ADOQ_ygtcmx;
    src->close();
    src->setParam("ygxm", employee);
    src->setParam("begintime", begin);
    src->setParam("endtime", end);
    src->open();
    for (src->first(); !src->eof(); src->next()) {
        const qint64 kind = src->fieldByName("提成类别").asInteger();
        const double amount = src->fieldByName("消费金额").asFloat();
        const double qty = src->fieldByName("数量").asFloat();
        const double ratio = src->fieldByName("打折比例").asFloat();
        const double rate = src->fieldByName("提成比例").asFloat();
        // Kind 1 stores its percentage; other kinds store 0 there, as their rate is money per unit
        // and shows only in the commission.
        const bool percent = kind == 1;
        run("insert into [员工提成明细] ([服务时间],[服务项目],[提成类型],[消费总额],[提成比例],[提成金额]) "
            "values(:fwsj,:fwxm,:tclx,:xfze,:tcbl,:tcje)",
            {{"fwsj", src->fieldByName("服务时间").value()},
             {"fwxm", src->fieldByName("服务项目").value()},
             {"tclx", percent ? QStringLiteral("按比例提成") : QStringLiteral("按金额提成")},
             {"xfze", RoundCents(ConsumptionOfRow(amount, qty, ratio))},
             {"tcbl", percent ? rate : 0.0},
             {"tcje", RoundCents(CommissionOfRow(kind, amount, qty, ratio, rate))}});
    }
    src->close();
    tx.commit();
}

void BuildMonthlyTakings(const QDate &from, const QDate &to, const QString &status) {
    // The order is binding: position i here is also position i in cols, in Day::v and in the
    // insert's values below.
    static const char *const money[] = {"消费金额", "优惠金额", "实收金额", "签单/抹零",
                                        "现金",     "储值卡",   "代金券",   "信用卡"};
    TnorviDMForm *dm = norviDMForm;
    dm->ADODS_yyybb->setFiltered(false);
    dm->ADODS_yyybb->close();
    Transaction tx(dm->mainADOC);
    run("delete from [月营业报表]");
    Dataset *src = dm->ADOQ_jzdskrq;
    src->close();
    src->setFiltered(false);
    // From midnight of the first day to the last second of the final one, so both end days count
    // in full.
    src->setParam("time1", QDateTime(from, QTime(0, 0, 0)));
    src->setParam("time2", QDateTime(to, QTime(23, 59, 59)));
    struct Day {
        double v[8] = {};
    };
    // The key is the first ten characters of the time: "2024-03-05 14:20:00" counts under
    // "2024-03-05". A day without a matching bill gets no row.
    Keyed<Day> days;
    {
        // The block ends the reading statement before the inserts begin.
        QueryRows bills(src);
        int cols[8];
        for (int i = 0; i < 8; ++i)
            cols[i] = bills.column(money[i]);
        const int cTime = bills.column("收款时间"), cState = bills.column("结帐状态");
        while (bills.next()) {
            if (!status.isEmpty() && bills.text(cState) != status) continue;
            // The stored form starts with the day: yyyy-MM-dd HH:mm:ss.
            Day &d = days.at(bills.text(cTime).left(10));
            // Plain additions of the stored values, as the day rows always summed.
            for (int i = 0; i < 8; ++i)
                d.v[i] = bills.number(cols[i]) + d.v[i];
        }
    }
    for (int i = 0; i < days.names.size(); ++i) {
        const Day &d = days.values[i];
        run("insert into [月营业报表] "
            "([结算日期],[消费金额],[优惠金额],[实收金额],[签单/抹零],[现金],[储值卡],"
            "[代金券],[信用卡]) values(:jsrq,:xfje,:yhje,:ssje,:jdml,:xj,:czk,:djq,:xyk)",
            {{"jsrq", days.names[i]},
             {"xfje", d.v[0]},
             {"yhje", d.v[1]},
             {"ssje", d.v[2]},
             {"jdml", d.v[3]},
             {"xj", d.v[4]},
             {"czk", d.v[5]},
             {"djq", d.v[6]},
             {"xyk", d.v[7]}});
    }
    tx.commit();
}

void BuildGoodsSalesSummary(const QDateTime &begin, const QDateTime &end, const QString &name) {
    TnorviDMForm *dm = norviDMForm;
    dm->ADODS_spxfhz->setFiltered(false);
    dm->ADODS_spxfhz->close();
    Transaction tx(dm->mainADOC);
    run("delete from [商品消费汇总]");
    // The lines query is shared with the cost analysis: no filter of ours stays on it.
    Dataset *src = dm->ADOQ_jzqdmx;
    src->close();
    src->setFiltered(false);
    src->setFilter({});
    src->setParam("begintime", begin);
    src->setParam("endtime", end);
    struct Item {
        double qty = 0, amount = 0;
    };
    Keyed<Item> items;
    // A name of blanks only counts as no name and keeps every item.
    const QString part = name.trimmed();
    {
        QueryRows lines(src);
        const int cItem = lines.column("消费项目"), cQty = lines.column("消费数量"),
                  cAmount = lines.column("应收金额");
        while (lines.next()) {
            const QString item = lines.text(cItem);
            if (!part.isEmpty() && !item.contains(part, Qt::CaseInsensitive)) continue;
            // Read before the item is looked up and after the name test, so only lines that are
            // kept can stop the build with a bad quantity.
            const double q = LineNumber(lines.text(cQty));
            Item &it = items.at(item);
            it.qty = it.qty + q;
            it.amount = it.amount + lines.number(cAmount);
        }
    }
    // The price comes from the sums, not from a mean of line prices: 1 for 10 and 3 for 18 give 28
    // over 4, which is 7.
    for (int i = 0; i < items.names.size(); ++i) {
        const Item &it = items.values[i];
        run("insert into [商品消费汇总] ([消费项目],[销售数量],[销售单价],[销售金额]) "
            "values(:xfxm,:xssl,:xsdj,:xsje)",
            {{"xfxm", items.names[i]},
             {"xssl", it.qty},
             {"xsdj", GoodsAveragePrice(it.amount, it.qty)},
             {"xsje", it.amount}});
    }
    tx.commit();
}
