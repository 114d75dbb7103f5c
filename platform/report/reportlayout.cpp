/*
 * Builds the description of a banded report in memory; nothing is drawn here. A ReportLayout owns
 * its bands and each band owns its elements through unique_ptr, so references handed out stay
 * valid while more are added and end with the layout. Named elements are also entered in the
 * layout's own list, which makes a name unique across all bands, not just within one. Create the
 * bands before calling table, since it fills only those that exist.
 */
#include "platform/report/reportlayout.h"

#include <QRegularExpression>

#include <stdexcept>

// The values run width, height, left, top, right, bottom. A side margin of 15 leaves a content
// area of 180 by 277 mm.
ReportPaper ReportPaper::a4Portrait(double sideMargin) {
    return ReportPaper{210, 297, sideMargin, 10, sideMargin, 10};
}

ReportPaper ReportPaper::a4Landscape(double sideMargin) {
    // Width and height are swapped, which is all landscape() looks at. A side margin of 15 leaves
    // 267 by 190 mm.
    return ReportPaper{297, 210, sideMargin, 10, sideMargin, 10};
}

ReportPaper ReportPaper::slip58(double length) {
    // The content width is 58 - 8 - 5 = 45 mm whatever the length.
    return ReportPaper{58, length, 8, 5, 5, 5};
}

// --- ReportElement ---

ReportElement &ReportElement::at(double x, double y) {
    m_x = x;
    m_y = y;
    return *this;
}

ReportElement &ReportElement::size(double width, double height) {
    m_width = width;
    m_height = height;
    return *this;
}

ReportElement &ReportElement::geometry(double x, double y, double width, double height) {
    return at(x, y).size(width, height);
}

// Replaces only the horizontal alignment and keeps the vertical one. A later align() undoes the
// centring but not the spanning.
ReportElement &ReportElement::centeredInBand() {
    m_spansBand = true;
    m_x = 0;
    m_align = (m_align & Qt::AlignVertical_Mask) | Qt::AlignHCenter;
    return *this;
}

// Sets both properties: font(12) on a bold element turns bold off, while fontSize(12) keeps it.
ReportElement &ReportElement::font(double pointSize, bool bold) {
    m_font.pointSize = pointSize;
    m_font.bold = bold;
    return *this;
}

ReportElement &ReportElement::fontSize(double pointSize) {
    m_font.pointSize = pointSize;
    return *this;
}

ReportElement &ReportElement::bold(bool on) {
    m_font.bold = on;
    return *this;
}

ReportElement &ReportElement::fontFamily(const QString &family) {
    m_font.family = family;
    return *this;
}

// Replaces the whole alignment. A flag without a vertical part gets vertical centring, so
// Qt::AlignRight becomes AlignRight | AlignVCenter.
ReportElement &ReportElement::align(Qt::Alignment a) {
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    m_align = a;
    return *this;
}

// The sides are a bit mask that replaces the earlier one: FrameTop | FrameBottom is 2 + 8 = 10.
ReportElement &ReportElement::framed(int sides) {
    m_frame = sides;
    return *this;
}

// Leaving out the width sets it back to 0.2 mm, even after an earlier call gave another.
ReportElement &ReportElement::pen(Qt::PenStyle style, double widthMm) {
    m_penStyle = style;
    m_penWidth = widthMm;
    return *this;
}

ReportElement &ReportElement::numberFormat(const QString &pattern) {
    m_numberFormat = pattern;
    return *this;
}

ReportElement &ReportElement::dateFormat(const QString &pattern) {
    m_dateFormat = pattern;
    return *this;
}

ReportElement &ReportElement::wrap(bool on) {
    m_wrap = on;
    return *this;
}

ReportElement &ReportElement::setText(const QString &text) {
    m_text = text;
    return *this;
}

// Makes "[金额]" and " 金额 " the same name. One pair of brackets is removed, and spaces inside it
// stay.
static QString bareFieldName(QString name) {
    name = name.trimmed();
    if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2);
    return name;
}

ReportElement &ReportElement::setField(const QString &fieldName) {
    m_field = bareFieldName(fieldName);
    return *this;
}

ReportElement &ReportElement::setVisible(bool on) {
    m_visible = on;
    return *this;
}

// Fills in the aggregate and field before the missing-field check, so a throw there leaves the
// element half changed; expression() therefore tries the text on a probe first.
void ReportElement::parseExpression(const QString &expr) {
    // Group 1 is the function, group 2 the optional bracketed field. "count", "count()" and
    // "SUM([a])" match; "sum(a)", "sum([])" and "sum([a]+[b])" do not.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(sum|count|max|min|avg)\s*(?:\(\s*(\[[^\]]+\])?\s*\))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(expr);
    if (!m.hasMatch()) throw std::invalid_argument("report expression not understood: " + expr.toStdString());
    const QString fn = m.captured(1).toLower();
    m_aggregate = fn == "sum" ? Sum : fn == "count" ? Count : fn == "max" ? Max : fn == "min" ? Min : Avg;
    m_field = bareFieldName(m.captured(2));
    // "sum" alone matches the pattern but is refused here; only count works without a field.
    if (m_field.isEmpty() && m_aggregate != Count)
        throw std::invalid_argument("report expression needs a field: " + expr.toStdString());
    m_expression = expr.trimmed();
}

// --- ReportBand ---

ReportElement &ReportBand::add(ReportElement::Kind kind, const QString &name) {
    // The constructor is private, open to this class as a friend but not to std::make_unique.
    std::unique_ptr<ReportElement> e(new ReportElement(kind, name));
    // Registered before the band takes the element: a duplicate name throws here, e frees the
    // element and the band stays unchanged. Unnamed elements are not registered, so there can be
    // many.
    if (!name.isEmpty()) m_layout->registerName(name, e.get());
    m_elements.push_back(std::move(e));
    return *m_elements.back();
}

ReportElement &ReportBand::label(const QString &name, const QString &text) {
    return add(ReportElement::Label, name).setText(text);
}

ReportElement &ReportBand::text(const QString &text) {
    return add(ReportElement::Label, {}).setText(text);
}

ReportElement &ReportBand::field(const QString &fieldName, const QString &name) {
    return add(ReportElement::DataField, name).setField(fieldName);
}

ReportElement &ReportBand::expression(const QString &expr, const QString &name) {
    ReportElement probe(ReportElement::Expression, name);
    probe.parseExpression(expr); // a bad expression adds nothing
    ReportElement &e = add(ReportElement::Expression, name);
    e.parseExpression(expr);
    // Only a starting value; table() sets the column's own alignment over it.
    e.m_align = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

ReportElement &ReportBand::rectangle(double x, double y, double width, double height) {
    ReportElement &e = add(ReportElement::Shape, {});
    e.m_shape = ReportElement::Rectangle;
    return e.geometry(x, y, width, height);
}

ReportElement &ReportBand::line(double x1, double y1, double x2, double y2) {
    ReportElement &e = add(ReportElement::Shape, {});
    e.m_shape = ReportElement::Line;
    e.m_x = x1;
    e.m_y = y1;
    // The end is a point in band coordinates, not an offset, so a later at() moves only the start.
    e.m_lineEnd = QPointF(x2, y2);
    return e;
}

ReportElement &ReportBand::hline(double y, Qt::PenStyle style) {
    // Both ends lie at x 0; the full width comes from m_spansBand, so no paper width is needed
    // here.
    ReportElement &e = line(0, y, 0, y);
    e.m_spansBand = true;
    return e.pen(style);
}

// --- ReportLayout ---

ReportLayout::ReportLayout(const QString &title) : m_title(title) {}

// Keeps at most one band of each kind. The height counts only on creation: detail(5) followed by
// detail(8) leaves 5, and setHeight is the way to change it.
ReportBand &ReportLayout::bandOf(BandKind kind, double height) {
    if (ReportBand *b = band(kind)) return *b;
    m_bands.push_back(std::unique_ptr<ReportBand>(new ReportBand(this, kind, height)));
    return *m_bands.back();
}

ReportBand &ReportLayout::titleBand(double height) {
    return bandOf(BandKind::Title, height);
}
ReportBand &ReportLayout::columnHeader(double height) {
    return bandOf(BandKind::ColumnHeader, height);
}
ReportBand &ReportLayout::detail(double height) {
    return bandOf(BandKind::Detail, height);
}
ReportBand &ReportLayout::summary(double height) {
    return bandOf(BandKind::Summary, height);
}

ReportBand *ReportLayout::band(BandKind kind) const {
    for (const auto &b : m_bands)
        if (b->kind() == kind) return b.get();
    return nullptr;
}

// x is the running left edge: from 10, columns 20 and 30 wide start at 10 and 30. Cells take the
// band heights of this moment, so a later setHeight does not resize them.
void ReportLayout::table(double x, const QList<ReportColumn> &columns) {
    ReportBand *header = band(BandKind::ColumnHeader);
    ReportBand *rows = band(BandKind::Detail);
    ReportBand *sums = band(BandKind::Summary);
    for (const ReportColumn &c : columns) {
        if (header) header->text(c.title).geometry(x, 0, c.width, header->height()).framed().alignCenter();
        if (rows) {
            // A column without a field still gets a framed empty cell, which keeps the grid
            // closed.
            ReportElement &e = c.field.isEmpty() ? rows->text({}) : rows->field(c.field);
            e.geometry(x, 0, c.width, rows->height()).framed().align(c.alignment);
            if (!c.numberFormat.isEmpty()) e.numberFormat(c.numberFormat);
        }
        if (sums) {
            // A total takes precedence over summaryText and needs a field: an empty one gives
            // "sum([])", which throws.
            ReportElement &e =
                c.isTotal ? sums->expression("sum([" + c.field + "])") : sums->text(c.summaryText);
            e.geometry(x, 0, c.width, sums->height()).framed().align(c.alignment);
            if (c.isTotal && !c.numberFormat.isEmpty()) e.numberFormat(c.numberFormat);
        }
        x += c.width;
    }
}

// The list only borrows the pointer; the band owns the element. Names are compared exactly,
// including case.
void ReportLayout::registerName(const QString &name, ReportElement *e) {
    if (find(name)) throw std::invalid_argument("report element named twice: " + name.toStdString());
    m_names.append({name, e});
}

ReportElement *ReportLayout::find(const QString &name) const {
    for (const auto &p : m_names)
        if (p.first == name) return p.second;
    return nullptr;
}

// Never returns null, unlike find(), which suits names that may be absent.
ReportElement *ReportLayout::label(const QString &name) const {
    if (ReportElement *e = find(name)) return e;
    throw std::invalid_argument("no report element named " + name.toStdString());
}
