#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QObject>

// The printed stock document, shared by the four document windows: their lines in [临时货单].
class TcgjhreportForm : public QObject {
    Q_OBJECT
public:
    explicit TcgjhreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // The window's printed title, its date text and the number it shows.
    void Fill(const QString &title, const QString &dateText, const QString &number);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TcgjhreportForm *cgjhreportForm;
