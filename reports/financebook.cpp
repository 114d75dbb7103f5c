/*
 * Keeps the finance book's entries and item types and builds its two derived tables, the entry
 * summary and the business statement. Everything runs over the data module's single connection.
 * Expenses are stored as negative amounts: BookFinanceEntry flips the sign on the way in, and
 * ComputeBusinessStatement flips it back so costs print as positive figures. Both builds close the
 * dataset that shows their result, then refill the table inside one transaction, and leave that
 * dataset closed for the caller to open again.
 */
#include "reports/financebook.h"

#include "core/login.h"
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "reports/businessstats.h"

#include <QHash>

#include <cmath>

namespace {
// Looked up on each call rather than cached, so norviDMForm must exist before any function here
// runs.
Connection *conn() {
    return norviDMForm->mainADOC;
}

double sumOf(const QString &sql, const QVariantMap &params = {}) {
    return RoundCents(conn()->scalar(sql, params).toDouble());
}

// The keys must match the :time1 and :time2 placeholders of the period queries. Both ends are
// inclusive, so the same date given twice covers that one day from 00:00:00 to 23:59:59.
QVariantMap period(const QDate &start, const QDate &end) {
    return {{"time1", PeriodStart(start)}, {"time2", PeriodEnd(end)}};
}

QString money(double x) {
    return FormatFloat("0.00", RoundCents(x));
}
} // namespace

QDateTime PeriodStart(const QDate &d) {
    return QDateTime(d, QTime(0, 0, 0));
}
QDateTime PeriodEnd(const QDate &d) {
    return QDateTime(d, QTime(23, 59, 59));
}

// Reads the period's entries through the shared ADOQ_fysrxx query, adds them up per name in
// memory, then writes one row per name. The type filter works on the opened result, while the
// period goes in as query parameters, which is why these are set before open().
void BuildEntrySummary(const QDate &start, const QDate &end, const QString &type) {
    Dataset *entries = norviDMForm->ADOQ_fysrxx;
    norviDMForm->ADODS_fysrhz->setFiltered(false);
    norviDMForm->ADODS_fysrhz->close();
    Transaction tr(conn());
    conn()->execute("delete from [费用收入汇总]");
    entries->close();
    entries->setFiltered(false);
    entries->setParam("time1", PeriodStart(start));
    entries->setParam("time2", PeriodEnd(end));
    entries->open();
    if (type != kAllItems) {
        entries->setFilter(Filter::eq("项目类型", type));
        entries->setFiltered(true);
    }
    // One row per item name, in the order the names first come (newest entry first), with the
    // type of that newest entry; summed here and written once.
    struct Row {
        QString name;
        QString type;
        double total = 0;
    };
    // byName holds positions in this list, not pointers, because appending may move the rows.
    // Entries A 10.10, B 5.00 and a 2.25 give two rows: the third finds key A at position 0 and
    // raises it to 12.35, and the spelling A stays.
    QList<Row> rows;
    QHash<QString, qsizetype> byName; // names compare as the table's NOCASE does: ASCII letters only
    const int nameCol = entries->fieldIndex("项目名称");
    const int typeCol = entries->fieldIndex("项目类型");
    const int amountCol = entries->fieldIndex("金额");
    for (int r = 0; r < entries->recordCount(); ++r) {
        const QString name = entries->value(r, nameCol).toString();
        const double amount = entries->value(r, amountCol).toDouble();
        const QString key = NoCaseKey(name);
        const auto it = byName.constFind(key);
        if (it != byName.constEnd()) {
            rows[*it].total = RoundCents(rows[*it].total + amount);
        } else {
            byName.insert(key, rows.size());
            rows << Row{name, entries->value(r, typeCol).toString(), RoundCents(amount)};
        }
    }
    entries->close();
    // The query is shared, so the type filter is switched off again for its next user.
    entries->setFiltered(false);
    for (const Row &row : rows) {
        // The remark comes from the table of the row's own type; when a name occurs there more
        // than once, the lowest rowid wins.
        const QString table = row.type == kExpense ? "[费用项目]" : "[收入项目]";
        const QVariant description =
            conn()->scalar("select [附加说明] from " + table + " where [类型名称]=:lxmc order by rowid",
                           {{"lxmc", row.name}});
        conn()->execute(
            "insert into [费用收入汇总] ([项目名称],[总金额],[项目类型],[附加说明]) "
            "values(:xmmc,:zje,:xmlx,:fjsm)",
            {{"xmmc", row.name}, {"zje", row.total}, {"xmlx", row.type}, {"fjsm", description.toString()}});
    }
    tr.commit();
}

// The zero test has to precede the division. Profit 25 on income 80 gives 250000 / 80 = 3125 and
// so "31.25%"; profit 1 on income 800 gives 12.5, a tie that goes to 12 and prints "0.12%". A loss
// gives a negative percentage.
QString MarginText(double profit, double income) {
    if (Cents(income) == 0) return QStringLiteral("暂时无法统计");
    // the nearest whole hundredth of a percent, a tie to the even one
    const double basisPoints = std::nearbyint(RoundCents(profit) * 10000.0 / RoundCents(income));
    return FormatFloat("0.00", basisPoints / 100.0) + "%";
}

QList<StatementLine> ComputeBusinessStatement(const QDate &start, const QDate &end) {
    const QVariantMap p = period(start, end);
    // running totals since the start
    const double sc = sumOf("select sum([实收金额]) from [结帐单]");
    // Both cost figures multiply by the [单位成本] that [商品信息] holds at the moment of the call, so
    // changing a unit cost also changes the statement of past periods.
    const double cc = sumOf("select sum([销售总数]*[单位成本]) from [商品信息]");
    const double oic = sumOf("select sum([金额]) from [费用收入] where [项目类型]='收入'");
    // Negated because expenses are stored negative: entries of -30 and -50 give 80 here, which the
    // profit below then subtracts.
    const double oec = -sumOf("select sum([金额]) from [费用收入] where [项目类型]='费用'");
    // the period
    const double sp =
        sumOf("select sum([实收金额]) from [结帐单] where [收款时间]>=:time1 and [收款时间]<=:time2", p);
    const double cp = sumOf("select sum([消费数量]*[单位成本]) from [结帐清单],[商品信息] where "
                            "[结帐清单].[项目编码]=[商品信息].[项目编码] and [入帐时间]>=:time1 and "
                            "[入帐时间]<=:time2",
                            p);
    const QString typeSum = QStringLiteral("select sum([金额]) from [费用收入] where [日期]>=:time1 and "
                                           "[日期]<=:time2 and [项目类型]=:xmlx");
    // A copy of the period parameters, since the type is an extra placeholder that the other
    // queries lack.
    QVariantMap pt = p;
    pt["xmlx"] = kIncome;
    const double oip = sumOf(typeSum, pt);
    pt["xmlx"] = kExpense;
    const double oep = -sumOf(typeSum, pt);

    // One line per item type whose entries do not add up to 0 over all time.
    const auto itemLines = [&](const QString &type, double sign) {
        QList<StatementLine> out;
        for (const QString &name : ItemTypeNames(type)) {
            const double all =
                sumOf("select sum([金额]) from [费用收入] where [项目名称]=:xmmc", {{"xmmc", name}});
            // The all-time sum decides, not the period's: an item with no entries in the period
            // still gets a line, showing 0.00 beside its total.
            if (Cents(all) == 0) continue;
            QVariantMap pn = p;
            pn["xmmc"] = name;
            const double inPeriod = sumOf("select sum([金额]) from [费用收入] where [日期]>=:time1 and "
                                          "[日期]<=:time2 and [项目名称]=:xmmc",
                                          pn);
            out << StatementLine{"    " + name, money(sign * inPeriod), money(sign * all)};
        }
        return out;
    };

    QList<StatementLine> lines;
    lines << StatementLine{"[收入类]", money(sp + oip), money(sc + oic)};
    lines << StatementLine{"  销售收入", money(sp), money(sc)};
    lines << StatementLine{"  其它收入", money(oip), money(oic)};
    lines << itemLines(kIncome, 1);
    lines << StatementLine{"[支出类]", money(cp + oep), money(cc + oec)};
    lines << StatementLine{"  销售成本", money(cp), money(cc)};
    lines << StatementLine{"  其它支出", money(oep), money(oec)};
    // The sign -1 turns stored negative sums into positive figures, as for the expense totals
    // above.
    lines << itemLines(kExpense, -1);
    const double profitP = RoundCents(sp + oip - cp - oep);
    const double profitC = RoundCents(sc + oic - cc - oec);
    lines << StatementLine{"[总利润]", money(profitP), money(profitC)};
    lines << StatementLine{"  利润率", MarginText(profitP, sp + oip), MarginText(profitC, sc + oic)};
    return lines;
}

// Computes the lines before emptying the table, then inserts them in list order. The amounts are
// stored as the formatted text.
void BuildBusinessStatement(const QDate &start, const QDate &end) {
    norviDMForm->ADODS_jyqk->close();
    Transaction tr(conn());
    // read and written together, so the statement is of one moment
    const QList<StatementLine> lines = ComputeBusinessStatement(start, end);
    conn()->execute("delete from [经营情况]");
    for (const StatementLine &l : lines)
        conn()->execute(
            "insert into [经营情况] ([项目名称],[发生金额(元)],[累计金额(元)]) values(:kmmc,:fsje,:ljje)",
            {{"kmmc", l.name}, {"fsje", l.period}, {"ljje", l.total}});
    tr.commit();
}

// The sign depends on the type alone: 35.5 typed as an expense is stored as -35.50, as income
// 35.50. The amount must therefore arrive positive. The item is not checked against the item types
// here, and the operator is left empty when there is no login form.
void BookFinanceEntry(const FinanceEntry &e) {
    const double amount = RoundCents(e.type == kExpense ? -e.amount : e.amount);
    conn()->execute("insert into [费用收入] ([日期],[项目名称],[项目类型],[金额],[经办人],[操作员],[备注]) "
                    "values(:rq,:xmmc,:xmlx,:je,:jbr,:czy,:bz)",
                    {{"rq", Today()},
                     {"xmmc", e.item},
                     {"xmlx", e.type},
                     {"je", amount},
                     {"jbr", e.handler},
                     {"czy", LoginForm ? LoginForm->czry : QString()},
                     {"bz", e.remark.trimmed()}});
}

// Any type other than kExpense selects the income table. The result is joined into SQL text, where
// a table name cannot be a bound parameter; it is one of two fixed names, so the type's own text
// never gets there.
QString ItemTypeTable(const QString &type) {
    return type == kExpense ? QStringLiteral("[费用项目]") : QStringLiteral("[收入项目]");
}

bool ItemTypeExists(const QString &type, const QString &name) {
    return conn()
               ->scalar("select count(*) from " + ItemTypeTable(type) + " where [类型名称]=:lxmc",
                        {{"lxmc", name}})
               .toInt() > 0;
}

// Inserts without looking for the name first; ItemTypeExists answers that beforehand.
void AddItemType(const QString &type, const QString &name, const QString &description) {
    conn()->execute("insert into " + ItemTypeTable(type) + " ([类型名称],[附加说明]) values(:lxmc,:fjsm)",
                    {{"lxmc", name}, {"fjsm", description}});
}

// Borrows the shared ADODS_list and replaces its SQL, so it must not be called while other code is
// still walking that dataset. The names are copied out in full before it closes, which lets
// callers run further queries as they loop over them.
QStringList ItemTypeNames(const QString &type) {
    QStringList out;
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setSql("select [类型名称] from " + ItemTypeTable(type) + " order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next())
        out << list->fields(0).asString();
    list->close();
    return out;
}
