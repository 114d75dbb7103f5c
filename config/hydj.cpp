/*
 * Maintains the rows of [会员等级] through one dialog and three free functions that add, change or
 * delete a member level. The prepare methods fill the boxes and set tjbz, and BitBtn1Click checks
 * the name, fills blank number boxes with defaults and then inserts or updates. The level's name
 * is the key, so it is locked during a change. The grid dataset ADODS_hydj is closed for the write
 * and reopened after it.
 */
#include "config/hydj.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

ThydjForm *hydjForm = nullptr;

namespace {
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

ThydjForm::ThydjForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hydjForm");
    // Points are whole numbers, while the two discount boxes take amounts, hence the different key
    // filters.
    InstallWholeNumberKeyFilter(Edit2);
    InstallAmountKeyFilter(Edit3);
    InstallAmountKeyFilter(Edit4);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void ThydjForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    // Both factors start at 1, which means full price, and the use limit starts off with a count
    // of 0.
    Edit3->setText("1");
    Edit4->setText("1");
    CheckBox1->setChecked(false);
    RxSpinEdit1->setValue(0);
    Edit1->setEnabled(true);
    tjbz = true;
}

void ThydjForm::prepareChange(Dataset *row) {
    Edit1->setText(row->fieldByName("会员等级").asString());
    // The name stays readable in the disabled box, and BitBtn1Click takes it from there as the key
    // of the update.
    Edit1->setEnabled(false);
    Edit2->setText(QString::number(row->fieldByName("初始积分").asInteger()));
    // Factors are shown and saved unscaled: a stored 0.9 is edited as 0.9, not as 90 percent.
    Edit3->setText(FloatToStr(row->fieldByName("商品打折").asFloat()));
    Edit4->setText(FloatToStr(row->fieldByName("房间费打折").asFloat()));
    CheckBox1->setChecked(row->fieldByName("限制使用").asBoolean());
    RxSpinEdit1->setValue(int(row->fieldByName("限制次数").asInteger()));
    tjbz = false;
}

void ThydjForm::BitBtn1Click() {
    const QString level = Edit1->text().trimmed();
    if (level.isEmpty()) {
        ShowMessage("会员等级不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // The existence check applies to new levels only; in a change the level named in Edit1 is
    // expected to exist. ADOQ_hydjxx gets only its parameter here, its SQL being set elsewhere.
    if (tjbz) {
        Dataset *q = norviDMForm->ADOQ_hydjxx;
        q->close();
        q->setParam("hydj", level);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("该会员等级已存在！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    // Blank points become 0, meaning no starting points. The default is written into the box, so
    // the conversion below does not meet an empty text.
    if (Edit2->text().trimmed().isEmpty()) Edit2->setText("0");
    // A blank discount box means no discount: a factor of 0 would make everything free.
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText("1");
    if (Edit4->text().trimmed().isEmpty()) Edit4->setText("1");
    const int initialPoints = WholeNumberText(Edit2->text().trimmed());
    const double goodsFactor = NumberText(Edit3->text().trimmed());
    const double roomFactor = NumberText(Edit4->text().trimmed());

    norviDMForm->ADODS_hydj->close();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    if (tjbz)
        q->setSql(
            "insert into [会员等级] ([会员等级],[初始积分],[商品打折],[房间费打折],[限制使用],[限制次数]) "
            "values (:hydj,:csjf,:spdz,:bjfdz,:xzsy,:xzcs)");
    else
        q->setSql(
            "update [会员等级] set [初始积分]=:csjf,[商品打折]=:spdz,[房间费打折]=:bjfdz,[限制使用]=:xzsy,"
            "[限制次数]=:xzcs where [会员等级]=:hydj");
    // Insert and update use the same six parameter names, so one set of bindings serves both. A
    // column added to one statement needs its parameter in the other as well, or a binding of its
    // own.
    q->setParam("hydj", level);
    q->setParam("csjf", initialPoints);
    q->setParam("spdz", goodsFactor);
    q->setParam("bjfdz", roomFactor);
    q->setParam("xzsy", CheckBox1->isChecked());
    // The count is stored whether or not the box is checked, so a level whose limit is switched
    // off keeps its number.
    q->setParam("xzcs", RxSpinEdit1->value());
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid7);
    else
        norviDMForm->ADODS_hydj->open();
    accept();
}

void ThydjForm::BitBtn2Click() {
    reject();
}

void AddMemberLevel() {
    hydjForm->prepareAdd();
    ShowModal(hydjForm);
}

void ChangeMemberLevel() {
    Dataset *ds = norviDMForm->ADODS_hydj;
    if (!hasRows(ds)) return;
    hydjForm->prepareChange(ds);
    ShowModal(hydjForm);
}

void DeleteMemberLevel() {
    Dataset *ds = norviDMForm->ADODS_hydj;
    // Without a current row there is nothing to delete, so the question is not even asked.
    if (!hasRows(ds)) return;
    if (!AskOkCancel("确定删除该等级信息吗？", "删除")) return;
    ds->deleteRecord();
}
