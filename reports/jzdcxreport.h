#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "结帐状态表": the report of the checkout-bill states.
class TjzdcxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TjzdcxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TjzdcxreportForm *jzdcxreportForm;
