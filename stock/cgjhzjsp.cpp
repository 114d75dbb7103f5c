/*
 * Fills a basket table with goods lines and copies it into the open document's [临时货单] in one
 * transaction. prepare must run before the dialog is shown: it opens the goods list, empties
 * [临时新增货单] and stores the mode. The current row of the goods list then sets the price, name and
 * quantity, which BitBtn1Click hands on to cgjhxgspForm. Confirming copies the lines first and
 * only then adds their total to the payable of the purchase or return window. Both datasets are
 * shared through norviDMForm, and done closes them however the dialog ends.
 */
#include "stock/cgjhzjsp.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/filter.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/cgjh.h"
#include "stock/cgjhxgsp.h"
#include "stock/cgth.h"

#include <QSignalBlocker>

TcgjhzjspForm *cgjhzjspForm = nullptr;

namespace {
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

// Widths are matched to columns by position, and columns past the end of the list are hidden. With
// the four widths of the goods grid, columns 0 to 3 are shown and column 4 onwards disappears, so
// a change in a query's column order changes what is visible.
void layOut(DBGrid *grid, const QList<int> &widths) {
    for (int i = 0; i < grid->columnCount(); ++i) {
        DBGridColumn &c = grid->column(i);
        c.visible = i < widths.size();
        if (c.visible) c.width = widths[i];
    }
    grid->centerAllTitles();
}
} // namespace

TcgjhzjspForm::TcgjhzjspForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("cgjhzjspForm");
    setFixedSize(size());
    Splitter1->setSizes({330, 350});
    InstallQuantityBox(Edit2);
    Dataset *list = norviDMForm->ADODS_jhsp;
    DBGrid1->setDataSource(list);
    DBGrid2->setDataSource(norviDMForm->ADODS_tmpxzhd);
    for (DBGrid *g : {DBGrid1, DBGrid2}) {
        g->setRowSelect(true);
        ApplyGridLook(g, GridLook{GridLook::S1, GridLook::L});
    }
    connect(list, &Dataset::currentChanged, this, [this] { followCurrentRow(); });
    connect(list, &Dataset::rowsReset, this, [this] { followCurrentRow(); });
    // A click on the row that is already current moves nothing in the dataset, so the click is
    // connected separately; it also puts the quantity back to 1.
    connect(DBGrid1, &DBGrid::cellClick, this, [this] { followCurrentRow(); });
    connect(Edit1, &QLineEdit::textChanged, this, Guarded([this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
}

void TcgjhzjspForm::prepare(int mode, const QString &takeCaption, const QString &basketCaption) {
    {
        // Emptying the search box is no search.
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    Edit2->setText("1");
    CurrencyEdit1->setValue(0);
    Label2->clear();
    Dataset *list = norviDMForm->ADODS_jhsp;
    list->setFiltered(false);
    list->open();
    layOut(DBGrid1, {60, 95, 60, 60});

    Dataset *basket = norviDMForm->ADODS_tmpxzhd;
    // The rows are deleted through the connection, behind the dataset's back, so the dataset is
    // closed first and opened again on the emptied table. Whatever an earlier, cancelled use left
    // in the basket goes here.
    basket->close();
    norviDMForm->mainADOC->execute("delete from [临时新增货单]");
    basket->open();
    layOut(DBGrid2, {60, 90, 40, 40, 40, 55});

    BitBtn1->setText(takeCaption);
    Panel4->setText(basketCaption);
    zjms = mode;
}

// Each move to another row resets the quantity, so an amount typed for one item is not carried
// over to the next. An empty list, as after a search that matches nothing, clears price and name.
void TcgjhzjspForm::followCurrentRow() {
    Dataset *list = norviDMForm->ADODS_jhsp;
    if (!list->isActive()) return;
    Edit2->setText("1");
    if (list->isEmpty()) {
        CurrencyEdit1->setValue(0);
        Label2->clear();
        return;
    }
    CurrencyEdit1->setValue(list->fieldByName("单位成本").asFloat());
    Label2->setText(list->fieldByName("项目名称").asString());
}

void TcgjhzjspForm::Edit1Change() {
    Dataset *list = norviDMForm->ADODS_jhsp;
    if (!list->isActive()) return;
    const QString text = Edit1->text().trimmed();
    // The typed text is matched as it is: quotes, "*" and "%" are characters like any other.
    if (text.isEmpty()) {
        list->setFiltered(false);
    } else {
        // A row stays when either its code or its name contains the text: "12" finds code 0123 as
        // well as a name with 12 in it.
        list->setFilter(Filter::contains("项目编码", text) || Filter::contains("项目名称", text));
        list->setFiltered(true);
    }
    // Called directly, so the boxes agree with the filtered list whether or not the filter moved
    // the current row.
    followCurrentRow();
}

// Writes no basket row itself: mode 1 tells the line dialog that this is a new basket line, and
// the old amount is 0 because no earlier line is being replaced.
void TcgjhzjspForm::BitBtn1Click() {
    Dataset *list = norviDMForm->ADODS_jhsp;
    if (!hasRows(list)) return;
    cgjhxgspForm->prepare(1, CurrencyEdit1->value(), Edit2->text(), list->fieldByName("项目名称").asString(),
                          list->fieldByName("项目编码").asString(), list->fieldByName("单位").asString(), 0);
    ShowModal(cgjhxgspForm);
}

void TcgjhzjspForm::BitBtn2Click() {
    Dataset *basket = norviDMForm->ADODS_tmpxzhd;
    double total = 0;
    // The amount is read by position, as the sixth column of the basket query, so that query's
    // column order matters. Amounts of 12.5 and 30 give a total of 42.5; an empty basket gives 0,
    // copies no lines and still closes the dialog.
    for (int row = 0; row < basket->recordCount(); ++row)
        total += fieldtext::toFloat(basket->value(row, 5));
    Dataset *lines = norviDMForm->ADODS_tmphd;
    try {
        // The whole basket joins the document at once, in the order it was taken, and the document's
        // grid shows it before the payable counts it.
        Transaction tx(norviDMForm->mainADOC);
        norviDMForm->mainADOC->execute(
            "insert into [临时货单] ([项目编码],[项目名称],[单位],[单价],[数量],[金额],[当前时间]) "
            "select [项目编码],[项目名称],[单位],[单价],[数量],[金额],[当前时间] from [临时新增货单] order "
            "by rowid");
        // Read again before the commit, so that a failure to show the lines also undoes the
        // insert.
        if (lines->isActive())
            lines->requery();
        else
            lines->open();
        tx.commit();
    } catch (const DbError &) {
        // the grid must not show lines that were rolled back
        RunGuarded([lines] { lines->open(); });
        // Passing the error on skips the payable and accept below, so the dialog stays open with
        // its basket untouched.
        throw;
    }
    // Reached only after the commit, so the payable never counts lines that were not stored. Mode
    // 3 has no payable and matches neither test.
    if (zjms == 1 && cgjhForm) cgjhForm->addToDue(total);
    if (zjms == 2 && cgthForm) cgthForm->addToDue(total);
    accept();
}

void TcgjhzjspForm::BitBtn3Click() {
    Dataset *basket = norviDMForm->ADODS_tmpxzhd;
    if (!hasRows(basket)) return;
    basket->deleteRecord();
}

void TcgjhzjspForm::BitBtn4Click() {
    reject();
}

// accept and reject both end up here, as does closing the window. The filter is removed because
// the goods list is a shared dataset and the next user would otherwise inherit the search.
void TcgjhzjspForm::done(int r) {
    Dataset *list = norviDMForm->ADODS_jhsp;
    list->setFiltered(false);
    list->close();
    norviDMForm->ADODS_tmpxzhd->close();
    QDialog::done(r);
}
