#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The document headers of the query as listed (type and number filters applied).
class TdjhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit TdjhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(const QString &period); // "查询日期：" + period; the print time is now
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TdjhzreportForm *djhzreportForm;
