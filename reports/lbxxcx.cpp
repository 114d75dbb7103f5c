/*
 * Shows two lists of guests, one per page, and filters each by entry time, guest name and staff
 * name. Nothing here opens the lists: the query buttons filter rows that are already loaded and do
 * nothing while a list is closed. Page 1 works on ADODS_zdkr and page 2 on ADODS_ldkr, each with
 * its own boxes, and closing the dialog closes both.
 */
#include "reports/lbxxcx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "reports/lbxxreport.h"

using namespace querywindow;

TlbxxcxForm *lbxxcxForm = nullptr;

TlbxxcxForm::TlbxxcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("lbxxcxForm");
    SetUpQueryGrid(DBGrid1, norviDMForm->ADODS_zdkr);
    SetUpQueryGrid(DBGrid2, norviDMForm->ADODS_ldkr);
    FitDocumentNumbers(DBGrid1);
    FitDocumentNumbers(DBGrid2);
    auto on = [this](QPushButton *b, void (TlbxxcxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    // The button numbers do not follow the pages: 1, 2 and 3 serve page 1, while 4, 6 and 8 serve
    // page 2.
    on(SpeedButton1, &TlbxxcxForm::SpeedButton1Click);
    on(SpeedButton2, &TlbxxcxForm::SpeedButton2Click);
    on(SpeedButton3, &TlbxxcxForm::SpeedButton3Click);
    on(SpeedButton4, &TlbxxcxForm::SpeedButton4Click);
    on(SpeedButton6, &TlbxxcxForm::SpeedButton6Click);
    on(SpeedButton8, &TlbxxcxForm::SpeedButton8Click);
}

Period TlbxxcxForm::period(int page) const {
    if (page == 1) return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
    return {{DateEdit3, MaskEdit3}, {DateEdit4, MaskEdit4}};
}

// The first column of the first grid is hidden by name. An open list supplies that name itself;
// "编号" stands in while it is closed.
void TlbxxcxForm::applyLayouts() {
    const QString first =
        norviDMForm->ADODS_zdkr->isActive() ? norviDMForm->ADODS_zdkr->fieldName(0) : "编号";
    LayOutColumns(DBGrid1, {65, 65, 65, 65, 120, 120, 65, 90, 65, 108}, {first, "计费类型", "帐单号"});
    LayOutColumns(DBGrid2, {65, 65, 65, 65, 120, 120, 65, 90, 65, 108});
}

// Joins all conditions with "and", both period ends included. An empty name or staff box adds no
// condition, so with both empty only the entry time counts. The filter is off while it is rebuilt
// and takes effect once, when complete.
void TlbxxcxForm::filterPage(int page) {
    Dataset *ds = page == 1 ? norviDMForm->ADODS_zdkr : norviDMForm->ADODS_ldkr;
    const Period p = period(page);
    ds->setFiltered(false);
    Filter f = Filter::condition("进店时间", Filter::GreaterEqual, p.begin()) &&
               Filter::condition("进店时间", Filter::LessEqual, p.end());
    const QString name = (page == 1 ? Edit1 : Edit3)->text().trimmed();
    const QString staff = (page == 1 ? Edit2 : Edit4)->text().trimmed();
    if (!name.isEmpty()) f = f && Filter::contains("宾客姓名", name);
    if (!staff.isEmpty()) f = f && Filter::contains("开单员工", staff);
    ds->setFilter(f);
    ds->setFiltered(true);
}

// The period is checked first, so a wrong one is reported even when the list is closed.
void TlbxxcxForm::SpeedButton1Click() {
    if (!period(1).check() || !norviDMForm->ADODS_zdkr->isActive()) return;
    filterPage(1);
}

void TlbxxcxForm::SpeedButton4Click() {
    if (!period(2).check() || !norviDMForm->ADODS_ldkr->isActive()) return;
    filterPage(2);
}

// Only switches the filter off; the next query builds a new one from the boxes.
void TlbxxcxForm::SpeedButton3Click() {
    norviDMForm->ADODS_zdkr->setFiltered(false);
}

void TlbxxcxForm::SpeedButton8Click() {
    norviDMForm->ADODS_ldkr->setFiltered(false);
}

// One report serves both pages, so it is bound to the page's list before its labels are set. The
// layout is fetched after bind(), because report() dereferences a unique_ptr whose object bind()
// may replace. A closed list counts as 0 guests.
void TlbxxcxForm::print(int page) {
    Dataset *ds = page == 1 ? norviDMForm->ADODS_zdkr : norviDMForm->ADODS_ldkr;
    const Period p = period(page);
    lbxxreportForm->bind(ds);
    ReportLayout &rep = lbxxreportForm->report();
    rep.label("QRLabel2")->setText("统计时间：" + p.from.text() + " 至 " + p.to.text());
    const int n = ds->isActive() ? ds->recordCount() : 0;
    rep.label("QRLabel3")->setText("人数合计：" + QString::number(n) + "人");
    lbxxreportForm->QuickRep1Preview();
}

void TlbxxcxForm::SpeedButton2Click() {
    print(1);
}

void TlbxxcxForm::SpeedButton6Click() {
    print(2);
}

void TlbxxcxForm::FormClose() {
    CloseList(norviDMForm->ADODS_zdkr);
    CloseList(norviDMForm->ADODS_ldkr);
}

// accept(), reject() and the close box all come through here, so both lists are closed before the
// dialog hides.
void TlbxxcxForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
