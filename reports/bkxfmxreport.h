#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

#include <memory>

class Dataset;

// "在/离店宾客消费明细": consumption lines of guests in the venue or gone, bound to the page's list
// before each preview.
class TbkxfmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TbkxfmxreportForm(QObject *parent = nullptr);

    // Binds the title, the amount field (summed) and the time field to the list.
    void bind(Dataset *ds, const QString &title, const QString &amountField, const QString &timeField);
    ReportLayout &report() { return *QuickRep1; }

    std::unique_ptr<ReportLayout> QuickRep1;

    void QuickRep1Preview();
};

extern TbkxfmxreportForm *bkxfmxreportForm;
