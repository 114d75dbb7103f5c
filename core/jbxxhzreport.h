#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The history of hand-overs: the rows of ADODS_jbxx as the grid shows them, with totals.
class TjbxxhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit TjbxxhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TjbxxhzreportForm *jbxxhzreportForm;
