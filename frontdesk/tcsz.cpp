/*
 * Records the share typed for one employee by moving the name from [所有员工] to [临时提成] in one
 * transaction. The split dialog fills sytc, ygxm and the edit before showing this window, and
 * BitBtn1Click lowers that dialog's own sytc once the move is committed.
 */
#include "frontdesk/tcsz.h"

#include "core/norviDM.h"
#include "frontdesk/commission.h"
#include "frontdesk/ygtc.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TtcszForm *tcszForm = nullptr;

TtcszForm::TtcszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("tcszForm");
    InstallAmountKeyFilter(Edit1);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TtcszForm::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    double share = 0;
    // Text that is no number puts the focus back in the edit and passes the error on, before
    // anything is written.
    try {
        share = RoundCents(StrToFloat(Edit1->text()));
    } catch (const DbError &) {
        Edit1->setFocus();
        throw;
    }
    if (!ShareFits(share, sytc)) {
        ShowMessage("员工的提成金额或比例不能超过该商品的剩余提成！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    Connection *c = norviDMForm->mainADOC;
    {
        // the employee leaves the list as the share is given, or neither happens
        Transaction tx(c);
        c->execute("insert into [临时提成] ([员工姓名],[提成金额]) values(:ygxm,:tcje)",
                   {{"ygxm", ygxm}, {"tcje", share}});
        // Employees are known here by name only, so the rowid limits the delete to one row when
        // two share a name.
        c->execute("delete from [所有员工] where rowid=(select rowid from [所有员工] where [员工姓名]=:ygxm "
                   "order by rowid limit 1)",
                   {{"ygxm", ygxm}});
        tx.commit();
    }
    ygtcForm->sytc = RemainingAfterShare(ygtcForm->sytc, share);
    accept();
}
