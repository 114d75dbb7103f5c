/*
 * Shows a paged report on screen, one page at a time, inside a scroll area. The area holds the
 * report, the zoom and the page number; an inner widget, sized by relayout to the zoomed page plus
 * its surround, reads them back when it paints. A change of report or zoom resizes that widget,
 * while a change of page only repaints it. The page's items are fetched at the first request after
 * a change and kept until another page is asked for.
 */
#include "platform/report/reportpreviewarea.h"

#include "platform/report/reportpainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kGap = 12;   // ground around the page, in screen pixels
constexpr int kShadow = 4; // offset of the page's shadow
} // namespace

class ReportPageView : public QWidget {
public:
    explicit ReportPageView(ReportPreviewArea *area) : QWidget(area), m_area(area) {}

protected:
    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        p.setClipRect(e->rect());
        const QSizeF mm = m_area->pageSizeMm();
        const double k = m_area->pixelsPerMm();
        const QRectF paper(kGap, kGap, mm.width() * k, mm.height() * k);
        p.fillRect(paper.translated(kShadow, kShadow), QColor(0, 60, 0));
        p.fillRect(paper, Qt::white);
        const int page = m_area->m_page;
        // A report may have no pages while m_page is 1; then the blank sheet alone is drawn.
        if (page >= 1 && page <= m_area->pageCount()) {
            p.translate(paper.topLeft());
            p.setClipRect(QRectF(QPointF(0, 0), paper.size()), Qt::IntersectClip);
            paintReportPage(&p, m_area->shownPage(), k);
        }
    }

private:
    ReportPreviewArea *m_area;
};

ReportPreviewArea::ReportPreviewArea(QWidget *parent)
    : QScrollArea(parent), m_view(new ReportPageView(this)) {
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidget(m_view);
    relayout();
}

void ReportPreviewArea::setReport(const RenderedReport &report) {
    setReport(PagedReport(report));
}

void ReportPreviewArea::setReport(const PagedReport &report) {
    m_report = report;
    m_shown = RenderedPage();
    // Page numbers start at 1, so 0 matches none and shownPage() must fetch again, even though the
    // new report also opens on page 1.
    m_shownPage = 0;
    m_page = 1;
    relayout();
    Q_EMIT pageChanged(m_page);
}

QSizeF ReportPreviewArea::pageSizeMm() const {
    return QSizeF(m_report.paper().width, m_report.paper().height);
}

const RenderedPage &ReportPreviewArea::shownPage() const {
    if (m_shownPage != m_page) {
        m_shown = m_report.page(m_page - 1);
        m_shownPage = m_page;
    }
    return m_shown;
}

double ReportPreviewArea::pixelsPerMm() const {
    return logicalDpiX() / 25.4 * m_zoom / 100.0;
}

void ReportPreviewArea::setZoom(int percent) {
    // Ignoring an unchanged value also stops a control wired to zoomChanged from calling back and
    // forth.
    if (percent < kMinZoom || percent > kMaxZoom || percent == m_zoom) return;
    m_zoom = percent;
    relayout();
    Q_EMIT zoomChanged(m_zoom);
}

void ReportPreviewArea::zoomToFit() {
    // maximumViewportSize() is the viewport without scroll bars, so bars showing at the old zoom
    // do not shrink the result.
    const QSize avail = maximumViewportSize() - QSize(2 * kGap + kShadow, 2 * kGap + kShadow);
    const QSizeF mm = pageSizeMm();
    const double base = logicalDpiX() / 25.4;
    const double z =
        std::min(avail.width() / (mm.width() * base), avail.height() / (mm.height() * base)) * 100;
    // Rounded down so that the page still fits: 800 × 700 free pixels at 96 dpi for a 210 × 297 mm
    // page give 100.8 and 62.4 percent, and the smaller becomes 62.
    setZoom(std::clamp(int(std::floor(z)), kMinZoom, kMaxZoom));
}

void ReportPreviewArea::zoomToWidth() {
    // The page is usually taller than the area: leave room for the vertical scroll bar.
    const int bar = verticalScrollBar()->sizeHint().width();
    const int avail = maximumViewportSize().width() - 2 * kGap - kShadow - bar;
    const double base = logicalDpiX() / 25.4;
    const double z = avail / (pageSizeMm().width() * base) * 100;
    setZoom(std::clamp(int(std::floor(z)), kMinZoom, kMaxZoom));
}

void ReportPreviewArea::setPageNumber(int page) {
    if (page < 1 || page > pageCount() || page == m_page) return;
    m_page = page;
    // The pages share one paper size, so a repaint is enough.
    m_view->update();
    Q_EMIT pageChanged(m_page);
}

void ReportPreviewArea::relayout() {
    const QSizeF mm = pageSizeMm();
    const double k = pixelsPerMm();
    m_view->resize(int(std::ceil(mm.width() * k)) + 2 * kGap + kShadow,
                   int(std::ceil(mm.height() * k)) + 2 * kGap + kShadow);
    m_view->update();
}
