/*
 * Computes the cost analysis of a period and shows its rows in a filtered grid. prepare() empties
 * the [成本分析] table and resets the boxes, BitBtn1Click rebuilds the rows, and the category and
 * stock boxes then only narrow what is loaded, through applyFilter(). The dataset ADODS_cbfx is
 * shared with the report, which is why a printout follows the grid's filter; FormClose() drops
 * that filter and closes the dataset when the dialog ends.
 */
#include "stock/cbfx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"
#include "stock/cbfxreport.h"
#include "stock/costanalysis.h"

#include <QSignalBlocker>

TcbfxForm *cbfxForm = nullptr;

TcbfxForm::TcbfxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("cbfxForm");
    // Only the close and maximise boxes: the customize hint keeps the window manager from adding more.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    DBGrid1->setDataSource(norviDMForm->ADODS_cbfx);
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox1Change(); }));
    // The clicked signal, unlike toggled, stays silent when code changes the box, so prepare() can
    // uncheck it without starting a filter.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this] { CheckBox1Click(); }));
}

void TcbfxForm::applyLayout() {
    static const QList<QPair<const char *, int>> widths = {
        {"项目编码", 80}, {"项目名称", 140}, {"单位", 50},     {"单位成本", 70}, {"平均售价", 70},
        {"销售数量", 70}, {"销售成本", 70},  {"销售金额", 70}, {"毛利", 70}};
    // Everything is hidden first, so that a column missing from the list above, such as 项目类别,
    // stays out of view though the filter still uses it.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).visible = false;
    for (const auto &w : widths) {
        const int i = DBGrid1->columnIndex(QString::fromUtf8(w.first));
        // A listed column that the grid does not have is passed over.
        if (i < 0) continue;
        DBGrid1->column(i).visible = true;
        DBGrid1->column(i).width = w.second;
    }
    DBGrid1->centerAllTitles();
}

void TcbfxForm::prepare() {
    {
        // Filling the category list is not the operator choosing one.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItem("所有项目");
        Dataset *list = norviDMForm->ADODS_list;
        list->close();
        list->setCommandText("select [类别名称] from [商品类别] order by rowid");
        list->open();
        for (list->first(); !list->eof(); list->next())
            ComboBox1->addItem(list->fields(0).asString());
        list->close();
        ComboBox1->setCurrentIndex(0);
    }
    DateEdit1->setDate(Today());
    DateEdit2->setDate(Today());
    MaskEdit1->setTime(QTime(0, 0, 0));
    MaskEdit2->setTime(QTime(23, 59, 59));
    Edit1->clear();
    CheckBox1->setChecked(false);
    Dataset *ds = norviDMForm->ADODS_cbfx;
    ds->setFiltered(false);
    ds->setFilter({});
    ds->close();
    Transaction tx(norviDMForm->mainADOC);
    // The emptied table is opened inside the same transaction, and the commit comes only after the
    // grid is laid out.
    norviDMForm->mainADOC->execute("delete from [成本分析]");
    ds->open();
    applyLayout();
    tx.commit();
}

void TcbfxForm::applyFilter(bool withName) {
    Dataset *ds = norviDMForm->ADODS_cbfx;
    if (!ds->isActive()) return;
    ds->setFiltered(false);
    Filter f;
    // Index 0 is 所有项目 and sets no condition. The conditions are joined with "and": a category, the
    // name 茶 and the checked box leave only rows meeting all three, while 所有项目, a blank name and
    // an unchecked box give an empty filter, and filtering stays off.
    if (ComboBox1->currentIndex() > 0) f = Filter::eq("项目类别", ComboBox1->currentText());
    const QString name = Edit1->text().trimmed();
    if (withName && !name.isEmpty()) f = f && Filter::contains("项目名称", name);
    if (CheckBox1->isChecked()) f = f && Filter::isTrue("是否参与库存计算");
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
}

void TcbfxForm::BitBtn1Click() {
    const QDateTime begin(DateEdit1->date(), MaskEdit1->time()), end(DateEdit2->date(), MaskEdit2->time());
    // Equal times pass; only an end before the start is refused.
    if (end < begin) {
        ShowMessage("终止时间不能早于起始时间！", MsgIcon::Error);
        return;
    }
    WaitCursor wait;
    Dataset *ds = norviDMForm->ADODS_cbfx;
    try {
        // The rows and the list showing them land together.
        Transaction tx(norviDMForm->mainADOC);
        BuildCostAnalysis(begin, end);
        ds->open();
        applyFilter();
        applyLayout();
        tx.commit();
    } catch (const DbError &) {
        // The grid shows again what the database kept: the previous complete computation.
        ds->close();
        // The Transaction was destroyed on leaving the try block, so this reads the table after it
        // has ended.
        ds->open();
        applyFilter();
        // Passed on so that the Guarded wrapper of the button still gets the error.
        throw;
    }
}

void TcbfxForm::ComboBox1Change() {
    applyFilter();
}

void TcbfxForm::CheckBox1Click() {
    Edit1->clear();
    applyFilter(false);
}

void TcbfxForm::BitBtn3Click() {
    cbfxreportForm->QuickRep1.label("QRLabel2")
        ->setText("统计日期：" + DateEdit1->text() + " 至 " + DateEdit2->text());
    cbfxreportForm->QuickRep1.label("QRLabel3")
        ->setText("打印时间：" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "    ");
    cbfxreportForm->QuickRep1Preview();
}

void TcbfxForm::FormClose() {
    Dataset *ds = norviDMForm->ADODS_cbfx;
    ds->setFiltered(false);
    ds->setFilter({});
    ds->close();
}

void TcbfxForm::done(int r) {
    FormClose();
    QDialog::done(r);
}

void OpenCostAnalysis() {
    cbfxForm->prepare();
    ShowModal(cbfxForm);
}
