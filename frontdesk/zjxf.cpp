/*
 * Posts goods to the open bill of a table. prepare sets the table, its bill and a first pick; the
 * goods grid and the tree both set the same fields xmbm, xmmc and xmdj, and BitBtn7Click posts
 * what they hold with the quantity from Edit2. After a post the line list is read again and, when
 * the item carries a commission, the split window opens on the values just kept. The datasets are
 * shared through norviDMForm, so they are closed and reopened around each use of the window.
 */
#include "frontdesk/zjxf.h"

#include "core/gridlook.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "frontdesk/xfdjreport.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

TzjxfForm *zjxfForm = nullptr;

namespace {
Dataset *goods() {
    return norviDMForm->ADODS_xmqd;
}
Dataset *lines() {
    return norviDMForm->ADOQ_gkxf;
}
// Widths go to the visible columns in order and hidden ones use none up; columns left over after
// the last width are hidden too. With hidden {0, 2} and widths starting 60, 100, column 1 gets 60
// and column 3 gets 100.
void layOut(DBGrid *grid, const QList<int> &widths, const QList<int> &hidden = {}) {
    int w = 0;
    for (int i = 0; i < grid->columnCount(); ++i) {
        DBGridColumn &c = grid->column(i);
        c.visible = !hidden.contains(i) && w < widths.size();
        if (c.visible) c.width = widths[w++];
    }
    grid->centerAllTitles();
}
} // namespace

TzjxfForm::TzjxfForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("zjxfForm");
    Splitter1->setStretchFactor(0, 2);
    Splitter1->setStretchFactor(1, 3);
    InstallAmountKeyFilter(Edit2);
    DBGrid1->setDataSource(goods());
    DBGrid2->setDataSource(lines());
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S2, GridLook::T, GridLook::F5});

    connect(DBGrid1, &DBGrid::cellClick, this, Guarded([this] { DBGrid1CellClick(); }));
    // the pick follows the list's current row when the operator moves it by keyboard
    connect(goods(), &Dataset::currentChanged, this, [this] {
        // Without the focus test, a row change caused by code, such as a new filter from Edit1,
        // could replace a pick made in the tree.
        if (DBGrid1->hasFocus()) RunGuarded([this] { DBGrid1CellClick(); });
    });
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn7Click(); }));
    connect(TreeView1, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem *item) { RunGuarded([=, this] { TreeView1MouseDown(item); }); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { RunGuarded([=, this] { TreeView1DblClick(item); }); });
    connect(Edit1, &QLineEdit::textChanged, this, Guarded([this] { Edit1Change(); }));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    // returns, gifts and moves of the selected line are windows of their own
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([] { OpenRegisteredWindow("TzjxfForm.return"); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([] { OpenRegisteredWindow("TzjxfForm.gift"); }));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([] { OpenRegisteredWindow("TzjxfForm.move"); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    clearPick();
}

// An empty xmbm is what BitBtn7Click takes as nothing picked.
void TzjxfForm::clearPick() {
    xmbm.clear();
    xmmc.clear();
    xmdj = 0;
}

void TzjxfForm::fillTree() {
    TreeView1->clear();
    QIcon icon;
    icon.addPixmap(style()->standardPixmap(QStyle::SP_FileIcon), QIcon::Normal);
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DialogApplyButton), QIcon::Selected);
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("全部商品")});
    root->setIcon(0, icon);
    Dataset *categories = norviDMForm->ADODS_listsplb;
    categories->close();
    categories->open();
    Dataset *q = norviDMForm->ADOQ_change;
    for (categories->first(); !categories->eof(); categories->next()) {
        const QString category = categories->fieldByName("类别名称").asString();
        auto *node = new QTreeWidgetItem(root, QStringList{category});
        node->setIcon(0, icon);
        q->close();
        q->setSql("select [项目编码],[项目名称],[预售单价] from [商品信息] where [项目类别]=:xmlb order by "
                  "[项目编码]");
        q->setParam("xmlb", category);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const QString code = q->fieldByName("项目编码").asString();
            const QString name = q->fieldByName("项目名称").asString();
            const double price = q->fieldByName("预售单价").asFloat();
            // Only goods nodes carry the three roles, and the mouse handlers rely on that. Code
            // A1, name Tea and price 12.5 read "A1:Tea ￥12.50", while the price role keeps the
            // number itself for posting.
            auto *leaf = new QTreeWidgetItem(
                node, QStringList{code + ":" + name + " ￥" + FormatFloat("0.00", price)});
            leaf->setIcon(0, icon);
            leaf->setData(0, kCodeRole, code);
            leaf->setData(0, kNameRole, name);
            leaf->setData(0, kPriceRole, price);
        }
        // The same query object serves each category in turn, so it is closed before it gets the
        // next one.
        q->close();
    }
    categories->close();
    root->setExpanded(true);
}

void TzjxfForm::layOutLines() {
    // 编号 and 项目编码 hidden
    layOut(DBGrid2, {60, 100, 50, 60, 50, 50, 60, 120, 60}, {0, 2});
}

// Reads the lines of the bill in zdh and cth, so both must be set first. The commission split also
// calls this, inside its own transaction, to show the employees on the line.
void TzjxfForm::openLines() {
    Dataset *ds = lines();
    ds->close();
    ds->setParam("zdh", zdh);
    ds->setParam("cth", cth);
    ds->open();
    layOutLines();
}

void TzjxfForm::prepare(const QString &tableNo) {
    Dataset *list = goods();
    list->close();
    list->setFiltered(false);
    list->open();
    layOut(DBGrid1, {55, 90, 45, 55});
    clearPick();
    // The first goods row is picked at once, so an item can be added without a click; an empty
    // list leaves nothing picked.
    if (!list->isEmpty()) {
        list->first();
        xmbm = list->fieldByName("项目编码").asString();
        xmmc = list->fieldByName("项目名称").asString();
        xmdj = list->fieldByName("单价").asFloat();
    }
    fillTree();
    cth = tableNo;
    zdh = OpenBillNumber(tableNo);
    openLines();
    {
        // The filter is already off at this point, so the search text is emptied without running
        // Edit1Change.
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    Edit2->setText("1");
    Label5->setText(tableNo);
    Panel4->setText(tableNo + "  消费清单");
    // BitBtn4Click leaves this dataset open, so it is closed before its rows are deleted. Emptying
    // the table makes the order slip start afresh with each opening of the window.
    norviDMForm->ADODS_xzxf->close();
    norviDMForm->mainADOC->execute("delete from [新增消费]");
    PageControl1->setCurrentIndex(0);
}

void TzjxfForm::DBGrid1CellClick() {
    clearPick();
    Dataset *list = goods();
    if (!list->isActive() || list->isEmpty()) return;
    xmbm = list->fieldByName("项目编码").asString();
    xmmc = list->fieldByName("项目名称").asString();
    xmdj = list->fieldByName("单价").asFloat();
}

void TzjxfForm::TreeView1MouseDown(QTreeWidgetItem *item) {
    clearPick();
    // A category without goods has no children either, so the missing code is what tells it from
    // an item.
    if (!item || item->childCount() > 0 || !item->data(0, kCodeRole).isValid()) return;
    xmbm = item->data(0, kCodeRole).toString();
    xmmc = item->data(0, kNameRole).toString();
    xmdj = item->data(0, kPriceRole).toDouble();
}

void TzjxfForm::TreeView1DblClick(QTreeWidgetItem *item) {
    // The same test comes first here because a double click on a category would otherwise reach
    // BitBtn7Click with nothing picked and bring up its warning.
    if (!item || item->childCount() > 0 || !item->data(0, kCodeRole).isValid()) return;
    TreeView1MouseDown(item);
    BitBtn7Click();
}

void TzjxfForm::Edit1Change() {
    Dataset *list = goods();
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        list->setFiltered(false);
        return;
    }
    // The text may match anywhere in the code or in the name. Blank text switches the filter off
    // instead.
    list->setFilter(Filter::contains("项目编码", text) || Filter::contains("项目名称", text));
    list->setFiltered(true);
}

void TzjxfForm::BitBtn7Click() {
    if (xmbm.isEmpty()) {
        ShowMessage("请点击选择消费商品！", MsgIcon::Warning);
        return;
    }
    if (Edit2->text().isEmpty()) Edit2->setText("0");
    AddItemRequest rq;
    rq.zdh = zdh;
    rq.cth = cth;
    rq.code = xmbm;
    rq.name = xmmc;
    rq.price = xmdj;
    rq.quantity = StrToFloat(Edit2->text()); // text that is no number ends here, with nothing written
    rq.clerk = LoginForm ? LoginForm->czry : QString();
    rq.time = Now();
    AddedItem added;
    try {
        // the grid is read again inside the posting, so a failed read leaves nothing half done
        Transaction tx(norviDMForm->mainADOC);
        // Only Added reaches the commit; with another result the transaction ends without one.
        if (AddItemToBill(rq, &added) == AddItemResult::Added) {
            openLines();
            tx.commit();
        }
    } catch (const DbError &) {
        lines()->close(); // it may show lines that were just rolled back
        throw;
    }
    // A lineId still at 0 means no line was added. The message waits until the transaction has
    // ended, so the database is not held while the operator reads it.
    if (added.lineId == 0) {
        ShowMessage("该餐台没有未结帐单！", MsgIcon::Warning);
        return;
    }
    // Both values are kept only after the commit, and before the split window opens, because
    // OpenCommissionSplit reads them from here.
    lastAdded = added;
    lastQuantityText = Edit2->text().trimmed();
    // the commission split of the new line, when the item carries one
    if (Cents(added.commission) != 0) OpenRegisteredWindow("TygtcForm");
}

void TzjxfForm::BitBtn4Click() {
    Dataset *added = norviDMForm->ADODS_xzxf;
    added->close();
    // Reopened on each click so that lines added since the last slip are included.
    added->open();
    if (added->isEmpty()) {
        ShowMessage("本次消费项目为空！", MsgIcon::Warning);
        return;
    }
    xfdjreportForm->Prepare(added, cth, Now());
    xfdjreportForm->QuickRep1Preview();
}

// Closing a dialog goes through reject to done, which does the clean-up.
void TzjxfForm::BitBtn6Click() {
    close();
}

void TzjxfForm::done(int r) {
    // The goods list is shared, so the search filter is taken off before it is closed.
    goods()->setFiltered(false);
    goods()->close();
    lines()->close();
    QDialog::done(r);
}

void OpenOrdering(const QString &tableNo) {
    zjxfForm->prepare(tableNo);
    ShowModal(zjxfForm);
}

void OpenOrderingOnSelectedTable() {
    OpenOrdering(SelectedTable());
}
