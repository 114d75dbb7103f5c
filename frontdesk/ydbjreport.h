#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// "宾客预订信息表": the reservations of the list as it is filtered, one boxed row each, on A4.
class TydbjreportForm : public QObject {
    Q_OBJECT
public:
    explicit TydbjreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TydbjreportForm *ydbjreportForm;
