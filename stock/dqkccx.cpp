/*
 * Runs the current stock query: a grid of items, narrowed by warehouse, category and name, and a
 * panel of figures for the selected one. Choosing a warehouse swaps the grid to a second dataset,
 * so the grid's data source records which of the two is in use, and printing and statistics both
 * ask shown() for it. prepare() must run before the window is shown, and done() closes both
 * datasets. m_open keeps signals raised while data is loaded or closed from reaching the panel.
 */
#include "stock/dqkccx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/dqkcreport.h"
#include "stock/querygrid.h"
#include "stock/stockquery.h"

#include <QSignalBlocker>

TdqkccxForm *dqkccxForm = nullptr;

namespace {
// Fields not listed here are hidden, such as 项目类别, which is only filtered on.
const GridWidths kStockWidths = {{"项目编码", 120}, {"项目名称", 200}, {"单位", 60},
                                 {"当前库存", 120}, {"单位成本", 80},  {"库存总额", 120}};
} // namespace

TdqkccxForm::TdqkccxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("dqkccxForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    DBGrid1->setDataSource(norviDMForm->ADODS_spkc);
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { BitBtn1Click(); }));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    // The figures follow the selected item, by keyboard as well as by mouse.
    for (Dataset *ds : {norviDMForm->ADODS_spkc, norviDMForm->ADOQ_spkcck})
        connect(ds, &Dataset::currentChanged, this, Guarded([this, ds] {
                    // The dataset that is not in the grid can also change row, for instance while
                    // it is opened for a new warehouse, and must not overwrite the figures.
                    if (m_open && shown() == ds) showItemStatistics();
                }));
}

Dataset *TdqkccxForm::shown() const {
    return DBGrid1->dataSource();
}

void TdqkccxForm::clearStatistics() {
    Label14->clear();
    Label15->clear();
    for (QLabel *l : {Label16, Label17, Label18, Label19, Label20})
        l->setText("0.00");
}

void TdqkccxForm::showItemStatistics() {
    Dataset *ds = shown();
    if (!HasRows(ds)) return;
    Label14->setText(ds->fieldByName("项目名称").asString());
    Label15->setText(FloatToStr(ds->fieldByName("当前库存").asFloat()));
    // The period is read afresh on each call. Changing a date or time has no handler of its own,
    // so the figures follow at the next query or row change.
    const auto moved = PeriodMovements(ds->fieldByName("项目编码").asString(),
                                       QDateTime(DateEdit1->date(), MaskEdit1->time()),
                                       QDateTime(DateEdit2->date(), MaskEdit2->time()));
    // The label order must match the order of the five values PeriodMovements returns.
    QLabel *labels[] = {Label16, Label17, Label18, Label19, Label20};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(FormatFloat("0.00", moved[size_t(i)]));
}

void TdqkccxForm::prepare() {
    {
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
        FillNameList(ComboBox1, "所有仓库", "select [仓库名称] from [仓库信息] order by rowid");
        FillNameList(ComboBox2, "所有项目", "select [类别名称] from [商品类别] order by rowid");
    }
    DateEdit1->setDate(Today());
    DateEdit2->setDate(Today());
    MaskEdit1->setTime(QTime(0, 0, 0));
    // With 00:00:00 as the start, this covers the whole of today: a document of 18:30 is counted.
    MaskEdit2->setTime(QTime(23, 59, 59));
    Edit1->clear();
    clearStatistics();
    Dataset *all = norviDMForm->ADODS_spkc;
    DBGrid1->setDataSource(all);
    all->setFiltered(false);
    all->close();
    all->open();
    LayOutQueryGrid(DBGrid1, kStockWidths);
    // Set only after loading, so row changes during open() are ignored; the explicit call below
    // then fills the panel once.
    m_open = true;
    all->first();
    showItemStatistics();
}

void TdqkccxForm::done(int r) {
    // Cleared first, because closing the datasets may still signal a row change.
    m_open = false;
    for (Dataset *ds : {norviDMForm->ADODS_spkc, norviDMForm->ADOQ_spkcck}) {
        ds->setFiltered(false);
        ds->close();
    }
    QDialog::done(r);
}

void TdqkccxForm::BitBtn1Click() {
    if (!m_open) return;
    clearStatistics();
    Dataset *ds = norviDMForm->ADODS_spkc;
    // Index 0 is the entry for all warehouses, so only a higher one needs the parameter query.
    if (ComboBox1->currentIndex() > 0) {
        ds = norviDMForm->ADOQ_spkcck;
        ds->close();
        ds->setParam("ckmc", ComboBox1->currentText());
        ds->open();
    }
    ds->setFiltered(false);
    Filter f;
    if (ComboBox2->currentIndex() > 0) f = Filter::eq("项目类别", ComboBox2->currentText());
    const QString name = Edit1->text().trimmed();
    // A name joins the category with "and"; without a category it is the whole filter.
    if (!name.isEmpty())
        f = f.isEmpty() ? Filter::contains("项目名称", name) : f && Filter::contains("项目名称", name);
    if (!f.isEmpty()) {
        ds->setFilter(f);
        ds->setFiltered(true);
    }
    DBGrid1->setDataSource(ds);
    LayOutQueryGrid(DBGrid1, kStockWidths);
    // The panel was cleared at the start, so an empty result leaves zeros, not the previous item's
    // figures.
    if (ds->isEmpty()) return;
    ds->first();
    showItemStatistics();
}

void TdqkccxForm::BitBtn3Click() {
    dqkcreportForm->Fill(shown(), ComboBox1->currentText());
    dqkcreportForm->QuickRep1Preview();
}

void OpenCurrentStockQuery() {
    dqkccxForm->prepare();
    ShowModal(dqkccxForm);
}
