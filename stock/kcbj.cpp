/*
 * Lists tracked goods with their stock and alarm level, narrowed by category and name, and
 * switches between the full list and the alarms alone. The switch replaces the SQL of ADODS_kcbj
 * and reopens it, while category and name are filters on the open rows. The report reads the same
 * dataset, so it prints what is shown. prepare() has to run before the window appears, and m_open
 * stops the handlers outside that time.
 */
#include "stock/kcbj.h"

#include "core/dm/stock_query_sql.h"
#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/kcbjreport.h"
#include "stock/querygrid.h"

#include <QSignalBlocker>

TkcbjForm *kcbjForm = nullptr;

namespace {
Dataset *alarms() {
    return norviDMForm->ADODS_kcbj;
}
} // namespace

TkcbjForm::TkcbjForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("kcbjForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    DBGrid1->setDataSource(alarms());
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L, GridLook::F3});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { BitBtn1Click(); }));
    // clicked comes from the user alone; setChecked() in prepare() does not raise it.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this] { CheckBox1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
}

void TkcbjForm::layOut() {
    LayOutQueryGrid(DBGrid1, {{"项目编码", 100},
                              {"项目名称", 160},
                              {"单位", 60},
                              {"当前库存", 100},
                              {"报警库存", 100},
                              {"单位成本", 80},
                              {"库存总额", 100}});
}

void TkcbjForm::applyFilter() {
    // The old filter goes first, so with neither category nor name the method leaves all rows
    // visible.
    alarms()->setFiltered(false);
    Filter f;
    // Index 0 is the entry for all categories and adds no condition.
    if (ComboBox1->currentIndex() > 0) f = Filter::eq("项目类别", ComboBox1->currentText());
    const QString name = Edit1->text().trimmed();
    if (!name.isEmpty())
        f = f.isEmpty() ? Filter::contains("项目名称", name) : f && Filter::contains("项目名称", name);
    if (f.isEmpty()) return;
    alarms()->setFilter(f);
    alarms()->setFiltered(true);
}

void TkcbjForm::prepare() {
    {
        const QSignalBlocker b1(ComboBox1), b2(CheckBox1);
        FillNameList(ComboBox1, "所有项目", "select [类别名称] from [商品类别] order by rowid");
        CheckBox1->setChecked(false);
    }
    Edit1->clear();
    alarms()->setFiltered(false);
    alarms()->close();
    // Restores the full list, as the last use may have left the alarm-only statement in place.
    alarms()->setSql(kStockAlarmFullSql);
    alarms()->open();
    layOut();
    m_open = true;
}

void TkcbjForm::done(int r) {
    m_open = false;
    alarms()->setFiltered(false);
    alarms()->close();
    QDialog::done(r);
}

void TkcbjForm::BitBtn1Click() {
    if (!m_open) return;
    applyFilter();
}

void TkcbjForm::CheckBox1Click() {
    if (!m_open) return;
    // The name search is dropped on a switch but the category stays, and applyFilter() puts it
    // back on the new rows.
    Edit1->clear();
    alarms()->close();
    alarms()->setFiltered(false);
    alarms()->setSql(CheckBox1->isChecked() ? kStockAlarmOnlySql : kStockAlarmFullSql);
    alarms()->open();
    applyFilter();
    // Reopening with another statement can rebuild the columns, so their widths and visibility are
    // set again.
    layOut();
}

void TkcbjForm::BitBtn3Click() {
    kcbjreportForm->Fill();
    kcbjreportForm->QuickRep1Preview();
}

void OpenStockAlarm() {
    kcbjForm->prepare();
    ShowModal(kcbjForm);
}
