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
    // The lines of one checkout bill, previewed (the 列清单 of the members window and the queries).
    void PreviewBill(const QString &zdh);
};

extern TgrxfmxreportForm *grxfmxreportForm;
