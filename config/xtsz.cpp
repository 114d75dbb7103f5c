/*
 * Runs the settings window: it reads the configuration tables into grids, boxes and edits, and
 * writes changes back page by page. ShowSystemSettings checks the operator's right and calls
 * loadAndShow, which fills the pages and then blocks in the modal loop until the window closes. In
 * between, button and double-click slots run under the command guard, so a DbError thrown deep in
 * a save ends that command only. The datasets belong to the data module norviDMForm and are shared
 * with the editors, which is why they are closed and reopened here instead of owned. Leaving the
 * window goes through done, which hands the clean-up to FormClose.
 */
#include "config/xtsz.h"

#include "config/bjjflx.h"
#include "config/bjlx.h"
#include "config/bjxx.h"
#include "config/fwsdj.h"
#include "config/fwssz.h"
#include "config/hydj.h"
#include "config/plzjbj.h"
#include "config/splb.h"
#include "config/spsz.h"
#include "config/tpsz.h"
#include "core/gridlook.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "core/tableboard.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QPair>

// Must point to a constructed form before ShowSystemSettings is called, which uses it directly.
TxtszForm *xtszForm = nullptr;

namespace {
// Compared exactly with the logged-in operator's name; a match skips the rights table altogether.
const QString kSuperUser = QStringLiteral("超级用户");
// These two texts are stored as they stand in the column 餐台状态 and compared exactly, both here and
// in the SQL of BitBtn3Click, so a changed spelling would make busy tables look free.
const QString kOccupied = QStringLiteral("占用");
const QString kReserved = QStringLiteral("预订");

using Layout = QVector<QPair<QString, int>>;

// A null, closed or empty dataset counts as having no rows. The change and delete commands ask
// this before they read the current row.
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

// A table counts as in use while it is occupied or reserved, and also while an open bill is
// still kept for it whatever its status says: deleting it then would orphan the bill.
bool tableInUse(const QString &tableNo, const QString &status) {
    // The status is tested first, so the bills are only queried for a table with some other
    // status.
    if (status == kOccupied || status == kReserved) return true;
    return norviDMForm->mainADOC
               ->scalar("select count(*) from [顾客开单] where [餐台号]=:cth", {{"cth", tableNo}})
               .toLongLong() > 0;
}
} // namespace

bool OperatorHasRight(const QString &rightName) {
    const QString czry = LoginForm ? LoginForm->czry : QString();
    if (czry == kSuperUser) return true;
    const QVariant v = norviDMForm->mainADOC->scalar(
        "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc",
        {{"czry", czry}, {"gnmc", rightName}});
    // Both an invalid result and zero mean that the right is not held; any other number grants it.
    return v.isValid() && v.toLongLong() != 0;
}

// The text is trimmed first, so spaces alone count as empty. With the default blank, " 7 " gives 7
// and "" gives 0, while "7.5" and numbers beyond the range of int throw.
int WholeNumberText(const QString &text, int blank) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return blank;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) throw DbError(QStringLiteral("“%1”不是有效的整数。").arg(t));
    return v;
}

// Works like WholeNumberText but accepts fractions. With the default blank, an empty text and "0"
// both give 0, which BitBtn22Click relies on to refuse either with one comparison.
double NumberText(const QString &text, double blank) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return blank;
    double v = 0;
    if (!TryStrToFloat(t, v)) throw DbError(QStringLiteral("“%1”不是有效的数值。").arg(t));
    return v;
}

// The data module and its datasets must exist before this runs: each grid is bound to its dataset
// once, here, and openGrid later finds the dataset through the grid.
TxtszForm::TxtszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xtszForm");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const GridLook lines{GridLook::S1, GridLook::L};
    const GridLook checks{GridLook::S1, GridLook::C};
    const QPair<DBGrid *, Dataset *> grids[] = {
        {DBGrid1, norviDMForm->ADODS_bjlx},  {DBGrid2, norviDMForm->ADODS_bjxx},
        {DBGrid3, norviDMForm->ADODS_splb},  {DBGrid4, norviDMForm->ADODS_spxx},
        {DBGrid5, norviDMForm->ADODS_fwsdj}, {DBGrid6, norviDMForm->ADODS_fwssz},
        {DBGrid7, norviDMForm->ADODS_hydj},  {DBGrid8, norviDMForm->ADODS_bjjflx},
        {DBGrid9, norviDMForm->ADODS_tsjr}};
    for (const auto &[grid, ds] : grids) {
        grid->setDataSource(ds);
        grid->setRowSelect(true);
        grid->setEditing(false);
        ApplyGridLook(grid, grid == DBGrid4 ? checks : lines);
    }

    // The filters only restrict typing. The save commands still parse these edits with NumberText
    // and WholeNumberText, which throw on text that is no number.
    InstallAmountKeyFilter(Edit1);
    InstallAmountKeyFilter(Edit2);
    InstallAmountKeyFilter(Edit4);
    InstallWholeNumberKeyFilter(Edit3);

    // The member pointer is captured by value because the connection outlives this constructor.
    // Guarded wraps the call because Qt does not support exceptions leaving a slot, and these
    // slots can throw DbError.
    auto on = [this](QAbstractButton *b, void (TxtszForm::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    auto onDbl = [this](DBGrid *g, void (TxtszForm::*slot)()) {
        connect(g, &DBGrid::dblClick, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    // The signal activated comes only from a choice by the user. Refilling a box in fillFilterList
    // therefore does not run its filter slot.
    auto onPick = [this](QComboBox *c, void (TxtszForm::*slot)()) {
        connect(c, &QComboBox::activated, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    onPick(ComboBox1, &TxtszForm::ComboBox1Change);
    onPick(ComboBox2, &TxtszForm::ComboBox2Change);
    onPick(ComboBox3, &TxtszForm::ComboBox3Change);
    on(CheckBox1, &TxtszForm::CheckBox1Click);
    on(CheckBox2, &TxtszForm::CheckBox2Click);
    on(CheckBox3, &TxtszForm::CheckBox3Click);
    on(CheckBox5, &TxtszForm::CheckBox5Click);
    on(BitBtn1, &TxtszForm::BitBtn1Click);
    on(BitBtn2, &TxtszForm::BitBtn2Click);
    on(BitBtn3, &TxtszForm::BitBtn3Click);
    on(BitBtn5, &TxtszForm::BitBtn5Click);
    on(BitBtn6, &TxtszForm::BitBtn6Click);
    on(BitBtn7, &TxtszForm::BitBtn7Click);
    on(BitBtn8, &TxtszForm::BitBtn8Click);
    on(BitBtn9, &TxtszForm::BitBtn9Click);
    on(BitBtn10, &TxtszForm::BitBtn10Click);
    on(BitBtn11, &TxtszForm::BitBtn11Click);
    on(BitBtn12, &TxtszForm::BitBtn12Click);
    on(BitBtn13, &TxtszForm::BitBtn13Click);
    on(BitBtn14, &TxtszForm::BitBtn14Click);
    on(BitBtn4, &TxtszForm::BitBtn4Click);
    on(BitBtn16, &TxtszForm::BitBtn16Click);
    on(BitBtn17, &TxtszForm::BitBtn17Click);
    on(BitBtn18, &TxtszForm::BitBtn18Click);
    on(BitBtn19, &TxtszForm::BitBtn19Click);
    on(BitBtn20, &TxtszForm::BitBtn20Click);
    on(BitBtn21, &TxtszForm::BitBtn21Click);
    on(BitBtn22, &TxtszForm::BitBtn22Click);
    on(BitBtn23, &TxtszForm::BitBtn23Click);
    on(BitBtn24, &TxtszForm::BitBtn24Click);
    on(BitBtn25, &TxtszForm::BitBtn25Click);
    on(BitBtn27, &TxtszForm::BitBtn27Click);
    on(BitBtn28, &TxtszForm::BitBtn28Click);
    on(BitBtn29, &TxtszForm::BitBtn29Click);
    on(BitBtn30, &TxtszForm::BitBtn30Click);
    on(BitBtn32, &TxtszForm::BitBtn32Click);
    on(SpeedButton1, &TxtszForm::SpeedButton1Click);
    on(SpeedButton2, &TxtszForm::SpeedButton2Click);
    // reject ends in done, so these buttons take the same clean-up path as closing the window by
    // its frame.
    for (QPushButton *close : {BitBtn26, BitBtn31, BitBtn33})
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click runs the slot of the matching change button, so the checks for an empty grid
    // or a table in use apply to both ways in.
    onDbl(DBGrid1, &TxtszForm::BitBtn2Click);
    onDbl(DBGrid2, &TxtszForm::BitBtn7Click);
    onDbl(DBGrid3, &TxtszForm::BitBtn10Click);
    onDbl(DBGrid4, &TxtszForm::BitBtn13Click);
    onDbl(DBGrid5, &TxtszForm::BitBtn17Click);
    onDbl(DBGrid6, &TxtszForm::BitBtn20Click);
    onDbl(DBGrid7, &TxtszForm::BitBtn24Click);
    onDbl(DBGrid8, &TxtszForm::BitBtn29Click);
}

// Columns are matched by field name against the list kept under the grid's object name; a column
// that is not listed is hidden. For DBGrid3 only 类别编号 (232 wide) and 类别名称 (240) stay visible. A
// grid whose object name has no entry gets an empty list and so loses every column, which means
// that renaming a grid in the form requires renaming its key here.
void TxtszForm::layOutGrid(DBGrid *grid) {
    static const QHash<QString, Layout> layouts = {
        {"DBGrid1", {{"房间类型", 125}, {"最低消费", 110}, {"标准计费方式", 125}, {"容纳人数", 110}}},
        {"DBGrid2", {{"餐台号", 125}, {"房间类型", 115}, {"餐台状态", 115}, {"所在区域", 115}}},
        {"DBGrid3", {{"类别编号", 232}, {"类别名称", 240}}},
        {"DBGrid4",
         {{"项目编码", 60},
          {"项目名称", 90},
          {"预售单价", 60},
          {"项目类别", 60},
          {"单位", 40},
          {"是否参与库存计算", 97},
          {"当前库存", 60}}},
        {"DBGrid5", {{"等级编号", 232}, {"服务级别", 240}}},
        {"DBGrid6",
         {{"姓名", 70},
          {"性别", 50},
          {"服务级别", 70},
          {"联系电话", 80},
          {"身份证号", 128},
          {"计薪日期", 70}}},
        {"DBGrid7", {{"会员等级", 141}, {"初始积分", 141}, {"商品打折", 141}, {"房间费打折", 141}}},
        {"DBGrid8",
         {{"计费类型", 80},
          {"计费单位(小时)", 200},
          {"计费时间片(分钟)", 100},
          {"进店后多久开始计费(分钟)", 150},
          {"不足计费单位的计费方法", 150}}},
        {"DBGrid9", {{"日期", 120}, {"节日名称", 150}}},
    };
    const Layout layout = layouts.value(grid->objectName());
    for (DBGridColumn &c : grid->columns()) {
        c.visible = false;
        for (const auto &[field, width] : layout)
            if (c.fieldName == field) {
                c.visible = true;
                c.width = width;
            }
        c.titleAlignment = Qt::AlignCenter;
    }
    grid->applyColumns();
}

// Closing first makes the opening fetch the rows again, so changes written by other statements
// show up. The layout is applied again after each opening.
void TxtszForm::openGrid(DBGrid *grid) {
    Dataset *ds = grid->dataSource();
    ds->close();
    ds->open();
    layOutGrid(grid);
}

// The public way in for the editors, as openGrid itself is private.
void TxtszForm::reopenGrid(DBGrid *grid) {
    openGrid(grid);
}

// The entry `first` must stay at index 0, because applyFilter recognises "no filter" by that index
// and not by the text. The query must deliver the names in its first column. With no rows the box
// holds just that one entry.
void TxtszForm::fillFilterList(QComboBox *box, const QString &first, const QString &sql) {
    box->clear();
    box->addItem(first);
    // This dataset is reused for all three filter lists, so it is closed before its command text
    // changes and again once the names are copied.
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText(sql);
    list->open();
    for (list->first(); !list->eof(); list->next())
        box->addItem(list->fields(0).asString());
    list->close();
    box->setCurrentIndex(0);
}

// The weekday must be 1 to 7, as it indexes the arrays directly after subtracting 1. Set 2 with
// weekday 3 gives row2[2], which is CheckBox15.
QCheckBox *TxtszForm::weekdayBox(int set, int weekday) const {
    QCheckBox *row1[] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11, CheckBox12};
    QCheckBox *row2[] = {CheckBox13, CheckBox14, CheckBox15, CheckBox16, CheckBox17, CheckBox18, CheckBox19};
    return set == 1 ? row1[weekday - 1] : row2[weekday - 1];
}

void TxtszForm::loadAndShow(int page, bool goodsOnly) {
    // The filter boxes go back to their "all" entry below, so a filter still switched on would
    // hide rows while the box claims to show everything.
    Dataset *dm[] = {norviDMForm->ADODS_bjxx, norviDMForm->ADODS_spxx, norviDMForm->ADODS_fwssz};
    for (Dataset *ds : dm)
        ds->setFiltered(false);

    fillFilterList(ComboBox1, "所有房间", "select [房间类型] from [包间类型] order by rowid");
    openGrid(DBGrid1);
    openGrid(DBGrid2);
    fillFilterList(ComboBox2, "所有商品", "select [类别名称] from [商品类别] order by rowid");
    openGrid(DBGrid3);
    openGrid(DBGrid4);
    fillFilterList(ComboBox3, "所有服务生", "select [服务级别] from [服务生等级] order by rowid");
    openGrid(DBGrid5);
    openGrid(DBGrid6);

    Dataset *hysz = norviDMForm->ADODS_hysz;
    hysz->close();
    hysz->open();
    CheckBox1->setChecked(hysz->fieldByName("启用积分").asBoolean());
    CheckBox2->setChecked(hysz->fieldByName("启用比例").asBoolean());
    CheckBox3->setChecked(hysz->fieldByName("启用提醒").asBoolean());
    Edit1->setText(FloatToStr(hysz->fieldByName("消费积分").asFloat()));
    Edit2->setText(FloatToStr(hysz->fieldByName("折对比例").asFloat()));
    Edit3->setText(QString::number(hysz->fieldByName("生日提醒").asInteger()));
    hysz->close();
    // setChecked does not emit clicked, so the CheckBox slots have not run and the edits must be
    // enabled or disabled here.
    Edit1->setEnabled(CheckBox1->isChecked());
    Edit2->setEnabled(CheckBox2->isChecked());
    Edit3->setEnabled(CheckBox3->isChecked());

    openGrid(DBGrid7);

    Dataset *qcdz = norviDMForm->ADODS_qcdz;
    qcdz->close();
    qcdz->open();
    CheckBox5->setChecked(qcdz->fieldByName("全场打折").asBoolean());
    CheckBox20->setChecked(qcdz->fieldByName("任意打折").asBoolean());
    CheckBox4->setChecked(qcdz->fieldByName("四舍五入").asBoolean());
    Edit4->setEnabled(CheckBox5->isChecked());
    Edit4->setText(FloatToStr(qcdz->fieldByName("打折比率").asFloat()));
    qcdz->close();

    openGrid(DBGrid8);

    // The stored rows name only the days that are switched on, and the loop further down only
    // ticks boxes. Without this reset, ticks from an earlier opening would remain.
    for (int set = 1; set <= 2; ++set)
        for (int day = 1; day <= 7; ++day)
            weekdayBox(set, day)->setChecked(false);
    DateEdit1->setDate(Today());
    Edit5->clear();
    openGrid(DBGrid9);
    Dataset *sets[] = {norviDMForm->ADODS_ptjr1, norviDMForm->ADODS_ptjr2};
    for (int set = 1; set <= 2; ++set) {
        Dataset *ds = sets[set - 1];
        ds->close();
        ds->open();
        for (ds->first(); !ds->eof(); ds->next()) {
            bool ok = false;
            // Weekday rows hold a single digit as text in 日期, written by BitBtn32Click: "3" ticks
            // the third box of its set. Other text is skipped, which also keeps the index in
            // weekdayBox within its arrays.
            const int day = ds->fieldByName("日期").asString().trimmed().toInt(&ok);
            if (ok && day >= 1 && day <= 7) weekdayBox(set, day)->setChecked(true);
        }
        ds->close();
    }

    // Without "系统设置" the goods route must not reach the rooms, staff, member or billing pages.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabEnabled(i, !goodsOnly || i == 1);
    // A restricted operator lands on the goods page whatever `page` asks for. The loop above sets
    // every tab both ways, so a restriction from one opening does not carry over to the next.
    PageControl1->setCurrentIndex(goodsOnly ? 1 : page);
    PageControl2->setCurrentIndex(0);
    ShowModal(this);
}

void ShowSystemSettings(const QString &rightName, int page) {
    if (!CheckOperatorRight(rightName)) return;
    // When the window is asked for under "系统设置" the first comparison is already false, so the
    // second right is looked up only for other entry points.
    const bool goodsOnly =
        rightName != QStringLiteral("系统设置") && !OperatorHasRight(QStringLiteral("系统设置"));
    xtszForm->loadAndShow(page, goodsOnly);
}

// ---- filters and boxes

void TxtszForm::applyFilter(QComboBox *box, Dataset *ds, const QString &column) {
    // The old filter is switched off before anything else, so choosing the "all" entry, or having
    // no selection (index -1), simply leaves the dataset unfiltered.
    ds->setFiltered(false);
    if (box->currentIndex() <= 0) return;
    ds->setFilter(Filter::eq(column, box->currentText().trimmed()));
    ds->setFiltered(true);
}

void TxtszForm::ComboBox1Change() {
    applyFilter(ComboBox1, norviDMForm->ADODS_bjxx, "房间类型");
}
void TxtszForm::ComboBox2Change() {
    applyFilter(ComboBox2, norviDMForm->ADODS_spxx, "项目类别");
}
void TxtszForm::ComboBox3Change() {
    applyFilter(ComboBox3, norviDMForm->ADODS_fwssz, "服务级别");
}

// Unticking only disables the edit. Its text stays, and BitBtn22Click still parses and saves it;
// CheckBox5Click and BitBtn27Click treat Edit4 the same way.
void TxtszForm::CheckBox1Click() {
    Edit1->setEnabled(CheckBox1->isChecked());
}
void TxtszForm::CheckBox2Click() {
    Edit2->setEnabled(CheckBox2->isChecked());
}
void TxtszForm::CheckBox3Click() {
    Edit3->setEnabled(CheckBox3->isChecked());
}
void TxtszForm::CheckBox5Click() {
    Edit4->setEnabled(CheckBox5->isChecked());
}

// ---- page "房间项目设置"

void TxtszForm::BitBtn1Click() {
    bjlxForm->prepareAdd();
    ShowModal(bjlxForm);
}

void TxtszForm::BitBtn2Click() {
    if (!hasRows(norviDMForm->ADODS_bjlx)) return;
    bjlxForm->prepareChange(norviDMForm->ADODS_bjlx);
    ShowModal(bjlxForm);
}

// Deletes a room type together with its tables. It refuses if a table of the type is occupied or
// reserved, or if an open bill names one of them, and the user must confirm before anything is
// written.
void TxtszForm::BitBtn3Click() {
    Dataset *types = norviDMForm->ADODS_bjlx;
    if (!hasRows(types)) return;
    const QString roomType = types->fieldByName("房间类型").asString();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [包间信息] where [房间类型]=:fjlx and ([餐台状态]=:zt1 or [餐台状态]=:zt2)");
    q->setParam("fjlx", roomType);
    q->setParam("zt1", kOccupied);
    q->setParam("zt2", kReserved);
    q->open();
    // The answer is taken before the query closes, since ADOQ_change is needed again for the
    // delete.
    bool inUse = !q->isEmpty();
    q->close();
    if (!inUse)
        inUse = norviDMForm->mainADOC
                    ->scalar("select count(*) from [顾客开单] where [餐台号] in "
                             "(select [餐台号] from [包间信息] where [房间类型]=:fjlx)",
                             {{"fjlx", roomType}})
                    .toLongLong() > 0;
    if (inUse) {
        ShowMessage("此包间类型正在使用，不能删除！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("删除此包间类型将连同属于此包间类型的手牌全部删除！真的要删除？", "删除")) return;
    // The tables grid is closed while its rows are deleted through another query; both ways out
    // below open it again.
    norviDMForm->ADODS_bjxx->close();
    try {
        // The type and its tables go together.
        Transaction tx(norviDMForm->mainADOC);
        // The tables go first and the type's own row last, with the commit after both, so an error
        // in either delete leaves this block before anything is committed.
        q->close();
        q->setSql("delete from [包间信息] where [房间类型]=:fjlx");
        q->setParam("fjlx", roomType);
        q->execSql();
        types->deleteRecord();
        tx.commit();
    } catch (const DbError &) {
        // tx was destroyed when the exception left the try block, so the grid reopens after the
        // transaction has ended. The rethrow lets the command guard report the error.
        openGrid(DBGrid2); // the tables are still there
        throw;
    }
    openGrid(DBGrid2);
    // Reached only after the commit. A whole room type has gone, so the entire board is rebuilt
    // and not just one page.
    RebuildTableBoard();
}

void TxtszForm::BitBtn5Click() {
    bjxxForm->prepareAdd();
    ShowModal(bjxxForm);
}

void TxtszForm::BitBtn6Click() {
    plzjbjForm->prepare();
    ShowModal(plzjbjForm);
}

void TxtszForm::BitBtn7Click() {
    Dataset *tables = norviDMForm->ADODS_bjxx;
    if (!hasRows(tables)) return;
    if (tableInUse(tables->fieldByName("餐台号").asString(), tables->fieldByName("餐台状态").asString())) {
        ShowMessage("此餐台正在使用，不能修改！", MsgIcon::Warning);
        return;
    }
    bjxxForm->prepareChange(tables);
    ShowModal(bjxxForm);
}

void TxtszForm::BitBtn8Click() {
    Dataset *tables = norviDMForm->ADODS_bjxx;
    if (!hasRows(tables)) return;
    if (tableInUse(tables->fieldByName("餐台号").asString(), tables->fieldByName("餐台状态").asString())) {
        ShowMessage("此餐台正在使用，不能删除！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("确定删除该包间信息吗？", "删除")) return;
    // Read before the delete, because afterwards the dataset no longer stands on this row.
    const QString roomType = tables->fieldByName("房间类型").asString();
    tables->deleteRecord();
    RefillBoardPage(roomType);
}

// ---- page "商品项目设置"

void TxtszForm::BitBtn9Click() {
    // The category, goods, waiter and member-level commands are free functions working on the
    // current row of the data module's datasets, so these slots have nothing to pass on.
    AddGoodsCategory();
}
void TxtszForm::BitBtn10Click() {
    ChangeGoodsCategory();
}
void TxtszForm::BitBtn11Click() {
    DeleteGoodsCategory();
}
void TxtszForm::BitBtn12Click() {
    AddGoods();
}
void TxtszForm::BitBtn13Click() {
    ChangeGoods();
} // a set meal opens the set-meal editor
void TxtszForm::BitBtn14Click() {
    DeleteGoods();
}
void TxtszForm::BitBtn4Click() {
    AddSetMeal();
}

// ---- page "服务生设置"

void TxtszForm::BitBtn16Click() {
    AddWaiterLevel();
}
void TxtszForm::BitBtn17Click() {
    ChangeWaiterLevel();
}
void TxtszForm::BitBtn18Click() {
    DeleteWaiterLevel();
}
void TxtszForm::BitBtn19Click() {
    AddWaiter();
}
void TxtszForm::BitBtn20Click() {
    ChangeWaiter();
}
void TxtszForm::BitBtn21Click() {
    DeleteWaiter();
}

// ---- page "会员设置"

void TxtszForm::BitBtn22Click() {
    // An empty edit counts as 0 here and is refused together with a typed zero. With the box
    // unticked, an empty edit is accepted and stored as 0.
    if (CheckBox1->isChecked() && NumberText(Edit1->text()) == 0) {
        ShowMessage("如果启用会员积分制，则消费基数不能为空或零！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    // The defaults are put into the edits themselves, so the user sees the values that are saved.
    if (Edit2->text().trimmed().isEmpty()) Edit2->setText("1");
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText("0");
    // All three numbers are parsed before the query is touched: a bad entry in the last edit
    // throws while the stored settings are still unchanged.
    const double perPoint = NumberText(Edit1->text());
    const double ratio = NumberText(Edit2->text());
    const int days = WholeNumberText(Edit3->text());
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // There is no where clause, because the table is treated as a single row of settings, just as
    // loadAndShow reads it.
    q->setSql("update [会员设置] set [启用积分]=:qyjf,[消费积分]=:xfjf,[启用比例]=:qybl,[折对比例]=:zdbl,"
              "[启用提醒]=:qytx,[生日提醒]=:srtx");
    q->setParam("qyjf", CheckBox1->isChecked());
    q->setParam("xfjf", perPoint);
    q->setParam("qybl", CheckBox2->isChecked());
    q->setParam("zdbl", ratio);
    q->setParam("qytx", CheckBox3->isChecked());
    q->setParam("srtx", days);
    q->execSql();
    ShowMessage("设置保存成功！", MsgIcon::Warning);
}

void TxtszForm::BitBtn23Click() {
    AddMemberLevel();
}
void TxtszForm::BitBtn24Click() {
    ChangeMemberLevel();
}
void TxtszForm::BitBtn25Click() {
    DeleteMemberLevel();
}

// ---- page "计费设置"

void TxtszForm::BitBtn27Click() {
    // An empty rate is saved as 1 and shown as such. The parsing comes before the update, so text
    // that is no number changes nothing.
    if (Edit4->text().trimmed().isEmpty()) Edit4->setText("1");
    const double rate = NumberText(Edit4->text());
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // The table and its on/off column share the name 全场打折. As with the member settings, the update
    // addresses a single settings row without a where clause.
    q->setSql("update [全场打折] set [全场打折]=:qcdz,[打折比率]=:dzbl,[任意打折]=:rydz,[四舍五入]=:sswr");
    q->setParam("qcdz", CheckBox5->isChecked());
    q->setParam("dzbl", rate);
    q->setParam("rydz", CheckBox20->isChecked());
    q->setParam("sswr", CheckBox4->isChecked());
    q->execSql();
    ShowMessage("设置保存成功！", MsgIcon::Warning);
}

void TxtszForm::BitBtn28Click() {
    bjjflxForm->prepareAdd();
    ShowModal(bjjflxForm);
}

void TxtszForm::BitBtn29Click() {
    if (!hasRows(norviDMForm->ADODS_bjjflx)) return;
    bjjflxForm->prepareChange(norviDMForm->ADODS_bjjflx);
    ShowModal(bjjflxForm);
}

void TxtszForm::BitBtn30Click() {
    Dataset *types = norviDMForm->ADODS_bjjflx;
    if (!hasRows(types)) return;
    if (!AskOkCancel("确定删除该计费类型吗？", "删除")) return;
    // The time periods refer to their billing type by name. They are deleted while the type is
    // still the current row, since the name is read from it, and the commit follows only when both
    // deletes have succeeded.
    Transaction tx(norviDMForm->mainADOC);
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("delete from [计费时间段] where [计费类型]=:jflx");
    q->setParam("jflx", types->fieldByName("计费类型").asString());
    q->execSql();
    types->deleteRecord();
    tx.commit();
}

void TxtszForm::SpeedButton1Click() {
    const QString name = Edit5->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("节日名称不能为空！", MsgIcon::Error);
        Edit5->setFocus();
        return;
    }
    norviDMForm->ADODS_tsjr->close();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("insert into [节日] ([节日类型],[日期],[节日名称]) values(:jrlx,:rq,:jrmc)");
    // Dated holidays and weekday sets share the table 节日. The type "ts" keeps these rows apart
    // from "pt1" and "pt2", which BitBtn32Click deletes as a whole.
    q->setParam("jrlx", QStringLiteral("ts"));
    // Dated holidays are matched as text against today formatted yyyy-mm-dd.
    q->setParam("rq", DateEdit1->date().toString("yyyy-MM-dd"));
    q->setParam("jrmc", name);
    q->execSql();
    openGrid(DBGrid9);
    // Only the name is cleared. The date stays, and the focus returns to the name for the next
    // entry.
    Edit5->clear();
    Edit5->setFocus();
}

void TxtszForm::SpeedButton2Click() {
    if (hasRows(norviDMForm->ADODS_tsjr)) norviDMForm->ADODS_tsjr->deleteRecord();
}

// Saves by deleting both sets and inserting one row for each ticked box. With the first and last
// day of set 1 ticked and set 2 empty, the table ends up with two weekday rows: "pt1" with "1" and
// "pt1" with "7".
void TxtszForm::BitBtn32Click() {
    {
        // The two weekday sets are replaced as a whole.
        Transaction tx(norviDMForm->mainADOC);
        Dataset *q = norviDMForm->ADOQ_change;
        for (const char *set : {"pt1", "pt2"}) {
            q->close();
            q->setSql("delete from [节日] where [节日类型]=:jrlx");
            q->setParam("jrlx", QString::fromLatin1(set));
            q->execSql();
        }
        for (int set = 1; set <= 2; ++set)
            for (int day = 1; day <= 7; ++day) {
                // An unticked day gets no row; its absence is what loadAndShow shows as an empty
                // box.
                if (!weekdayBox(set, day)->isChecked()) continue;
                q->close();
                q->setSql("insert into [节日] ([节日类型],[日期],[节日名称]) values(:jrlx,:rq,:jrmc)");
                // Gives "pt1" or "pt2", which must match the types deleted above, or old rows
                // would survive the next save.
                q->setParam("jrlx", QStringLiteral("pt%1").arg(set));
                q->setParam("rq", QString::number(day));
                // Weekday rows have no name of their own, so they carry a fixed mark, which
                // loadAndShow does not read.
                q->setParam("jrmc", QStringLiteral("*"));
                q->execSql();
            }
        tx.commit();
    }
    // The inner block has ended the transaction by now, so it is not held open while the message
    // waits for the user.
    ShowMessage("设置保存成功！", MsgIcon::Warning);
}

// ---- closing

void TxtszForm::FormClose() {
    for (Dataset *ds : {norviDMForm->ADODS_bjlx, norviDMForm->ADODS_splb, norviDMForm->ADODS_fwsdj,
                        norviDMForm->ADODS_hydj, norviDMForm->ADODS_bjjflx})
        ds->close();
    // These three can carry a filter from the combo boxes. The datasets outlive the window, so a
    // filter left on would stay with them.
    for (Dataset *ds : {norviDMForm->ADODS_bjxx, norviDMForm->ADODS_spxx, norviDMForm->ADODS_fwssz}) {
        ds->setFiltered(false);
        ds->close();
    }
}

// Accepting, rejecting and closing by the frame all pass through here. The clean-up runs guarded,
// so an error while closing a dataset does not keep the dialog from finishing.
void TxtszForm::done(int r) {
    RunGuarded([this] { FormClose(); });
    QDialog::done(r);
}
