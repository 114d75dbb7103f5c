#pragma once
#include "platform/db/field.h"

#include <QColor>
#include <QTableView>
#include <QVector>

#include <functional>

class Dataset;
class DatasetModel;
class QPainter;

// One column of a grid: built from a field of the dataset when it opens; a window may change
// titles, widths and visibility and then call DBGrid::applyColumns(). A requery, a filter or a
// reopen with the same fields keeps them; other fields rebuild them with the defaults.
struct DBGridColumn {
    QString fieldName;
    QString title; // defaults to the field name
    int width = 64;
    bool visible = true;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // of the cells; numbers default right
    bool readOnly = false;                                      // when the grid allows editing
    QString displayFormat; // a number pattern such as "0.00"; empty shows the field's own text
    // Shown at least as wide as its widest cell text (width stays the least width): for bill and
    // document numbers, whose rows of one day differ only in their last digits.
    bool fitText = false;
};

// A table view bound to a Dataset. The grid's current row is the dataset's current row, both
// ways; the grid shows the dataset's filtered rows and reads them lazily, so large sets scroll
// freely. Grid column i is field i of the dataset.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    // Paints one cell. row is an index into the dataset's filtered rows (record number row + 1),
    // column a grid column. selected: the current cell, or any cell of the current row with
    // whole-row selection. focused: the current cell while the grid has the keyboard focus.
    using CellPainter = std::function<void(DBGrid *grid, QPainter *painter, const QRect &rect, int row,
                                           int column, bool selected, bool focused)>;

    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    void setDataSource(Dataset *ds);
    Dataset *dataSource() const { return m_ds; }

    // Columns. column() and columnByField() throw DbError for a column that does not exist;
    // columnIndex() returns -1 instead.
    QVector<DBGridColumn> &columns() { return m_columns; }
    const QVector<DBGridColumn> &columns() const { return m_columns; }
    int columnCount() const { return m_columns.size(); }
    DBGridColumn &column(int i);
    DBGridColumn &columnByField(const QString &fieldName);
    int columnIndex(const QString &fieldName) const;
    void applyColumns();    // pushes titles, widths, visibility and alignment to the view
    void centerAllTitles(); // every title centred, then applied
    // The columns of these fields fit their text (fitText), also after the columns are rebuilt
    // for other fields; applied at once.
    void setFitTextFields(const QStringList &fieldNames);
    QStringList fitTextFields() const { return m_fitTextFields; }
    // The width that shows the column's widest cell text whole in the grid's font, margins
    // included; 0 for a column without rows.
    int textFitWidth(int column) const;

    // Whole-row selection (the current row is highlighted across all columns).
    void setRowSelect(bool on);
    bool rowSelect() const { return m_rowSelect; }
    // In-place editing; off by default. An edited cell is written to the current row and posted.
    void setEditing(bool on);
    bool editing() const { return m_editing; }

    // The current column (grid column index, -1 when there is none) and its field.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    Field selectedField() const;

    // Cell contents: the stored value and the field's display text.
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    FieldType columnType(int column) const;

    // Owner drawing. The painter, when set, is called for every cell instead of the default
    // drawing; it may call defaultDrawColumnCell() first and then paint over.
    void setCellPainter(CellPainter painter);
    bool hasCellPainter() const { return bool(m_painter); }
    virtual void drawColumnCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                                bool focused);
    // The grid's own drawing of a cell: background (the given brush colour, else the grid's base
    // or, for a selected cell, highlight colour), then the display text in the grid's font with
    // the column's alignment and a 2-pixel margin, in the given text colour or the palette's.
    void defaultDrawColumnCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                               const QColor &background = {}, const QColor &text = {});

    DatasetModel *datasetModel() const { return m_model; }

Q_SIGNALS:
    void cellClick(int column); // mouse released on a data cell
    void dblClick();
    void colEnter(int column); // the current column became column
    void colExit(int column);  // the current column is leaving column

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class DBGridDelegate;
    void onRowsReset();
    void onDatasetCurrentChanged(int row);
    void rebuildColumns();
    void syncSelectionToDataset();

    Dataset *m_ds = nullptr;
    DatasetModel *m_model;
    QVector<DBGridColumn> m_columns;
    QStringList m_fieldNames; // of the last build, to keep a window's layout over requeries
    QStringList m_fitTextFields;
    CellPainter m_painter;
    bool m_rowSelect = false;
    bool m_editing = false;
    bool m_syncing = false;
    int m_pressColumn = -1;
    int m_lastColumn = -1;
};
