#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "服务生提成统计表": the report of the commission per employee.
class TygtctjreportForm : public QObject {
    Q_OBJECT
public:
    explicit TygtctjreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TygtctjreportForm *ygtctjreportForm;
