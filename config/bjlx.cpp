/*
 * Edits one room type with up to four billing types, each switched on by a check box beside its
 * list. prepareAdd or prepareChange loads the lists and sets tjbz; prepareChange also keeps the
 * row number in xgbh, by which BitBtn1Click finds the row to update. A list without selection
 * stands for an unused billing type and is stored as an empty text. After a save the grid is
 * reopened, and a new type also gets its board page.
 */
#include "config/bjlx.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TbjlxForm *bjlxForm = nullptr;

// Shares ADODS_list with fillBillingLists and closes it before and after use, so neither may be
// called while the other is still reading.
void FillRoomTypeList(QComboBox *list) {
    list->clear();
    Dataset *ds = norviDMForm->ADODS_list;
    ds->close();
    ds->setCommandText("select [房间类型] from [包间类型] order by rowid");
    ds->open();
    for (ds->first(); !ds->eof(); ds->next())
        list->addItem(ds->fields(0).asString());
    ds->close();
}

TbjlxForm::TbjlxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("bjlxForm");
    InstallWholeNumberKeyFilter(Edit2);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    // `clicked` ignores setChecked; otherwise ticking a box in prepareChange would run
    // billingBoxClicked and replace the loaded billing type with the first entry.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::clicked, this, Guarded([this] { CheckBox3Click(); }));
    connect(CheckBox4, &QCheckBox::clicked, this, Guarded([this] { CheckBox4Click(); }));
}

void TbjlxForm::fillBillingLists() {
    // The names are collected first, so one query serves all four lists.
    QStringList names;
    Dataset *ds = norviDMForm->ADODS_list;
    ds->close();
    ds->setCommandText("select [计费类型] from [包间计费类型] order by rowid");
    ds->open();
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->fields(0).asString();
    ds->close();
    for (QComboBox *list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
        list->clear();
        list->addItems(names);
        // Adding items to an empty list selects the first one, so the selection is removed again.
        list->setCurrentIndex(-1);
    }
}

void TbjlxForm::prepareAdd() {
    fillBillingLists();
    Edit1->clear();
    Edit2->clear();
    CurrencyEdit1->setValue(0);
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(false);
    for (QComboBox *list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        list->setEnabled(false);
    Edit1->setEnabled(true);
    tjbz = true;
}

void TbjlxForm::prepareChange(Dataset *row) {
    fillBillingLists();
    Edit1->setText(row->fieldByName("房间类型").asString());
    CurrencyEdit1->setValue(row->fieldByName("最低消费").asFloat());
    Edit2->setText(QString::number(row->fieldByName("容纳人数").asInteger()));
    // The three arrays run in parallel: entry i of each belongs to the same billing type.
    QCheckBox *boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    QComboBox *lists[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
    const char *columns[] = {"标准计费方式", "计费2", "计费3", "计费4"};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setChecked(false);
        lists[i]->setCurrentIndex(-1);
        lists[i]->setEnabled(false);
        const QString name = row->fieldByName(QString::fromUtf8(columns[i])).asString();
        // An empty name means unused: the box stays unticked and the list disabled.
        if (name.isEmpty()) continue;
        // A billing type deleted since leaves the box ticked and the list without selection.
        lists[i]->setCurrentIndex(lists[i]->findText(name));
        boxes[i]->setChecked(true);
        lists[i]->setEnabled(true);
    }
    // The name is locked when changing a type, which is why BitBtn1Click looks for duplicates only
    // when adding.
    Edit1->setEnabled(false);
    tjbz = false;
    xgbh = int(row->fieldByName("编号").asInteger());
}

// Ticking enables the list and picks its first entry, or none if there are no billing types.
// Unticking disables it and clears the selection, so the old choice is not saved.
void TbjlxForm::billingBoxClicked(QCheckBox *box, QComboBox *list) {
    list->setEnabled(box->isChecked());
    list->setCurrentIndex(box->isChecked() && list->count() > 0 ? 0 : -1);
}

void TbjlxForm::CheckBox1Click() {
    billingBoxClicked(CheckBox1, ComboBox1);
}
void TbjlxForm::CheckBox2Click() {
    billingBoxClicked(CheckBox2, ComboBox2);
}
void TbjlxForm::CheckBox3Click() {
    billingBoxClicked(CheckBox3, ComboBox3);
}
void TbjlxForm::CheckBox4Click() {
    billingBoxClicked(CheckBox4, ComboBox4);
}

void TbjlxForm::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("房间类型不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (tjbz) {
        Dataset *q = norviDMForm->ADOQ_bjlxxx;
        q->close();
        q->setParam("bjlx", name);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的类型名称！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    if (Edit2->text().isEmpty()) Edit2->setText("0");
    const int capacity = WholeNumberText(Edit2->text());

    // Closed before the write and opened again below, so the grid reads the saved row.
    norviDMForm->ADODS_bjlx->close();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    if (tjbz) {
        q->setSql("insert into [包间类型] "
                  "([房间类型],[最低消费],[标准计费方式],[容纳人数],[计费2],[计费3],[计费4]) "
                  "values (:bjlx,:zdxf,:jffs,:rnrs,:jf2,:jf3,:jf4)");
    } else {
        q->setSql(
            "update [包间类型] set [房间类型]=:bjlx,[最低消费]=:zdxf,[标准计费方式]=:jffs,[容纳人数]=:rnrs,"
            "[计费2]=:jf2,[计费3]=:jf3,[计费4]=:jf4 where [编号]=:bh");
        // Only the update has :bh, so it is set in this branch; the other parameters are common to
        // both statements.
        q->setParam("bh", xgbh);
    }
    q->setParam("bjlx", name);
    q->setParam("zdxf", CurrencyEdit1->value());
    // Without a selection the text is empty, which prepareChange reads back as an unticked box.
    q->setParam("jffs", ComboBox1->currentText().trimmed());
    q->setParam("rnrs", capacity);
    q->setParam("jf2", ComboBox2->currentText().trimmed());
    q->setParam("jf3", ComboBox3->currentText().trimmed());
    q->setParam("jf4", ComboBox4->currentText().trimmed());
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid1);
    else
        norviDMForm->ADODS_bjlx->open();
    // Reached only if the insert did not throw, so a failed save adds no page. A changed type
    // keeps its name and needs no new one.
    if (tjbz) AddBoardPage(name);
    accept();
}

void TbjlxForm::BitBtn2Click() {
    reject();
}
