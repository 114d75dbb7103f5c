#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The document lines of the goods query as listed (type and name filters applied).
class TdjmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TdjmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(const QString &period); // "查询日期：" + period; the print time is now
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TdjmxreportForm *djmxreportForm;
