/*
 * Divides the commission of a line just added to a bill. prepare copies the employee names into
 * [所有员工] and empties [临时提成]; giving or taking back a share then moves a name between the two
 * tables, while sytc holds what is left. SpeedButton3Click turns the collected shares into
 * commission rows and closes the dialog; leaving it another way writes none. Both grids read
 * through datasets held by norviDMForm, which reopen reads again after a change.
 */
#include "frontdesk/ygtc.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "frontdesk/commission.h"
#include "frontdesk/tcsz.h"
#include "frontdesk/zjxf.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TygtcForm *ygtcForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
Dataset *employees() {
    return norviDMForm->ADODS_syyg;
}
Dataset *shares() {
    return norviDMForm->ADODS_tmptc;
}
} // namespace

TygtcForm::TygtcForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ygtcForm");
    DBGrid1->setDataSource(employees());
    DBGrid2->setDataSource(shares());
    DBGrid1->setRowSelect(true);
    DBGrid2->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::L});
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid2, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
}

void TygtcForm::prepare(qint64 lineId, const QString &code, const QString &name, const QString &bill,
                        const QString &table, int kind, double commission, double price, double rate,
                        const QString &quantityText) {
    bjbh = lineId;
    xmmc = name;
    zdh = bill;
    cth = table;
    tclb = kind;
    sytc = RoundCents(commission);
    xmdj = price;
    dzbl = rate;
    employees()->close();
    shares()->close();
    // Both kinds read the same column. For percent it only gets another title, so
    // SpeedButton2Click fetches the share by position, not by name.
    shares()->setSql(kind == 1
                         ? "select [员工姓名],[提成金额] as [提成比例(%)] from [临时提成] order by rowid"
                         : "select [员工姓名],[提成金额] from [临时提成] order by rowid");
    {
        // The rows stay in the work tables when the dialog closes, so each opening rebuilds them
        // from nothing. One transaction keeps a failure from leaving the lists half filled.
        Transaction tx(conn());
        conn()->execute("delete from [所有员工]");
        conn()->execute("delete from [临时提成]");
        Dataset *names = norviDMForm->ADODS_ygxm;
        names->close();
        names->open();
        for (names->first(); !names->eof(); names->next())
            conn()->execute("insert into [所有员工] ([员工姓名]) values(:ygxm)",
                            {{"ygxm", names->fieldByName("姓名").value()}});
        names->close();
        tx.commit();
    }
    reopen();
    employees()->first();
    Label7->setText(code);
    Label8->setText(name);
    Label9->setText(FormatFloat("0.00", price) + "元");
    // SpeedButton3Click reads the quantity back from this label, so it must hold the bare number
    // without a unit.
    Label10->setText(quantityText.trimmed());
}

void TygtcForm::reopen() {
    employees()->close();
    employees()->open();
    shares()->close();
    shares()->open();
    if (DBGrid1->columnCount() > 0) DBGrid1->column(0).width = 120;
    DBGrid1->centerAllTitles();
    for (int i = 0; i < DBGrid2->columnCount() && i < 2; ++i)
        DBGrid2->column(i).width = 70;
    DBGrid2->centerAllTitles();
}

void TygtcForm::SpeedButton1Click() {
    Dataset *ds = employees();
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString n = QString::number(shares()->isActive() ? shares()->recordCount() : 0);
    const QString s = FormatFloat("0.00", sytc);
    TtcszForm *f = tcszForm;
    if (tclb == 1) {
        f->Label1->setText("该商品已有" + n + "个员工参与提成，提成比例还剩" + s + "%。");
        f->Label2->setText("本员工提成比例：");
        f->Label3->setText("%");
    } else {
        f->Label1->setText("该商品已有" + n + "个员工参与提成，提成金额还剩" + s + "元。");
        f->Label2->setText("本员工提成金额：");
        f->Label3->setText("元");
    }
    // The whole remainder is offered, so confirming at once gives this employee all that is left:
    // with sytc at 12.5 the edit starts at "12.50".
    f->Edit1->setText(s);
    f->sytc = sytc;
    f->ygxm = ds->fieldByName("员工姓名").asString();
    // By the time it accepts, TtcszForm has written the rows and lowered sytc here; only the grids
    // are still out of date.
    const bool given = ShowModal(f) == QDialog::Accepted;
    if (given) reopen();
}

void TygtcForm::SpeedButton2Click() {
    Dataset *ds = shares();
    if (!ds->isActive() || ds->isEmpty()) return;
    const QString employee = ds->fields(0).asString();
    const double share = ds->fields(1).asFloat();
    try {
        Transaction tx(conn());
        conn()->execute("insert into [所有员工] ([员工姓名]) values(:ygxm)", {{"ygxm", employee}});
        conn()->execute(
            "delete from [临时提成] where rowid=(select rowid from [临时提成] where [员工姓名]=:ygxm "
            "order by rowid limit 1)",
            {{"ygxm", employee}});
        tx.commit();
    } catch (const DbError &) {
        // The transaction has already ended when this handler runs, so the grids show the tables
        // as they were before the attempt.
        reopen();
        throw;
    }
    // Changed only after the commit, so a failed removal leaves it alone. With 6.5 left, taking
    // back a share of 3.5 makes it 10.
    sytc = RoundCents(sytc + share);
    reopen();
}

void TygtcForm::SpeedButton3Click() {
    QList<CommissionShare> list;
    Transaction tx(conn());
    {
        Statement st(conn()->handle(), "select [员工姓名],[提成金额] from [临时提成] order by rowid");
        while (st.step())
            list.append({st.value(0).toString(), st.value(1).toDouble()});
    }
    CommissionLine line;
    line.lineId = bjbh;
    line.item = xmmc;
    line.quantity = StrToFloat(Label10->text());
    line.unitPrice = xmdj;
    line.rate = dzbl;
    line.kind = tclb;
    line.table = cth;
    line.bill = zdh;
    line.time = Now();
    // The transaction is declared outside the try, so it is still open while the handler closes
    // the line list. The rethrow then drops it uncommitted, and the dialog stays open because
    // accept is not reached.
    try {
        WriteCommissionRows(line, list);
        // the line shows its employees
        if (!list.isEmpty() && zjxfForm->cth == cth && zjxfForm->zdh == zdh) zjxfForm->openLines();
        tx.commit();
    } catch (const DbError &) {
        if (!list.isEmpty()) norviDMForm->ADOQ_gkxf->close();
        throw;
    }
    accept();
}

// Accepting, rejecting and closing the window all end here, so the shared datasets are closed on
// each way out.
void TygtcForm::done(int r) {
    employees()->close();
    shares()->close();
    QDialog::done(r);
}

// Combines the result of the last add with the ordering window's current pick, so it must run
// before that pick changes. The list price and the discount rate are passed separately.
void OpenCommissionSplit() {
    const AddedItem &a = zjxfForm->lastAdded;
    ygtcForm->prepare(a.lineId, zjxfForm->xmbm, zjxfForm->xmmc, zjxfForm->zdh, zjxfForm->cth,
                      a.commissionKind, a.commission, zjxfForm->xmdj, a.rate.rate,
                      zjxfForm->lastQuantityText);
    ShowModal(ygtcForm);
}
