/*
 * Declares a report whose layout is built once in the constructor and whose labels are filled
 * before the preview.
 */
#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "会员充值汇总表": Stored-value top-ups of a period.
class ThyczhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit ThyczhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern ThyczhzreportForm *hyczhzreportForm;
