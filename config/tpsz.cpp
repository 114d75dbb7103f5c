/*
 * Creates and changes set meals, each stored as one [商品信息] row of the category 套餐 plus one [套餐商品]
 * row per component. While the window is open the components live in the work table ADODS_tmptcxx:
 * prepareAdd empties it, prepareChange loads the stored ones, and BitBtn1Click and N1Click add and
 * remove rows. The stored tables stay untouched until BitBtn2Click writes everything in one
 * transaction, with tjbz choosing insert or update. Since done closes the goods list and the work
 * table, a prepare method must run before each showing to open them again.
 */
#include "config/tpsz.h"

#include "config/spsz.h"

#include "config/xtsz.h"
#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QAction>

TtpszForm *tpszForm = nullptr;

namespace {
const QString kSetMealCategory = QStringLiteral("套餐");

bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

// Works by column position: with widths {70, 90, 60} columns 0 to 2 are shown at those widths and
// any further column is hidden. Widths beyond the last column are ignored.
void layOut(DBGrid *grid, const QList<int> &widths) {
    for (int i = 0; i < grid->columnCount(); ++i) {
        DBGridColumn &c = grid->column(i);
        c.visible = i < widths.size();
        if (c.visible) c.width = widths[i];
    }
    grid->centerAllTitles();
}
} // namespace

TtpszForm::TtpszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("tpszForm");
    N1 = new QAction("删除此项", this);
    N1->setObjectName("N1");
    // With this policy Qt builds the pop-up menu from the grid's own actions, so adding N1 is all
    // the menu needs.
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid2->addAction(N1);
    // The grids are bound once here; the datasets behind them are opened by the prepare methods
    // and closed by done.
    DBGrid1->setDataSource(norviDMForm->ADODS_tcsp);
    DBGrid2->setDataSource(norviDMForm->ADODS_tmptcxx);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::L});

    connect(Edit1, &QLineEdit::textChanged, this, Guarded([this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn1Click(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
}

void TtpszForm::openGoodsList() {
    Dataset *list = norviDMForm->ADODS_tcsp;
    // A search filter must not carry over into a new showing, which starts with the whole list.
    list->setFiltered(false);
    list->open();
}

// Deletes the first row until none is left and leaves the table open, which prepareChange and
// BitBtn1Click rely on when they append.
void TtpszForm::emptyWorkTable() {
    Dataset *work = norviDMForm->ADODS_tmptcxx;
    work->open();
    while (!work->isEmpty()) {
        work->first();
        work->deleteRecord();
    }
}

void TtpszForm::layOutGrids() {
    layOut(DBGrid1, {60, 90, 50, 60});
    layOut(DBGrid2, {70, 90, 60});
}

void TtpszForm::prepareAdd() {
    // If there was search text, clearing it fires Edit1Change, which for an empty text only
    // switches the filter off.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    openGoodsList();
    emptyWorkTable();
    layOutGrids();
    Edit2->setEnabled(true);
    tjbz = true;
}

// Must be given a row that stays open while it is read; the code taken from it is also the key for
// fetching the components.
void TtpszForm::prepareChange(Dataset *row) {
    Edit1->clear();
    const QString code = row->fieldByName("项目编码").asString();
    Edit2->setText(code);
    Edit3->setText(row->fieldByName("项目名称").asString());
    CurrencyEdit1->setValue(row->fieldByName("预售单价").asFloat());
    CurrencyEdit2->setValue(row->fieldByName("提成比例/金额").asFloat());
    openGoodsList();
    emptyWorkTable();

    // The stored components come back with the prices they were added at.
    Dataset *work = norviDMForm->ADODS_tmptcxx;
    Dataset *parts = norviDMForm->ADOQ_tcspxx;
    parts->close();
    parts->setParam("tcbh", code);
    parts->open();
    for (parts->first(); !parts->eof(); parts->next()) {
        work->append();
        // The work table is filled by position: field 0 is the code, 1 the name, 2 the price. The
        // component table names its code column 项目编号, while the goods list uses 项目编码.
        work->fields(0).setValue(parts->fieldByName("项目编号").asString());
        work->fields(1).setValue(parts->fieldByName("项目名称").asString());
        work->fields(2).setValue(parts->fieldByName("单价").asFloat());
        work->post();
    }
    parts->close();
    work->first();

    layOutGrids();
    // The code is the key of the goods row and of its components, so it stays fixed while a set
    // meal is changed.
    Edit2->setEnabled(false);
    tjbz = false;
}

// Runs at every change of the search text. Blanks alone count as empty and give the full list;
// otherwise a row stays when its code or its name contains the text, so "12" keeps the code "A12".
void TtpszForm::Edit1Change() {
    Dataset *list = norviDMForm->ADODS_tcsp;
    list->setFiltered(false);
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) return;
    list->setFilter(Filter::contains("项目编码", text) || Filter::contains("项目名称", text));
    list->setFiltered(true);
}

// Ignores case, so "a01" and "A01" are the same component. The rows are read by index, with no
// stepping of the dataset's cursor.
bool TtpszForm::inWorkTable(const QString &code) const {
    const Dataset *work = norviDMForm->ADODS_tmptcxx;
    for (int row = 0; row < work->recordCount(); ++row)
        if (work->value(row, 0).toString().compare(code, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TtpszForm::BitBtn1Click() {
    Dataset *list = norviDMForm->ADODS_tcsp;
    if (!hasRows(list)) return;
    const QString code = list->fieldByName("项目编码").asString();
    if (inWorkTable(code)) {
        ShowMessage("此商品项目已添加！", MsgIcon::Warning);
        return;
    }
    // The category is looked up by code in the goods data. A code that is not found there is not
    // treated as a set meal and may be added.
    Dataset *q = norviDMForm->ADOQ_xmbmxx;
    q->close();
    q->setParam("xmbm", code);
    q->open();
    const bool setMeal = !q->isEmpty() && q->fieldByName("项目类别").asString() == kSetMealCategory;
    q->close();
    if (setMeal) {
        ShowMessage("不能将套餐项目再添加为套餐！", MsgIcon::Warning);
        return;
    }
    Dataset *work = norviDMForm->ADODS_tmptcxx;
    work->append();
    work->fields(0).setValue(code);
    work->fields(1).setValue(list->fieldByName("项目名称").asString());
    // The price is copied at this moment and later saved with the component, so the set meal keeps
    // it when the goods price changes.
    work->fields(2).setValue(list->fieldByName("单价").asFloat());
    work->post();
}

// Removes the row from the work table only; the stored component disappears when the set meal is
// saved.
void TtpszForm::N1Click() {
    Dataset *work = norviDMForm->ADODS_tmptcxx;
    if (!hasRows(work)) return;
    if (!AskOkCancel("确定删除吗？", "删除")) return;
    work->deleteRecord();
}

void TtpszForm::BitBtn2Click() {
    const QString code = Edit2->text().trimmed();
    const QString name = Edit3->text().trimmed();
    if (code.isEmpty()) {
        ShowMessage("套餐编号不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("套餐名称不能为空！", MsgIcon::Error);
        Edit3->setFocus();
        return;
    }
    const double price = CurrencyEdit1->value();
    // A price that shows as "0.00" is no price.
    if (Cents(price) == 0) {
        ShowMessage("套餐价格不能为零！", MsgIcon::Error);
        CurrencyEdit1->setFocus();
        return;
    }
    Dataset *work = norviDMForm->ADODS_tmptcxx;
    if (!hasRows(work)) {
        ShowMessage("请添加套餐所包含的项目！", MsgIcon::Warning);
        Edit3->setFocus();
        return;
    }
    // Set meals are stored in the same table as single goods, so a new one needs a code that
    // neither kind uses.
    if (tjbz) {
        if (GoodsCodeExists(code)) {
            ShowMessage("该项目编码已存在！", MsgIcon::Warning);
            Edit2->setFocus();
            return;
        }
    }
    struct Component {
        QString code, name;
        double price;
    };
    // The components are copied into memory first, so the writing below does not depend on the
    // work table or its cursor.
    QList<Component> components;
    for (int row = 0; row < work->recordCount(); ++row)
        components.push_back({work->value(row, 0).toString(), work->value(row, 1).toString(),
                              fieldtext::toFloat(work->value(row, 2))});

    norviDMForm->ADODS_spxx->close();
    {
        // The set meal and its components land together or not at all.
        Transaction tx(norviDMForm->mainADOC);
        Dataset *q = norviDMForm->ADOQ_change;
        // When changing, the old components are deleted and the present list is inserted anew
        // instead of being compared. With three stored, one removed and one added, three rows are
        // deleted and three inserted.
        if (!tjbz) {
            q->close();
            q->setSql("delete from [套餐商品] where [套餐编号]=:tcbh");
            q->setParam("tcbh", code);
            q->execSql();
        }
        q->close();
        if (tjbz) {
            // Adjacent literals are joined, so the column name split over two lines still reads
            // [提成比例/金额]. As with single goods, only the insert sets the current stock and the
            // sales total.
            q->setSql("insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
                      "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/"
                      "金额],[提成类别],[是否允许兑换],"
                      "[兑换积分],[不最低消费],[不打折]) values "
                      "(:xmbm,:xmmc,:ysdj,:dwcb,:xmlb,:dw,:cyjs,:dqkc,:xszs,"
                      ":bjkc,:tcbl,:tclb,:yxdh,:dhjf,:bxf,:bdz)");
            q->setParam("dqkc", 0.0);
            q->setParam("xszs", 0.0);
        } else {
            q->setSql(
                "update [商品信息] set [项目名称]=:xmmc,[预售单价]=:ysdj,[单位成本]=:dwcb,[项目类别]=:xmlb,"
                "[单位]=:dw,[是否参与库存计算]=:cyjs,[报警库存]=:bjkc,[提成比例/金额]=:tcbl,[提成类别]=:tclb,"
                "[是否允许兑换]=:yxdh,[兑换积分]=:dhjf,[不最低消费]=:bxf,[不打折]=:bdz where "
                "[项目编码]=:xmbm");
        }
        q->setParam("xmbm", code);
        q->setParam("xmmc", name);
        q->setParam("ysdj", price);
        // Cost, unit, stock keeping, alarm level, redemption and both flags have fixed values for
        // a set meal and no box in this window. An update writes them again too.
        q->setParam("dwcb", 0.0);
        q->setParam("xmlb", kSetMealCategory);
        q->setParam("dw", QStringLiteral("次"));
        q->setParam("cyjs", false);
        q->setParam("bjkc", 0.0);
        q->setParam("tcbl", CurrencyEdit2->value());
        // 2 stands for a commission given as an amount, the same coding as in the goods editor; a
        // set meal has no percentage choice.
        q->setParam("tclb", 2);
        q->setParam("yxdh", false);
        q->setParam("dhjf", 0);
        q->setParam("bxf", false);
        q->setParam("bdz", false);
        q->execSql();
        for (const Component &c : components) {
            q->close();
            q->setSql("insert into [套餐商品] ([套餐编号],[项目编号],[项目名称],[单价]) values "
                      "(:tcbh,:xmbh,:xmmc,:dj)");
            q->setParam("tcbh", code);
            q->setParam("xmbh", c.code);
            q->setParam("xmmc", c.name);
            q->setParam("dj", c.price);
            q->execSql();
        }
        // The inner block ends right after the commit, so the transaction object is gone before
        // the goods grid is read again.
        tx.commit();
    }
    work->close();
    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid4);
    else
        norviDMForm->ADODS_spxx->open();
    // accept ends in done, which clears the search filter and closes the goods list.
    accept();
}

void TtpszForm::BitBtn3Click() {
    reject();
}

// accept and reject both arrive here, and so do Esc and the title-bar close, which QDialog turns
// into reject.
void TtpszForm::done(int r) {
    // Whichever way the window closes, the goods list and the work table are let go.
    Dataset *list = norviDMForm->ADODS_tcsp;
    list->setFiltered(false);
    list->close();
    norviDMForm->ADODS_tmptcxx->close();
    QDialog::done(r);
}

void AddSetMeal() {
    tpszForm->prepareAdd();
    ShowModal(tpszForm);
}

// Does not check the category itself; ChangeGoods calls it only for rows of the category 套餐.
void ChangeSetMeal() {
    Dataset *ds = norviDMForm->ADODS_spxx;
    if (!hasRows(ds)) return;
    tpszForm->prepareChange(ds);
    ShowModal(tpszForm);
}
