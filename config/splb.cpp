/*
 * Maintains the goods categories in [商品类别] through one dialog and three free functions that add,
 * change or delete a category. For add and change, a prepare method fills the boxes and sets tjbz
 * before the dialog is shown, and BitBtn1Click then inserts or updates by category code. Deleting
 * bypasses the dialog and also removes the category's goods from [商品信息] in the same transaction.
 * Two category names are reserved and guarded by the free functions.
 */
#include "config/splb.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TsplbForm *splbForm = nullptr;

namespace {
// These are compared with 类别名称 as exact text, so they must match the stored names character for
// character. 服务类 is refused for both change and delete, 套餐 for delete.
const QString kServiceCategory = QStringLiteral("服务类");
const QString kSetMealCategory = QStringLiteral("套餐");

bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

TsplbForm::TsplbForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("splbForm");
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TsplbForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    Edit1->setEnabled(true);
    tjbz = true;
}

void TsplbForm::prepareChange(Dataset *row) {
    Edit1->setText(row->fieldByName("类别编号").asString());
    // The code identifies the row in the update, so it is locked here and read back from the box
    // on saving.
    Edit1->setEnabled(false);
    Edit2->setText(row->fieldByName("类别名称").asString());
    tjbz = false;
}

void TsplbForm::BitBtn1Click() {
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    if (code.isEmpty()) {
        ShowMessage("类别编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("类别名称不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    // A code must be new when adding. In a change it belongs to the row being edited, so the
    // lookup is left out.
    if (tjbz) {
        q->close();
        q->setSql("select * from [商品类别] where [类别编号]=:lbbh");
        q->setParam("lbbh", code);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的类别编号！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }

    norviDMForm->ADODS_splb->close();
    q->close();
    if (tjbz)
        q->setSql("insert into [商品类别] ([类别编号],[类别名称]) values (:lbbh,:lbmc)");
    else
        q->setSql("update [商品类别] set [类别名称]=:lbmc where [类别编号]=:lbbh");
    q->setParam("lbbh", code);
    q->setParam("lbmc", name);
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid3);
    else
        norviDMForm->ADODS_splb->open();
    accept();
}

void TsplbForm::BitBtn2Click() {
    reject();
}

void AddGoodsCategory() {
    splbForm->prepareAdd();
    ShowModal(splbForm);
}

void ChangeGoodsCategory() {
    Dataset *ds = norviDMForm->ADODS_splb;
    if (!hasRows(ds)) return;
    // The check sits here and not in the dialog, so a reserved category is turned away before any
    // box is filled.
    if (ds->fieldByName("类别名称").asString() == kServiceCategory) {
        ShowMessage("[服务类]是系统保留类别，不能被修改！", MsgIcon::Warning);
        return;
    }
    splbForm->prepareChange(ds);
    ShowModal(splbForm);
}

void DeleteGoodsCategory() {
    Dataset *ds = norviDMForm->ADODS_splb;
    if (!hasRows(ds)) return;
    // The name is copied before anything is deleted: it is tested against the reserved names and
    // later selects the goods, which refer to their category by name and not by code.
    const QString name = ds->fieldByName("类别名称").asString();
    if (name == kServiceCategory || name == kSetMealCategory) {
        ShowMessage("该类别是系统保留类别，不能被删除！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("删除此商品类型将连同属于此商品类型的商品全部删除！真的要删除？", "删除")) return;

    Dataset *goods = norviDMForm->ADODS_spxx;
    // The goods dataset is closed before its rows are deleted beneath it, and each way out of the
    // try block shown here opens it again.
    goods->close();
    auto reopenGoods = [goods] {
        if (xtszForm)
            xtszForm->reopenGrid(xtszForm->DBGrid4);
        else
            goods->open();
    };
    try {
        // The category and its goods go together: a failure leaves both in place.
        Transaction tx(norviDMForm->mainADOC);
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        // The goods are deleted first, while the category is still the current row of ds;
        // deleteRecord then removes that row.
        q->setSql("delete from [商品信息] where [项目类别]=:xmlb");
        q->setParam("xmlb", name);
        q->execSql();
        ds->deleteRecord();
        tx.commit();
    } catch (const DbError &) {
        reopenGoods(); // the goods are still there
        throw;
    }
    // By now tx has committed and gone out of scope, so the goods grid is read again without the
    // deleted rows.
    reopenGoods();
}
