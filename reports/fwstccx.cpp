/*
 * Lists commission totals per employee for a period, together with the single lines of one chosen
 * employee. A query rebuilds the summary work table, reopens its dataset, applies the name filter
 * and then builds the detail for the row that ends up current. Later moves or clicks in the
 * summary rebuild the detail alone. m_building mutes the row-change handler while the code itself
 * opens or closes the datasets, and m_detailEmployee records whose lines are listed, for that
 * handler and for the title of the printed list.
 */
#include "reports/fwstccx.h"

#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/waitcursor.h"
#include "reports/businessstats.h"
#include "reports/ygtcmxreport.h"
#include "reports/ygtctjreport.h"

using namespace querywindow;

TfwstccxForm *fwstccxForm = nullptr;

TfwstccxForm::TfwstccxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fwstccxForm");
    // Both datasets belong to norviDMForm, which must exist before this window is constructed.
    SetUpQueryGrid(DBGrid1, norviDMForm->ADODS_ygtchz);
    SetUpQueryGrid(DBGrid2, norviDMForm->ADODS_ygtcmx);
    auto on = [this](QPushButton *b, void (TfwstccxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TfwstccxForm::SpeedButton1Click);
    on(SpeedButton2, &TfwstccxForm::SpeedButton2Click);
    on(SpeedButton3, &TfwstccxForm::SpeedButton3Click);
    on(SpeedButton4, &TfwstccxForm::SpeedButton4Click);
    connect(DBGrid1, &DBGrid::cellClick, this, Guarded([this] { DBGrid1CellClick(); }));
    // The detail follows the summary's current row, by mouse or by keyboard.
    connect(norviDMForm->ADODS_ygtchz, &Dataset::currentChanged, this, Guarded([this] {
                Dataset *sum = norviDMForm->ADODS_ygtchz;
                if (m_building || !HasRows(sum)) return;
                // Comparing names skips a rebuild when the signal arrives but the employee is the
                // one already listed.
                if (sum->fieldByName("员工姓名").asString() != m_detailEmployee) detailOfCurrent();
            }));
}

Period TfwstccxForm::period() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

void TfwstccxForm::applySummaryLayout() {
    LayOutColumns(DBGrid1, {312, 312});
}

void TfwstccxForm::applyDetailLayout() {
    LayOutColumns(DBGrid2, {130, 130, 90, 90, 90, 90});
}

void TfwstccxForm::showEmpty() {
    period().presetToday();
    Edit1->clear();
    Dataset *sum = norviDMForm->ADODS_ygtchz, *detail = norviDMForm->ADODS_ygtcmx;
    // Opening and closing below can move the current row; the flag keeps that from starting a
    // detail build halfway. The Done object clears it on every way out, an exception included.
    m_building = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    CloseList(sum);
    CloseList(detail);
    m_detailEmployee.clear();
    RunBuild(
        [&] {
            norviDMForm->mainADOC->execute("delete from [员工提成汇总]");
            norviDMForm->mainADOC->execute("delete from [员工提成明细]");
        },
        [&] {
            sum->open();
            applySummaryLayout();
            detail->open();
            applyDetailLayout();
        },
        {sum, detail});
}

void TfwstccxForm::detailOfCurrent() {
    Dataset *sum = norviDMForm->ADODS_ygtchz, *detail = norviDMForm->ADODS_ygtcmx;
    // Without a summary row the name stays empty, which selects the no-row key below and leaves
    // m_detailEmployee empty.
    const QString employee = HasRows(sum) ? sum->fieldByName("员工姓名").asString() : QString();
    const Period p = period();
    RunBuild(
        [&] {
            // No row: the no-row key gives an empty detail.
            BuildCommissionDetail(employee.isEmpty() ? QStringLiteral("XXXYYYZZZ") : employee, p.begin(),
                                  p.end());
        },
        [&] {
            detail->open();
            applyDetailLayout();
        },
        {detail});
    // Stored only after the build, so an exception out of RunBuild leaves the earlier employee's
    // name in place.
    m_detailEmployee = employee;
}

void TfwstccxForm::summary(bool byName) {
    const Period p = period();
    if (!p.check()) return;
    WaitCursor wait;
    Dataset *sum = norviDMForm->ADODS_ygtchz;
    m_building = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    // The totals and the lines of the first employee land together.
    RunBuild([&] { BuildCommissionSummary(p.begin(), p.end()); },
             [&] {
                 // Drops the filter of an earlier search by name, which would otherwise narrow a
                 // plain refresh too.
                 sum->setFilter({});
                 sum->open();
                 const QString name = Edit1->text().trimmed();
                 if (byName && !name.isEmpty()) {
                     sum->setFilter(Filter::contains("员工姓名", name));
                     sum->setFiltered(true);
                 }
                 // Comes after the filter so that the current row is one that passes it: with 张
                 // typed, the detail belongs to the first employee whose name contains 张. If none
                 // matches, the detail comes out empty.
                 sum->first();
                 applySummaryLayout();
                 detailOfCurrent();
             },
             {sum, norviDMForm->ADODS_ygtcmx});
}

void TfwstccxForm::SpeedButton1Click() {
    summary(true);
}

void TfwstccxForm::SpeedButton2Click() {
    summary(false);
}

void TfwstccxForm::DBGrid1CellClick() {
    detailOfCurrent();
}

void TfwstccxForm::SpeedButton3Click() {
    Dataset *detail = norviDMForm->ADODS_ygtcmx;
    if (!HasRows(detail)) return;
    // Titled by the employee whose lines are listed.
    ygtcmxreportForm->QuickRep1.label("QRLabel1")->setText(m_detailEmployee + "提成明细表");
    ygtcmxreportForm->QuickRep1Preview();
}

void TfwstccxForm::SpeedButton4Click() {
    const Period p = period();
    ygtctjreportForm->QuickRep1.label("QRLabel2")->setText("起始时间：" + p.from.text());
    ygtctjreportForm->QuickRep1.label("QRLabel3")->setText("终止时间：" + p.to.text());
    ygtctjreportForm->QuickRep1Preview();
}

void TfwstccxForm::FormClose() {
    // Closing is no move of the current row: the work tables keep the last build.
    m_building = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    CloseList(norviDMForm->ADODS_ygtchz);
    CloseList(norviDMForm->ADODS_ygtcmx);
    m_detailEmployee.clear();
}

// accept() and reject() both end in done(), so the datasets are closed either way.
void TfwstccxForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
