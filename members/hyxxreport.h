#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "会员信息表": The members list as the grid shows it, with the count and the totals.
class ThyxxreportForm : public QObject {
    Q_OBJECT
public:
    explicit ThyxxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern ThyxxreportForm *hyxxreportForm;
