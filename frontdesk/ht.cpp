/*
 * Moves an open bill from one table to another and brings the main window's board into line. The
 * dialog is prepared with the old table's number and a list of tables that are free at that
 * moment; confirming it runs ChangeTable, which does all the database work in one transaction. The
 * images and counters on the board are touched after that has returned, so a failed move leaves
 * them as they were.
 */
#include "frontdesk/ht.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/billrules.h"
#include "frontdesk/commission.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QSignalBlocker>

ThtForm *htForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
void setStatus(const QString &table, const QString &status) {
    conn()->execute("update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                    {{"ctzt", status}, {"cth", table}});
}
} // namespace

// The old table's bill number has to be read before the open-bill row is moved, because afterwards
// that row carries the new table's number. An exception on the way leaves the function before the
// commit.
TableChangeResult ChangeTable(const QString &oldTable, const QString &newTable) {
    TableChangeResult r;
    Transaction tx(conn());
    // The query yields a value when at least one pending reservation names the old table; with no
    // row the result is invalid and the table becomes free.
    r.oldReserved =
        conn()
            ->scalar("select 1 from [预订包间] where [餐台编号]=:ctbh and [预订状态]=:ydzt limit 1",
                     {{"ctbh", oldTable}, {"ydzt", QStringLiteral("预订中")}})
            .isValid();
    setStatus(oldTable, r.oldReserved ? QStringLiteral("预订") : QStringLiteral("可供"));
    setStatus(newTable, QStringLiteral("占用"));
    r.bill = OpenBillNumber(oldTable);
    conn()->execute("update [顾客开单] set [餐台号]=:newcth where [餐台号]=:oldcth",
                    {{"newcth", newTable}, {"oldcth", oldTable}});
    // Matching on the table as well as the bill leaves lines of the same bill that stand under
    // another table where they are.
    conn()->execute("update [顾客消费] set [餐台号]=:newcth where [帐单号]=:zdh and [餐台号]=:oldcth",
                    {{"newcth", newTable}, {"zdh", r.bill}, {"oldcth", oldTable}});
    CommissionOnTableChange(r.bill, oldTable, newTable);
    tx.commit();
    return r;
}

ThtForm::ThtForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("htForm");
    // a fixed single border
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void ThtForm::prepare(const QString &tableNo) {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [包间信息] where [餐台状态]=:ctzt order by [餐台号]");
    q->setParam("ctzt", QStringLiteral("可供"));
    q->open();
    for (q->first(); !q->eof(); q->next())
        ComboBox1->addItem(q->fieldByName("餐台号").asString());
    q->close();
    // Nothing is preselected, so confirming without a choice gives an empty text, which
    // BitBtn1Click refuses.
    ComboBox1->setCurrentIndex(-1);
    Label3->setText(tableNo);
}

void ThtForm::BitBtn1Click() {
    const QString oldTable = Label3->text();
    const QString newTable = ComboBox1->currentText().trimmed();
    if (newTable.isEmpty()) {
        ShowMessage("调整后的餐台不能为空！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    // If this throws, the lines below are skipped and the dialog stays open.
    const TableChangeResult r = ChangeTable(oldTable, newTable);
    if (r.oldReserved) {
        // the free table taken stays counted as taken; the old one now waits for its guests
        SetTableImage(oldTable, 2);
        AdjustBoardCounter(mainForm->Label24, -1);
        AdjustBoardCounter(mainForm->Label25, +1);
    } else {
        // One table was freed and another taken, so the totals on the board stay the same and no
        // counter moves.
        SetTableImage(oldTable, 0);
    }
    SetTableImage(newTable, 1);
    accept();
}

void OpenChangeTable() {
    htForm->prepare(SelectedTable());
    ShowModal(htForm);
}
