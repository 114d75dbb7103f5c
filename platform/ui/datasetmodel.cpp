/*
 * Presents a dataset to Qt's views and passes cell edits back to it. The dataset's signals become
 * model resets or row updates, after which the views ask data() again. Titles, alignments,
 * patterns and per-column edit permission are held here, separately from the dataset, and survive
 * its resets. An edit passes flags() first, then is stored and posted on the dataset's current
 * row.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/sys/format.h"

#include "platform/db/dataset.h"
#include "platform/ui/guard.h"

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset *ds) {
    if (ds == m_ds) return;
    beginResetModel();
    // Without this, a dataset no longer shown would go on resetting the model.
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (m_ds) {
        connect(m_ds, &Dataset::rowsReset, this, &DatasetModel::onRowsReset);
        connect(m_ds, &Dataset::rowUpdated, this, &DatasetModel::onRowUpdated);
        // When destroyed is emitted the Dataset part of the object is already gone, so the pointer
        // is just dropped. Both counts are 0 from then on.
        connect(m_ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_ds = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

void DatasetModel::setColumnInfo(const QStringList &titles, const QVector<int> &titleAlignments,
                                 const QVector<int> &cellAlignments, const QVector<bool> &editable,
                                 const QStringList &displayFormats) {
    m_formats = displayFormats;
    m_titles = titles;
    m_titleAlign = titleAlignments;
    m_cellAlign = cellAlignments;
    m_columnEditable = editable;
    // With no active dataset the count is 0: the settings are kept, but there are no sections or
    // cells to announce.
    const int n = columnCount();
    if (n > 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, n - 1);
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, n - 1), {Qt::TextAlignmentRole});
    }
}

void DatasetModel::onRowsReset() {
    // The dataset has already changed; the views re-read everything.
    beginResetModel();
    endResetModel();
}

void DatasetModel::onRowUpdated(int row) {
    // dataChanged needs valid indexes, so a row outside the present count is ignored.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex &parent) const {
    // A table has no child rows, so a valid parent has a count of 0. A closed dataset counts as
    // empty.
    if (parent.isValid() || !m_ds || !m_ds->isActive()) return 0;
    return m_ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid() || !m_ds || !m_ds->isActive()) return 0;
    return m_ds->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const {
    if (!m_ds || !index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return m_ds->value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The lists may be shorter than the field count; columns beyond them are left-aligned.
        if (index.column() < m_cellAlign.size()) return m_cellAlign[index.column()];
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class would number the rows, so the vertical header's text is returned empty.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant()
                                       : QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        if (section < m_titles.size()) return m_titles[section];
        return m_ds ? m_ds->fieldName(section) : QString();
    case Qt::TextAlignmentRole:
        if (section < m_titleAlign.size()) return m_titleAlign[section];
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A column without an entry counts as editable. The model's switch and the dataset's
    // canModify() must also agree.
    const bool columnEditable = index.column() >= m_columnEditable.size() || m_columnEditable[index.column()];
    if (m_editable && columnEditable && m_ds && m_ds->canModify()) f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !m_ds || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool done = false;
    // Called from an editor's commit inside the view's event handling: an error must become the
    // error dialog here rather than unwind through Qt.
    RunGuarded([&] {
        // Values are written to the dataset's current row, so it is moved first. Model rows start
        // at 0 and record numbers at 1: row 4 is record 5.
        if (m_ds->currentRow() != index.row()) m_ds->setRecNo(index.row() + 1);
        m_ds->setCurrentValue(index.column(), value);
        m_ds->post();
        // Reached only when the move, the write and the post have all gone through; an error in
        // one of them leaves the result false.
        done = true;
    });
    return done;
}

QString DatasetModel::displayText(int row, int column) const {
    if (!m_ds) return {};
    const QVariant v = m_ds->value(row, column);
    const QString format = m_formats.value(column);
    // The pattern applies only to cells that hold a value, so a null is not formatted as a number.
    // With "0.00", 1.125 shows as "1.13".
    if (!format.isEmpty() && v.isValid() && !v.isNull()) return FormatFloat(format, fieldtext::toFloat(v));
    return fieldtext::cellText(v, m_ds->fieldType(column));
}
