#pragma once
#include <QAbstractTableModel>
#include <QVector>

class Dataset;

// A table model over a Dataset's filtered rows: model row = dataset row, model column = field.
// Values are read from the dataset when the view asks for them, never copied.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_ds; }

    // Header titles and alignments per column, set by the grid.
    void setColumnInfo(const QStringList &titles, const QVector<int> &titleAlignments,
                       const QVector<int> &cellAlignments, const QVector<bool> &editable,
                       const QStringList &displayFormats = {});
    // What a cell shows: the field's display text, or the column's number pattern applied.
    QString displayText(int row, int column) const;
    void setEditable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes the value into the row and posts it (into the pending batch in batch mode).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void onRowsReset();
    void onRowUpdated(int row);

    Dataset *m_ds = nullptr;
    QStringList m_titles;
    QVector<int> m_titleAlign;
    QVector<int> m_cellAlign;
    QVector<bool> m_columnEditable;
    QStringList m_formats;
    bool m_editable = false;
};
