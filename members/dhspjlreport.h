/*
 * Holds one report layout, set up by the constructor and reused for each preview.
 */
#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "兑换商品记录": Points redemptions of a period.
class TdhspjlreportForm : public QObject {
    Q_OBJECT
public:
    explicit TdhspjlreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TdhspjlreportForm *dhspjlreportForm;
