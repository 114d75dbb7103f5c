/*
 * Serves two separate pages: the bills of a period one by one, and takings summed per day. The
 * bill page fetches the whole period and then filters the rows by state, while the daily takings
 * are built for one state from the start, so another state there needs a new build. Each page has
 * its own dataset on the data module, its own date boxes and its own report form. Leaving through
 * done() closes both datasets.
 */
#include "reports/yybb.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/waitcursor.h"
#include "reports/businessstats.h"
#include "reports/ryybbreport.h"
#include "reports/yyybbreport.h"

using namespace querywindow;

TyybbForm *yybbForm = nullptr;

TyybbForm::TyybbForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("yybbForm");
    SetUpQueryGrid(DBGrid1, norviDMForm->ADOQ_ryybb);
    FitDocumentNumbers(DBGrid1);
    SetUpQueryGrid(DBGrid2, norviDMForm->ADODS_yyybb);
    // Neither this button nor RadioButton5 is tested by the state functions, so both pages start
    // with an empty state, that is, unrestricted.
    RadioButton1->setChecked(true);
    RadioButton5->setChecked(true);
    auto on = [this](QPushButton *b, void (TyybbForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TyybbForm::SpeedButton1Click);
    on(SpeedButton2, &TyybbForm::SpeedButton2Click);
    on(SpeedButton3, &TyybbForm::SpeedButton3Click);
    on(SpeedButton4, &TyybbForm::SpeedButton4Click);
    on(SpeedButton5, &TyybbForm::SpeedButton5Click);
    on(SpeedButton6, &TyybbForm::SpeedButton6Click);
}

Period TyybbForm::period() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

QString TyybbForm::dailyState() const {
    if (RadioButton2->isChecked()) return "已结帐";
    if (RadioButton3->isChecked()) return "挂帐";
    if (RadioButton4->isChecked()) return "免费";
    return {};
}

QString TyybbForm::monthlyState() const {
    if (RadioButton6->isChecked()) return "已结帐";
    if (RadioButton7->isChecked()) return "挂帐";
    if (RadioButton8->isChecked()) return "免费";
    return {};
}

void TyybbForm::applyDailyLayout() {
    QList<int> widths{90, 70, 120};
    // Fourteen widths in all: three leading ones, ten of 70 and a last 120.
    for (int i = 0; i < 10; ++i)
        widths << 70;
    widths << 120;
    LayOutColumns(DBGrid1, widths);
}

void TyybbForm::applyMonthlyLayout() {
    LayOutColumns(DBGrid2, {93, 87, 87, 87, 87, 87, 87, 87, 87});
}

void TyybbForm::SpeedButton1Click() {
    const Period p = period();
    if (!p.check()) return;
    Dataset *ds = norviDMForm->ADOQ_ryybb;
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->setParam("time1", p.begin());
    ds->setParam("time2", p.end());
    ds->open();
    const QString state = dailyState();
    // An empty state leaves the filter switched off, as it was set before the opening; otherwise
    // only bills whose 结帐状态 equals the state stay visible.
    if (!state.isEmpty()) {
        ds->setFilter(Filter::eq("结帐状态", state));
        ds->setFiltered(true);
    }
    applyDailyLayout();
}

void TyybbForm::SpeedButton3Click() {
    // The two dates are widened to whole days, so the same date in both boxes is checked as
    // 00:00:00 to 23:59:59 of that day and not as a period of no length.
    if (!CheckPeriod(QDateTime(DateEdit3->date(), QTime(0, 0, 0)),
                     QDateTime(DateEdit4->date(), QTime(23, 59, 59))))
        return;
    WaitCursor wait;
    Dataset *ds = norviDMForm->ADODS_yyybb;
    // The work is split in two: the first callback builds the figures, the second opens the
    // dataset and lays out its grid. Both capture by reference, the local ds included, so they may
    // run only before this slot returns.
    RunBuild([&] { BuildMonthlyTakings(DateEdit3->date(), DateEdit4->date(), monthlyState()); },
             [&] {
                 ds->open();
                 applyMonthlyLayout();
             },
             {ds});
}

void TyybbForm::SpeedButton2Click() {
    const Period p = period();
    // The report heading takes the texts the boxes show at the moment of printing.
    ryybbreportForm->QuickRep1.label("QRLabel2")->setText("起始时间：" + p.from.text());
    ryybbreportForm->QuickRep1.label("QRLabel3")->setText("终止时间：" + p.to.text());
    ryybbreportForm->QuickRep1Preview();
}

void TyybbForm::SpeedButton4Click() {
    yyybbreportForm->QuickRep1.label("QRLabel2")->setText("起始时间：" + DateEdit3->text());
    yyybbreportForm->QuickRep1.label("QRLabel3")->setText("终止时间：" + DateEdit4->text());
    yyybbreportForm->QuickRep1Preview();
}

void TyybbForm::SpeedButton5Click() {
    reject();
}

void TyybbForm::SpeedButton6Click() {
    reject();
}

void TyybbForm::FormClose() {
    CloseList(norviDMForm->ADOQ_ryybb);
    CloseList(norviDMForm->ADODS_yyybb);
}

void TyybbForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
