#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "日营业报表": the report of the daily bills.
class TryybbreportForm : public QObject {
    Q_OBJECT
public:
    explicit TryybbreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TryybbreportForm *ryybbreportForm;
