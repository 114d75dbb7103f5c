/*
 * Adds, changes and deletes single goods rows in [商品信息] through one dialog that is reused for
 * every item. AddGoods and ChangeGoods fill it with prepareAdd or prepareChange and then show it
 * modally; the tjbz flag set there later makes BitBtn1Click choose between insert and update. Rows
 * of the category 套餐 go to ChangeSetMeal instead, and DeleteGoods removes their component rows
 * too. The datasets belong to norviDMForm and are shared with the other editors, so a query is
 * closed before it gets new text or parameters.
 */
#include "config/spsz.h"

#include "config/tpsz.h"
#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TspszForm *spszForm = nullptr;

namespace {
// The 项目类别 value that marks a goods row as a set meal. tpsz.cpp writes the same text when it saves
// one, so the two constants must stay equal.
const QString kSetMealCategory = QStringLiteral("套餐");
constexpr int kPercentBoxWidth = 80;
constexpr int kAmountBoxWidth = 100;

// The order of the tests matters: a null pointer stops at the first, and isEmpty is asked only of
// an open dataset.
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

TspszForm::TspszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("spszForm");
    // The key filters do not replace parsing: BitBtn1Click still runs these boxes through
    // NumberText and WholeNumberText, which throw on malformed text.
    InstallAmountKeyFilter(Edit4);
    InstallAmountKeyFilter(Edit6);
    InstallWholeNumberKeyFilter(Edit7);
    InstallEnterAsTab(this);
    // A save can throw DbError, and Qt does not support exceptions passing through its event loop,
    // so the handlers are connected through Guarded.
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(RadioButton1, &QRadioButton::clicked, this, Guarded([this] { RadioButton1Click(); }));
    connect(RadioButton2, &QRadioButton::clicked, this, Guarded([this] { RadioButton2Click(); }));
    // `clicked` comes with the release of the mouse (or the space bar), not with the window's own
    // setChecked.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this] { CheckBox1MouseUp(); }));
}

// Runs at each prepare, so a category added since the last showing is offered. ADODS_list is also
// used for the settings window's filter boxes, hence it is closed before and after.
void TspszForm::fillCategories() {
    ComboBox1->clear();
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select [类别名称] from [商品类别] order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next())
        ComboBox1->addItem(list->fields(0).asString());
    list->close();
}

// Changes only the look of the commission box. The number in Edit6 is not converted: a 5 typed as
// a percentage stays 5 as an amount.
void TspszForm::showCommissionAsPercent(bool percent) {
    Label8->setText(percent ? "提成比例：" : "提成金额：");
    Label9->setVisible(percent);
    Edit6->setFixedWidth(percent ? kPercentBoxWidth : kAmountBoxWidth);
}

void TspszForm::prepareAdd() {
    fillCategories();
    // With no categories the index is -1, which means no selection.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    Edit1->clear();
    Edit2->clear();
    ComboBox2->setEditText(QString());
    Edit4->setText("0");
    Edit6->setText("0");
    Edit7->setText("0");
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    // setChecked does not emit clicked, so RadioButton1Click does not run here and
    // showCommissionAsPercent is called explicitly below.
    RadioButton1->setChecked(true);
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(false);
    Edit7->setEnabled(false);
    showCommissionAsPercent(true);
    Edit1->setEnabled(true);
    tjbz = true;
}

void TspszForm::prepareChange(Dataset *row) {
    fillCategories();
    Edit1->setText(row->fieldByName("项目编码").asString());
    Edit2->setText(row->fieldByName("项目名称").asString());
    // The save writes back the text shown in this box: 2.5 comes up as "2.50" and is parsed to 2.5
    // again.
    Edit4->setText(FormatFloat("0.00", row->fieldByName("报警库存").asFloat()));
    Edit6->setText(FormatFloat("0.00", row->fieldByName("提成比例/金额").asFloat()));
    Edit7->setText(QString::number(row->fieldByName("兑换积分").asInteger()));
    // A category renamed since leaves the list without selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->fieldByName("项目类别").asString()));
    // The unit is set as edit text, so it need not be one of the list's entries.
    ComboBox2->setEditText(row->fieldByName("单位").asString());
    CurrencyEdit1->setValue(row->fieldByName("预售单价").asFloat());
    CurrencyEdit2->setValue(row->fieldByName("单位成本").asFloat());
    CheckBox1->setChecked(row->fieldByName("是否允许兑换").asBoolean());
    CheckBox2->setChecked(row->fieldByName("是否参与库存计算").asBoolean());
    CheckBox3->setChecked(row->fieldByName("不最低消费").asBoolean());
    CheckBox4->setChecked(row->fieldByName("不打折").asBoolean());
    Edit7->setEnabled(CheckBox1->isChecked());
    // 1 means percentage and any other value is treated as an amount; the save writes 1 or 2.
    const bool percent = row->fieldByName("提成类别").asInteger() == 1;
    if (percent)
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
    showCommissionAsPercent(percent);
    tjbz = false;
    // The update finds its row by 项目编码, so the code must not change while an existing item is
    // edited.
    Edit1->setEnabled(false);
}

void TspszForm::RadioButton1Click() {
    showCommissionAsPercent(true);
}
void TspszForm::RadioButton2Click() {
    showCommissionAsPercent(false);
}

// Unticking wipes the points, so ticking the box again starts from 0 and not from the earlier
// figure.
void TspszForm::CheckBox1MouseUp() {
    if (CheckBox1->isChecked()) {
        Edit7->setEnabled(true);
    } else {
        Edit7->setText("0");
        Edit7->setEnabled(false);
    }
}

// Expects ADOQ_xmbmxx to carry a statement with the parameter :xmbm. The query is closed before
// returning because the set-meal editor uses it as well.
bool GoodsCodeExists(const QString &code) {
    Dataset *q = norviDMForm->ADOQ_xmbmxx;
    q->close();
    q->setParam("xmbm", code);
    q->open();
    const bool exists = !q->isEmpty();
    q->close();
    return exists;
}

// The checks run in a fixed order; the first that fails shows its message, puts the focus on the
// box concerned and returns with the dialog still open and nothing written.
void TspszForm::BitBtn1Click() {
    const QString code = Edit1->text().trimmed();
    const QString name = Edit2->text().trimmed();
    const QString category = ComboBox1->currentText().trimmed();
    if (code.isEmpty()) {
        ShowMessage("项目编码不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        ShowMessage("项目名称不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    if (category.isEmpty()) {
        ShowMessage("项目类别不能为空！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    // Only a new item is checked for a duplicate; when changing, the code found would be the
    // item's own.
    if (tjbz) {
        if (GoodsCodeExists(code)) {
            ShowMessage("该项目编码已存在！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    for (QLineEdit *e : {Edit4, Edit6, Edit7})
        if (e->text().trimmed().isEmpty()) e->setText("0");
    // Read every number before the first statement: a malformed one ends the save with nothing written.
    const double alarmLevel = NumberText(Edit4->text().trimmed());
    const double commission = NumberText(Edit6->text().trimmed());
    // Points only count while redemption is allowed.
    const int points = CheckBox1->isChecked() ? WholeNumberText(Edit7->text().trimmed()) : 0;

    // The grid's dataset is closed for the write and reopened afterwards, so the list is read
    // again with the saved row in it.
    norviDMForm->ADODS_spxx->close();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    if (tjbz) {
        q->setSql(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:xmbm,:xmmc,:ysdj,:dwcb,:xmlb,:dw,:cyjs,:dqkc,:xszs,"
            ":bjkc,:tcbl,:tclb,:yxdh,:dhjf,:bxf,:bdz)");
        // Stock and sales start at zero and appear only in the insert. The update leaves both
        // columns out, so editing an item does not reset its running figures.
        q->setParam("dqkc", 0.0);
        q->setParam("xszs", 0.0);
    } else {
        q->setSql(
            "update [商品信息] set [项目名称]=:xmmc,[预售单价]=:ysdj,[单位成本]=:dwcb,[项目类别]=:xmlb,"
            "[单位]=:dw,[是否参与库存计算]=:cyjs,[报警库存]=:bjkc,[提成比例/金额]=:tcbl,[提成类别]=:tclb,"
            "[是否允许兑换]=:yxdh,[兑换积分]=:dhjf,[不最低消费]=:bxf,[不打折]=:bdz where [项目编码]=:xmbm");
    }
    // From here on the parameters are common to both statements, so their names must match in the
    // two texts. :xmbm is a stored value in the insert and the search key in the update.
    q->setParam("xmbm", code);
    q->setParam("xmmc", name);
    q->setParam("ysdj", CurrencyEdit1->value());
    q->setParam("dwcb", CurrencyEdit2->value());
    q->setParam("xmlb", category);
    q->setParam("dw", ComboBox2->currentText());
    q->setParam("cyjs", CheckBox2->isChecked());
    q->setParam("bjkc", alarmLevel);
    q->setParam("tcbl", commission);
    q->setParam("tclb", RadioButton1->isChecked() ? 1 : 2);
    q->setParam("yxdh", CheckBox1->isChecked());
    q->setParam("dhjf", points);
    q->setParam("bxf", CheckBox3->isChecked());
    q->setParam("bdz", CheckBox4->isChecked());
    q->execSql();

    // reopenGrid also lays out the columns again; without a settings window it is enough to open
    // the dataset.
    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid4);
    else
        norviDMForm->ADODS_spxx->open();
    accept();
}

void TspszForm::BitBtn2Click() {
    reject();
}

void AddGoods() {
    spszForm->prepareAdd();
    ShowModal(spszForm);
}

void ChangeGoods() {
    Dataset *ds = norviDMForm->ADODS_spxx;
    if (!hasRows(ds)) return;
    // ChangeSetMeal reads the same current row of ADODS_spxx itself, so nothing is passed to it.
    if (ds->fieldByName("项目类别").asString() == kSetMealCategory) {
        ChangeSetMeal();
        return;
    }
    spszForm->prepareChange(ds);
    ShowModal(spszForm);
}

void DeleteGoods() {
    Dataset *ds = norviDMForm->ADODS_spxx;
    if (!hasRows(ds)) return;
    if (!AskOkCancel("确定删除该商品信息吗？", "删除")) return;
    // A set meal and its components go together.
    Transaction tx(norviDMForm->mainADOC);
    // The category and code come from the current row, so the components must be deleted before
    // deleteRecord removes that row.
    if (ds->fieldByName("项目类别").asString() == kSetMealCategory) {
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql("delete from [套餐商品] where [套餐编号]=:tcbh");
        q->setParam("tcbh", ds->fieldByName("项目编码").asString());
        q->execSql();
    }
    ds->deleteRecord();
    tx.commit();
}
