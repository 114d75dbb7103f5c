/*
 * Draws report items, which are placed in millimetres, through a Qt painter onto the screen or a
 * paged device. One scale, the device pixels in a millimetre, runs through the drawing:
 * printReport derives it from the device's resolution and passes it with each page to
 * paintReportPage, which applies it to positions, pen widths and font sizes alike. The font and
 * paper helpers turn the report's own descriptions into Qt's types, and the family substitution is
 * registered before a font is built.
 */
#include "platform/report/reportpainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {
const QString kCjkSerif = QStringLiteral("Noto Serif CJK SC");
} // namespace

void ensureReportFonts() {
    // reportQFont comes through here for each font it builds; the flag keeps the lookup to the
    // first call.
    static bool done = false;
    if (done) return;
    done = true;
    if (!QFont::substitutes(kReportFontFamily).contains(kCjkSerif))
        QFont::insertSubstitution(kReportFontFamily, kCjkSerif);
}

QFont reportQFont(const ReportFont &font, double pxPerMm, const QPaintDevice *device) {
    ensureReportFonts();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    // A 12-point font is 4.23 mm high: at 3.78 pixels a millimetre that is 16 pixels, and on a
    // 96-dpi device 16 × 72 / 96 gives 12 points again. At twice the scale it is 24 points.
    const double pixels = font.pointSize * 25.4 / 72.0 * pxPerMm;
    QFont f(font.family);
    f.setPointSizeF(std::max(0.5, pixels * 72.0 / dpi));
    f.setBold(font.bold);
    // Outlines unhinted: the same text takes the same share of the line at every zoom and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPageLayout reportPageLayout(const ReportPaper &paper) {
    const bool landscape = paper.landscape();
    // QPageSize takes the upright size and the orientation turns it: landscape paper of 297 × 210
    // mm is passed as 210 × 297. ExactMatch keeps an odd size from becoming a near standard one.
    const QSizeF portrait(std::min(paper.width, paper.height), std::max(paper.width, paper.height));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

static QPen itemPen(const RenderedItem &it, double pxPerMm) {
    const double w = it.penWidth * pxPerMm;
    QPen pen(Qt::black, w < 1.0 ? 0.0 : w, it.penStyle); // thinner than a device pixel: one pixel
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Edges on whole device pixels, so that the shared edge of two neighbouring cells is one line.
static double snap(double mm, double k) {
    return std::round(mm * k);
}

static QRectF snapped(const QRectF &mm, double k) {
    const double l = snap(mm.left(), k), t = snap(mm.top(), k);
    // The width comes from two snapped edges; rounded on its own it could put the right edge a
    // pixel off the neighbour's left one.
    return QRectF(l, t, snap(mm.right(), k) - l, snap(mm.bottom(), k) - t);
}

void paintReportPage(QPainter *painter, const RenderedPage &page, double k) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setBrush(Qt::NoBrush);
    for (const RenderedItem &it : page.items) {
        const QRectF r = snapped(it.rect, k);
        switch (it.kind) {
        case RenderedItem::Box:
            painter->setPen(itemPen(it, k));
            painter->drawRect(r);
            break;
        case RenderedItem::Line:
            painter->setPen(itemPen(it, k));
            painter->drawLine(QLineF(snap(it.line.x1(), k), snap(it.line.y1(), k), snap(it.line.x2(), k),
                                     snap(it.line.y2(), k)));
            break;
        case RenderedItem::Text: {
            if (!it.text.isEmpty()) {
                painter->save();
                painter->setFont(reportQFont(it.font, k, painter->device()));
                painter->setPen(Qt::black);
                const double inset = it.frame ? kReportCellInset * k : 0;
                const QRectF textRect = r.adjusted(inset, 0, -inset, 0);
                // The clip reaches 0.2 mm past the cell, so slightly wide glyphs survive but long
                // text stays out of the neighbours. TextDontClip leaves the cutting to this clip,
                // and IntersectClip keeps the caller's clip in force.
                painter->setClipRect(r.adjusted(-0.2 * k, -0.2 * k, 0.2 * k, 0.2 * k), Qt::IntersectClip);
                painter->drawText(textRect, int(it.alignment) | Qt::TextDontClip, it.text);
                painter->restore();
            }
            if (it.frame) {
                painter->setPen(itemPen(it, k));
                if (it.frame & FrameTop) painter->drawLine(r.topLeft(), r.topRight());
                if (it.frame & FrameBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
                if (it.frame & FrameLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
                if (it.frame & FrameRight) painter->drawLine(r.topRight(), r.bottomRight());
            }
            break;
        }
        }
    }
    painter->restore();
}

bool printReport(const RenderedReport &report, QPagedPaintDevice *device, bool applyPaper, int fromPage,
                 int toPage) {
    return printReport(PagedReport(report), device, applyPaper, fromPage, toPage);
}

bool printReport(const PagedReport &report, QPagedPaintDevice *device, bool applyPaper, int fromPage,
                 int toPage) {
    ensureReportFonts();
    if (applyPaper) {
        device->setPageLayout(reportPageLayout(report.paper()));
    } else {
        // Size and orientation stay as chosen; full page mode puts the origin at the paper's
        // corner instead of the margin's.
        QPageLayout layout = device->pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        device->setPageLayout(layout);
    }
    const int last = toPage <= 0 ? report.pageCount() : std::min(toPage, report.pageCount());
    const int first = std::max(1, fromPage);
    QPainter painter;
    if (!painter.begin(device)) return false;
    const double k = device->logicalDpiX() / 25.4;
    for (int p = first; p <= last; ++p) {
        // begin() has already opened the first sheet, so only later pages ask for a new one.
        if (p > first) device->newPage();
        paintReportPage(&painter, report.page(p - 1), k);
    }
    painter.end();
    return true;
}
