#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "商品消费汇总表": the report of the sales per item.
class TspxfhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit TspxfhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TspxfhzreportForm *spxfhzreportForm;
