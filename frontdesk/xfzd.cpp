/*
 * Moves one consumption line from an open bill to another table's open bill and offers a printed
 * slip of the move. OpenMoveDialog refuses lines that may not move and copies the selected line
 * into the dialog; BitBtn1Click checks the target and calls MoveLine, which does the writing. The
 * move and the re-reading of the ordering window's lines share one outer transaction, and the slip
 * is shown after it has ended.
 */
#include "frontdesk/xfzd.h"

#include "core/norviDM.h"
#include "frontdesk/billrules.h"
#include "frontdesk/commission.h"
#include "frontdesk/xfzdreport.h"
#include "frontdesk/zjxf.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QSignalBlocker>

TxfzdForm *xfzdForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
// Suffix on the name of a returned line, used below both to recognise such a line and to find the
// return belonging to an ordinary one.
const QString kReturned = QStringLiteral("(退)");

// A code that isn't among the goods yields a null value, which reads as 0, so the line counts as
// not exempt.
bool exemptGoods(const QString &code) {
    return conn()
               ->scalar("select [不最低消费] from [商品信息] where [项目编码]=:xmbm order by rowid limit 1",
                        {{"xmbm", code}})
               .toLongLong() != 0;
}
} // namespace

MoveResult MoveLine(const QString &zdh, const QString &sourceTable, qint64 lineId,
                    const QString &targetTable) {
    MoveResult r;
    Transaction tx(conn());
    // Bill and table are matched as well as the line number, so a line that has meanwhile gone
    // elsewhere isn't found and the status stays NoLine.
    const QVariant code = conn()->scalar(
        "select [项目编码] from [顾客消费] where [编号]=:bh and [帐单号]=:zdh and [餐台号]=:cth",
        {{"bh", lineId}, {"zdh", zdh}, {"cth", sourceTable}});
    if (!code.isValid()) return r;
    // a line moved to no bill would be lost from every bill
    r.targetBill = OpenBillNumber(targetTable);
    if (r.targetBill == kNoBill) {
        r.status = MoveResult::NoTargetBill;
        return r;
    }
    const bool exempt = exemptGoods(code.toString());
    conn()->execute("update [顾客消费] set [帐单号]=:zdh,[餐台号]=:cth where [编号]=:bh",
                    {{"zdh", r.targetBill}, {"cth", targetTable}, {"bh", lineId}});
    CommissionOnMove(lineId, r.targetBill, targetTable);
    // Both bills are recalculated, since one lost the line and the other gained it. This comes
    // after the update so that the line is already on its new bill.
    RecalcMinimumSpend(zdh, sourceTable, TableMinimumSpend(sourceTable), exempt);
    RecalcMinimumSpend(r.targetBill, targetTable, TableMinimumSpend(targetTable), exempt);
    tx.commit();
    r.status = MoveResult::Moved;
    return r;
}

TxfzdForm::TxfzdForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xfzdForm");
    // a fixed single border
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TxfzdForm::BitBtn1Click() {
    const QString target = ComboBox1->currentText().trimmed();
    if (target.isEmpty()) {
        ShowMessage("目标餐台不能为空！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    const QString source = Label5->text();
    // The list is not filtered by the current table, so it can be picked.
    if (target == source) {
        ShowMessage("目标餐台不能和当前餐台相同！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    // the slip is offered first and shown once the move has landed
    const bool slip = AskOkCancel("您需要打印转单项目清单吗？");
    const QDateTime printed = Now();
    MoveResult r;
    try {
        Transaction tx(conn());
        r = MoveLine(zdh, source, bh, target);
        // Read inside the transaction: if the lines can't be loaded, the exception leaves before
        // the commit and the move is undone too.
        if (r.status == MoveResult::Moved) zjxfForm->openLines();
        tx.commit();
    } catch (const DbError &) {
        norviDMForm->ADOQ_gkxf->close(); // it may show lines that were just rolled back
        throw;
    }
    if (r.status == MoveResult::NoTargetBill) {
        ShowMessage("目标餐台没有未结帐单！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    if (r.status == MoveResult::NoLine) {
        ShowMessage("此消费项目已不在当前帐单中！", MsgIcon::Warning);
        reject();
        return;
    }
    accept();
    if (slip) {
        xfzdreportForm->Fill(source, target, Label6->text(), sl, je, printed);
        xfzdreportForm->QuickRep1Preview();
    }
}

void OpenMoveDialog() {
    Dataset *ds = norviDMForm->ADOQ_gkxf;
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString name = ds->fieldByName("消费项目").asString();
    const QString zdh = zjxfForm->zdh;
    const QString cth = ds->fieldByName("餐台号").asString();
    if (name.contains(kReturned)) {
        ShowMessage("执行过退单操作的项目不能进行转单！", MsgIcon::Warning);
        return;
    }
    if (name == kRoomFeeLine || name == kTopUpLine) {
        ShowMessage("该消费项目不能进行转单！", MsgIcon::Warning);
        return;
    }
    // The name check above catches the return line itself. This one catches the ordinary line it
    // belongs to: 茶 is refused when 茶(退) stands on the same bill and table.
    if (conn()
            ->scalar(
                "select 1 from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth and [消费项目]=:xfxm limit 1",
                {{"zdh", zdh}, {"cth", cth}, {"xfxm", name + kReturned}})
            .isValid()) {
        ShowMessage("执行过退单操作的项目不能进行转单！", MsgIcon::Warning);
        return;
    }
    TxfzdForm *f = xfzdForm;
    {
        const QSignalBlocker block(f->ComboBox1);
        f->ComboBox1->clear();
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql("select * from [包间信息] where [餐台状态]=:ctzt order by [餐台号]");
        q->setParam("ctzt", QStringLiteral("占用"));
        q->open();
        for (q->first(); !q->eof(); q->next())
            f->ComboBox1->addItem(q->fieldByName("餐台号").asString());
        q->close();
        // Nothing is preselected, so confirming without a choice meets the empty-target message.
        f->ComboBox1->setCurrentIndex(-1);
    }
    f->Label5->setText(cth);
    f->Label6->setText(name);
    const double amount = ds->fieldByName("金额").asFloat();
    f->Label7->setText(FormatFloat("0.00", amount));
    f->sl = ds->fieldByName("数量").asString();
    f->je = FormatFloat("0.00", amount);
    f->zdh = zdh;
    f->bh = ds->fieldByName("编号").asInteger();
    ShowModal(f);
}
