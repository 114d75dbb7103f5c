#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

class Dataset;

// The 58 mm checkout receipt over the checkout's work table: the venue, the number, the table and
// the guest, one line a consumption line, then the total, the card's balance and the cashier.
class TjzdreportForm : public QObject {
    Q_OBJECT
public:
    explicit TjzdreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    struct Content {
        QString venue, phone, address;
        QString billNo, tableNo;
        QString guest;   // "宾客姓名：" + ... as the label reads
        QString balance; // "卡内余额：..." or empty
        QString total;   // 应收金额 as shown
        QString cashier;
    };
    // Fills the labels and sets the paper's length for the rows of `lines`.
    void Fill(const Content &c, Dataset *lines);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TjzdreportForm *jzdreportForm;
