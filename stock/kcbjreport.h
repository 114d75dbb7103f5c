#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The stock-alarm list as shown.
class TkcbjreportForm : public QObject {
    Q_OBJECT
public:
    explicit TkcbjreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(); // the print time is now
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TkcbjreportForm *kcbjreportForm;
