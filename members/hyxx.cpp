/*
 * Fills, checks and saves the dialog in which a member is added or edited, photo included.
 * AddMember and ChangeMember prepare one reused dialog and then show it modally; tjbz, set by the
 * preparation, decides later whether BitBtn3Click inserts or updates. Meanwhile the box handlers
 * keep dependent boxes in step, and the photo actions change only the path in zplj. Preparation
 * must come before showing, since the boxes still hold the last member's values.
 */
#include "members/hyxx.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "members/hygl.h"
#include "members/memberpost.h"
#include "members/memberrules.h"
#include "members/photo.h"
#include "platform/sys/clock.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>

ThyxxForm *hyxxForm = nullptr;

namespace {
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

// Looks up the points a new member of this level starts with. The shared query is closed before
// its parameter changes and again after reading; a level without a row gives 0.
qint64 initialPoints(const QString &level) {
    Dataset *q = norviDMForm->ADOQ_hydjxx;
    q->close();
    q->setParam("hydj", level);
    q->open();
    const qint64 points = q->isEmpty() ? 0 : q->fieldByName("初始积分").asInteger();
    q->close();
    return points;
}
} // namespace

// The fixed lists are filled before the signals are connected, because adding the first item to an
// empty combo box moves its index from -1 to 0 and would already run ComboBox3Change.
ThyxxForm::ThyxxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hyxxForm");
    ComboBox1->addItems({"男", "女"});
    ComboBox2->addItems({"可用", "停用"});
    ComboBox3->addItems({kDiscountCard, kStoredValueCard});
    InstallWholeNumberKeyFilter(Edit4);
    InstallEnterAsTab(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction("选择照片");
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction("清除照片");
    N2->setObjectName("N2");
    N3 = PopupMenu1->addAction("放大照片");
    N3->setObjectName("N3");
    Image1->installEventFilter(this);

    choosePhotoFile = [this] {
        return QFileDialog::getOpenFileName(
            this, "选择照片", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            "图片 (*.bmp *.jpg *.jpeg *.png *.gif)");
    };

    connect(ComboBox3, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox3Change(); }));
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox4Change(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, Guarded([this] { CheckBox2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(N3, &QAction::triggered, this, Guarded([this] { N3Click(); }));
}

bool ThyxxForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            RunGuarded([this] { Image1DblClick(); });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            PopupMenu1->popup(QCursor::pos());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Callers hold a blocker on ComboBox4: clearing it and adding the first item both move the index
// and would run ComboBox4Change. Refilling also drops a level that prepareChange appended for an
// earlier member.
void ThyxxForm::fillLevels() {
    ComboBox4->clear();
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select [会员等级] from [会员等级] order by rowid");
    list->open();
    for (list->first(); !list->eof(); list->next())
        ComboBox4->addItem(list->fields(0).asString());
    list->close();
}

void ThyxxForm::setPasswordBoxesEnabled(bool on) {
    for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(Edit5),
                       static_cast<QWidget *>(Label11), static_cast<QWidget *>(Edit6)})
        w->setEnabled(on);
}

// The old picture goes first, so a missing file leaves the box blank instead of showing the
// previous member's photo. The path in zplj stays as it is and is saved again.
void ThyxxForm::showPhoto() {
    Image1->clear();
    if (!zplj.isEmpty() && QFileInfo::exists(zplj)) Image1->setPixmap(QPixmap(zplj));
}

// With the reactions blocked, the state they would produce is set by hand: the first card type is
// the discount card, so the password boxes and CheckBox3 are off, and the first level brings its
// initial points.
void ThyxxForm::prepareAdd() {
    // Setting the boxes up is not the operator choosing: no reactions run.
    const QSignalBlocker b3(ComboBox3), b4(ComboBox4), c1(CheckBox1), c2(CheckBox2);
    fillLevels();
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    Memo1->clear();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    DateEdit1->setDate(QDate(1980, 1, 1));
    // This is 365 days, not a calendar year: from 1 March before a leap day it gives 29 February.
    // The date is saved even while its box is disabled.
    DateEdit2->setDate(Today().addDays(365));
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        c->setChecked(false);
    zplj.clear();
    showPhoto();
    setPasswordBoxesEnabled(false);
    Label12->setEnabled(false);
    DateEdit2->setEnabled(false);
    CheckBox3->setEnabled(false);
    CheckBox1->setEnabled(true);
    if (ComboBox4->count() > 0) {
        ComboBox4->setCurrentIndex(0);
        Edit4->setText(QString::number(initialPoints(ComboBox4->currentText())));
    }
    Edit1->setEnabled(true);
    ComboBox3->setEnabled(true);
    tjbz = true;
}

// Blocking ComboBox4 matters most here: its handler would replace the member's current points with
// the initial points of the level. The row is only read; edits reach the table through
// BitBtn3Click.
void ThyxxForm::prepareChange(Dataset *row) {
    const QSignalBlocker b3(ComboBox3), b4(ComboBox4), c1(CheckBox1), c2(CheckBox2);
    fillLevels();
    Edit1->setText(row->fieldByName("会员编号").asString());
    Edit2->setText(row->fieldByName("会员姓名").asString());
    Edit3->setText(row->fieldByName("电话").asString());
    Edit4->setText(QString::number(row->fieldByName("当前积分").asInteger()));
    // The stored password is a hash and never comes back into the boxes.
    Edit5->clear();
    Edit6->clear();
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(row->fieldByName("性别").asString())));
    ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(row->fieldByName("当前状态").asString())));
    const QString cardType = row->fieldByName("会员卡类型").asString();
    ComboBox3->setCurrentIndex(std::max(0, ComboBox3->findText(cardType)));
    const QString level = row->fieldByName("会员等级").asString();
    // A level no longer in the level table is appended, so saving the member keeps it instead of
    // writing an empty one.
    if (!level.isEmpty() && ComboBox4->findText(level) < 0) ComboBox4->addItem(level);
    ComboBox4->setCurrentIndex(ComboBox4->findText(level));
    DateEdit1->setDate(row->fieldByName("生日").asDateTime().date());
    DateEdit2->setDate(row->fieldByName("有效日期").asDateTime().date());
    Memo1->setPlainText(row->fieldByName("备注").asString());
    const bool permanent = row->fieldByName("永久会员").asBoolean();
    // The box means the opposite of the field: checked stands for a membership that expires, and
    // BitBtn3Click negates it again on saving.
    CheckBox2->setChecked(!permanent);
    CheckBox3->setChecked(row->fieldByName("储值卡打折").asBoolean());
    CheckBox4->setChecked(row->fieldByName("消费积分").asBoolean());
    zplj = row->fieldByName("照片").asString();
    showPhoto();
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
    setPasswordBoxesEnabled(false);
    Label12->setEnabled(!permanent);
    DateEdit2->setEnabled(!permanent);
    CheckBox3->setEnabled(cardType == kStoredValueCard);
    // The number is the key of the update and the card type is not among its columns, so both are
    // locked.
    Edit1->setEnabled(false);
    ComboBox3->setEnabled(false);
    tjbz = false;
}

// The discount flag belongs to stored-value cards alone and follows the type in both modes. Past
// the tjbz test comes the password part, which matters only to a new member.
void ThyxxForm::ComboBox3Change() {
    const bool storedValue = ComboBox3->currentText() == kStoredValueCard;
    if (!storedValue) CheckBox3->setChecked(false);
    CheckBox3->setEnabled(storedValue);
    if (!tjbz) return;
    {
        const QSignalBlocker c1(CheckBox1);
        CheckBox1->setChecked(storedValue);
    }
    setPasswordBoxesEnabled(storedValue);
    if (!storedValue) {
        Edit5->clear();
        Edit6->clear();
    }
}

// Puts the level's initial points in place of whatever Edit4 holds; the 0 stands when no level is
// selected.
void ThyxxForm::ComboBox4Change() {
    Edit4->setText("0");
    if (ComboBox4->currentIndex() < 0) return;
    Edit4->setText(QString::number(initialPoints(ComboBox4->currentText())));
}

// Switching the password off must empty the boxes, because BitBtn3Click stores Edit5 for a new
// member without looking at CheckBox1.
void ThyxxForm::CheckBox1Click() {
    const bool on = CheckBox1->isChecked();
    setPasswordBoxesEnabled(on);
    if (!on) {
        Edit5->clear();
        Edit6->clear();
    }
}

void ThyxxForm::CheckBox2Click() {
    Label12->setEnabled(CheckBox2->isChecked());
    DateEdit2->setEnabled(CheckBox2->isChecked());
}

// The checks on the boxes come before the one that queries the database. Each failure puts the
// focus where the correction is needed and returns with the dialog still open.
void ThyxxForm::BitBtn3Click() {
    const QString number = Edit1->text().trimmed();
    if (number.isEmpty()) {
        ShowMessage("会员编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (tjbz && IsReservedMemberNo(number)) {
        ShowMessage("该会员编号不能使用！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    const QString cardType = ComboBox3->currentText();
    if (cardType != kDiscountCard && cardType != kStoredValueCard) {
        ShowMessage("请选择会员卡类型！", MsgIcon::Warning);
        ComboBox3->setFocus();
        return;
    }
    if (Edit5->text().trimmed() != Edit6->text().trimmed()) {
        ShowMessage("两次输入的密码不一致，请重新输入！", MsgIcon::Warning);
        Edit5->clear();
        Edit6->clear();
        Edit5->setFocus();
        return;
    }
    if (tjbz && ReadMember(number).found) {
        ShowMessage("该会员编号已存在！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    const qint64 points = Edit4->text().trimmed().isEmpty() ? 0 : Edit4->text().trimmed().toLongLong();
    const QString birthday = DateEdit1->date().toString("yyyy-MM-dd");

    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // This query is shared with the posting functions, so parameters left by an earlier statement
    // are dropped before the new text is set.
    q->clearParams();
    if (tjbz) {
        q->setSql(
            "insert into [会员信息] ([会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[储值卡打折],"
            "[会员等级],[当前积分],[消费积分],[累计消费金额],[密码],[生日],[生日格式],[电话],[登记日期],"
            "[当前状态],[永久会员],[有效日期],[备注],[照片]) values(:hybh,:hyxm,:xb,:hyklx,:czkye,:czkdz,"
            ":hydj,:dqjf,:xfjf,:ljxfje,:mm,:sr,:srgs,:dh,:djrq,:dqzt,:yjhy,:yxrq,:bz,:zp)");
        // These five values are written only on insert: an update leaves card type, balance, total
        // spent, password and registration date untouched.
        q->setParam("hyklx", cardType);
        q->setParam("czkye", 0.0);
        q->setParam("ljxfje", 0.0);
        q->setParam("mm", StoredCardPassword(Edit5->text()));
        q->setParam("djrq", Today());
    } else {
        q->setSql("update [会员信息] set [会员姓名]=:hyxm,[性别]=:xb,[储值卡打折]=:czkdz,[会员等级]=:hydj,"
                  "[当前积分]=:dqjf,[消费积分]=:xfjf,[生日]=:sr,[生日格式]=:srgs,[电话]=:dh,[当前状态]=:dqzt,"
                  "[永久会员]=:yjhy,[有效日期]=:yxrq,[备注]=:bz,[照片]=:zp where [会员编号]=:hybh");
    }
    q->setParam("hybh", number);
    q->setParam("hyxm", Edit2->text().trimmed());
    q->setParam("xb", ComboBox1->currentText());
    q->setParam("czkdz", cardType == kStoredValueCard && CheckBox3->isChecked());
    q->setParam("hydj", ComboBox4->currentText());
    q->setParam("dqjf", points);
    q->setParam("xfjf", CheckBox4->isChecked());
    q->setParam("sr", DateEdit1->date());
    q->setParam("srgs", BirthdayFormat(birthday));
    q->setParam("dh", Edit3->text().trimmed());
    q->setParam("dqzt", ComboBox2->currentText());
    q->setParam("yjhy", !CheckBox2->isChecked());
    q->setParam("yxrq", DateEdit2->date());
    q->setParam("bz", Memo1->toPlainText().trimmed());
    q->setParam("zp", zplj);
    PostAndShow([&] { q->execSql(); },
                [&] {
                    if (hyglForm) hyglForm->reopenMembers(number);
                });
    accept();
}

void ThyxxForm::BitBtn4Click() {
    reject();
}

void ThyxxForm::N1Click() {
    const QString path = choosePhotoFile ? choosePhotoFile() : QString();
    if (path.isEmpty()) return;
    zplj = QFileInfo(path).absoluteFilePath();
    showPhoto();
}

// Only the path is dropped; the picture file stays on disk, and the member's row changes when the
// dialog is saved.
void ThyxxForm::N2Click() {
    zplj.clear();
    showPhoto();
}

void ThyxxForm::N3Click() {
    if (zplj.isEmpty() || !QFileInfo::exists(zplj)) {
        ShowMessage("该会员照片不存在！", MsgIcon::Warning);
        return;
    }
    const QPixmap picture(zplj);
    photoForm->Image1->setPixmap(picture);
    photoForm->resize(picture.size());
    const QWidget *owner = mainForm ? static_cast<QWidget *>(mainForm) : nullptr;
    // Centres by size: a picture 600 wide in a main window 1000 wide gets x = 200, one 1200 wide
    // gets 0. Without a main window both sizes are 0 and so are the offsets.
    const int ow = owner ? owner->width() : 0, oh = owner ? owner->height() : 0;
    const int x = picture.width() > ow ? 0 : (ow - picture.width()) / 2;
    const int y = picture.height() > oh ? 0 : (oh - picture.height()) / 2;
    photoForm->move(x, y);
    ShowModal(photoForm);
}

// Decides by the path alone: a path whose file is gone still goes to N3Click, which gives the
// warning.
void ThyxxForm::Image1DblClick() {
    if (!zplj.isEmpty())
        N3Click();
    else
        N1Click();
}

void AddMember() {
    hyxxForm->prepareAdd();
    ShowModal(hyxxForm);
}

void ChangeMember() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!hasRows(ds)) return;
    hyxxForm->prepareChange(ds);
    ShowModal(hyxxForm);
}
