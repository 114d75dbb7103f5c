/*
 * Lists the checkout bills of a period and narrows them by keyword or by state. The handlers share
 * one dataset, ADOQ_jzdcx: a query reopens it with new period parameters, while the state menu and
 * the refresh only change the filter over the rows already read. Whichever way the dialog ends,
 * done() closes that dataset.
 */
#include "reports/jzdcx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "members/grxfmxreport.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "reports/jzdcxreport.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using namespace querywindow;

TjzdcxForm *jzdcxForm = nullptr;

TjzdcxForm::TjzdcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("jzdcxForm");
    // Only the close and maximise boxes: the customize hint keeps the window manager from adding more.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    SetUpQueryGrid(DBGrid1, norviDMForm->ADOQ_jzdcx);
    FitDocumentNumbers(DBGrid1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const QList<QPair<QString, QString>> items = {{"结帐宾客", "已结帐"},
                                                  {"挂帐宾客", "挂帐"},
                                                  {"免费宾客", "免费"},
                                                  {"退单宾客", "退单"},
                                                  {"充值宾客", "充值卡充值"}};
    // Addresses of the menu members, in the same order as items, so the loop can fill N1 to N5;
    // both lists must grow together.
    QAction **actions[] = {&N1, &N2, &N3, &N4, &N5};
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = PopupMenu1->addAction(items[i].first);
        a->setObjectName(QString("N%1").arg(i + 1));
        *actions[i] = a;
        // Copied for the lambda, which runs long after the loop has ended. The caption and the
        // stored state differ: choosing "结帐宾客" filters on "已结帐".
        const QString state = items[i].second;
        connect(a, &QAction::triggered, this, Guarded([this, state] { stateChosen(state); }));
    }
    auto on = [this](QPushButton *b, void (TjzdcxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &TjzdcxForm::SpeedButton1Click);
    on(SpeedButton2, &TjzdcxForm::SpeedButton2Click);
    on(SpeedButton3, &TjzdcxForm::SpeedButton3Click);
    on(SpeedButton4, &TjzdcxForm::SpeedButton4Click);
    on(SpeedButton5, &TjzdcxForm::SpeedButton5Click);
    on(SpeedButton7, &TjzdcxForm::SpeedButton7Click);
}

// Holds pointers to the boxes, not their values, so begin(), end() and text() read whatever the
// boxes show when called.
Period TjzdcxForm::period() const {
    return {{DateEdit1, MaskEdit1}, {DateEdit2, MaskEdit2}};
}

void TjzdcxForm::applyLayout() {
    LayOutColumns(DBGrid1, {90, 70, 70, 70, 70, 70, 70, 120, 120, 70, 150});
}

// The period is checked before the dataset is touched, so a refused period leaves the current list
// as it was. The old filter is cleared, since it would otherwise narrow the new result. A keyword
// need match only one of the three fields: "12" finds bill numbers and table numbers containing 12
// alike.
void TjzdcxForm::SpeedButton1Click() {
    const Period p = period();
    if (!p.check()) return;
    Dataset *ds = norviDMForm->ADOQ_jzdcx;
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->setParam("time1", p.begin());
    ds->setParam("time2", p.end());
    ds->open();
    const QString kw = Edit1->text().trimmed();
    if (!kw.isEmpty()) {
        ds->setFilter(Filter::contains("帐单号", kw) || Filter::contains("餐台号", kw) ||
                      Filter::contains("宾客姓名", kw));
        ds->setFiltered(true);
    }
    applyLayout();
}

void TjzdcxForm::SpeedButton2Click() {
    PopupMenu1->popup(QCursor::pos());
}

// Replaces the filter instead of adding to it: after a keyword search, choosing "挂帐" lists all
// such bills of the queried period, whether or not they match the keyword.
void TjzdcxForm::stateChosen(const QString &state) {
    Dataset *ds = norviDMForm->ADOQ_jzdcx;
    ds->setFiltered(false);
    ds->setFilter(Filter::eq("结算状态", state));
    ds->setFiltered(true);
}

// Shows all rows of the last queried period again without reading the database.
void TjzdcxForm::SpeedButton3Click() {
    norviDMForm->ADOQ_jzdcx->setFiltered(false);
}

void TjzdcxForm::SpeedButton4Click() {
    Dataset *ds = norviDMForm->ADOQ_jzdcx;
    // Without a row there is no current bill number to preview.
    if (!HasRows(ds)) return;
    grxfmxreportForm->PreviewBill(ds->fieldByName("帐单号").asString());
}

void TjzdcxForm::SpeedButton5Click() {
    const Period p = period();
    ReportLayout &rep = jzdcxreportForm->QuickRep1;
    rep.label("QRLabel2")->setText("统计时间：" + p.from.text() + " 至 " + p.to.text());
    rep.label("QRLabel3")->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
    jzdcxreportForm->QuickRep1Preview();
}

// QDialog::reject() ends in done(), so the list is closed on this path too.
void TjzdcxForm::SpeedButton7Click() {
    reject();
}

void TjzdcxForm::FormClose() {
    CloseList(norviDMForm->ADOQ_jzdcx);
}

// Cleans up before the base class hides the dialog and emits finished().
void TjzdcxForm::done(int r) {
    FormClose();
    QDialog::done(r);
}
