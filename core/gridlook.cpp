/*
 * Paints grid cells by hand: the selection highlight, optional row stripes, check boxes for
 * Boolean columns, edge lines, and a text colour derived from the row's own values. ApplyGridLook
 * installs a painter on a DBGrid that holds its own copy of the look, and that painter hands its
 * cells to DrawStripedGridCell. An unselected text cell gets its colour from rowTextColour, which
 * reads the row's fields by name through small lookup helpers. Nothing is kept between paints
 * except that copy and the grid's "gridLook" property.
 */
#include "core/gridlook.h"

#include "platform/db/dataset.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

// A grid without a dataset, or a dataset without the field, gives an invalid QVariant, which
// rowText turns into an empty string.
QVariant rowValue(const DBGrid *grid, int row, const QString &field) {
    const Dataset *ds = grid->dataSource();
    const int i = ds ? ds->fieldIndex(field) : -1;
    return i >= 0 ? ds->value(row, i) : QVariant();
}

bool hasField(const DBGrid *grid, const QString &field) {
    return grid->dataSource() && grid->dataSource()->fieldIndex(field) >= 0;
}

QString rowText(const DBGrid *grid, int row, const QString &field) {
    return rowValue(grid, row, field).toString();
}

double rowFloat(const DBGrid *grid, int row, const QString &field) {
    return fieldtext::toFloat(rowValue(grid, row, field));
}

// A row's colour never fails: a grid without the named columns keeps the default colour
// rather than raising an error on every repaint.
QColor rowTextColour(const DBGrid *grid, int row, GridLook::RowColours colours) {
    switch (colours) {
    case GridLook::NoColours:
        return {};
    case GridLook::F1:
        return rowText(grid, row, QStringLiteral("预订状态")) == QStringLiteral("预订中")
                   ? QColor(0, 0, 255)
                   : QColor(128, 128, 128);
    case GridLook::F2: {
        // Amounts are compared at cents, so a sum of parts that equals its total is settled.
        const auto differs = [&](const char *due, const char *paid) {
            // A pair counts only when the dataset has both of its fields, so a grid with just 应付帐款
            // and 已付帐款 is judged on those alone. There, 100.00 due against 80.00 paid turns the
            // row red.
            const QString d = QString::fromUtf8(due), p = QString::fromUtf8(paid);
            return hasField(grid, d) && hasField(grid, p) &&
                   !SameMoney(rowFloat(grid, row, d), rowFloat(grid, row, p));
        };
        return differs("应付帐款", "已付帐款") || differs("应收帐款", "已收帐款") ? QColor(255, 0, 0)
                                                                                  : QColor(0, 0, 0);
    }
    // The comparison is strict, so stock that has just reached the alarm level is already red: 5
    // against 5 is red, 6 against 5 is black.
    case GridLook::F3:
        return rowFloat(grid, row, QStringLiteral("当前库存")) >
                       rowFloat(grid, row, QStringLiteral("报警库存"))
                   ? QColor(0, 0, 0)
                   : QColor(255, 0, 0);
    case GridLook::F4: {
        static const QStringList red{QStringLiteral("[收入类]"), QStringLiteral("[支出类]"),
                                     QStringLiteral("[总利润]")};
        // Names are matched whole, and the two leading spaces belong to them; a name stored
        // without its indent would fall through to black.
        static const QStringList navy{QStringLiteral("  利润率"), QStringLiteral("  销售收入"),
                                      QStringLiteral("  其它收入"), QStringLiteral("  销售成本"),
                                      QStringLiteral("  其它支出")};
        const QString name = rowText(grid, row, QStringLiteral("项目名称"));
        if (red.contains(name)) return QColor(255, 0, 0);
        if (navy.contains(name)) return QColor(0, 0, 128);
        return QColor(0, 0, 0);
    }
    case GridLook::F5:
        return rowText(grid, row, QStringLiteral("消费项目")).contains(QStringLiteral("(退)"))
                   ? QColor(255, 0, 0)
                   : QColor(0, 0, 0);
    }
    return {};
}

// A pen of width 0 is cosmetic, one pixel wide at any painter scale. QRect's bottom and right
// edges lie inside the cell, and leaving out the top and left keeps neighbouring cells from
// drawing a double line.
void drawEdgeLines(QPainter *p, const QRect &r) {
    p->setPen(QPen(gridlook::kEdgeLine, 0));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
}

void drawCheckBox(DBGrid *grid, QPainter *p, const QRect &r, bool checked, const QColor &clear) {
    p->fillRect(r, clear);
    QStyleOptionButton opt;
    opt.initFrom(grid);
    const int w = grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, grid);
    const int h = grid->style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, grid);
    // Centres the style's indicator in the cell: with a cell 60 wide starting at x = 100 and an
    // indicator 16 wide, the box starts at 100 + 44 / 2 = 122.
    opt.rect = QRect(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h);
    opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, grid);
}

} // namespace

QString GridLook::name() const {
    // Indexed by the Cells enum, so the letters must stay in the order of its values.
    static const char *const cells[] = {"L", "T", "O", "C"};
    QString s = QStringLiteral("%1 / %2").arg(selected == S1 ? "S1" : "S2", cells[this->cells]);
    if (colours != NoColours) {
        // The number is the enum value, which works because NoColours is 0 and F1 is 1. S2 with T
        // and F5 reads "S2 / T, F5", while S1 with L and F5 drops the L and reads "S1 / F5".
        const QString f = QStringLiteral("F%1").arg(int(colours));
        // A row-colour grid on plain lines is named by its colours alone.
        s = this->cells == L ? s.left(s.size() - 1) + f : s + QStringLiteral(", ") + f;
    }
    return s;
}

void DrawStripedGridCell(DBGrid *grid, QPainter *painter, const QRect &rect, int row, int column,
                         bool selected, bool, const GridLook &look) {
    const bool checkColumn = look.cells == GridLook::C && grid->columnType(column) == FieldType::Boolean;
    // Selection wins over stripes and row colours: this branch returns before either is worked
    // out, and before the edge lines.
    if (selected) {
        painter->fillRect(rect, gridlook::kSelectedFill);
        if (checkColumn) {
            drawCheckBox(grid, painter, rect, fieldtext::toFloat(grid->cellValue(row, column)) != 0,
                         gridlook::kSelectedFill);
            return;
        }
        painter->setPen(look.selected == GridLook::S1 ? gridlook::kSelectedText : gridlook::kSelectedTextS2);
        painter->setFont(grid->font());
        // The stored figure itself, without the column's number pattern, so the exact value shows.
        painter->drawText(rect.adjusted(2, 2, 0, 0), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
                          fieldtext::cellText(grid->cellValue(row, column), grid->columnType(column)));
        return;
    }
    if (checkColumn) {
        drawCheckBox(grid, painter, rect, fieldtext::toFloat(grid->cellValue(row, column)) != 0,
                     grid->palette().color(QPalette::Base));
        return;
    }
    QColor brush;
    // Rows count from 0, so row 0 takes kOddStripe and row 1 kEvenStripe. For the other cell
    // styles the brush stays an invalid QColor.
    if (look.cells == GridLook::T) brush = (row + 1) % 2 == 1 ? gridlook::kOddStripe : gridlook::kEvenStripe;
    grid->defaultDrawColumnCell(painter, rect, row, column, false, brush,
                                rowTextColour(grid, row, look.colours));
    drawEdgeLines(painter, rect);
}

void ApplyGridLook(DBGrid *grid, const GridLook &look) {
    // The look draws each cell's own edge lines; the view's grey ones would double them.
    grid->setShowGrid(false);
    grid->setProperty("gridLook", look.name());
    // The look is captured by value because the painter outlives this call and the caller's
    // GridLook may be a temporary.
    grid->setCellPainter(
        [look](DBGrid *g, QPainter *p, const QRect &r, int row, int column, bool selected, bool focused) {
            DrawStripedGridCell(g, p, r, row, column, selected, focused, look);
        });
}

void FitDocumentNumbers(DBGrid *grid) {
    grid->setFitTextFields(kDocumentNumberFields);
}
