#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "商品消费明细表": the report of the sold lines.
class TspxfmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TspxfmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TspxfmxreportForm *spxfmxreportForm;
