#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

class ThbdlForm;

// The hand-over slip: one title band of caption and value pairs, filled label by label.
class TjbxxreportForm : public QObject {
    Q_OBJECT
public:
    explicit TjbxxreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // Takes the figures of the hand-over window; the hand-over time is now.
    void Fill(const ThbdlForm &window);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TjbxxreportForm *jbxxreportForm;
