/*
 * Runs the two pages of the goods statistics window, each with its own period, grid, dataset and
 * report. The summary page has its figures built in a transaction and then opens the result; the
 * lines page runs a parameter query and narrows it by name with a dataset filter. The reports are
 * bound to the same datasets as the grids, so printing follows a query. Leaving the dialog closes
 * both lists.
 */
#include "reports/spxftj.h"

#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/waitcursor.h"
#include "reports/businessstats.h"
#include "reports/spxfhzreport.h"
#include "reports/spxfmxreport.h"

using namespace querywindow;

TspxftjForm *spxftjForm = nullptr;

TspxftjForm::TspxftjForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("spxftjForm");
    SetUpQueryGrid(DBGrid1, norviDMForm->ADODS_spxfhz);
    SetUpQueryGrid(DBGrid2, norviDMForm->ADOQ_spxfmx);
    // Routes each click through Guarded, so an error that RunBuild passes on ends there instead of
    // in Qt's event loop.
    auto on = [this](QPushButton *b, void (TspxftjForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TspxftjForm::SpeedButton1Click);
    on(SpeedButton2, &TspxftjForm::SpeedButton2Click);
    on(SpeedButton3, &TspxftjForm::SpeedButton3Click);
    on(SpeedButton4, &TspxftjForm::SpeedButton4Click);
    on(SpeedButton5, &TspxftjForm::SpeedButton5Click);
    on(SpeedButton6, &TspxftjForm::SpeedButton6Click);
}

Period TspxftjForm::summaryPeriod() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

Period TspxftjForm::linesPeriod() const {
    return {{DateEdit3, MaskEdit3}, {DateEdit4, MaskEdit4}};
}

void TspxftjForm::applySummaryLayout() {
    LayOutColumns(DBGrid1, {193, 150, 150, 150});
}

void TspxftjForm::applyLinesLayout() {
    LayOutColumns(DBGrid2, {120, 80, 80, 80, 80, 120, 80});
}

void TspxftjForm::SpeedButton1Click() {
    const Period p = summaryPeriod();
    if (!p.check()) return;
    WaitCursor wait;
    Dataset *ds = norviDMForm->ADODS_spxfhz;
    // The list opens inside the build's transaction, so it sees the new figures before they are
    // committed. If either step throws a DbError, RunBuild reopens the list on the previous
    // figures.
    RunBuild([&] { BuildGoodsSalesSummary(p.begin(), p.end(), Edit1->text().trimmed()); },
             [&] {
                 ds->open();
                 applySummaryLayout();
             },
             {ds});
}

void TspxftjForm::SpeedButton4Click() {
    const Period p = linesPeriod();
    if (!p.check()) return;
    Dataset *ds = norviDMForm->ADOQ_spxfmx;
    // The old filter has to go before the reopening, or a name from the last query would still
    // narrow the new period.
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->setParam("begintime", p.begin());
    ds->setParam("endtime", p.end());
    ds->open();
    const QString name = Edit2->text().trimmed();
    // A blank or all-space name leaves the filter off and shows the whole period.
    if (!name.isEmpty()) {
        ds->setFilter(Filter::contains("消费项目", name));
        ds->setFiltered(true);
    }
    applyLinesLayout();
}

void TspxftjForm::SpeedButton2Click() {
    const Period p = summaryPeriod();
    // The report object outlives each printing and keeps its last text, so the period is written
    // again before every preview.
    spxfhzreportForm->QuickRep1.label("QRLabel2")
        ->setText("统计时间：" + p.from.text() + " 至 " + p.to.text());
    spxfhzreportForm->QuickRep1Preview();
}

void TspxftjForm::SpeedButton5Click() {
    const Period p = linesPeriod();
    spxfmxreportForm->QuickRep1.label("QRLabel2")
        ->setText("统计时间：" + p.from.text() + " 至 " + p.to.text());
    spxfmxreportForm->QuickRep1Preview();
}

void TspxftjForm::SpeedButton3Click() {
    reject();
}

void TspxftjForm::SpeedButton6Click() {
    reject();
}

void TspxftjForm::FormClose() {
    CloseList(norviDMForm->ADODS_spxfhz);
    CloseList(norviDMForm->ADOQ_spxfmx);
}

// accept, reject and QDialog's own handling of the close box end up here, so the lists are closed
// whichever way the dialog is left.
void TspxftjForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
