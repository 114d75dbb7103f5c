/*
 * Shows a Dataset's rows in a table view and keeps the view's current cell and the dataset's
 * current row in step. A model reset rebuilds or keeps the column list, hands it to the model and
 * the header through applyColumns, and puts the current cell back on the dataset's row. Moves go
 * both ways: currentChanged sends the view's row to the dataset, syncSelectionToDataset brings the
 * dataset's row to the view, and m_syncing stops one from setting off the other. Painting goes
 * from the delegate to drawColumnCell, then to the painter set on the grid or to the default one.
 */
#include "platform/ui/dbgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/guard.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

class DBGridDelegate : public QStyledItemDelegate {
public:
    explicit DBGridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        painter->save();
        painter->setClipRect(option.rect);
        m_grid->drawColumnCell(painter, option.rect, index.row(), index.column(),
                               option.state & QStyle::State_Selected, option.state & QStyle::State_HasFocus);
        painter->restore();
    }

    // Every field is edited as its text; the dataset converts it to the column's type.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        // The editor was filled with the display text, so an unchanged text means nothing was
        // typed and nothing is posted. This also keeps a value shown rounded by a display format
        // from being overwritten with its rounded form. Cleared text is written as null.
        if (text != index.data(Qt::DisplayRole).toString())
            model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
    }

private:
    DBGrid *m_grid;
};

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetModel(this)) {
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, as in the dialogs around it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Slots run in the order they were connected. Coming after setModel, this one runs when the
    // view and header have finished their own reset, so the widths it sets are not lost again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::onRowsReset);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(Dataset *ds) {
    if (m_ds == ds) return;
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    // Must be set before the model gets the dataset below: that call resets the model, and
    // onRowsReset then reads m_ds.
    m_ds = ds;
    if (m_ds) {
        connect(m_ds, &Dataset::currentChanged, this, &DBGrid::onDatasetCurrentChanged);
        // The dataset may go before the grid does; the null checks on m_ds then take over.
        connect(m_ds, &QObject::destroyed, this, [this] { m_ds = nullptr; });
    }
    m_model->setDataset(ds); // resets the model, which rebuilds the columns
}

// The reference points into m_columns and goes stale when the columns are rebuilt. A changed
// title, width, format or visibility reaches the view only when applyColumns runs again.
DBGridColumn &DBGrid::column(int i) {
    if (i < 0 || i >= m_columns.size())
        throw DbError(QStringLiteral("%1: 列 %2 不存在").arg(objectName()).arg(i));
    return m_columns[i];
}

DBGridColumn &DBGrid::columnByField(const QString &fieldName) {
    const int i = columnIndex(fieldName);
    if (i < 0) throw DbError(QStringLiteral("%1: 字段 %2 不存在").arg(objectName(), fieldName));
    return m_columns[i];
}

int DBGrid::columnIndex(const QString &fieldName) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void DBGrid::rebuildColumns() {
    m_columns.clear();
    m_fieldNames = m_ds ? m_ds->fieldNames() : QStringList();
    const QFontMetrics fm(horizontalHeader()->font());
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        DBGridColumn c;
        c.fieldName = m_fieldNames[i];
        c.title = c.fieldName;
        c.width = qMax(64, fm.horizontalAdvance(c.title) + 16);
        const FieldType t = m_ds->fieldType(i);
        if (t == FieldType::Integer || t == FieldType::Float) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.fitText = m_fitTextFields.contains(c.fieldName, Qt::CaseInsensitive);
        m_columns << c;
    }
}

void DBGrid::applyColumns() {
    QStringList titles;
    QVector<int> titleAlign, cellAlign;
    QVector<bool> editable;
    QStringList formats;
    for (const DBGridColumn &c : std::as_const(m_columns)) {
        formats << c.displayFormat;
        titles << c.title;
        titleAlign << int(c.titleAlignment);
        cellAlign << int(c.alignment);
        editable << !c.readOnly;
    }
    // Has to come before the widths are set: textFitWidth measures the cell texts as the model
    // formats them.
    m_model->setColumnInfo(titles, titleAlign, cellAlign, editable, formats);
    const int n = qMin<int>(m_columns.size(), m_model->columnCount());
    for (int i = 0; i < n; ++i) {
        const DBGridColumn &c = m_columns[i];
        setColumnHidden(i, !c.visible);
        // The column's own width is the least it gets. A hidden column is spared the walk over all
        // rows.
        setColumnWidth(i, c.fitText && c.visible ? qMax(c.width, textFitWidth(i)) : c.width);
    }
    // The current cell must not sit in a column that was just hidden.
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && isColumnHidden(cur.column())) syncSelectionToDataset();
}

void DBGrid::setFitTextFields(const QStringList &fieldNames) {
    // Kept apart from the columns, so that rebuildColumns can mark the columns of a new field list
    // as well.
    m_fitTextFields = fieldNames;
    for (DBGridColumn &c : m_columns)
        c.fitText = m_fitTextFields.contains(c.fieldName, Qt::CaseInsensitive);
    applyColumns();
}

int DBGrid::textFitWidth(int column) const {
    const int rows = m_model->rowCount();
    if (column < 0 || column >= m_model->columnCount() || rows == 0) return 0;
    const QFontMetrics fm(font());
    // Shaping every text of a long list is slow; the sum of its characters' advances is a quick
    // measure to find the widest, which is then measured itself.
    const QFontMetricsF fmf(font());
    QHash<QChar, qreal> advances;
    qreal widestSum = 0;
    QString widestText;
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        const QString text = cellText(r, column);
        qreal sum = 0;
        bool simple = true;
        for (const QChar ch : text) {
            // Half of a surrogate pair or a combining mark has no useful width alone, so such a
            // text is measured whole.
            if (ch.isSurrogate() || ch.isMark()) {
                simple = false;
                break;
            }
            auto it = advances.constFind(ch);
            if (it == advances.constEnd()) it = advances.insert(ch, fmf.horizontalAdvance(ch));
            sum += *it;
        }
        if (!simple) {
            widest = qMax(widest, fm.horizontalAdvance(text));
        } else if (sum > widestSum) {
            widestSum = sum;
            widestText = text;
        }
    }
    // The shaped text can differ from the sum of its characters, so the larger counts: a sum of
    // 41.3 rounds up to 42, beats a shaped width of 41, and gives 50 with the margin below.
    widest = std::max({widest, int(std::ceil(widestSum)), fm.horizontalAdvance(widestText)});
    // the 2-pixel text margin on either side, the cell's edge line and a little air
    return widest + 8;
}

void DBGrid::centerAllTitles() {
    for (DBGridColumn &c : m_columns)
        c.titleAlignment = Qt::AlignCenter;
    applyColumns();
}

void DBGrid::setRowSelect(bool on) {
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    const QModelIndex cur = currentIndex();
    // A new selection behaviour leaves the existing selection as it is, so the current one is made
    // again as a whole row or a single cell.
    if (cur.isValid())
        selectionModel()->select(cur, QItemSelectionModel::ClearAndSelect |
                                          (on ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    syncSelectionToDataset();
}

void DBGrid::setEditing(bool on) {
    m_editing = on;
    m_model->setEditable(on);
    // The triggers below stop only later edits; an editor that is already open has to be closed
    // here.
    if (!on && state() == QAbstractItemView::EditingState) closePersistentEditor(currentIndex());
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

int DBGrid::selectedColumn() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : -1;
}

void DBGrid::setSelectedColumn(int column) {
    if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column)) return;
    const int row = m_ds && m_ds->isActive() ? m_ds->currentRow() : -1;
    // With a current row, setCurrentIndex leads to currentChanged, which notes the column and
    // sends the signals. Without one no cell can be current, so both are done by hand, and
    // syncSelectionToDataset uses the noted column once rows arrive.
    if (row >= 0) {
        setCurrentIndex(m_model->index(row, column));
    } else if (column != m_lastColumn) {
        const int old = m_lastColumn;
        m_lastColumn = column;
        if (old >= 0) Q_EMIT colExit(old);
        Q_EMIT colEnter(column);
    }
}

Field DBGrid::selectedField() const {
    const int c = selectedColumn();
    return m_ds && c >= 0 ? m_ds->fields(c) : Field();
}

QVariant DBGrid::cellValue(int row, int column) const {
    return m_ds ? m_ds->value(row, column) : QVariant();
}

QString DBGrid::cellText(int row, int column) const {
    return m_model->displayText(row, column);
}

FieldType DBGrid::columnType(int column) const {
    return m_ds ? m_ds->fieldType(column) : FieldType::Unknown;
}

void DBGrid::setCellPainter(CellPainter painter) {
    m_painter = std::move(painter);
    viewport()->update();
}

void DBGrid::drawColumnCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                            bool focused) {
    if (m_painter)
        m_painter(this, painter, rect, row, column, selected, focused);
    else
        defaultDrawColumnCell(painter, rect, row, column, selected);
}

void DBGrid::defaultDrawColumnCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                                   const QColor &background, const QColor &text) {
    const QPalette &pal = palette();
    // A valid colour passed in wins even on a selected cell; an invalid one means the palette's
    // colour, highlighted or plain.
    const QColor bg = background.isValid() ? background
                      : selected           ? pal.color(QPalette::Highlight)
                                           : pal.color(QPalette::Base);
    const QColor fg = text.isValid() ? text
                      : selected     ? pal.color(QPalette::HighlightedText)
                                     : pal.color(QPalette::Text);
    painter->fillRect(rect, bg);
    painter->setPen(fg);
    painter->setFont(font());
    Qt::Alignment align = Qt::AlignLeft;
    if (column >= 0 && column < m_columns.size())
        align = m_columns[column].alignment & Qt::AlignHorizontal_Mask;
    // Text sits 2 pixels in from the top-left (or right), where the selected-cell look writes it too.
    const QRect textRect = rect.adjusted(2, 2, -2, 0);
    painter->drawText(textRect, int(align | Qt::AlignTop | Qt::TextSingleLine), cellText(row, column));
}

void DBGrid::onRowsReset() {
    if (!m_ds) {
        m_columns.clear();
        // A closed dataset leaves the columns as they were, so opening it again with the same
        // fields keeps titles and widths. Another field list starts afresh and drops them.
        m_fieldNames.clear();
    } else if (m_ds->isActive() && m_ds->fieldNames() != m_fieldNames) {
        rebuildColumns();
    }
    // A requery or filter keeps the window's layout; the header lost it with the reset.
    applyColumns();
    syncSelectionToDataset();
}

void DBGrid::onDatasetCurrentChanged(int) {
    if (!m_syncing) syncSelectionToDataset();
}

void DBGrid::syncSelectionToDataset() {
    const int row = m_ds && m_ds->isActive() ? m_ds->currentRow() : -1;
    const int rows = m_model->rowCount();
    if (row < 0 || row >= rows) {
        if (currentIndex().isValid()) {
            const QScopedValueRollback guard(m_syncing, true);
            selectionModel()->clearCurrentIndex();
            selectionModel()->clearSelection();
        }
        return;
    }
    // The column last used is kept across row moves and resets; if it is gone or hidden, the first
    // visible one takes its place.
    int col = m_lastColumn;
    if (col < 0 || col >= m_model->columnCount() || isColumnHidden(col)) {
        col = -1;
        for (int i = 0; i < m_model->columnCount(); ++i)
            if (!isColumnHidden(i)) {
                col = i;
                break;
            }
    }
    if (col < 0) return;
    const QModelIndex idx = m_model->index(row, col);
    // The right cell can be current without being selected, so both are tested; setCurrentIndex
    // selects it again.
    if (idx != currentIndex() || !selectionModel()->isSelected(idx)) {
        const QScopedValueRollback guard(m_syncing, true);
        setCurrentIndex(idx);
    }
    scrollTo(idx);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Column signals come before the row is moved, the old column's exit first, and are sent
    // during a sync too, because m_syncing is tested only afterwards.
    if (current.isValid() && current.column() != m_lastColumn) {
        const int old = m_lastColumn;
        m_lastColumn = current.column();
        if (old >= 0) Q_EMIT colExit(old);
        Q_EMIT colEnter(current.column());
    }
    if (m_syncing || !current.isValid() || !m_ds || !m_ds->isActive() || current.row() == m_ds->currentRow())
        return;
    const QScopedValueRollback guard(m_syncing, true);
    // Record numbers start at 1, model rows at 0: row 4 is record 5. The guard above makes
    // onDatasetCurrentChanged ignore the signal this move causes.
    RunGuarded([&] { m_ds->setRecNo(current.row() + 1); });
    // A row that could not be left (its post failed) stays current.
    if (m_ds->currentRow() != current.row()) {
        // The dataset's row wins. The nested currentChanged finds m_syncing set and does not try
        // the move again.
        const QModelIndex back = m_model->index(m_ds->currentRow(), current.column());
        if (back.isValid()) setCurrentIndex(back);
    }
}

void DBGrid::mousePressEvent(QMouseEvent *e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    m_pressColumn = idx.isValid() ? idx.column() : -1;
    QTableView::mousePressEvent(e);
}

void DBGrid::mouseReleaseEvent(QMouseEvent *e) {
    QTableView::mouseReleaseEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    const int pressed = m_pressColumn;
    // Cleared so that each release needs its own press on a cell. The second press of a double
    // click arrives as mouseDoubleClickEvent, so its release normally finds -1 and cellClick is
    // sent once, before dblClick.
    m_pressColumn = -1;
    if (e->button() == Qt::LeftButton && idx.isValid() && pressed >= 0) Q_EMIT cellClick(idx.column());
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) Q_EMIT dblClick();
}
