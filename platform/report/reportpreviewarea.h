#pragma once
#include "platform/report/reportrenderer.h"

#include <QScrollArea>

class ReportPageView;

// Shows one page of a rendered report at a zoom, on a green ground; scrolls when the page is larger
// than the area.
class ReportPreviewArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 2000;

    explicit ReportPreviewArea(QWidget *parent = nullptr);

    void setReport(const RenderedReport &report);
    // Only the page shown is laid out, and only it is kept.
    void setReport(const PagedReport &report);
    const PagedReport &report() const { return m_report; }

    int zoom() const { return m_zoom; }
    // Percent of the actual size; a value outside 2..2000 is ignored.
    void setZoom(int percent);
    // The whole page in the area, or the page's width in the area.
    void zoomToFit();
    void zoomToWidth();

    int pageCount() const { return m_report.pageCount(); }
    // The items of the page shown.
    const RenderedPage &shownPage() const;
    int pageNumber() const { return m_page; }
    // 1-based; a page that the report does not have is ignored.
    void setPageNumber(int page);

    // Screen pixels a millimetre at the current zoom.
    double pixelsPerMm() const;

Q_SIGNALS:
    void zoomChanged(int percent);
    void pageChanged(int page);

private:
    friend class ReportPageView;
    void relayout();
    QSizeF pageSizeMm() const;

    PagedReport m_report;
    mutable RenderedPage m_shown;
    mutable int m_shownPage = 0;
    int m_zoom = 100;
    int m_page = 1;
    ReportPageView *m_view;
};
