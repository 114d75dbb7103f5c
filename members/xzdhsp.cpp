/*
 * Runs the window in which a member's points are exchanged for goods. OpenRedemption takes the
 * selected member, prepare resets the window for them, the buttons move goods into and out of a
 * basket kept in [临时兑换商品], and BitBtn3Click hands the basket to PostRedemption. dqjf holds the
 * member's points as last known and dhjf the points of the basket; dhjf must change with each row
 * added or removed. prepare has to run before each showing, because done closes both datasets.
 */
#include "members/xzdhsp.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TxzdhspForm *xzdhspForm = nullptr;

namespace {
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

TxzdhspForm::TxzdhspForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xzdhspForm");
    InstallWholeNumberKeyFilter(Edit1);
    DBGrid1->setDataSource(norviDMForm->ADODS_dhspqd);
    DBGrid2->setDataSource(norviDMForm->ADODS_tmpdhsp);
    DBGrid1->setRowSelect(true);
    DBGrid2->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::L});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
}

// Hides column 0, which in the basket is the goods code, and sizes the next three; its width entry
// is only a placeholder. Columns past the fourth keep their look.
void TxzdhspForm::layOut(DBGrid *grid) {
    const int widths[] = {0, 100, 50, 50};
    for (int i = 0; i < grid->columnCount() && i < 4; ++i) {
        grid->column(i).visible = i != 0;
        if (i) grid->column(i).width = widths[i];
    }
    grid->centerAllTitles();
}

void TxzdhspForm::prepare(const QString &memberNo, const QString &memberName, qint64 points) {
    Dataset *goods = norviDMForm->ADODS_dhspqd;
    goods->close();
    goods->open();
    layOut(DBGrid1);
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // ADOQ_change is shared with other statements, so parameters left by an earlier one are
    // dropped first.
    q->clearParams();
    // Emptied before the basket is opened below, so the grid starts without rows from an earlier
    // redemption and agrees with dhjf = 0.
    q->setSql("delete from [临时兑换商品]");
    q->execSql();
    Dataset *basket = norviDMForm->ADODS_tmpdhsp;
    basket->close();
    basket->open();
    layOut(DBGrid2);
    Edit1->setText("1");
    hybh = memberNo;
    hyxm = memberName;
    dqjf = points;
    dhjf = 0;
}

void TxzdhspForm::BitBtn1Click() {
    Dataset *goods = norviDMForm->ADODS_dhspqd;
    if (!hasRows(goods)) return;
    qint64 quantity = 0;
    if (!ParseRedeemQuantity(Edit1->text(), &quantity)) {
        ShowMessage("兑换商品数量不能为空或零！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    const QString name = goods->fieldByName("项目名称").asString();
    Dataset *basket = norviDMForm->ADODS_tmpdhsp;
    // Goods are matched by name, not by code, and a second add is refused rather than summed; to
    // change a quantity, remove the row and add it again.
    for (int row = 0; row < basket->recordCount(); ++row)
        if (basket->value(row, 1).toString() == name) {
            ShowMessage("该商品已存在已选商品列表中！", MsgIcon::Warning);
            return;
        }
    const qint64 points = LinePoints(quantity, goods->fieldByName("兑换积分").asInteger());
    basket->append();
    basket->fields(0).setValue(goods->fieldByName("项目编码").asString());
    basket->fields(1).setValue(name);
    basket->fields(2).setValue(quantity);
    basket->fields(3).setValue(points);
    basket->post();
    // Added only after post, so a row that fails to post does not count. A quantity of 3 at 200
    // points adds 600.
    dhjf += points;
}

void TxzdhspForm::BitBtn2Click() {
    Dataset *basket = norviDMForm->ADODS_tmpdhsp;
    if (!hasRows(basket)) return;
    // Read before the delete, while the row being removed is still the current one.
    dhjf -= basket->fields(3).asInteger();
    basket->deleteRecord();
}

void TxzdhspForm::BitBtn3Click() {
    if (!AskOkCancel("确定兑换商品吗？")) return;
    // An early answer from the points the window knows; PostRedemption decides again from the
    // stored ones. If the window shows 500, 300 are stored and the basket costs 400, this test
    // passes and the posting refuses.
    if (dqjf < dhjf) {
        ShowMessage("会员积分不够，无法兑换！", MsgIcon::Warning);
        return;
    }
    QList<RedeemLine> lines;
    Dataset *basket = norviDMForm->ADODS_tmpdhsp;
    for (int row = 0; row < basket->recordCount(); ++row)
        lines.push_back({basket->value(row, 0).toString(), basket->value(row, 1).toString(),
                         basket->value(row, 2).toLongLong(), basket->value(row, 3).toLongLong()});
    RedeemResult r;
    PostAndShow([&] { r = PostRedemption(hybh, hyxm, lines); },
                [&] {
                    if (!hyglForm || r.outcome != RedeemOutcome::Done) return;
                    hyglForm->showToday(5);
                    hyglForm->reopenMembers(hybh);
                });
    if (r.outcome == RedeemOutcome::NoMember) {
        ShowMessage("该会员不存在，不能兑换商品！", MsgIcon::Warning);
        // No basket could succeed for a missing member, so the window closes.
        reject();
        return;
    }
    if (r.outcome == RedeemOutcome::NotEnoughPoints) {
        // The window stays open with the stored points, so the operator can remove rows and try
        // again, and the early test now uses the right figure.
        dqjf = r.pointsLeft;
        ShowMessage("会员积分不够，无法兑换！", MsgIcon::Warning);
        return;
    }
    dqjf = r.pointsLeft;
    accept();
}

void TxzdhspForm::BitBtn4Click() {
    reject();
}

// accept and reject both end here, so the datasets are closed whichever way the window is left.
// The basket's rows are deleted by the next prepare, not here.
void TxzdhspForm::done(int r) {
    norviDMForm->ADODS_dhspqd->close();
    norviDMForm->ADODS_tmpdhsp->close();
    QDialog::done(r);
}

void OpenRedemption() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!hasRows(ds)) return;
    // Number, name and points are copied from the current row of the members list, so the
    // redemption stays with this member even if that row changes later.
    xzdhspForm->prepare(ds->fieldByName("会员编号").asString(), ds->fieldByName("会员姓名").asString(),
                        ds->fieldByName("当前积分").asInteger());
    ShowModal(xzdhspForm);
}
