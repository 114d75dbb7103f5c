#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "月营业报表": the report of the takings per day.
class TyyybbreportForm : public QObject {
    Q_OBJECT
public:
    explicit TyyybbreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TyyybbreportForm *yyybbreportForm;
