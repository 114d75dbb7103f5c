#include "frontdesk/btjs.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "frontdesk/billrules.h"
#include "frontdesk/commission.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QSignalBlocker>

TbtjsForm *btjsForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
Dataset *openBills() {
    return norviDMForm->ADODS_hbq1;
}
Dataset *mergeArea() {
    return norviDMForm->ADODS_hbq2;
}
void layOut(DBGrid *grid) {
    const int widths[] = {92, 70, 120};
    for (int i = 0; i < grid->columnCount() && i < 3; ++i)
        grid->column(i).width = widths[i];
    grid->centerAllTitles();
}
// Moves one row between the two areas: one transaction, so a bill is never in both or neither.
void moveRow(const QString &from, const QString &to, const QString &bill, const QString &table,
             const QVariant &entered) {
    Transaction tx(conn());
    conn()->execute(
        QStringLiteral("insert into [%1] ([帐单号],[餐台号],[进店时间]) values(:zdh,:cth,:jdsj)").arg(to),
        {{"zdh", bill}, {"cth", table}, {"jdsj", entered}});
    conn()->execute(
        QStringLiteral("delete from [%1] where rowid=(select rowid from [%1] where [帐单号]=:zdh and "
                       "[餐台号]=:cth order by rowid limit 1)")
            .arg(from),
        {{"zdh", bill}, {"cth", table}});
    tx.commit();
}
} // namespace

// Works from [合并区2] as it stands in the database, not from the grid, and reads it inside the same
// transaction as the updates.
MergeResult MergeBills(const QString &mainTable) {
    Transaction tx(conn());
    // Looked up here although BitBtn1Click has already checked it: the main bill may be closed
    // while the confirmation is on screen.
    const QString mainBill = OpenBillNumber(mainTable);
    // bills rewritten to no number would leave every bill
    if (mainBill == kNoBill) return MergeResult::NoMainBill;
    // The rows are collected first, and the block ends the select before the updates begin.
    QList<QPair<QString, QString>> rows;
    {
        Statement st(conn()->handle(), "select [帐单号],[餐台号] from [合并区2] order by rowid");
        while (st.step())
            rows.append({st.value(0).toString(), st.value(1).toString()});
    }
    for (const auto &row : rows) {
        // The main table's own row may be in the merge area and needs no new number.
        if (row.second == mainTable) continue;
        // Bill and table are matched together. With main bill KD202612310001 and a row
        // KD202612310002 at table 5, the records of table 5 take 0001; if 0002 also covers table 6
        // and that row was not picked, table 6 stays on 0002.
        const QVariantMap p{{"zdh1", mainBill}, {"zdh2", row.first}, {"cth", row.second}};
        conn()->execute("update [顾客开单] set [帐单号]=:zdh1 where [帐单号]=:zdh2 and [餐台号]=:cth", p);
        conn()->execute("update [顾客消费] set [帐单号]=:zdh1 where [帐单号]=:zdh2 and [餐台号]=:cth", p);
        CommissionOnMerge(mainBill, row.first, row.second);
    }
    tx.commit();
    return MergeResult::Merged;
}

TbtjsForm::TbtjsForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("btjsForm");
    // a fixed single border
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint().expandedTo(QSize(680, 420)));
    DBGrid1->setDataSource(openBills());
    DBGrid2->setDataSource(mergeArea());
    DBGrid1->setRowSelect(true);
    DBGrid2->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::T});
    // bills of one day differ only in their last digits: numbers and entry times show whole
    for (DBGrid *grid : {DBGrid1, DBGrid2})
        grid->setFitTextFields({"帐单号", "进店时间"});
    connect(Edit1, &QLineEdit::textChanged, this, Guarded([this] { Edit1Change(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid2, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid2, &DBGrid::cellClick, this, Guarded([this] { DBGrid2CellClick(); }));
    // the main table follows the merge area's row when the operator moves it by keyboard
    connect(mergeArea(), &Dataset::currentChanged, this, [this] {
        if (DBGrid2->hasFocus()) RunGuarded([this] { DBGrid2CellClick(); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

// Must run before each showing: it rebuilds both areas from [顾客开单], so choices left from an
// earlier session are dropped.
void TbtjsForm::prepare() {
    openBills()->close();
    mergeArea()->close();
    // A filter left on the shared dataset would hide bills from the fresh list.
    openBills()->setFiltered(false);
    {
        Transaction tx(conn());
        conn()->execute("delete from [合并区1]");
        conn()->execute("delete from [合并区2]");
        // a bill that spans several tables is listed once a table
        conn()->execute(
            "insert into [合并区1] ([餐台号],[帐单号],[进店时间]) select [餐台号],[帐单号],[进店时间] "
            "from [顾客开单] order by rowid");
        tx.commit();
    }
    reopen();
    {
        // Clearing the box would otherwise run Edit1Change through textChanged.
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    Edit2->clear();
}

// Closing and opening again makes both grids read the tables anew after rows were moved by SQL.
void TbtjsForm::reopen() {
    openBills()->close();
    openBills()->open();
    mergeArea()->close();
    mergeArea()->open();
    layOut(DBGrid1);
    layOut(DBGrid2);
}

void TbtjsForm::Edit1Change() {
    Dataset *ds = openBills();
    // Switched off first, so that emptying the box brings back the whole list. Typing 12 keeps
    // tables such as 12 and 112.
    ds->setFiltered(false);
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) return;
    ds->setFilter(Filter::contains("餐台号", text));
    ds->setFiltered(true);
}

void TbtjsForm::SpeedButton1Click() {
    Dataset *ds = openBills();
    if (!ds->isActive() || ds->isEmpty()) return;
    // The fields are copied before the move because reopen closes the dataset they come from.
    const QString bill = ds->fieldByName("帐单号").asString();
    const QString table = ds->fieldByName("餐台号").asString();
    const QVariant entered = ds->fieldByName("进店时间").value();
    try {
        moveRow("合并区1", "合并区2", bill, table, entered);
    } catch (const DbError &) {
        // After a failed move the grids are read again to show what the tables really hold, and
        // the error goes on to the guard around the slot.
        reopen();
        throw;
    }
    reopen();
    mergeArea()->last();
    // The first table moved over is proposed as the main table; later ones do not replace it.
    if (Edit2->text().isEmpty()) Edit2->setText(table);
}

void TbtjsForm::SpeedButton2Click() {
    Dataset *ds = mergeArea();
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString bill = ds->fieldByName("帐单号").asString();
    const QString table = ds->fieldByName("餐台号").asString();
    const QVariant entered = ds->fieldByName("进店时间").value();
    try {
        moveRow("合并区2", "合并区1", bill, table, entered);
    } catch (const DbError &) {
        reopen();
        throw;
    }
    reopen();
    ds = mergeArea();
    // The removed table may have been the main one, so Edit2 takes the current row that is left,
    // or becomes empty with the area. This also replaces a typed table.
    Edit2->setText(ds->isEmpty() ? QString() : ds->fieldByName("餐台号").asString());
}

void TbtjsForm::DBGrid2CellClick() {
    Dataset *ds = mergeArea();
    if (!ds->isActive() || ds->isEmpty()) return;
    Edit2->setText(ds->fieldByName("餐台号").asString());
}

void TbtjsForm::BitBtn1Click() {
    const QString mainTable = Edit2->text().trimmed();
    if (mainTable.isEmpty()) {
        ShowMessage("合并后餐台号不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    if (!mergeArea()->isActive() || mergeArea()->isEmpty()) {
        ShowMessage("合并区域不能为空！", MsgIcon::Error);
        return;
    }
    // Checked before the question so that the operator does not confirm a merge that cannot start;
    // MergeBills decides finally.
    if (OpenBillNumber(mainTable) == kNoBill) {
        ShowMessage("合并后餐台号没有未结帐单！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    if (!AskOkCancel("合并后，主单将负责支付所有子单的消费款项！\n\n请确认，是否执行该操作？")) return;
    if (MergeBills(mainTable) == MergeResult::NoMainBill) {
        ShowMessage("合并后餐台号没有未结帐单！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    accept();
}

void TbtjsForm::BitBtn2Click() {
    reject();
}

// accept, reject and closing the window all end here, so the shared datasets are left closed and
// unfiltered whichever way the operator leaves.
void TbtjsForm::done(int r) {
    openBills()->setFiltered(false);
    openBills()->close();
    mergeArea()->close();
    QDialog::done(r);
}

// btjsForm must have been created already; the pointer is used without a test.
void OpenMergeBills() {
    btjsForm->prepare();
    ShowModal(btjsForm);
}
