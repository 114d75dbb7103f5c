#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

class Dataset;

// The venue's name, telephone and address as the slips print them.
struct VenueData {
    QString name, phone, address;
};
VenueData VenueSlipData();

// The 58 mm retail slip of a counter sale over its cart: the venue, one line a cart row, the
// totals, the amount paid and the change, the number, the cashier and the time.
class TlsdreportForm : public QObject {
    Q_OBJECT
public:
    explicit TlsdreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // Fills the labels and sets the paper's length for the cart's rows.
    void Fill(const VenueData &venue, Dataset *cartRows, const QString &paid, const QString &change,
              const QString &saleNo, const QString &cashier);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TlsdreportForm *lsdreportForm;
