/*
 * Turns a report layout and the rows of its dataset into pages of items placed in millimetres, and
 * answers searches in the finished pages. Making a LayoutSource copies the bands, takes the rows,
 * resolves the fields and works out at which step each page starts; the items of a page are built
 * later, when that page is asked for. Both phases go through layoutBand, so the heights used to
 * break pages agree with those drawn. PagedReport hides whether its pages come from such a source
 * or from a report already rendered.
 */
#include "platform/report/reportrenderer.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlvalue.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/format.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Text is measured on a 1200-dpi image so that screen hinting plays no part in the layout.
constexpr double kMeasureDpi = 1200;
constexpr double kMeasurePxPerMm = kMeasureDpi / 25.4;
// Slack in millimetres for comparing sums of heights, so that rounding noise alone does not start
// a page or grow a band.
constexpr double kEps = 1e-6;
// Sized-to-text labels get a little room so that a device drawing slightly wider cuts nothing.
constexpr double kAutoSlack = 0.3;

// Nothing is painted on this image: one pixel is enough, since only its resolution matters to the
// font metrics.
const QImage &measureDevice() {
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // QImage keeps its resolution in dots a metre: 1200 / 0.0254 gives 47244.
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

// Holds the three properties that reportQFont reads. A further one that affects the metrics must
// be added here too, or two different fonts would share one cached entry.
QString fontKey(const ReportFont &f) {
    return f.family + '|' + QString::number(f.pointSize) + (f.bold ? "|b" : "");
}

QFont measureFont(const ReportFont &f) {
    // A report measures the same few fonts thousands of times.
    static QHash<QString, QFont> fonts;
    const QString key = fontKey(f);
    auto it = fonts.constFind(key);
    if (it == fonts.constEnd()) it = fonts.insert(key, reportQFont(f, kMeasurePxPerMm, &measureDevice()));
    return *it;
}

} // namespace

// The width in millimetres of the widest line, as explicit line breaks in the text are honoured.
double reportTextWidth(const ReportFont &font, const QString &text) {
    const QFontMetricsF fm(measureFont(font), &measureDevice());
    double w = 0;
    for (const QString &line : text.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w / kMeasurePxPerMm;
}

// Cached apart from the font, because layoutBand asks for it for each text element of each row.
double reportLineHeight(const ReportFont &font) {
    static QHash<QString, double> heights;
    const QString key = fontKey(font);
    auto it = heights.constFind(key);
    if (it == heights.constEnd())
        it = heights.insert(key,
                            QFontMetricsF(measureFont(font), &measureDevice()).height() / kMeasurePxPerMm);
    return *it;
}

// Returns at least one line, even for an empty text. Blank paragraphs are kept as empty lines, so
// that the count times the line height is the height needed.
QStringList reportWrapText(const ReportFont &font, const QString &text, double width) {
    const QFont f = measureFont(font);
    // A column with no width left is treated as 0.5 mm wide, so that wrapping still has a positive
    // width to work with.
    const double lineWidth = std::max(width, 0.5) * kMeasurePxPerMm;
    QStringList out;
    for (const QString &paragraph : text.split('\n')) {
        if (paragraph.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(paragraph, f, &measureDevice());
        QTextOption option;
        // A word wider than the column is broken inside; otherwise lines end at word boundaries.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            // The space at which a line was broken stays at its end; trimming keeps it from
            // shifting right-aligned or centred text.
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

QStringList RenderedReport::texts(int page) const {
    QStringList out;
    if (page < 0 || page >= pages.size()) return out;
    for (const RenderedItem &it : pages[page].items)
        if (it.kind == RenderedItem::Text) out << it.text;
    return out;
}

// The result points into `pages`, so it holds only as long as that list is left unchanged. The
// first exact match wins.
const RenderedItem *RenderedReport::findText(int page, const QString &text) const {
    if (page < 0 || page >= pages.size()) return nullptr;
    for (const RenderedItem &it : pages[page].items)
        if (it.kind == RenderedItem::Text && it.text == text) return &it;
    return nullptr;
}

const RenderedItem *RenderedReport::findNamed(int page, const QString &name) const {
    if (page < 0 || page >= pages.size()) return nullptr;
    for (const RenderedItem &it : pages[page].items)
        if (it.name == name) return &it;
    return nullptr;
}

// Zero-based, like the page argument of the searches above, or -1 when no page has the text.
int RenderedReport::pageOf(const QString &text) const {
    for (int p = 0; p < pages.size(); ++p)
        if (findText(p, text)) return p;
    return -1;
}

namespace {

// These powers are exact as doubles, so a division by one of them is rounded only once.
constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kShortScale = 9;
constexpr int kMaxScale = 18;

// x as a whole number of 10^-scale: the figure a report shows of it (15 significant digits), at
// the smallest scale that holds it. Stored amounts take the quick way; a computed one (3 × 12.3 as
// 36.900000000000006) is read as the 36.9 it shows.
bool decimalOf(double x, __int128 &units, int &scale) {
    for (int k = 0; k <= kShortScale; ++k) {
        const double m = std::nearbyint(x * kPow10[k]);
        // Just under 2^53 (about 9.007e15), up to which a double holds whole numbers exactly.
        if (std::fabs(m) > 9e15) break;
        // 12.3 fails at scale 0, as 12 is not 12.3, and succeeds at scale 1, as 123 / 10 gives the
        // same double: units 123, scale 1.
        if (m / kPow10[k] == x) {
            units = qint64(m);
            scale = k;
            return true;
        }
    }
    const QByteArray text = QByteArray::number(x, 'g', 15);
    const int e = text.indexOf('e');
    const QByteArray mantissa = e < 0 ? text : text.left(e);
    int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    __int128 digits = 0;
    int decimals = 0;
    bool point = false;
    for (char c : mantissa) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            if (point) ++decimals;
        }
    }
    // 1.5e-12 arrives as digits 15 with one decimal and exponent -12, which makes scale 13. A
    // negative scale means trailing zeros, which the loop below writes out.
    scale = decimals - exponent;
    for (; scale < 0; ++scale)
        digits *= 10;
    // Too fine for the common scale; the caller must then ignore `units` and `scale`.
    if (scale > kMaxScale) return false;
    units = mantissa.startsWith('-') ? -digits : digits;
    return true;
}

} // namespace

// Adds whole numbers at one common decimal scale, so the order of the values and binary fractions
// leave no trace: 0.1 and 0.2 become 1 and 2 at scale 1, and 3 / 10 gives 0.3. An empty list gives
// 0.
double ExactSum(const QList<double> &values) {
    __int128 units = 0;
    int scale = 0;
    double rest = 0; // figures too small for the scale (below 10^-18)
    for (double x : values) {
        __int128 u;
        int k;
        // Infinities and NaN have no decimal form either; through `rest` they still show in the
        // result.
        if (!std::isfinite(x) || !decimalOf(x, u, k)) {
            rest += x;
            continue;
        }
        // Whichever side is coarser is raised. For 12.5 + 0.25 the total goes from 125 at scale 1
        // to 1250 at scale 2, and adding 25 gives 1275, or 12.75.
        for (; scale < k; ++scale)
            units *= 10;
        for (int i = k; i < scale; ++i)
            u *= 10;
        units += u;
    }
    const __int128 limit = __int128(1) << 53;
    double sum;
    // Below 2^53 the total converts to a double without loss, and kPow10 covers the scale.
    if (scale <= kShortScale && units > -limit && units < limit) {
        sum = double(qint64(units)) / kPow10[scale]; // one correctly rounded division
    } else {
        // Larger or finer totals are written as decimal text and parsed, which again rounds once.
        QByteArray digits;
        __int128 a = units < 0 ? -units : units;
        do {
            digits.prepend(char('0' + int(a % 10)));
            a /= 10;
        } while (a > 0);
        // At least one digit must stand before the point: 5 at scale 12 is padded to 13 digits and
        // becomes 0.000000000005.
        while (digits.size() <= scale)
            digits.prepend('0');
        digits.insert(digits.size() - scale, '.');
        if (units < 0) digits.prepend('-');
        sum = digits.toDouble();
    }
    return sum + rest;
}

// --- PagedReport ---

class PagedReport::Source {
public:
    virtual ~Source() = default;
    virtual QString title() const = 0;
    virtual const ReportPaper &paper() const = 0;
    virtual int pageCount() const = 0;
    // Zero-based. Returned by value because a source may build the page on the spot; an index
    // outside the report gives an empty page in both sources.
    virtual RenderedPage page(int index) const = 0;
};

namespace {

// Keeps its own copy of a finished report, so the caller's may change or go away.
class RenderedSource : public PagedReport::Source {
public:
    explicit RenderedSource(const RenderedReport &r) : m_report(r) {}
    QString title() const override { return m_report.title; }
    const ReportPaper &paper() const override { return m_report.paper; }
    int pageCount() const override { return m_report.pageCount(); }
    RenderedPage page(int index) const override {
        return index >= 0 && index < m_report.pages.size() ? m_report.pages[index] : RenderedPage();
    }

private:
    RenderedReport m_report;
};

// A band as it was when the report was made: a preview outlives the next filling of its layout.
struct BandCopy {
    BandKind kind = BandKind::Title;
    double height = 0;
    // Left untouched once the source is built: m_expressions uses the addresses of these elements
    // as keys.
    std::vector<ReportElement> elements;
    bool fixedHeight = true; // no element whose text decides the band's height
};

// The layout's bands in print order: title (first page), column header (every page), a detail band
// a row, summary (last page). A step is one band placed; a page starts at a step.
class LayoutSource : public PagedReport::Source {
public:
    // The order matters. Resolving fields needs the copied bands, heights that depend on text need
    // the rows and columns, and page breaks need the final paper height.
    explicit LayoutSource(const ReportLayout &layout) : m_title(layout.title()), m_paper(layout.paper()) {
        for (BandKind kind : {BandKind::Title, BandKind::ColumnHeader, BandKind::Detail, BandKind::Summary}) {
            const ReportBand *b = layout.band(kind);
            if (!b) continue;
            BandCopy &c = m_bands[int(kind)].emplace();
            c.kind = kind;
            c.height = b->height();
            for (const auto &e : b->elements()) {
                c.elements.push_back(*e);
                const bool text = e->kind() != ReportElement::Shape;
                // The same test decides in layoutBand which elements a height-only pass may skip;
                // the two must change together.
                if (e->isVisible() && text && (e->wraps() || e->width() <= 0)) c.fixedHeight = false;
            }
        }
        Dataset *ds = layout.dataset();
        // A dataset that is not active still counts as bound: it has no rows, so no detail band is
        // printed.
        m_bound = ds != nullptr;
        if (ds && ds->isActive()) {
            m_data = ds->rows();
            m_rows = m_data.count();
            resolveFields();
        }
        if (layout.paperGrows()) growPaper();
        paginate();
    }

    QString title() const override { return m_title; }
    const ReportPaper &paper() const override { return m_paper; }
    int pageCount() const override { return int(m_pageStarts.size()); }

    RenderedPage page(int index) const override {
        RenderedPage out;
        if (index < 0 || index >= pageCount()) return out;
        const int begin = m_pageStarts[index];
        const int end = index + 1 < pageCount() ? m_pageStarts[index + 1] : stepCount();
        double y = m_paper.top;
        // A later page repeats the column header unless it starts with the header's own step.
        // paginate() reserves the height under the same condition, and the two must agree.
        if (index > 0 && stepKind(begin) != BandKind::ColumnHeader) place(out, BandKind::ColumnHeader, -1, y);
        for (int s = begin; s < end; ++s)
            place(out, stepKind(s), stepRow(s), y);
        return out;
    }

private:
    struct Instance {
        QList<RenderedItem> items;
        double height = 0;
    };

    int detailSteps() const { return m_bound ? m_rows : 1; } // unbound: a slip filled label by label
    // The title, column header and summary each take one step, even when the layout lacks the
    // band. With 3 rows there are 6 steps: 0 title, 1 header, 2 to 4 detail, 5 summary.
    int stepCount() const { return 3 + detailSteps(); }
    BandKind stepKind(int s) const {
        if (s == 0) return BandKind::Title;
        if (s == 1) return BandKind::ColumnHeader;
        return s < 2 + detailSteps() ? BandKind::Detail : BandKind::Summary;
    }
    // -1 stands for no row, for which fieldText gives an empty text.
    int stepRow(int s) const { return m_bound && stepKind(s) == BandKind::Detail ? s - 2 : -1; }

    const BandCopy *bandOf(BandKind kind) const {
        const auto &b = m_bands[int(kind)];
        return b ? &*b : nullptr;
    }

    // A band of fixed height needs no text measured, which keeps page breaking quick over many
    // rows.
    double heightOf(const BandCopy &band, int row) const {
        return band.fixedHeight ? band.height : layoutBand(band, row, 0, false).height;
    }

    void growPaper() {
        double need = m_paper.top + m_paper.bottom;
        for (int s = 0; s < stepCount(); ++s)
            if (const BandCopy *b = bandOf(stepKind(s))) need += heightOf(*b, stepRow(s));
        // A need of 120.04 mm becomes 120.1. Taking off kEps first keeps 120.0000000001 at 120.0
        // instead of going up a tenth.
        m_paper.height = std::max(m_paper.height, std::ceil(need * 10 - kEps) / 10); // in tenths of a mm
    }

    // Where each page starts: a band that does not fit below what the page holds goes on the next
    // page, under the column header again; a band too tall for an empty page is printed anyway (cut),
    // rather than pushing pages forever.
    void paginate() {
        // The first page starts at step 0 whatever follows, so a report from a layout has at least
        // one page.
        m_pageStarts = {0};
        const double bottom = m_paper.height - m_paper.bottom;
        const BandCopy *header = bandOf(BandKind::ColumnHeader);
        const double headerHeight = header ? heightOf(*header, -1) : 0;
        double y = m_paper.top;
        // True once the page holds something besides the column header. Without it a band taller
        // than the page would start new pages without end.
        bool hasBody = false;
        for (int s = 0; s < stepCount(); ++s) {
            const BandKind kind = stepKind(s);
            const BandCopy *band = bandOf(kind);
            if (!band) continue;
            const double h = heightOf(*band, stepRow(s));
            // With 10 mm margins on 297 mm paper, a title of 20, a header of 8 and rows of 6, rows
            // begin at 38 and 41 of them end at 284. The next would reach 290, past 287, so page
            // two starts at step 43 with its first row at 18.
            if (y + h > bottom + kEps && hasBody) {
                m_pageStarts.push_back(s);
                y = m_paper.top;
                hasBody = false;
                if (kind != BandKind::ColumnHeader) y += headerHeight;
            }
            y += h;
            if (kind != BandKind::ColumnHeader) hasBody = true;
        }
    }

    // Looks each field name up once, so that rows are read by column number. A name the dataset
    // lacks stops the report here instead of printing blank cells; without an active dataset
    // nothing is looked up.
    void resolveFields() {
        for (const auto &b : m_bands) {
            if (!b) continue;
            for (const ReportElement &e : b->elements) {
                if (e.fieldName().isEmpty() || m_columns.contains(e.fieldName())) continue;
                const int col = m_data.fieldIndex(e.fieldName());
                if (col < 0)
                    throw DbError(QStringLiteral("报表字段 [%1] 不在数据集 %2 中")
                                      .arg(e.fieldName(), m_data.datasetName()));
                m_columns.insert(e.fieldName(), col);
            }
        }
    }

    // Moves `y` on by the height the band really took, growth included, so the next band follows
    // directly below.
    void place(RenderedPage &page, BandKind kind, int row, double &y) const {
        const BandCopy *band = bandOf(kind);
        if (!band) return;
        Instance inst = layoutBand(*band, row, y, true);
        page.items.append(inst.items);
        y += inst.height;
    }

    // A null value prints as nothing, not as zero. A number pattern takes precedence over a date
    // pattern, and without either the column's type decides the text.
    QString fieldText(const ReportElement &e, int row) const {
        if (row < 0 || row >= m_rows || !m_columns.contains(e.fieldName())) return {};
        const int col = m_columns.value(e.fieldName());
        const QVariant v = m_data.value(row, col);
        if (v.isNull() || !v.isValid()) return {};
        if (!e.numberPattern().isEmpty()) return FormatFloat(e.numberPattern(), fieldtext::toFloat(v));
        if (!e.datePattern().isEmpty()) {
            QDateTime dt;
            if (v.typeId() == QMetaType::QDateTime)
                dt = v.toDateTime();
            else if (v.typeId() == QMetaType::QDate)
                dt = QDateTime(v.toDate(), QTime(0, 0));
            else
                dt = sqlvalue::parseDateTime(v.toString());
            // Text that cannot be read as a date is shown as it stands.
            return dt.isValid() ? FormatDateTime(e.datePattern(), dt) : v.toString();
        }
        return fieldtext::cellText(v, m_data.fieldType(col));
    }

    // Worked out once: the summary of a year's lines is asked for by every look at its page.
    QString expressionText(const ReportElement &e) const {
        auto it = m_expressions.constFind(&e);
        if (it == m_expressions.constEnd()) it = m_expressions.insert(&e, computeExpression(e));
        return *it;
    }

    // Works over the whole dataset, not the rows of one page. Count is the number of rows whatever
    // the field holds; for the others a field that was not resolved gives 0.
    QString computeExpression(const ReportElement &e) const {
        double result = 0;
        if (e.aggregate() == ReportElement::Count) {
            result = m_rows;
        } else if (m_columns.contains(e.fieldName())) {
            const int col = m_columns.value(e.fieldName());
            QList<double> xs;
            xs.reserve(m_rows);
            for (int r = 0; r < m_rows; ++r)
                xs << fieldtext::toFloat(m_data.value(r, col));
            switch (e.aggregate()) {
            case ReportElement::Max:
                result = xs.isEmpty() ? 0 : *std::max_element(xs.cbegin(), xs.cend());
                break;
            case ReportElement::Min:
                result = xs.isEmpty() ? 0 : *std::min_element(xs.cbegin(), xs.cend());
                break;
            case ReportElement::Avg:
                // `xs` has one entry a row, so rows with a null value count in the divisor too.
                result = xs.isEmpty() ? 0 : ExactSum(xs) / xs.size();
                break;
            default:
                result = ExactSum(xs);
            }
        }
        return e.numberPattern().isEmpty() ? FloatToStr(result) : FormatFloat(e.numberPattern(), result);
    }

    // The band's items at `top`; with `items` false only its height is worked out.
    Instance layoutBand(const BandCopy &band, int row, double top, bool items) const {
        struct Placed {
            RenderedItem item;
            // The bottom before growth: the position the element was designed to end at.
            double declaredBottom = 0;
            double growth = 0;
        };
        const double bandWidth = m_paper.contentWidth();
        QList<Placed> placed;
        double growth = 0;
        double growFrom = band.height; // items from this height down move with the growth
        for (const ReportElement &e : band.elements) {
            if (!e.isVisible()) continue;
            // Shapes and fixed-width text without wrapping cannot grow, so leaving them out does
            // not change the height.
            if (!items && (e.kind() == ReportElement::Shape || (!e.wraps() && e.width() > 0))) continue;
            Placed p;
            RenderedItem &it = p.item;
            it.name = e.name();
            it.font = e.reportFont();
            it.alignment = e.alignment();
            it.penStyle = e.penStyle();
            it.penWidth = e.penWidth();
            it.band = band.kind;
            it.row = row;
            if (e.kind() == ReportElement::Shape) {
                if (e.shape() == ReportElement::Line) {
                    it.kind = RenderedItem::Line;
                    const double x2 = e.spansBand() ? bandWidth : e.lineEnd().x();
                    it.line = QLineF(e.x(), e.y(), x2, e.spansBand() ? e.y() : e.lineEnd().y());
                    // Normalized so that bottom() is the lower end even for a line drawn upwards.
                    it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
                } else {
                    it.kind = RenderedItem::Box;
                    it.rect = QRectF(e.x(), e.y(), std::min(e.width(), bandWidth - e.x()), e.height());
                }
                p.declaredBottom = it.rect.bottom();
                placed << p;
                continue;
            }
            it.kind = RenderedItem::Text;
            it.frame = e.frame();
            switch (e.kind()) {
            case ReportElement::DataField:
                it.text = fieldText(e, row);
                break;
            case ReportElement::Expression:
                it.text = expressionText(e);
                break;
            default:
                it.text = e.text();
            }
            // Both sides together; paintReportPage takes one kReportCellInset off each side of a
            // framed text, so the wrap width must allow for two.
            const double inset = e.frame() ? 2 * kReportCellInset : 0;
            const double lineH = reportLineHeight(it.font);
            double x = e.spansBand() ? 0 : e.x();
            double w = e.spansBand() ? bandWidth : e.width();
            bool wrap = e.wraps();
            if (w <= 0) {
                w = reportTextWidth(it.font, it.text) + inset + kAutoSlack;
                if (x + w > bandWidth)
                    wrap = true; // a label never runs past the right margin: its text goes on below
            }
            w = std::max(0.0, std::min(w, bandWidth - x));
            // An element without a height of its own is one line high.
            double h = e.height() > 0 ? e.height() : lineH;
            if (wrap) {
                const QStringList lines = reportWrapText(it.font, it.text, w - inset);
                it.text = lines.join('\n');
                const double need = lines.size() * lineH;
                // Three lines of 4 mm in a cell of 5 mm need 12: the growth is 7 and the cell
                // becomes 12 high. Text that fits leaves the declared height alone.
                if (need > h + kEps) {
                    p.growth = need - h;
                    h = need;
                }
            }
            it.rect = QRectF(x, e.y(), w, h);
            p.declaredBottom = e.y() + h - p.growth;
            if (p.growth > 0) {
                // The largest growth counts, not the sum, since cells side by side grow together.
                // growFrom ends at the highest declared bottom among the cells that grew.
                growth = std::max(growth, p.growth);
                growFrom = std::min(growFrom, p.declaredBottom);
            }
            placed << p;
        }

        Instance inst;
        inst.height = band.height + growth;
        if (!items) return inst;
        const double x0 = m_paper.left;
        for (Placed &p : placed) {
            RenderedItem &it = p.item;
            if (growth > 0 && p.growth == 0) {
                // What starts below a grown cell moves down by the full growth, keeping clear of
                // the text. The line moves with the rectangle because lines are painted from
                // `line`.
                if (it.rect.top() >= growFrom - kEps) {
                    it.rect.translate(0, growth);
                    it.line.translate(0, growth);
                } else if (it.frame && it.rect.bottom() >= band.height - kEps) {
                    it.rect.setBottom(it.rect.bottom() + growth); // boxed cells of a row stay one height
                }
            }
            // A framed cell that grew less than the tallest gets the difference: with growths of 7
            // and 4 mm the second is stretched by 3, and the bottoms meet again.
            if (p.growth > 0 && p.growth < growth && it.frame && p.declaredBottom >= band.height - kEps)
                it.rect.setBottom(it.rect.bottom() + growth - p.growth);
            // From band coordinates to paper coordinates: the left margin across and the band's
            // top down.
            it.rect.translate(x0, top);
            it.line.translate(x0, top);
            inst.items << it;
        }
        return inst;
    }

    QString m_title;
    ReportPaper m_paper;
    // Indexed by the value of BandKind; an empty place is a band the layout does not have.
    std::optional<BandCopy> m_bands[4];
    bool m_bound = false;
    Dataset::Rows m_data;
    int m_rows = 0;
    QHash<QString, int> m_columns;
    // For each page the step it starts with, in rising order; a page ends where the next one
    // starts.
    std::vector<int> m_pageStarts;
    // Filled on first use from const methods, during page breaking or when a page is built.
    mutable QHash<const ReportElement *, QString> m_expressions;
};

} // namespace

// Wraps an empty report, so that the methods below have a source to call.
PagedReport::PagedReport() : PagedReport(RenderedReport{}) {}

PagedReport::PagedReport(const RenderedReport &rendered) : d(std::make_shared<RenderedSource>(rendered)) {}

QString PagedReport::title() const {
    return d->title();
}

const ReportPaper &PagedReport::paper() const {
    return d->paper();
}

int PagedReport::pageCount() const {
    return d->pageCount();
}

RenderedPage PagedReport::page(int index) const {
    return d->page(index);
}

// Builds the pages one after another and holds them all at once; page() is the lighter way to look
// at a single one.
RenderedReport PagedReport::renderAll() const {
    RenderedReport out;
    out.title = title();
    out.paper = paper();
    for (int p = 0; p < pageCount(); ++p)
        out.pages.append(page(p));
    return out;
}

// The rows are taken and the pages broken here, so a field missing from the dataset throws DbError
// from this call and not from page().
PagedReport ReportLayout::paginate() const {
    return PagedReport(std::make_shared<LayoutSource>(*this));
}

RenderedReport ReportLayout::render() const {
    return paginate().renderAll();
}
