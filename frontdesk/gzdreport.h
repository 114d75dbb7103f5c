#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// "宾客挂帐表": the credit bills the credit-bill window shows (its search included), one boxed row
// a bill, with the sums of deposit, amount, discount and collected at the end. A4 portrait.
class TgzdreportForm : public QObject {
    Q_OBJECT
public:
    explicit TgzdreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TgzdreportForm *gzdreportForm;
