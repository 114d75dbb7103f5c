/*
 * Maintains the rows of [服务生设置] through one dialog and three free functions that add, change or
 * delete a waiter. The prepare methods reload the level list, fill the boxes and set tjbz, which
 * BitBtn1Click reads to choose between insert and update. A change ends with the dialog closing,
 * while an add clears the personal boxes and waits for another waiter. The pay date is optional,
 * and kNoDate stands for its absence inside the date box, though it is never stored for an empty
 * box.
 */
#include "config/fwssz.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>

TfwsszForm *fwsszForm = nullptr;

namespace {
// The date box shows nothing at this date: it stands for "no date".
const QDate kNoDate(1900, 1, 1);

// False for a null, closed or empty dataset, so the change and delete commands do nothing when
// there is no current row.
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}
} // namespace

TfwsszForm::TfwsszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fwsszForm");
    // Qt shows the special value text only when the date equals the minimum, so the minimum has to
    // be kNoDate itself.
    DateEdit1->setMinimumDate(kNoDate);
    // The text is one space because Qt takes an empty string as switching the special text off,
    // and the box would then show the 1900 date.
    DateEdit1->setSpecialValueText(" ");
    DateEdit1->installEventFilter(this);
    // In the description Enter starts a new line; elsewhere it moves on.
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

bool TfwsszForm::payDateEmpty() const {
    return DateEdit1->date() == kNoDate;
}
void TfwsszForm::clearPayDate() {
    DateEdit1->setDate(kNoDate);
}

bool TfwsszForm::eventFilter(QObject *obj, QEvent *e) {
    if (obj == DateEdit1) {
        // Delete empties the box; the calendar of an empty box starts at today.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            clearPayDate();
            // Returning true keeps the key from the date box, whose own editing would otherwise
            // act on the date just cleared.
            return true;
        }
        // The press is not swallowed: the date is set first, then the event goes on and the box
        // handles the click with today as its date.
        if (e->type() == QEvent::MouseButtonPress && payDateEmpty()) DateEdit1->setDate(Today());
    }
    return QDialog::eventFilter(obj, e);
}

// Rebuilds the level list from the table on each prepare call, so levels added or renamed since
// the last use appear. It borrows the shared ADODS_list and closes it when done.
void TfwsszForm::fillLevels() {
    ComboBox2->clear();
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select [服务级别] from [服务生等级] order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next())
        ComboBox2->addItem(list->fields(0).asString());
    list->close();
    // Qt selects the first item added to an empty combo box. Resetting to -1 forces a deliberate
    // choice when adding, because BitBtn1Click refuses an empty level; prepareChange then selects
    // the stored one.
    ComboBox2->setCurrentIndex(-1);
}

void TfwsszForm::prepareAdd() {
    fillLevels();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    clearPayDate();
    Memo1->clear();
    ComboBox1->setCurrentIndex(ComboBox1->findText("男"));
    tjbz = true;
}

void TfwsszForm::prepareChange(Dataset *row) {
    fillLevels();
    Edit1->setText(row->fieldByName("姓名").asString());
    Edit2->setText(row->fieldByName("联系电话").asString());
    Edit3->setText(row->fieldByName("身份证号").asString());
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->fieldByName("性别").asString()));
    ComboBox2->setCurrentIndex(ComboBox2->findText(row->fieldByName("服务级别").asString()));
    const Field payDate = row->fieldByName("计薪日期");
    // A NULL date has to become kNoDate here, the value payDateEmpty tests for when the row is
    // saved again.
    if (payDate.isNull())
        clearPayDate();
    else
        DateEdit1->setDate(payDate.asDateTime().date());
    Memo1->setPlainText(row->fieldByName("描述").asString());
    xgbh = int(row->fieldByName("编号").asInteger());
    tjbz = false;
}

void TfwsszForm::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("服务生姓名不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    const QString level = ComboBox2->currentText().trimmed();
    if (level.isEmpty()) {
        ShowMessage("服务级别不能为空！", MsgIcon::Error);
        ComboBox2->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    // The name is looked up only when adding; in a change the waiter's own row would match an
    // unchanged name.
    if (tjbz) {
        q->close();
        q->setSql("Select * from [服务生设置] where [姓名]=:xm");
        q->setParam("xm", name);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("重复的服务生姓名！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }

    norviDMForm->ADODS_fwssz->close();
    q->close();
    if (tjbz) {
        q->setSql(
            "insert into [服务生设置] ([姓名],[性别],[服务级别],[联系电话],[身份证号],[计薪日期],[描述]) "
            "values (:xm,:xb,:fwjb,:lxdh,:sfzh,:jxrq,:ms)");
    } else {
        q->setSql("update [服务生设置] set "
                  "[姓名]=:xm,[性别]=:xb,[服务级别]=:fwjb,[联系电话]=:lxdh,[身份证号]=:sfzh,"
                  "[计薪日期]=:jxrq,[描述]=:ms where [编号]=:bh");
        // The row is found by its number because, unlike the level code in the level editor, the
        // name itself can be changed here.
        q->setParam("bh", xgbh);
    }
    q->setParam("xm", name);
    q->setParam("xb", ComboBox1->currentText().trimmed());
    q->setParam("fwjb", level);
    q->setParam("lxdh", Edit2->text().trimmed());
    q->setParam("sfzh", Edit3->text().trimmed());
    // An empty box is passed as an invalid QVariant, so the marker date 1900-01-01 does not reach
    // the table. This mirrors the isNull test in prepareChange.
    q->setParam("jxrq", payDateEmpty() ? QVariant() : QVariant(DateEdit1->date()));
    q->setParam("ms", Memo1->toPlainText().trimmed());
    q->execSql();

    if (xtszForm)
        xtszForm->reopenGrid(xtszForm->DBGrid6);
    else
        norviDMForm->ADODS_fwssz->open();

    // In a change the work is done. After an add the dialog stays open with tjbz still true, so
    // the next click inserts another row.
    if (!tjbz) {
        accept();
        return;
    }
    // Ready for the next waiter; gender and level stay as chosen.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    clearPayDate();
    Memo1->clear();
    ShowMessage("已成功录入服务生信息！", MsgIcon::Warning);
    // Focus is set after the message has been shown, so typing can go on in the name box.
    Edit1->setFocus();
}

void TfwsszForm::BitBtn2Click() {
    reject();
}

void AddWaiter() {
    fwsszForm->prepareAdd();
    ShowModal(fwsszForm);
}

void ChangeWaiter() {
    Dataset *ds = norviDMForm->ADODS_fwssz;
    if (!hasRows(ds)) return;
    fwsszForm->prepareChange(ds);
    ShowModal(fwsszForm);
}

void DeleteWaiter() {
    Dataset *ds = norviDMForm->ADODS_fwssz;
    if (!hasRows(ds)) return;
    if (!AskOkCancel("确定删除该服务人员吗？", "删除")) return;
    ds->deleteRecord();
}
