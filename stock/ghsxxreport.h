#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The supplier list as the supplier grid shows it (its search filter applied).
class TghsxxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TghsxxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TghsxxreportForm *ghsxxreportForm;
