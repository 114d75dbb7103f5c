/*
 * Queries the checkout bills of a period through a dataset that lives on the data module, so the
 * window keeps no rows of its own. The query slot reopens that dataset for the chosen period and
 * then narrows it by cashier and payment kind. The listing slot hands the current bill number to
 * another form, and the printing slot passes the period's texts to the report. Each way of ending
 * the dialog through done() also closes the dataset.
 */
#include "reports/symxcx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "members/grxfmxreport.h"
#include "reports/skmxreport.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"

using namespace querywindow;

TsymxcxForm *symxcxForm = nullptr;

TsymxcxForm::TsymxcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("symxcxForm");
    // Only the close and maximise boxes: the customize hint keeps the window manager from adding more.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The query tests this box by position: the entry at index 0 means no restriction, so it has
    // to stay first.
    ComboBox2->addItems({"所有方式", "现金", "信用卡", "储值卡", "代金券", "联合"});
    SetUpQueryGrid(DBGrid1, norviDMForm->ADOQ_jzd);
    FitDocumentNumbers(DBGrid1);
    auto on = [this](QPushButton *b, void (TsymxcxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TsymxcxForm::SpeedButton1Click);
    on(SpeedButton2, &TsymxcxForm::SpeedButton2Click);
    on(SpeedButton3, &TsymxcxForm::SpeedButton3Click);
    on(SpeedButton4, &TsymxcxForm::SpeedButton4Click);
    on(SpeedButton6, &TsymxcxForm::SpeedButton6Click);
}

Period TsymxcxForm::period() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

void TsymxcxForm::applyLayout() {
    QList<int> widths{90};
    // With the 90 before it the list comes to 22 widths: 90, thirteen of 70, two of 120, five of
    // 70 and 150.
    for (int i = 0; i < 13; ++i)
        widths << 70;
    widths << 120 << 120;
    for (int i = 0; i < 5; ++i)
        widths << 70;
    widths << 150;
    LayOutColumns(DBGrid1, widths);
}

void TsymxcxForm::SpeedButton1Click() {
    const Period p = period();
    if (!p.check()) return;
    Dataset *ds = norviDMForm->ADOQ_jzd;
    // The old filter goes before the reopening, so a choice made for the last period cannot hide
    // rows of the new one.
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->setParam("time1", p.begin());
    ds->setParam("time2", p.end());
    ds->open();
    Filter f;
    if (ComboBox1->currentIndex() > 0) f = Filter::eq("收款人", ComboBox1->currentText());
    if (ComboBox2->currentIndex() > 0) f = f && Filter::eq("收款方式", ComboBox2->currentText());
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
    applyLayout();
}

void TsymxcxForm::SpeedButton2Click() {
    norviDMForm->ADOQ_jzd->setFiltered(false);
}

void TsymxcxForm::SpeedButton3Click() {
    Dataset *ds = norviDMForm->ADOQ_jzd;
    // Without a current row there is no bill number to read, so the click does nothing.
    if (!HasRows(ds)) return;
    grxfmxreportForm->PreviewBill(ds->fieldByName("帐单号").asString());
}

void TsymxcxForm::SpeedButton4Click() {
    const Period p = period();
    skmxreportForm->QuickRep1.label("QRLabel2")->setText("收款起始时间：" + p.from.text());
    skmxreportForm->QuickRep1.label("QRLabel3")->setText("收款终止时间：" + p.to.text());
    skmxreportForm->QuickRep1Preview();
}

void TsymxcxForm::SpeedButton6Click() {
    reject();
}

void TsymxcxForm::FormClose() {
    CloseList(norviDMForm->ADOQ_jzd);
}

void TsymxcxForm::done(int r) {
    // QDialog routes accept(), reject() and the title bar's close box through done(), so one call
    // here covers them.
    FormClose();
    QDialog::done(r);
}
