/*
 * Backs a dialog that inserts or updates one row of [包间信息]. A prepare method must run before the
 * dialog is shown: it loads the room types and sets tjbz, which picks insert or update when
 * BitBtn1 is clicked, while xgbh carries the row key for an update. Saving goes through the shared
 * ADOQ_change query with the grid dataset ADODS_bjxx closed, and the grid is reopened afterwards.
 */
#include "config/bjxx.h"

#include "config/bjlx.h"
#include "config/xtsz.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TbjxxForm *bjxxForm = nullptr;

TbjxxForm::TbjxxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("bjxxForm");
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TbjxxForm::prepareAdd() {
    FillRoomTypeList(ComboBox1);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    Edit1->clear();
    Edit2->clear();
    Edit1->setEnabled(true);
    ComboBox1->setEnabled(true);
    tjbz = true;
}

void TbjxxForm::prepareChange(Dataset *row) {
    FillRoomTypeList(ComboBox1);
    // The list was refilled just above, so the stored type is found again by its text; the index
    // is not kept anywhere.
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->fieldByName("房间类型").asString()));
    Edit1->setText(row->fieldByName("餐台号").asString());
    Edit2->setText(row->fieldByName("所在区域").asString());
    // Only the area of an existing table changes.
    Edit1->setEnabled(false);
    ComboBox1->setEnabled(false);
    tjbz = false;
    xgbh = int(row->fieldByName("编号").asInteger());
}

void TbjxxForm::BitBtn1Click() {
    const QString number = Edit1->text().trimmed();
    if (number.isEmpty()) {
        ShowMessage("餐台号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // Only a new number is looked up. In a change Edit1 is disabled and holds the row's own
    // number, so the lookup would find the row being edited.
    if (tjbz) {
        Dataset *q = norviDMForm->ADOQ_bjxxcth;
        q->close();
        q->setParam("cth", number);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的餐台号！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    const QString roomType = ComboBox1->currentText().trimmed();
    norviDMForm->ADODS_bjxx->close();
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    if (tjbz) {
        q->setSql("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values "
                  "(:cth,:bjlx,:bjzt,:szqy)");
        // A new table starts as 可供. The update below leaves 餐台状态 out, so editing a table does not
        // disturb its current state.
        q->setParam("bjzt", QStringLiteral("可供"));
    } else {
        q->setSql("update [包间信息] set [餐台号]=:cth,[房间类型]=:bjlx,[所在区域]=:szqy where [编号]=:bh");
        q->setParam("bh", xgbh);
    }
    q->setParam("cth", number);
    q->setParam("bjlx", roomType);
    q->setParam("szqy", Edit2->text().trimmed());
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid2);
    else
        norviDMForm->ADODS_bjxx->open();
    // This comes after the insert, so the board page of that room type is refilled with the new
    // row already stored.
    if (tjbz) RefillBoardPage(roomType);
    accept();
}

void TbjxxForm::BitBtn2Click() {
    reject();
}
