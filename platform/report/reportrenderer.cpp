/*
 * Lays a report out into pages of items placed in millimetres, without drawing anything.
 * ReportLayout::render passes its bands to a Renderer, which resolves the field columns first and
 * then places bands from the top of the page down. Before a band is added, layoutBand computes its
 * items and final height; if that does not fit, a new page is started and the band laid out again
 * there. Text is measured at one fixed resolution, so line and page breaks do not depend on the
 * device that shows them.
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

namespace {

// Text is measured on a 1200-dpi image so that screen hinting plays no part in the layout.
constexpr double kMeasureDpi = 1200;
constexpr double kMeasurePxPerMm = kMeasureDpi / 25.4;
// Absorbs rounding in summed heights, so a band that fits exactly is not pushed to a new page.
constexpr double kEps = 1e-6;
// Sized-to-text labels get a little room so that a device drawing slightly wider cuts nothing.
constexpr double kAutoSlack = 0.3;

const QImage &measureDevice() {
    // One pixel is enough: the image is there for its resolution, 1200 / 0.0254 = 47244 dots a
    // metre.
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

// Must name whatever reportQFont reads from the font; two fonts with the same key share one cached
// QFont and line height.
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

double reportTextWidth(const ReportFont &font, const QString &text) {
    const QFontMetricsF fm(measureFont(font), &measureDevice());
    double w = 0;
    for (const QString &line : text.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w / kMeasurePxPerMm;
}

double reportLineHeight(const ReportFont &font) {
    static QHash<QString, double> heights;
    const QString key = fontKey(font);
    auto it = heights.constFind(key);
    if (it == heights.constEnd())
        it = heights.insert(key,
                            QFontMetricsF(measureFont(font), &measureDevice()).height() / kMeasurePxPerMm);
    return *it;
}

QStringList reportWrapText(const ReportFont &font, const QString &text, double width) {
    const QFont f = measureFont(font);
    // At least 0.5 mm, so a cell narrower than its insets still gets a positive line width.
    const double lineWidth = std::max(width, 0.5) * kMeasurePxPerMm;
    QStringList out;
    for (const QString &paragraph : text.split('\n')) {
        // An empty line still takes its place, so empty text yields one line, not none.
        if (paragraph.isEmpty()) {
            out << QString();
            continue;
        }
        QTextLayout layout(paragraph, f, &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it is set before the length is
            // read. Trimming drops the space at a break, which would shift centred or
            // right-aligned text.
            line.setLineWidth(lineWidth);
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

// The pointer leads into the page's list and holds until that list is changed.
const RenderedItem *RenderedReport::findText(int page, const QString &text) const {
    if (page < 0 || page >= pages.size()) return nullptr;
    for (const RenderedItem &it : pages[page].items)
        if (it.kind == RenderedItem::Text && it.text == text) return &it;
    return nullptr;
}

// Unlike findText, this also finds boxes and lines.
const RenderedItem *RenderedReport::findNamed(int page, const QString &name) const {
    if (page < 0 || page >= pages.size()) return nullptr;
    for (const RenderedItem &it : pages[page].items)
        if (it.name == name) return &it;
    return nullptr;
}

int RenderedReport::pageOf(const QString &text) const {
    for (int p = 0; p < pages.size(); ++p)
        if (findText(p, text)) return p;
    return -1;
}

namespace {

// Builds one report and is used once, since run() appends to m_out. It keeps a reference to the
// layout, which must outlive it.
class Renderer {
public:
    Renderer(const ReportLayout &layout, const QList<const ReportBand *> &bands)
        : m_layout(layout), m_paper(layout.paper()), m_ds(layout.dataset()) {
        for (const ReportBand *b : bands)
            m_bands[int(b->kind())] = b;
        m_rows = m_ds && m_ds->isActive() ? m_ds->recordCount() : 0;
        resolveFields(bands);
    }

    RenderedReport run() {
        m_out.title = m_layout.title();
        m_out.paper = m_paper;
        startPage();
        place(BandKind::Title, -1);
        place(BandKind::ColumnHeader, -1);
        // A dataset without rows, or one not active, prints no detail at all; with no dataset the
        // band is printed once.
        if (m_ds) {
            for (int r = 0; r < m_rows; ++r)
                place(BandKind::Detail, r);
        } else {
            place(BandKind::Detail, -1); // a slip filled label by label
        }
        place(BandKind::Summary, -1);
        return m_out;
    }

private:
    struct Instance {
        QList<RenderedItem> items;
        double height = 0;
    };

    // Maps each field name to its column once, so a missing column fails before any page is built.
    // With an inactive dataset the map stays empty and data fields come out blank.
    void resolveFields(const QList<const ReportBand *> &bands) {
        if (!m_ds || !m_ds->isActive()) return;
        for (const ReportBand *b : bands)
            for (const auto &e : b->elements()) {
                if (e->fieldName().isEmpty() || m_columns.contains(e->fieldName())) continue;
                const int col = m_ds->fieldIndex(e->fieldName());
                if (col < 0)
                    throw DbError(
                        QStringLiteral("报表字段 [%1] 不在数据集 %2 中").arg(e->fieldName(), m_ds->name()));
                m_columns.insert(e->fieldName(), col);
            }
    }

    void startPage() {
        m_out.pages.append(RenderedPage());
        m_y = m_paper.top;
        m_pageHasBody = false;
    }

    void place(BandKind kind, int row) {
        const ReportBand *band = m_bands[int(kind)];
        if (!band) return;
        Instance inst = layoutBand(*band, row, m_y);
        const double bottom = m_paper.height - m_paper.bottom;
        // With 297 mm paper and a 10 mm bottom margin the limit is 287: a band of 8 mm at 280
        // moves on. A page without a body takes the band whatever its height.
        if (m_y + inst.height > bottom + kEps && m_pageHasBody) {
            startPage();
            // placeHere skips the fit test, so a header cannot start another page, and leaves
            // m_pageHasBody false, so the header alone does not count as a body. A header that is
            // itself moving is not added twice.
            if (kind != BandKind::ColumnHeader) placeHere(BandKind::ColumnHeader, -1);
            // Item positions include the page's y, so they are computed anew.
            inst = layoutBand(*band, row, m_y);
        }
        m_out.pages.last().items.append(inst.items);
        m_y += inst.height;
        // A band too tall for an empty page is printed anyway (cut), rather than pushing pages forever.
        if (kind != BandKind::ColumnHeader) m_pageHasBody = true;
    }

    void placeHere(BandKind kind, int row) {
        const ReportBand *band = m_bands[int(kind)];
        if (!band) return;
        Instance inst = layoutBand(*band, row, m_y);
        m_out.pages.last().items.append(inst.items);
        m_y += inst.height;
    }

    // Bands placed with row -1 show no field value. A number pattern wins over a date pattern; a
    // value that gives no valid date is shown as its plain string.
    QString fieldText(const ReportElement &e, int row) const {
        if (!m_ds || row < 0 || !m_columns.contains(e.fieldName())) return {};
        const int col = m_columns.value(e.fieldName());
        const QVariant v = m_ds->value(row, col);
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
            return dt.isValid() ? FormatDateTime(e.datePattern(), dt) : v.toString();
        }
        return fieldtext::cellText(v, m_ds->fieldType(col));
    }

    // Aggregates run over the whole dataset wherever the band stands, not over the rows of a page.
    // Count needs no field.
    QString expressionText(const ReportElement &e) const {
        double result = 0;
        if (e.aggregate() == ReportElement::Count) {
            result = m_rows;
        } else if (m_ds && m_columns.contains(e.fieldName())) {
            const int col = m_columns.value(e.fieldName());
            int n = 0;
            for (int r = 0; r < m_rows; ++r) {
                const QVariant v = m_ds->value(r, col);
                const double x = fieldtext::toFloat(v);
                switch (e.aggregate()) {
                case ReportElement::Max:
                    // The first row seeds the result: starting from 0, the Max of -5 and -3 would
                    // be 0.
                    result = n == 0 ? x : std::max(result, x);
                    break;
                case ReportElement::Min:
                    result = n == 0 ? x : std::min(result, x);
                    break;
                default:
                    result += x;
                }
                ++n;
            }
            // n counts rows with null values too, so they weigh in the average; no rows give 0.
            if (e.aggregate() == ReportElement::Avg) result = n ? result / n : 0;
        }
        return e.numberPattern().isEmpty() ? FloatToStr(result) : FormatFloat(e.numberPattern(), result);
    }

    // Works in two passes. The first places elements in band coordinates and records how far
    // wrapped text outgrows its declared height; the second shifts or stretches the others by the
    // largest growth, then moves all to paper coordinates. In a 6 mm band with 4 mm lines, three
    // lines in a 6 mm cell need 12: growth is 6, the band becomes 12, and items below the cell
    // move down 6.
    Instance layoutBand(const ReportBand &band, int row, double top) const {
        struct Placed {
            RenderedItem item;
            double declaredBottom = 0;
            double growth = 0;
        };
        const double bandWidth = m_paper.contentWidth();
        QList<Placed> placed;
        double growth = 0;
        double growFrom = band.height(); // items from this height down move with the growth
        for (const auto &ep : band.elements()) {
            const ReportElement &e = *ep;
            if (!e.isVisible()) continue;
            Placed p;
            RenderedItem &it = p.item;
            it.name = e.name();
            it.font = e.reportFont();
            it.alignment = e.alignment();
            it.penStyle = e.penStyle();
            it.penWidth = e.penWidth();
            it.band = band.kind();
            it.row = row;
            if (e.kind() == ReportElement::Shape) {
                if (e.shape() == ReportElement::Line) {
                    it.kind = RenderedItem::Line;
                    const double x2 = e.spansBand() ? bandWidth : e.lineEnd().x();
                    it.line = QLineF(e.x(), e.y(), x2, e.spansBand() ? e.y() : e.lineEnd().y());
                    // Lines get a rect as well, so the second pass can judge their position;
                    // normalized() covers lines drawn upwards or leftwards.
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
            const double inset = e.frame() ? 2 * kReportCellInset : 0;
            const double lineH = reportLineHeight(it.font);
            double x = e.spansBand() ? 0 : e.x();
            double w = e.spansBand() ? bandWidth : e.width();
            bool wrap = e.wraps();
            // A width of 0 sizes the label to its text; a height of 0 below means one line.
            if (w <= 0) {
                w = reportTextWidth(it.font, it.text) + inset + kAutoSlack;
                if (x + w > bandWidth)
                    wrap = true; // a label never runs past the right margin: its text goes on below
            }
            w = std::max(0.0, std::min(w, bandWidth - x));
            double h = e.height() > 0 ? e.height() : lineH;
            if (wrap) {
                const QStringList lines = reportWrapText(it.font, it.text, w - inset);
                it.text = lines.join('\n');
                const double need = lines.size() * lineH;
                if (need > h + kEps) {
                    p.growth = need - h;
                    h = need;
                }
            }
            it.rect = QRectF(x, e.y(), w, h);
            p.declaredBottom = e.y() + h - p.growth;
            if (p.growth > 0) {
                growth = std::max(growth, p.growth);
                growFrom = std::min(growFrom, p.declaredBottom);
            }
            placed << p;
        }

        Instance inst;
        inst.height = band.height() + growth;
        const double x0 = m_paper.left;
        for (Placed &p : placed) {
            RenderedItem &it = p.item;
            // Items starting at or below the highest grown element's old bottom move; framed cells
            // beside it that reach the band's bottom stretch. Shapes have no frame and are not
            // stretched.
            if (growth > 0 && p.growth == 0) {
                if (it.rect.top() >= growFrom - kEps) {
                    it.rect.translate(0, growth);
                    it.line.translate(0, growth);
                } else if (it.frame && it.rect.bottom() >= band.height() - kEps) {
                    it.rect.setBottom(it.rect.bottom() + growth); // boxed cells of a row stay one height
                }
            }
            // A framed cell that grew less makes up the rest: 2 of 6 mm grown, 4 added.
            if (p.growth > 0 && p.growth < growth && it.frame && p.declaredBottom >= band.height() - kEps)
                it.rect.setBottom(it.rect.bottom() + growth - p.growth);
            it.rect.translate(x0, top);
            it.line.translate(x0, top);
            inst.items << it;
        }
        return inst;
    }

    const ReportLayout &m_layout;
    ReportPaper m_paper;
    Dataset *m_ds;
    // Indexed by BandKind, whose values must stay below 4.
    const ReportBand *m_bands[4] = {nullptr, nullptr, nullptr, nullptr};
    QHash<QString, int> m_columns;
    int m_rows = 0;
    RenderedReport m_out;
    double m_y = 0;
    bool m_pageHasBody = false;
};

} // namespace

RenderedReport ReportLayout::render() const {
    QList<const ReportBand *> bands;
    for (const auto &b : m_bands)
        bands << b.get();
    return Renderer(*this, bands).run();
}
