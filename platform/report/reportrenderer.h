#pragma once
#include "platform/report/reportlayout.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

// Space kept between the text of a framed cell and its frame, in mm.
inline constexpr double kReportCellInset = 0.6;

// One positioned item of a laid-out page; rectangles in mm from the paper's top-left corner.
struct RenderedItem {
    enum Kind { Text, Box, Line };
    Kind kind = Text;
    QString name; // the element's name, empty for unnamed elements
    QString text; // lines of wrapped text are joined by '\n'
    QRectF rect;
    QLineF line; // Line items
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = FrameNone; // framed sides of a Text item
    Qt::PenStyle penStyle = Qt::SolidLine;
    double penWidth = 0.2;
    BandKind band = BandKind::Title;
    int row = -1; // index of the dataset row a detail item shows
};

struct RenderedPage {
    QList<RenderedItem> items;
};

struct RenderedReport {
    QString title;
    ReportPaper paper;
    QList<RenderedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Texts of a page (0-based), in the order they were laid out.
    QStringList texts(int page) const;
    // First text item of the page with exactly that text, or with that element name.
    const RenderedItem *findText(int page, const QString &text) const;
    const RenderedItem *findNamed(int page, const QString &name) const;
    // Page (0-based) holding a text, -1 when none does.
    int pageOf(const QString &text) const;
};

// Text width and line height in mm of a report font, the same for every device.
double reportTextWidth(const ReportFont &font, const QString &text);
double reportLineHeight(const ReportFont &font);
// Lines of text broken to fit the width (mm); a line too long for any break is cut by characters.
QStringList reportWrapText(const ReportFont &font, const QString &text, double width);

// A report laid out a page at a time. Its page breaks are found when it is made (a band of fixed
// height is not laid out to be measured), the items of a page only when that page is asked for, so
// a year's lines cost what the page shown costs. It keeps its own copy of the layout and shares the
// rows of the dataset as they were, so it stays as it was made while the window goes on.
class PagedReport {
public:
    PagedReport();
    // Pages already laid out.
    explicit PagedReport(const RenderedReport &rendered);

    QString title() const;
    const ReportPaper &paper() const;
    int pageCount() const;
    // 0-based; an empty page for one the report does not have.
    RenderedPage page(int index) const;
    RenderedReport renderAll() const;

    class Source;

private:
    friend class ReportLayout;
    explicit PagedReport(std::shared_ptr<const Source> source) : d(std::move(source)) {}
    std::shared_ptr<const Source> d;
};

// The exact sum of the figures as a report shows them (15 significant digits; stored amounts are at
// cents or short decimals), without the noise of adding binary fractions: 31 × 28.80 is 892.8.
double ExactSum(const QList<double> &values);
