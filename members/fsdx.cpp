/*
 * Runs a dialog that collects phone numbers, checks them and sends one text to them through the
 * SMS gateway. Numbers reach Memo1 from prepare(), by typing, or from the shared members dataset
 * ADODS_hyxx, whose filter is set by the search box, the menu entries and the query window. The
 * login state is not kept here but read anew through CurrentSmsLoginState(). prepare() has to run
 * before each showing, because done() closes the dataset and drops its filter.
 */
#include "members/fsdx.h"

#include "core/gridlook.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "members/gjcx.h"
#include "members/hygl.h"
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/sys/inifile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextCursor>

TfsdxForm *fsdxForm = nullptr;

namespace {
const QString kAvailable = QStringLiteral("可用");
const QString kBadReply = QStringLiteral("短信平台没有返回有效的回复，请检查网络连接和短信平台地址。");

// Filtering is off while the condition is exchanged and comes on again only for a non-empty one.
// Each call replaces the previous filter as a whole; conditions do not add up.
void setMembersFilter(const Filter &f) {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->setFiltered(false);
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
}
} // namespace

QStringList NumberBoxLines(const QString &text) {
    QString t = text;
    // The pair goes first; otherwise "\r\n" would turn into two breaks and add an empty line. For
    // example "a\r\n\r\nb\r\n" gives "a", "" and "b".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    if (t.isEmpty()) return {};
    QStringList lines = t.split(QChar('\n'));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool IsMobileNumber(const QString &line) {
    if (line.size() != 11) return false;
    // Compared with '0' to '9' directly, since QChar::isDigit() would also accept the digits of
    // other scripts.
    for (const QChar c : line)
        if (c < QChar('0') || c > QChar('9')) return false;
    return true;
}

int FirstBadNumberLine(const QStringList &lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (!IsMobileNumber(lines[i])) return i;
    return -1;
}

int NumberLineStart(const QStringList &lines, int index) {
    int start = 0;
    for (int i = 0; i < index && i < lines.size(); ++i)
        start += int(lines[i].size()) + 1;
    return start;
}

TfsdxForm::TfsdxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("fsdxForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {130, 200, 130, 50};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setStyleSheet("color: blue;");
        StatusBar1->addWidget(m_panels[i]);
    }
    layoutMain->addWidget(StatusBar1);
    setFixedSize(852, 616);

    Edit2->setEchoMode(QLineEdit::Password);
    DBGrid1->setDataSource(norviDMForm->ADODS_hyxx);
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::O});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction("显示所有有手机号的会员");
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction("显示当天生日的会员");
    N2->setObjectName("N2");
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName("N3");
    N4 = PopupMenu1->addAction("综合查询");
    N4->setObjectName("N4");

    auto on = [this](QPushButton *b, void (TfsdxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(BitBtn3, &TfsdxForm::BitBtn3Click);
    on(BitBtn4, &TfsdxForm::BitBtn4Click);
    on(BitBtn5, &TfsdxForm::BitBtn5Click);
    on(BitBtn2, &TfsdxForm::BitBtn2Click);
    on(BitBtn19, &TfsdxForm::BitBtn19Click);
    on(BitBtn20, &TfsdxForm::BitBtn20Click);
    on(BitBtn1, &TfsdxForm::BitBtn1Click);
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
    connect(Label3, &QLabel::linkActivated, this, Guarded([this] { Label3Click(); }));
    // Enter in the search box runs the search, not a button of the window.
    connect(Edit4, &QLineEdit::returnPressed, this, Guarded([this] { BitBtn3Click(); }));
}

// An index outside 0 to 3 gives an empty string.
QString TfsdxForm::statusPanel(int index) const {
    return index >= 0 && index < 4 ? m_panels[index]->text() : QString();
}

void TfsdxForm::showLoginState() {
    const SmsLoginState s = CurrentSmsLoginState();
    m_panels[0]->setText("  登录状态：" + s.dlzt);
    m_panels[1]->setText("  用户帐号：" + s.yhzh);
    m_panels[2]->setText("  剩余条数：" + s.syts + "条");
    m_panels[3]->clear();
}

void TfsdxForm::prepare(int page, const QStringList &numbers) {
    const SmsLoginState s = CurrentSmsLoginState();
    Edit1->setText(s.yhzh);
    Edit2->setText(mainForm ? mainForm->yhmm : QString());
    Edit3->setText(s.dxqm);
    Edit4->clear();
    Memo1->setPlainText(numbers.join('\n'));
    Memo2->setPlainText("【" + s.dxqm + "】");
    {
        // The blockers keep the loading of the stored switches from sending signals as if the
        // operator had clicked the boxes.
        const QSignalBlocker b1(CheckBox1), b2(CheckBox2);
        CheckBox1->setChecked(s.xfdx);
        CheckBox2->setChecked(s.czdx);
    }
    Label18->clear();
    showLoginState();

    Dataset *ds = norviDMForm->ADODS_hyxx;
    // Closed and opened again so that the list is read afresh, with the filter already in place.
    // The window starts with the members whose status is kAvailable.
    ds->close();
    setMembersFilter(Filter::eq("当前状态", kAvailable));
    ds->open();
    ApplyMembersGridLayout(DBGrid1);
    PageControl1->setCurrentIndex(page);
}

void TfsdxForm::BitBtn3Click() {
    // An empty search removes the filter altogether, including the status condition that prepare()
    // had set.
    const QString text = Edit4->text().trimmed();
    setMembersFilter(
        text.isEmpty() ? Filter() : Filter::contains("会员编号", text) || Filter::contains("会员姓名", text));
}

void TfsdxForm::BitBtn4Click() {
    PopupMenu1->popup(QCursor::pos());
}

void TfsdxForm::N1Click() {
    // A Null phone is no phone, as "<>''" reads it; any stored text is greater than the empty one.
    setMembersFilter(Filter::condition("电话", Filter::Greater, QString()));
}

void TfsdxForm::N2Click() {
    // Month and day are compared as text: on 5 March the value is "03-05", so the field has to
    // hold two digits for each.
    setMembersFilter(Filter::eq("生日格式", Today().toString("MM-dd")));
}

void TfsdxForm::N4Click() {
    // The query window starts from its defaults each time. It puts its filter on ADODS_hyxx
    // itself, so no result is read here, and after a cancel the earlier filter stays.
    gjcxForm->prepare();
    ShowModal(gjcxForm);
}

void TfsdxForm::BitBtn5Click() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    // The members' numbers go after the lines already in the box. Duplicates are kept, so a second
    // click lists the same numbers again.
    QStringList lines = NumberBoxLines(Memo1->toPlainText());
    if (ds->isActive()) {
        // Read by position, so the grid's selected member stays where the operator left it.
        const int phone = ds->fieldIndex("电话");
        // A negative field index skips the loop, and the box keeps just its own lines.
        for (int r = 0; phone >= 0 && r < ds->recordCount(); ++r) {
            const QString number = ds->value(r, phone).toString().trimmed();
            if (!number.isEmpty()) lines << number;
        }
    }
    Memo1->setPlainText(lines.join('\n'));
    PageControl1->setCurrentIndex(1);
}

void TfsdxForm::Label3Click() {
    const QString text = Memo1->toPlainText();
    if (text.trimmed().isEmpty()) {
        ShowMessage("手机号码不能为空！", MsgIcon::Error);
        Memo1->setFocus();
        return;
    }
    // The lines are checked untrimmed, so a number with a space beside it counts as wrong. Only
    // the first wrong line is reported; the check has to be run again for the next.
    const QStringList lines = NumberBoxLines(text);
    const int bad = FirstBadNumberLine(lines);
    if (bad < 0) {
        ShowMessage("检查完成，手机号码全部正确！", MsgIcon::Warning);
        return;
    }
    ShowMessage("有不正确的手机号[" + lines[bad] + "]，请修改后再发送短信！", MsgIcon::Warning);
    // The offending line itself, with its line break, so an empty line shows too.
    const int start = NumberLineStart(lines, bad);
    // The added 1 takes in the line break. A last line without one has nothing to take: a single
    // line of 10 digits would give 11, which qMin cuts back to 10, as QTextCursor does not move to
    // a position past the end.
    const int end = qMin(start + int(lines[bad].size()) + 1, int(text.size()));
    QTextCursor c(Memo1->document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(c);
    Memo1->setFocus();
}

// Needs a login, numbers and a text, checked in that order. The first one missing ends the call
// before the gateway is contacted and puts the focus where it can be supplied.
void TfsdxForm::BitBtn2Click() {
    if (!CurrentSmsLoginState().loggedIn()) {
        ShowMessage("请先登录，然后再发送短信！", MsgIcon::Warning);
        PageControl1->setCurrentIndex(2);
        Edit1->setFocus();
        return;
    }
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        ShowMessage("手机号码不能为空！", MsgIcon::Warning);
        Memo1->setFocus();
        return;
    }
    if (Memo2->toPlainText().trimmed().isEmpty()) {
        ShowMessage("短信内容不能为空！", MsgIcon::Warning);
        Memo2->setFocus();
        return;
    }
    const SmsLoginState s = CurrentSmsLoginState();
    WaitCursor wait; // the request blocks until the gateway answers or the time is up
    const SmsReply reply = ReadSmsReply(SmsGatewayExchange(
        s.wgdz, SmsSendListLine(s.yhzh, mainForm ? mainForm->yhmm : QString(),
                                NumberBoxLines(Memo1->toPlainText()), Memo2->toPlainText())));
    // Restored before any message box, or the wait cursor would still show while the operator has
    // to answer it.
    wait.restore();
    // A reply that cannot be read gets the fixed text; a readable refusal shows the message that
    // came with it.
    if (!reply.wellFormed) {
        ShowDbError(kBadReply);
        return;
    }
    if (!reply.ok()) {
        ShowMessage(reply.message + "！", MsgIcon::Warning);
        return;
    }
    ShowMessage("短信发送成功！", MsgIcon::Warning);
    WaitCursor waitCount;
    // The remaining count is fetched again after the sending. A failure here is reported
    // separately and does not take back the success already shown.
    const SmsLoginOutcome counted = SmsRefresh();
    waitCount.restore();
    if (counted == SmsLoginOutcome::BadReply) ShowDbError(kBadReply);
    m_panels[2]->setText("  剩余条数：" + CurrentSmsLoginState().syts + "条");
}

void TfsdxForm::BitBtn19Click() {
    // Trimming only decides whether the box is empty; the account and password are passed on
    // exactly as typed.
    if (Edit1->text().trimmed().isEmpty()) {
        ShowMessage("用户账号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        ShowMessage("用户密码不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    QString message;
    WaitCursor wait;
    const SmsLoginOutcome outcome = SmsLogin(Edit1->text(), Edit2->text(), &message);
    wait.restore();
    // A refusal is written to Label18, while a bad reply opens a message and leaves that label
    // alone. Only a successful login redraws the status panels.
    switch (outcome) {
    case SmsLoginOutcome::BadReply:
        ShowDbError(kBadReply);
        return;
    case SmsLoginOutcome::Refused:
        Label18->setText(message + "！");
        return;
    case SmsLoginOutcome::LoggedIn:
        Label18->setText("用户登录成功");
        showLoginState();
        return;
    }
}

void TfsdxForm::BitBtn20Click() {
    Label18->setText("用户已注销");
    // The logout comes before showLoginState(), which reads the current state and would otherwise
    // still show the old login.
    SmsLogout();
    Edit1->clear();
    Edit2->clear();
    showLoginState();
}

void TfsdxForm::BitBtn1Click() {
    // Stores the two switches only; the signature is written by done().
    SaveSmsSwitches(CheckBox1->isChecked(), CheckBox2->isChecked());
    ShowMessage("短信设置保存成功！", MsgIcon::Warning);
}

// Runs however the dialog is closed, by accept, reject or the title bar. The dataset is shared, so
// its filter is removed here rather than left for the next user of it.
void TfsdxForm::done(int r) {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->setFiltered(false);
    ds->setFilter({});
    ds->close();
    const QString sign = Edit3->text().trimmed();
    // Set before the file is written, so the running program has the new signature even when the
    // write fails. A failed write is reported but does not keep the window open.
    if (mainForm) mainForm->dxqm = sign;
    if (!IniFile(programIniPath()).writeString("norvi", "sign", sign))
        ShowMessage("短信签名保存失败，请检查配置文件是否可以写入！", MsgIcon::Error);
    QDialog::done(r);
}

void OpenSmsWindow() {
    // Page 2 holds the login boxes, the same page BitBtn2Click() turns to when nobody is logged
    // in.
    fsdxForm->prepare(2);
    ShowModal(fsdxForm);
}
