#include "core/docnumber.h"

#include "core/norviDM.h"

namespace {

constexpr int kMaxSequence = 9999;

struct Counter {
    QString prefix;
    QString table;
};

const QVector<Counter> &counters() {
    static const QVector<Counter> list{{"ZD", "结帐单号"}, {"PK", "销售单号"}, {"JH", "进货单号"},
                                       {"TH", "退货单号"}, {"DB", "调拨单号"}, {"SY", "损溢单号"}};
    return list;
}

// The table name goes into SQL text, so it must be one of the six fixed names, never input.
QString checkedTable(const QString &prefix, const QString &counterTable) {
    const QString table = CounterTableOf(prefix);
    if (table.isEmpty()) throw DbError(QStringLiteral("未知的单据号前缀：%1").arg(prefix));
    if (table != counterTable)
        throw DbError(
            QStringLiteral("单据号前缀 %1 的计数表是 %2，不是 %3").arg(prefix, table, counterTable));
    return table;
}

QString checkedTable(const QString &counterTable) {
    for (const Counter &c : counters())
        if (c.table == counterTable) return c.table;
    throw DbError(QStringLiteral("%1 不是单据号计数表").arg(counterTable));
}

Connection *conn() {
    return norviDMForm->mainADOC;
}

} // namespace

QString CounterTableOf(const QString &prefix) {
    for (const Counter &c : counters())
        if (c.prefix == prefix) return c.table;
    return {};
}

const QStringList &DocumentPrefixes() {
    static const QStringList list = [] {
        QStringList l;
        for (const Counter &c : counters())
            l << c.prefix;
        return l;
    }();
    return list;
}

QString NextDocumentNumber(const QString &prefix, const QString &counterTable, const QDate &countingDay,
                           const QDate &prefixDate) {
    Q_UNUSED(prefixDate) // the digits follow the counting day; see the header
    const QString table = checkedTable(prefix, counterTable);
    if (!countingDay.isValid()) throw DbError(QStringLiteral("单据日期无效"));
    // A counter row written with a time of day still counts for its day.
    const QVariantMap day{{"kdrq", countingDay}, {"kdrq2", countingDay.addDays(1)}};
    // The greatest sequence of the day, by its four digits rather than by the whole number's text,
    // so rows numbered under other date digits (before numbers followed the counting day) count too.
    const QVariant greatest = conn()->scalar(
        QStringLiteral(
            "select max(substr([单据号],11,4)) from [%1] where [开单日期]>=:kdrq and [开单日期]<:kdrq2")
            .arg(table),
        day);
    int sequence = greatest.isNull() ? 0 : greatest.toString().toInt();
    const QString head = prefix + countingDay.toString("yyyyMMdd");
    const QString used = QStringLiteral("select count(*) from [%1] where [单据号]=:djh").arg(table);
    QString number;
    do {
        if (++sequence > kMaxSequence)
            throw DocumentNumberError(
                QStringLiteral("%1的%2单据号已用完（每天最多%3张），不能再生成新的单据号！")
                    .arg(countingDay.toString("yyyy年M月d日"), prefix)
                    .arg(kMaxSequence));
        number = head + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
        // A number issued earlier under another day's count must not be handed out again.
    } while (conn()->scalar(used, {{"djh", number}}).toLongLong() > 0);
    return number;
}

void RecordDocumentNumber(const QString &counterTable, const QDate &countingDay, const QString &number) {
    const QString table = checkedTable(counterTable);
    conn()->execute(QStringLiteral("insert into [%1] ([开单日期],[单据号]) values(:kdrq,:djh)").arg(table),
                    {{"kdrq", countingDay}, {"djh", number}});
}

QString IssueDocumentNumber(const QString &prefix, const QDate &countingDay) {
    const QString table = CounterTableOf(prefix);
    const QString number = NextDocumentNumber(prefix, table, countingDay, countingDay);
    RecordDocumentNumber(table, countingDay, number);
    return number;
}
