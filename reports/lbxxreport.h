#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

#include <memory>

class Dataset;

// "来 宾 信 息": the bills of guests in the venue or gone, bound to the page's list before each
// preview; the period at the left and the number of guests at the right.
class TlbxxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TlbxxreportForm(QObject *parent = nullptr);

    void bind(Dataset *ds);
    ReportLayout &report() { return *QuickRep1; }

    std::unique_ptr<ReportLayout> QuickRep1;

    void QuickRep1Preview();
};

extern TlbxxreportForm *lbxxreportForm;
