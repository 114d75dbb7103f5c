#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "员工提成明细表": the report of the commission lines of one employee.
class TygtcmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TygtcmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TygtcmxreportForm *ygtcmxreportForm;
