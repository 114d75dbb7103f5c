/*
 * Declares the transfer report: a layout built once in the constructor and shown on request by
 * QuickRep1Preview.
 */
#pragma once
#include "platform/report/reportlayout.h"

#include <QObject>

// "会员转帐汇总表": Stored-value transfers of a period.
class ThyzzhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit ThyzzhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void QuickRep1Preview();
};

extern ThyzzhzreportForm *hyzzhzreportForm;
