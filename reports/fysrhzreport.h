#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The entry summary of the finance window, as listed.
class TfysrhzreportForm : public QObject {
    Q_OBJECT
public:
    explicit TfysrhzreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // The period's dates and the print time (now).
    void Fill(const QString &start, const QString &end);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TfysrhzreportForm *fysrhzreportForm;
