#pragma once
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class Dataset;
struct RenderedReport;
class PagedReport;

// Paper and margins in millimetres.
struct ReportPaper {
    double width = 210;
    double height = 297;
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;

    // A4 with top and bottom margins of 10 mm and equal side margins.
    static ReportPaper a4Portrait(double sideMargin);
    static ReportPaper a4Landscape(double sideMargin);
    // A slip 58 mm wide: margins top 5, bottom 5, left 8, right 5.
    static ReportPaper slip58(double length);

    double contentWidth() const { return width - left - right; }
    double contentHeight() const { return height - top - bottom; }
    bool landscape() const { return width > height; }
};

// The font family every report uses; mapped to the installed CJK serif (see ensureReportFonts).
inline const QString kReportFontFamily = QStringLiteral("宋体");

struct ReportFont {
    QString family = kReportFontFamily;
    double pointSize = 9;
    bool bold = false;
    bool operator==(const ReportFont &) const = default;
};

enum class BandKind { Title, ColumnHeader, Detail, Summary };

// Sides of a framed cell.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// One element of a band: a label, a data field, an expression or a shape. Positions are in mm
// from the band's top-left corner. The setters return the element so that declarations chain.
class ReportElement {
public:
    enum Kind { Label, DataField, Expression, Shape };
    enum ShapeKind { Rectangle, Line };
    enum Aggregate { Sum, Count, Max, Min, Avg };

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

    // Geometry. A width of 0 sizes a label or field to its text; a height of 0 is one text line.
    ReportElement &at(double x, double y);
    ReportElement &size(double width, double height);
    ReportElement &geometry(double x, double y, double width, double height);
    // Spans the whole width of the band, text centred (titles).
    ReportElement &centeredInBand();

    ReportElement &font(double pointSize, bool bold = false);
    ReportElement &fontSize(double pointSize);
    ReportElement &bold(bool on = true);
    ReportElement &fontFamily(const QString &family);

    ReportElement &align(Qt::Alignment a);
    ReportElement &alignLeft() { return align(Qt::AlignLeft | Qt::AlignVCenter); }
    ReportElement &alignCenter() { return align(Qt::AlignCenter); }
    ReportElement &alignRight() { return align(Qt::AlignRight | Qt::AlignVCenter); }

    ReportElement &framed(int sides = FrameAll);
    // Line style and width (mm) of frames, lines and rectangles.
    ReportElement &pen(Qt::PenStyle style, double widthMm = 0.2);

    // Display of numbers ("0.00", FormatFloat) and of date-times ("yy-mm-dd hh:nn", FormatDateTime).
    ReportElement &numberFormat(const QString &pattern);
    ReportElement &dateFormat(const QString &pattern);
    // Long text wraps within the width and the band grows to hold it.
    ReportElement &wrap(bool on = true);

    ReportElement &setText(const QString &text);
    ReportElement &setField(const QString &fieldName);
    ReportElement &setVisible(bool on);

    QString text() const { return m_text; }
    QString fieldName() const { return m_field; }
    QString expressionText() const { return m_expression; }
    Aggregate aggregate() const { return m_aggregate; }
    ShapeKind shape() const { return m_shape; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    QPointF lineEnd() const { return m_lineEnd; }
    bool spansBand() const { return m_spansBand; }
    const ReportFont &reportFont() const { return m_font; }
    Qt::Alignment alignment() const { return m_align; }
    int frame() const { return m_frame; }
    Qt::PenStyle penStyle() const { return m_penStyle; }
    double penWidth() const { return m_penWidth; }
    QString numberPattern() const { return m_numberFormat; }
    QString datePattern() const { return m_dateFormat; }
    bool wraps() const { return m_wrap; }
    bool isVisible() const { return m_visible; }

private:
    friend class ReportBand;
    ReportElement(Kind kind, const QString &name) : m_kind(kind), m_name(name) {}
    void parseExpression(const QString &expr);

    Kind m_kind;
    QString m_name;
    QString m_text;
    QString m_field;
    QString m_expression;
    Aggregate m_aggregate = Sum;
    ShapeKind m_shape = Rectangle;
    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    QPointF m_lineEnd;
    bool m_spansBand = false;
    ReportFont m_font;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    int m_frame = FrameNone;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    double m_penWidth = 0.2;
    QString m_numberFormat;
    QString m_dateFormat;
    bool m_wrap = false;
    bool m_visible = true;
};

class ReportLayout;

// A horizontal strip of the page; it spans the content width between the margins.
class ReportBand {
public:
    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }

    ReportElement &label(const QString &name, const QString &text = {});
    ReportElement &label(const char *name, const QString &text = {}) {
        return label(QString::fromUtf8(name), text);
    }
    // An unnamed label holding fixed text.
    ReportElement &text(const QString &text);
    ReportElement &field(const QString &fieldName, const QString &name = {});
    // "sum([字段])", also count, max, min and avg; over every row the report prints.
    ReportElement &expression(const QString &expr, const QString &name = {});
    ReportElement &rectangle(double x, double y, double width, double height);
    ReportElement &line(double x1, double y1, double x2, double y2);
    // A horizontal line across the whole band at height y.
    ReportElement &hline(double y, Qt::PenStyle style = Qt::SolidLine);

    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }

private:
    friend class ReportLayout;
    ReportBand(ReportLayout *layout, BandKind kind, double height)
        : m_layout(layout), m_kind(kind), m_height(height) {}
    ReportElement &add(ReportElement::Kind kind, const QString &name);

    ReportLayout *m_layout;
    BandKind m_kind;
    double m_height;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

// One column of a boxed table: a header cell, a detail cell and a summary cell side by side.
//   ReportColumn("金额", "金额", px(80)).total().format("0.00")
struct ReportColumn {
    ReportColumn(const QString &title, const QString &field, double width)
        : title(title), field(field), width(width) {}
    // Fixed summary text ("合计：", "----").
    ReportColumn &summary(const QString &text) {
        summaryText = text;
        return *this;
    }
    // The summary cell is sum([field]).
    ReportColumn &total() {
        isTotal = true;
        return *this;
    }
    // Number format of the detail and total cells, e.g. "0.00".
    ReportColumn &format(const QString &pattern) {
        numberFormat = pattern;
        return *this;
    }
    ReportColumn &align(Qt::Alignment a) {
        alignment = a;
        return *this;
    }

    QString title;
    QString field; // empty leaves the detail cell blank
    double width;
    QString summaryText;
    bool isTotal = false;
    QString numberFormat;
    Qt::Alignment alignment = Qt::AlignCenter;
};

// A banded report: title (first page), column header (every page), one detail band per row of
// the bound dataset, summary (last page). Without a dataset the detail band prints once, so
// single-record slips are filled label by label.
class ReportLayout {
public:
    explicit ReportLayout(const QString &title = {});
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString &t) { m_title = t; }

    ReportPaper &paper() { return m_paper; }
    const ReportPaper &paper() const { return m_paper; }
    void setPaper(const ReportPaper &p) { m_paper = p; }
    void setPaperLength(double mm) { m_paper.height = mm; }
    // A slip off a roll: one page, at least the paper's length and as long as what it holds.
    void setPaperGrows(bool on) { m_paperGrows = on; }
    bool paperGrows() const { return m_paperGrows; }

    // Each returns the band of that kind, made with the given height when missing.
    ReportBand &titleBand(double height);
    ReportBand &columnHeader(double height);
    ReportBand &detail(double height);
    ReportBand &summary(double height);
    ReportBand *band(BandKind kind) const;

    // Cells of a boxed table from x (mm), into the column-header, detail and summary bands that exist.
    void table(double x, const QList<ReportColumn> &columns);

    // The rows printed are the dataset's filtered rows; its current row is left alone.
    void setDataset(Dataset *ds) { m_dataset = ds; }
    Dataset *dataset() const { return m_dataset; }

    // The element with that name; an unknown name throws std::invalid_argument.
    ReportElement *label(const QString &name) const;
    ReportElement *label(const char *name) const { return label(QString::fromUtf8(name)); }
    ReportElement *find(const QString &name) const;

    // Lays the rows out on pages; throws DbError when a bound field is not in the dataset.
    RenderedReport render() const;
    // The same pages, each laid out when it is asked for (see PagedReport).
    PagedReport paginate() const;

private:
    friend class ReportBand;
    ReportBand &bandOf(BandKind kind, double height);
    void registerName(const QString &name, ReportElement *e);

    QString m_title;
    ReportPaper m_paper;
    bool m_paperGrows = false;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    Dataset *m_dataset = nullptr;
    QList<QPair<QString, ReportElement *>> m_names;
};

// Screen pixels of the 96-dpi layouts the venue's reports were first drawn in, as millimetres.
constexpr double px(double pixels) {
    return pixels * 25.4 / 96.0;
}
