#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The receivables and payables of the stock documents of a period.
class TysyfhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit TysyfhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // The period's dates and the print time (now).
    void Fill(const QString &start, const QString &end);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TysyfhzreportForm *ysyfhzreportForm;
