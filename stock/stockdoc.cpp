/*
 * Turns the header values of a document window and the rows of [临时货单] into a stored stock
 * document. PostStockDocument makes the checks and asks the question, then WriteStockDocument
 * issues the number, writes the header, moves the stock and writes the lines inside one
 * transaction. A table with one entry per kind supplies the type text, number prefix, counter and
 * question used along the way. The lines are not passed as arguments, so the scratch table must
 * hold them before saving starts.
 */
#include "stock/stockdoc.h"

#include "core/docnumber.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/messages.h"
#include "stock/stockmove.h"

#include <QWidget>
#include <cfenv>
#include <cmath>

namespace {
// Stored as the partner of transfers, losses and overflows, whatever the document's partner field
// holds.
const QString kOwnUnit = QStringLiteral("本单位");

// `chosen` is the scratch row's [当前时间]. It stays a QVariant so that it reaches [时间] without
// conversion.
struct Line {
    QString code, name, unit;
    double price = 0, quantity = 0, amount = 0;
    QVariant chosen;
};

// Reads every row before returning, so the query on the scratch table is over before the caller
// starts to write. The select order must match the field order of Line.
QList<Line> scratchLines(Connection *c) {
    QList<Line> lines;
    Statement st(c->handle(), "select [项目编码],[项目名称],[单位],[单价],[数量],[金额],[当前时间] "
                              "from [临时货单] order by rowid");
    while (st.step())
        lines.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                         st.value(3).toDouble(), st.value(4).toDouble(), st.value(5).toDouble(),
                         st.value(6)});
    return lines;
}

// The header insert has no warehouse column, so this suffix is what records the warehouses there.
// A purchase with remark "A" into warehouse "B" gives "A;进货仓库:B"; with an empty remark the text
// starts with the semicolon.
QString remarkOf(const StockDocument &d) {
    const QString remark = d.remark.trimmed();
    switch (d.kind) {
    case StockDocKind::Purchase:
        return remark + ";进货仓库:" + d.warehouse.trimmed();
    case StockDocKind::Return:
        return remark + ";退货仓库:" + d.warehouse.trimmed();
    case StockDocKind::Transfer:
        return remark + ";从" + d.giving.trimmed() + "调入" + d.warehouse.trimmed();
    case StockDocKind::Loss:
        return remark + ";报损仓库:" + d.warehouse.trimmed();
    case StockDocKind::Overflow:
        return remark + ";报溢仓库:" + d.warehouse.trimmed();
    }
    return remark;
}
} // namespace

const StockDocKindInfo &StockDocInfo(StockDocKind kind) {
    // Indexed by the enum's value, so the entries must stay in the order of StockDocKind. Loss and
    // overflow have the same prefix and counter entry and differ in type only.
    static const StockDocKindInfo infos[] = {{"进货", "JH", "进货单号", "确定保存进货单吗？"},
                                             {"退货", "TH", "退货单号", "确定保存退货单吗？"},
                                             {"调拨", "DB", "调拨单号", "确定保存调拨单吗？"},
                                             {"报损", "SY", "损溢单号", "确定保存损溢单吗？"},
                                             {"报溢", "SY", "损溢单号", "确定保存损溢单吗？"}};
    return infos[int(kind)];
}

// Compares the whole text without trimming. On false, *kind keeps its old value.
bool StockDocKindOf(const QString &type, StockDocKind *kind) {
    for (StockDocKind k : {StockDocKind::Purchase, StockDocKind::Return, StockDocKind::Transfer,
                           StockDocKind::Loss, StockDocKind::Overflow})
        if (StockDocInfo(k).type == type) {
            *kind = k;
            return true;
        }
    return false;
}

double LineAmount(double price, double quantity) {
    // The product in extended precision, so 3.35 × 3 is 10.05 and not a hair below.
    const int old = std::fegetround();
    // nearbyintl follows the thread's current rounding mode, so the mode is set for this one call
    // and put back after. A tie goes to the even hundredth: 0.125 × 1 gives 12.5, then 12, so
    // 0.12, while 0.375 × 1 gives 37.5, then 38, so 0.38.
    std::fesetround(FE_TONEAREST);
    const long double hundredths = std::nearbyintl(static_cast<long double>(price) * 100 * quantity);
    std::fesetround(old);
    const double r = static_cast<double>(hundredths / 100);
    // Turns a negative zero into plain zero: 0.001 × -1 is -0.1 hundredths, which rounds to -0.
    return r == 0 ? 0.0 : r;
}

// Uses today for both dates, while saving issues the number by the document's own date, so the
// stored number can differ from this one.
QString ProvisionalDocumentNumber(StockDocKind kind) {
    const StockDocKindInfo &info = StockDocInfo(kind);
    return NextDocumentNumber(info.prefix, info.counterTable, Today(), Today());
}

QString WriteStockDocument(const StockDocument &d) {
    const StockDocKindInfo &info = StockDocInfo(d.kind);
    Connection *c = norviDMForm->mainADOC;
    // Opened before the number is issued, so that the number, header, lines and stock stand or
    // fall together. The stock functions also throw when no transaction is open.
    Transaction tx(c);
    // The counter row and the sequence follow the document's own date, and so do the date digits.
    const QString number = IssueDocumentNumber(info.prefix, d.date);
    const bool supplier = d.kind == StockDocKind::Purchase || d.kind == StockDocKind::Return;
    const QString partner = supplier ? d.partner.trimmed() : kOwnUnit;
    const double due = RoundCents(d.due), settled = RoundCents(d.settled);
    const bool purchase = d.kind == StockDocKind::Purchase, ret = d.kind == StockDocKind::Return;
    // One pair of amount columns is used per kind. A purchase with 100 due and 80 settled writes
    // 应付帐款 100 and 已付帐款 80 with zeros in the receivable pair; a return fills the receivable pair
    // instead; the other kinds write four zeros.
    c->execute("insert into [单据汇总] ([日期],[单号],[类型],[单位名称],[经手员工],[应付帐款],[已付帐款],"
               "[应收帐款],[已收帐款],[记录人],[登记时间],[备注]) "
               "values(:rq,:dh,:lx,:dwmc,:jsyg,:yfzk,:efzk,:yszk,:eszk,:jlr,:djsj,:bz)",
               {{"rq", d.date},
                {"dh", number},
                {"lx", info.type},
                {"dwmc", partner},
                {"jsyg", d.handler.trimmed()},
                {"yfzk", purchase ? due : 0.0},
                {"efzk", purchase ? settled : 0.0},
                {"yszk", ret ? due : 0.0},
                {"eszk", ret ? settled : 0.0},
                {"jlr", LoginForm ? LoginForm->czry : QString()},
                {"djsj", Now()},
                {"bz", remarkOf(d)}});
    const QString warehouse = d.warehouse.trimmed(), giving = d.giving.trimmed();
    for (const Line &l : scratchLines(c)) {
        switch (d.kind) {
        case StockDocKind::Purchase:
        case StockDocKind::Overflow:
            AdjustCurrentStock(l.code, l.quantity, c);
            AdjustWarehouseStock(l.code, warehouse, l.quantity, c);
            break;
        case StockDocKind::Return:
        case StockDocKind::Loss:
            AdjustCurrentStock(l.code, -l.quantity, c);
            AdjustWarehouseStock(l.code, warehouse, -l.quantity, c);
            break;
        // The goods total stays as it is because nothing enters or leaves the business: a quantity
        // of 5 adds 5 to the receiving warehouse and takes 5 from the giving one.
        case StockDocKind::Transfer:
            AdjustWarehouseStock(l.code, warehouse, l.quantity, c);
            AdjustWarehouseStock(l.code, giving, -l.quantity, c);
            break;
        }
        // Price, quantity and amount are copied from the scratch row, not worked out again. The
        // quantity keeps its sign even where stock was reduced; the type tells the direction.
        c->execute("insert into [单据明细] ([货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],"
                   "[金额],[时间],[单位名称]) values(:hdbh,:djlx,:xmbm,:xmmc,:dw,:dj,:sl,:je,:sj,:dwmc)",
                   {{"hdbh", number},
                    {"djlx", info.type},
                    {"xmbm", l.code},
                    {"xmmc", l.name},
                    {"dw", l.unit},
                    {"dj", l.price},
                    {"sl", l.quantity},
                    {"je", l.amount},
                    {"sj", l.chosen},
                    {"dwmc", partner}});
    }
    tx.commit();
    return number;
}

bool PostStockDocument(const StockDocument &doc, QWidget *receivingBox) {
    if (doc.kind == StockDocKind::Transfer && doc.warehouse.trimmed().isEmpty()) {
        ShowMessage("调入仓库不能为空！", MsgIcon::Error);
        if (receivingBox) receivingBox->setFocus();
        return false;
    }
    // Counts the table's rows directly, so the answer does not depend on the state of the grid's
    // dataset.
    if (norviDMForm->mainADOC->scalar("select count(*) from [临时货单]").toLongLong() == 0) {
        ShowMessage("货单内容不能为空！", MsgIcon::Error);
        return false;
    }
    if (!doc.date.isValid()) {
        ShowMessage("填单日期无效！", MsgIcon::Error);
        return false;
    }
    if (!AskOkCancel(StockDocInfo(doc.kind).question)) return false;
    // Only used-up numbers are handled here; other exceptions go on to the caller.
    try {
        WriteStockDocument(doc);
    } catch (const DocumentNumberError &e) {
        // the day's numbers are used up: nothing was written, the window keeps the document
        ShowMessage(e.message(), MsgIcon::Error);
        return false;
    }
    // Closed only after success. A refusal leaves the dataset open, so the window still shows its
    // lines.
    norviDMForm->ADODS_tmphd->close();
    return true;
}
