#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

class DBGrid;
class QPainter;
class QRect;

// The owner-drawn look shared by every grid: how the selected cell is painted, how the other
// cells are, and whether the text takes a colour from the row's values.
struct GridLook {
    enum Selected { S1, S2 };  // selected-cell text red / dark grey
    enum Cells { L, T, O, C }; // lines; striped lines; lines only; check boxes
    enum RowColours {
        NoColours,
        F1,
        F2,
        F3,
        F4,
        F5
    }; // reservations, documents, alarm, statement, bill lines

    Selected selected = S1;
    Cells cells = L;
    RowColours colours = NoColours;

    QString name() const; // "S1 / T, F5": kept on the grid as its "gridLook" property
};

namespace gridlook {
inline const QColor kSelectedFill{50, 255, 50};
inline const QColor kSelectedText{255, 50, 50};
inline const QColor kSelectedTextS2{50, 50, 50};
inline const QColor kEdgeLine{255, 150, 50};
inline const QColor kOddStripe{211, 232, 207};
inline const QColor kEvenStripe{255, 255, 255};
} // namespace gridlook

// Paints one cell of the grid; row is the index of the row in the grid's dataset (its record
// number is row + 1), column the grid column.
void DrawStripedGridCell(DBGrid *grid, QPainter *painter, const QRect &rect, int row, int column,
                         bool selected, bool focused, const GridLook &look);

// Gives the grid the look: every cell drawn by DrawStripedGridCell with it.
void ApplyGridLook(DBGrid *grid, const GridLook &look);

// The fields that hold bill and document numbers ("ZD202701030001"): a day's numbers differ only
// in their last digits, so a grid shows them whole.
inline const QStringList kDocumentNumberFields{QStringLiteral("帐单号"), QStringLiteral("结帐单号"),
                                               QStringLiteral("单号"), QStringLiteral("货单编号"),
                                               QStringLiteral("单据号")};

// The grid's bill and document number columns widen to their longest text, never narrower
// than the width the window gives them.
void FitDocumentNumbers(DBGrid *grid);
