/*
 * Drives a query window with two lists: dishes consumed by guests still in house, and by guests
 * who have left. Both grids show datasets held by norviDMForm, so filters set here act on those
 * shared datasets. The first list is only filtered in place, while the second is queried again for
 * a chosen period and then filtered. Either can be previewed through one report form, and ending
 * the dialog closes both.
 */
#include "reports/bkxfmx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "reports/bkxfmxreport.h"

using namespace querywindow;

TbkxfmxForm *bkxfmxForm = nullptr;

TbkxfmxForm::TbkxfmxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("bkxfmxForm");
    ComboBox1->addItems({"按餐台号", "按消费项目"});
    ComboBox2->addItems({"离店宾客", "结帐宾客", "挂帐宾客", "免费宾客", "退单宾客"});
    ComboBox3->addItems({"按结帐单号", "按消费项目"});
    SetUpQueryGrid(DBGrid1, norviDMForm->ADODS_zdxf);
    SetUpQueryGrid(DBGrid2, norviDMForm->ADOQ_ldxf);
    FitDocumentNumbers(DBGrid2);
    // Guarded discards the bool that clicked passes and sends a database error from the slot to
    // RunGuarded. The slot is captured by value because this helper is gone by the time a button
    // is pressed.
    auto on = [this](QPushButton *b, void (TbkxfmxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TbkxfmxForm::SpeedButton1Click);
    on(SpeedButton2, &TbkxfmxForm::SpeedButton2Click);
    on(SpeedButton3, &TbkxfmxForm::SpeedButton3Click);
    on(SpeedButton4, &TbkxfmxForm::SpeedButton4Click);
    on(SpeedButton5, &TbkxfmxForm::SpeedButton5Click);
    on(SpeedButton6, &TbkxfmxForm::SpeedButton6Click);
}

Period TbkxfmxForm::period() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

void TbkxfmxForm::applyLiveLayout() {
    LayOutColumns(DBGrid1, {80, 110, 80, 80, 80, 80, 120, 80, 80}, {"编号", "帐单号", "项目编码"});
}

void TbkxfmxForm::applySettledLayout() {
    LayOutColumns(DBGrid2, {90, 70, 100, 70, 70, 70, 70, 120, 120, 70, 70}, {"结帐状态"});
}

void TbkxfmxForm::SpeedButton1Click() {
    Dataset *ds = norviDMForm->ADODS_zdxf;
    if (!ds->isActive()) return;
    // The old filter goes first, so an empty keyword brings back the full list.
    ds->setFiltered(false);
    ds->setFilter({});
    const QString kw = Edit1->text().trimmed();
    if (kw.isEmpty()) return;
    const QString field = ComboBox1->currentText() == "按消费项目" ? "消费项目" : "餐台号";
    ds->setFilter(Filter::contains(field, kw));
    ds->setFiltered(true);
}

void TbkxfmxForm::SpeedButton4Click() {
    const Period p = period();
    // A rejected period returns before close(), leaving the current list on show.
    if (!p.check()) return;
    Dataset *ds = norviDMForm->ADOQ_ldxf;
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->setParam("time1", p.begin());
    ds->setParam("time2", p.end());
    ds->open();
    // 离店宾客 has no entry and so adds no state condition. Choosing 挂帐宾客 with keyword 12 under 按结帐单号
    // keeps rows whose 结帐状态 is 挂帐 and whose 帐单号 contains 12.
    static const QMap<QString, QString> states = {
        {"结帐宾客", "已结帐"}, {"挂帐宾客", "挂帐"}, {"免费宾客", "免费"}, {"退单宾客", "退单"}};
    Filter f;
    if (states.contains(ComboBox2->currentText()))
        f = Filter::eq("结帐状态", states.value(ComboBox2->currentText()));
    const QString kw = Edit2->text().trimmed();
    if (!kw.isEmpty())
        f = f && Filter::contains(ComboBox3->currentText() == "按消费项目" ? "消费项目" : "帐单号", kw);
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
    applySettledLayout();
}

void TbkxfmxForm::SpeedButton3Click() {
    // Both lists share this report form, so each preview binds its own dataset, title and fields
    // first.
    bkxfmxreportForm->bind(norviDMForm->ADODS_zdxf, "在店宾客消费明细", "消费金额", "消费时间");
    bkxfmxreportForm->QuickRep1Preview();
}

void TbkxfmxForm::SpeedButton6Click() {
    bkxfmxreportForm->bind(norviDMForm->ADOQ_ldxf, "离店宾客消费明细", "应收金额", "入帐时间");
    bkxfmxreportForm->QuickRep1Preview();
}

void TbkxfmxForm::SpeedButton2Click() {
    reject();
}

void TbkxfmxForm::SpeedButton5Click() {
    reject();
}

void TbkxfmxForm::FormClose() {
    CloseList(norviDMForm->ADODS_zdxf);
    CloseList(norviDMForm->ADOQ_ldxf);
}

// reject(), accept() and the close box all arrive here, so the lists are closed however the dialog
// ends.
void TbkxfmxForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
