#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "成本分析报表": the computed rows of the cost analysis as the window filters them.
class TcbfxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TcbfxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern TcbfxreportForm *cbfxreportForm;
