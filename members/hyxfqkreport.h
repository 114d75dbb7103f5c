#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "会员消费情况": Member bills of a period, with the period and the author below the title.
class ThyxfqkreportForm : public QObject {
    Q_OBJECT
public:
    explicit ThyxfqkreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern ThyxfqkreportForm *hyxfqkreportForm;
