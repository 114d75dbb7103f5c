#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "收款员收款明细": the report of the cashier takings.
class TskmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TskmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TskmxreportForm *skmxreportForm;
