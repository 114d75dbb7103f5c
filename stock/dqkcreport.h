#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

class Dataset;

// The current stock as the query lists it, with the warehouse in the header.
class TdqkcreportForm : public QObject {
    Q_OBJECT
public:
    explicit TdqkcreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(Dataset *rows, const QString &warehouse); // the print time is now
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TdqkcreportForm *dqkcreportForm;
