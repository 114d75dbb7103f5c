#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "个人消费明细": The lines of one checkout bill.
class TgrxfmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TgrxfmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TgrxfmxreportForm *grxfmxreportForm;
