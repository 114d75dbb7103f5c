#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The entries of one item of the finance window.
class TfysrmxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TfysrmxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // The period's dates and the print time (now).
    void Fill(const QString &item, const QString &start, const QString &end);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TfysrmxreportForm *fysrmxreportForm;
