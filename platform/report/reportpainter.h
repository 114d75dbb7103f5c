#pragma once
#include "platform/report/reportrenderer.h"

#include <QFont>
#include <QPageLayout>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

// "宋体" is not installed here: it is drawn with the CJK serif of fonts-noto-cjk. Idempotent.
void ensureReportFonts();

// The font at the size it has on paper, for a device showing `pxPerMm` device pixels a millimetre.
QFont reportQFont(const ReportFont &font, double pxPerMm, const QPaintDevice *device);

// The page layout of the paper, margins left to the report (items are placed from the paper's corner).
QPageLayout reportPageLayout(const ReportPaper &paper);

// Paints one page with the painter's origin at the paper's top-left corner.
void paintReportPage(QPainter *painter, const RenderedPage &page, double pxPerMm);

// Prints pages `fromPage` to `toPage` (1-based; 0 means the last) on a printer, a PDF writer or
// any paged device. With `applyPaper` the device gets the report's paper first; without it the
// paper chosen in a printer set-up stays. False when the device cannot be painted on.
bool printReport(const RenderedReport &report, QPagedPaintDevice *device, bool applyPaper = true,
                 int fromPage = 1, int toPage = 0);
// The same, laying out one page at a time.
bool printReport(const PagedReport &report, QPagedPaintDevice *device, bool applyPaper = true,
                 int fromPage = 1, int toPage = 0);
