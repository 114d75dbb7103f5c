#pragma once
#include "frontdesk/billrules.h"
#include "ui_zjxf.h"

#include <QDialog>

class QTreeWidgetItem;

// The ordering window: goods and set meals added to a table's open bill, with the bill's lines and
// the slip of what was added since the window opened.
class TzjxfForm : public QDialog, public Ui::TzjxfForm {
    Q_OBJECT
public:
    explicit TzjxfForm(QWidget *parent = nullptr);

    // The goods item picked for adding (empty and 0 when none), the table's open bill (kNoBill when
    // it has none) and the table.
    QString xmbm, xmmc;
    double xmdj = 0;
    QString zdh, cth;

    // The line last added and what the commission split needs of it.
    AddedItem lastAdded;
    QString lastQuantityText;

    // The opening state on a table (the same from every command that opens the window).
    void prepare(const QString &tableNo);
    // The bill's lines read again and laid out, after a return, a gift or a move.
    void openLines();
    // Tree leaves keep the goods item's code, name and price as data, never parsed from the caption.
    static constexpr int kCodeRole = Qt::UserRole;
    static constexpr int kNameRole = Qt::UserRole + 1;
    static constexpr int kPriceRole = Qt::UserRole + 2;

public Q_SLOTS:
    void DBGrid1CellClick();
    void TreeView1MouseDown(QTreeWidgetItem *item);
    void TreeView1DblClick(QTreeWidgetItem *item);
    void Edit1Change();
    void BitBtn7Click(); // also "加单", a double click in the list or on a leaf of the tree
    void BitBtn4Click();
    void BitBtn6Click();

protected:
    void done(int r) override;

private:
    void clearPick();
    void fillTree();
    void layOutLines();
};

extern TzjxfForm *zjxfForm;

// Opens the ordering window on a table ("增加消费", a double click on an occupied table, and the bill
// window's "添加消费项目").
void OpenOrdering(const QString &tableNo);
// "增加消费" on the board's selected table.
void OpenOrderingOnSelectedTable();
