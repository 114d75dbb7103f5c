#pragma once
#include <QDate>
#include <QString>

class QWidget;

// A stock document: a purchase (进货), a purchase return (退货), a transfer between warehouses (调拨),
// a loss (报损) or an overflow (报溢), with its number, header, lines and stock movements.
enum class StockDocKind { Purchase, Return, Transfer, Loss, Overflow };

struct StockDocKindInfo {
    QString type;         // [类型] and [单据类型]
    QString prefix;       // of the number
    QString counterTable; // of the issued numbers
    QString question;     // asked before saving
};
const StockDocKindInfo &StockDocInfo(StockDocKind kind);
// The kind of a stored [类型]; false for any other text.
bool StockDocKindOf(const QString &type, StockDocKind *kind);

// A line's amount: price × 100 × quantity rounded half to even, in hundredths.
double LineAmount(double price, double quantity);

// What a document window hands over; the lines are the rows of [临时货单].
struct StockDocument {
    StockDocKind kind = StockDocKind::Purchase;
    QDate date;
    QString partner;   // the supplier of a purchase or return; "本单位" for the others
    QString warehouse; // the chosen one; for a transfer the receiving one (调入)
    QString giving;    // a transfer's giving warehouse (调出)
    QString handler;
    QString remark;
    double due = 0;     // payable (purchase) or receivable (return)
    double settled = 0; // paid or received now
};

// The number a new document would get today; shown and printed only, never recorded.
QString ProvisionalDocumentNumber(StockDocKind kind);

// Writes the counter row, the header, the lines and the stock of each warehouse in one transaction
// and returns the number. Throws DbError with nothing written.
QString WriteStockDocument(const StockDocument &doc);

// The 保存 command: the refusals, the question, then WriteStockDocument. True once the document is
// stored. `receivingBox` takes the focus when a transfer names no receiving warehouse.
bool PostStockDocument(const StockDocument &doc, QWidget *receivingBox = nullptr);
