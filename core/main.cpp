/*
 * Runs the main window: the table board, the commands on it and the way out of the program.
 * Clicks, right clicks and the number search put the chosen table into xzct, and the table
 * commands read it from there through requireTable, which looks up the table's current status in
 * the database. Commands then open their windows by registered name, many after a check of the
 * operator's rights. A minute timer refreshes the board and drops the choice. Leaving goes through
 * confirmLeave, which also closes the login window and so ends the program.
 */
#include "core/main.h"

#include "core/exitbackup.h"
#include "core/gridlook.h"
#include "core/login.h"
#include "core/minutetimer.h"
#include "core/norviDM.h"
#include "core/pictures.h"
#include "core/rights.h"
#include "core/srf.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "platform/sys/clock.h"
#include "platform/sys/inifile.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TmainForm *mainForm = nullptr;

namespace {
const QString kNotOccupied = QStringLiteral("不能对处于非占用状态的餐台进行此项操作！");
}

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent) {
    setupUi(this);
    setObjectName("mainForm");
    mainForm = this; // the board operations of the creation steps reach the window through it
    QFont f = font();
    f.setFamily("宋体");
    f.setPointSize(9);
    setFont(f);

    const int widths[3] = {400, 160, 300};
    // Only the last panel gets a stretch factor, so it takes the spare width while the first two
    // keep to their own size.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_panels[0]->setText(" Velmo咖啡厅管理系统  客户服务：请联系您的软件供应商");
    m_panels[1]->setText(" 操作人员：");

    // The icon is looked up by the action's text, so renaming a toolbar command also changes what
    // CommandIcon is asked for.
    for (QAction *a : ToolBar1->actions())
        if (!a->isSeparator()) a->setIcon(CommandIcon(a->text()));
    ToolBar1->setStyleSheet("QToolButton { min-width: 60px; }");

    QFont title = Label1->font();
    title.setBold(true);
    Label1->setFont(title);
    Label1->setStyleSheet("color: rgb(0, 128, 0);");
    Label21->setFont(title);
    RxGIFAnimator1->setPixmap(TablePicture(0, 40));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // A null entry stands for a separator. The cast is needed because the braced list must have
    // one element type, and a bare nullptr would not be a QAction pointer.
    for (QAction *a : {N36, N37, N38, static_cast<QAction *>(nullptr), N40, N41, N42,
                       static_cast<QAction *>(nullptr), N44, N45}) {
        if (a)
            PopupMenu1->addAction(a);
        else
            PopupMenu1->addSeparator();
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    for (QAction *a : {N29, N30, N31, N32, N33, static_cast<QAction *>(nullptr), N35}) {
        if (a)
            PopupMenu2->addAction(a);
        else
            PopupMenu2->addSeparator();
    }

    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({400, 186});
    PageControl1->setStyleSheet("QTabBar::tab { padding: 4px 14px; }");
    DBGrid1->setDataSource(norviDMForm->ADOQ_xfxm);
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});

    // commands and their twins
    wire(ToolButton1, &TmainForm::ToolButton1Click);
    wire(N16, &TmainForm::ToolButton1Click);
    wire(N38, &TmainForm::ToolButton1Click);
    wire(ToolButton4, &TmainForm::ToolButton4Click);
    wire(N37, &TmainForm::ToolButton4Click);
    wire(ToolButton3, &TmainForm::ToolButton3Click);
    wire(N22, &TmainForm::ToolButton3Click);
    wire(N36, &TmainForm::ToolButton3Click);
    wire(ToolButton12, &TmainForm::ToolButton12Click);
    wire(N17, &TmainForm::ToolButton12Click);
    wire(ToolButton2, &TmainForm::ToolButton2Click);
    wire(N21, &TmainForm::ToolButton2Click);
    wire(N45, &TmainForm::N45Click);
    wire(N18, &TmainForm::N18Click);
    wire(N41, &TmainForm::N18Click);
    wire(N19, &TmainForm::N19Click);
    wire(N40, &TmainForm::N19Click);
    wire(N20, &TmainForm::N20Click);
    wire(N42, &TmainForm::N20Click);
    wire(N23, &TmainForm::N23Click);
    wire(N44, &TmainForm::N23Click);
    wire(N24, &TmainForm::N24Click);
    wire(N25, &TmainForm::N25Click);
    wire(ToolButton5, &TmainForm::ToolButton5Click);
    wire(ToolButton8, &TmainForm::ToolButton8Click);
    wire(ToolButton6, &TmainForm::ToolButton6Click);
    wire(ToolButton9, &TmainForm::ToolButton9Click);
    wire(ToolButton10, &TmainForm::ToolButton10Click);
    wire(ToolButton7, &TmainForm::ToolButton7Click);
    wire(ToolButton11, &TmainForm::ToolButton11Click);
    wire(N11, &TmainForm::N11Click);
    wire(N12, &TmainForm::N12Click);
    wire(N13, &TmainForm::N13Click);
    wire(N14, &TmainForm::N14Click);
    wire(N15, &TmainForm::N15Click);
    wire(N27, &TmainForm::N27Click);
    wire(N28, &TmainForm::N28Click);
    wire(N8, &TmainForm::N8Click);
    wire(N10, &TmainForm::N10Click);
    wire(N5, &TmainForm::N5Click);
    wire(N6, &TmainForm::N6Click);
    wire(N7, &TmainForm::N7Click);
    wire(N29, &TmainForm::N29Click);
    wire(N30, &TmainForm::N30Click);
    wire(N31, &TmainForm::N31Click);
    wire(N32, &TmainForm::N32Click);
    wire(N33, &TmainForm::N33Click);
    wire(N35, &TmainForm::N35Click);
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, Guarded([this] { Edit1KeyPress(); }));

    auto *clock = new QTimer(this);
    // The first timeout comes a second after the start, so the clock is also set once by hand
    // below.
    connect(clock, &QTimer::timeout, this, [this] { RxClock1->setText(Now().toString("HH:mm:ss")); });
    clock->start(1000);
    RxClock1->setText(Now().toString("HH:mm:ss"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));

    // The board is built before Timer1 starts, so the first minute tick is counted from a filled
    // window. FormCreate uses the widgets and norviDMForm, which is why it comes after setupUi and
    // the wiring.
    RunGuarded([this] { FormCreate(); });
    Timer1->start();
}

// Connects one action to one handler. Several actions may share a handler, as the toolbar, main
// menu and pop-up entries do, so each command is written once.
void TmainForm::wire(QAction *action, void (TmainForm::*handler)()) {
    connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
}

// Loads the settings and then brings the board and the open bills up to date. The choice is
// cleared before the board is rebuilt, so no table stays chosen from an earlier board. The current
// discount rate is fetched once and passed with its text to RepriceOpenBills; expired reservations
// are handled last.
void TmainForm::FormCreate() {
    IniFile ini(programIniPath());
    dxqm = ini.readString("norvi", "sign");
    wgdz = ini.readString("norvi", "url");
    dlzt = "未登录";
    yhzh.clear();
    yhmm.clear();
    syts = "0";
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select * from [短信设置]");
    list->open();
    // With no settings row both message switches are off, because isEmpty is tested before the
    // field is read.
    xfdx = !list->isEmpty() && list->fieldByName("消费短信").asBoolean();
    czdx = !list->isEmpty() && list->fieldByName("充值短信").asBoolean();
    list->close();

    xzct.clear();
    RebuildTableBoard();
    ClearTableInfo();
    const DiscountRate rate = CurrentDiscountRate();
    RepriceOpenBills(rate.rate, rate.text);
    ExpireReservations();
}

void TmainForm::Timer1Timer() {
    // A tick never starts inside another, nor while the database file is being replaced.
    if (m_ticking) return;
    m_ticking = true;
    // The destructor clears m_ticking on every way out, including the early return below and an
    // exception. Without it one failed tick would block all later ones.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_ticking};
    if (!RunMinuteTick()) return;
    // After a tick that returned true the operator has to pick a table again before using a table
    // command. When it returns false, both the board and the choice are left alone.
    xzct.clear();
    RefreshTableBoard();
}

// An index outside 0 to 2 is ignored here, and statusPanel answers it with an empty string. The
// login writes panel 1 (operator) and panel 2 (company).
void TmainForm::setStatusPanel(int index, const QString &text) {
    if (index >= 0 && index < 3) m_panels[index]->setText(text);
}

QString TmainForm::statusPanel(int index) const {
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

// Creates one icon list for the board. It has no parent yet, so the caller must place it in a
// widget or delete it. It must also be entered in ctlb, because eventFilter handles only lists
// found there.
QListWidget *TmainForm::newBoardList() {
    auto *list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(48, 48));
    list->setGridSize(QSize(84, 78));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setFrameShape(QFrame::NoFrame);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the viewport and key events at the list itself, so the filter is
    // installed on both.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this,
            Guarded([this, list] { NewListViewDblClick(list); }));
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &at) { PopupMenu1->popup(list->viewport()->mapToGlobal(at)); });
    return list;
}

// Keeps the highlighted icon and the chosen table in step by deciding which input reaches a board
// list. Returning true swallows an event; anything that does not concern a board goes on to
// QMainWindow.
bool TmainForm::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type t = event->type();
    auto *keyed = qobject_cast<QListWidget *>(watched);
    if (t == QEvent::KeyPress && keyed && ctlb.contains(keyed)) {
        // Keys would move the highlight without picking the table, as a right click would; the
        // focus may still leave by Tab.
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Menu;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);
    QListWidget *board = nullptr;
    // Mouse events name the viewport as the watched object, so the list it belongs to is searched
    // for here.
    for (QListWidget *list : ctlb)
        if (list->viewport() == watched) {
            board = list;
            break;
        }
    if (!board) return QMainWindow::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() == Qt::RightButton) {
        // The pop-up menu follows the press (its own context-menu event): the table under the
        // mouse is picked first, so the menu's command acts on the table it was opened over.
        if (t != QEvent::MouseButtonRelease) RunGuarded([this, board, at] { pickTableAt(board, at); });
        return true;
    }
    // Any other button would move the highlight away from the table the commands act on.
    if (mouse->button() != Qt::LeftButton) return true;
    // The list keeps its last highlight on a press beside the icons; the click must find none.
    if (t == QEvent::MouseButtonPress && !board->itemAt(at)) unhighlight(board);
    // The list has already handled the press by now and moved its highlight, so NewListViewClick
    // reads the icon just pressed. Acting on the press itself would still find the previous one,
    // as the filter runs before the list.
    if (t == QEvent::MouseButtonRelease) RunGuarded([this, board] { NewListViewClick(board); });
    return QMainWindow::eventFilter(watched, event);
}

// Selection and current item are separate in Qt, and NewListViewClick looks at both, so both are
// cleared.
void TmainForm::unhighlight(QListWidget *list) {
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

// Does for a right click what press and release do for a left one: sets the highlight, then lets
// NewListViewClick take the table over. Beside the icons it removes the highlight, so no table is
// read from it.
void TmainForm::pickTableAt(QListWidget *list, const QPoint &at) {
    if (QListWidgetItem *item = list->itemAt(at))
        list->setCurrentItem(item);
    else
        unhighlight(list);
    NewListViewClick(list);
}

// Looks up room type and status of one table. An unknown number gives two empty strings, which
// match none of the statuses compared in this class. Both pointers must be valid, and ADOQ_change
// is shared, so whatever it held before is lost.
void TmainForm::readTable(const QString &tableNo, QString *roomType, QString *status) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [包间信息] where [餐台号]=:cth");
    q->setParam("cth", tableNo);
    q->open();
    *roomType = q->isEmpty() ? QString() : q->fieldByName("房间类型").asString();
    *status = q->isEmpty() ? QString() : q->fieldByName("餐台状态").asString();
    q->close();
}

// The common precondition of the table commands. It shows noSelection when xzct is empty, and with
// occupied set it also refuses a table whose status is not 占用. The status is read afresh because
// the board may lag behind the database. roomType and status may be null; if given, they are
// filled even when the table is then refused as not occupied.
bool TmainForm::requireTable(const QString &noSelection, bool occupied, QString *roomType, QString *status) {
    if (xzct.isEmpty()) {
        ShowMessage(noSelection, MsgIcon::Warning);
        return false;
    }
    QString type, st;
    readTable(xzct, &type, &st);
    if (roomType) *roomType = type;
    if (status) *status = st;
    if (occupied && st != "占用") {
        ShowMessage(kNotOccupied, MsgIcon::Warning);
        return false;
    }
    return true;
}

// Refills the picker table with the pending reservations of one table, earliest arrival first. The
// old rows are deleted first, so guests of a previously chosen table do not appear. With no
// pending reservation the picker stays empty.
void TmainForm::fillReservationPicker(const QString &roomType, const QString &tableNo) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("delete from [选择预订宾客]");
    q->execSql();
    // Reading and appending go on side by side, so each side has a dataset of its own instead of
    // the shared ADOQ_change.
    Dataset src(norviDMForm->mainADOC, "pendingReservations");
    src.setSql(
        "select * from [预订包间] where [房间类型]=:fjlx and [餐台编号]=:ctbh and [预订状态]=:ydzt order by "
        "[预抵时间]");
    src.setParam("fjlx", roomType);
    src.setParam("ctbh", tableNo);
    src.setParam("ydzt", "预订中");
    src.open();
    Dataset dst(norviDMForm->mainADOC, "pickerRows");
    dst.setSql("select * from [选择预订宾客]");
    dst.open();
    for (src.first(); !src.eof(); src.next()) {
        dst.append();
        // The target fields are addressed by position: 0 the tick, initially off, 1 name, 2
        // arrival, 3 telephone, 4 reservation number. A changed column order in 选择预订宾客 would put
        // values in the wrong fields.
        dst.fields(0).setValue(false);
        dst.fields(1).setValue(src.fieldByName("宾客姓名").value());
        dst.fields(2).setValue(src.fieldByName("预抵时间").value());
        dst.fields(3).setValue(src.fieldByName("联系电话").value());
        dst.fields(4).setValue(src.fieldByName("编号").value());
        dst.post();
    }
}

// Opens a bill according to the status: a free table goes straight to the new bill, a reserved one
// has its picker filled before the picker window and then the bill window are opened. Any other
// status does nothing, so callers give their own message beforehand.
void TmainForm::openBill(const QString &roomType, const QString &status) {
    if (status == "可供") {
        OpenRegisteredWindow("TgkkdForm.new");
    } else if (status == "预订") {
        fillReservationPicker(roomType, xzct);
        OpenRegisteredWindow("TxzydbkForm");
        OpenRegisteredWindow("TgkkdForm.reservation");
    }
}

void TmainForm::ToolButton1Click() {
    if (!CheckOperatorRight("顾客开单")) return;
    QString type, status;
    // Passing false lets every status through, so the branches below can name the exact reason for
    // a refusal. For example, 脏台 gets its own message, while 可供 and 预订 reach openBill.
    if (!requireTable("请选择餐台后开单！", false, &type, &status)) return;
    if (status == "占用")
        ShowMessage("此餐台已经被占用，请选择其它餐台开单！", MsgIcon::Warning);
    else if (status == "停用")
        ShowMessage("此餐台处于停用状态，请选择其它餐台开单！", MsgIcon::Warning);
    else if (status == "脏台")
        ShowMessage("此餐台处于脏台状态，请选择其它餐台开单！", MsgIcon::Warning);
    else
        openBill(type, status);
}

void TmainForm::ToolButton4Click() {
    if (requireTable("请选择餐台后增加消费！", true)) OpenRegisteredWindow("TzjxfForm");
}

void TmainForm::ToolButton3Click() {
    // The right is checked before the table, and && stops at the first refusal, so the table is
    // not read for an operator without the right.
    if (CheckOperatorRight("宾客结帐") && requireTable("请选择要结帐的宾客！", true))
        OpenRegisteredWindow("TsyjzForm");
}

void TmainForm::ToolButton12Click() {
    if (CheckOperatorRight("吧台销售")) OpenRegisteredWindow("TkcwmForm");
}

void TmainForm::ToolButton2Click() {
    if (CheckOperatorRight("预订管理")) OpenRegisteredWindow("TydglForm");
}

void TmainForm::N45Click() {
    // A reservation can be entered for a table in any status, so only a choice is required here;
    // N20Click does the same for changing the status.
    if (CheckOperatorRight("预订管理") && requireTable("请选择餐台后预订！", false))
        OpenRegisteredWindow("TyddjlrForm");
}

void TmainForm::N18Click() {
    if (CheckOperatorRight("更换餐台") && requireTable("请选择需更换的餐台！", true))
        OpenRegisteredWindow("ThtForm");
}

void TmainForm::N19Click() {
    if (CheckOperatorRight("修改登记") && requireTable("请选择餐台后进行修改！", true))
        OpenRegisteredWindow("TgkkdForm.modify");
}

void TmainForm::N20Click() {
    if (CheckOperatorRight("餐台状态") && requireTable("请选择餐台调整状态！", false))
        OpenRegisteredWindow("TctztForm");
}

void TmainForm::N23Click() {
    if (CheckOperatorRight("合并帐单")) OpenRegisteredWindow("TbtjsForm");
}

void TmainForm::N24Click() {
    if (CheckOperatorRight("已挂帐单结帐")) OpenRegisteredWindow("TgzdjzForm");
}

void TmainForm::N25Click() {
    if (CheckOperatorRight("代金券管理")) OpenRegisteredWindow("TdjqglForm");
}

void TmainForm::ToolButton5Click() {
    OpenRegisteredWindow("ThyglForm");
}
void TmainForm::ToolButton8Click() {
    OpenRegisteredWindow("TfsdxForm");
}
void TmainForm::ToolButton6Click() {
    OpenRegisteredWindow("TyycxForm");
}
void TmainForm::ToolButton9Click() {
    OpenRegisteredWindow("TspglForm");
}

void TmainForm::ToolButton10Click() {
    if (!CheckOperatorRight("财务管理")) return;
    WaitCursor wait;
    // the finance window restores the cursor when it opens
    OpenRegisteredWindow("TcwzhglForm");
}

void TmainForm::ToolButton7Click() {
    if (CheckOperatorRight("系统设置")) OpenRegisteredWindow("TxtszForm");
}

void TmainForm::ToolButton11Click() {
    OpenRegisteredWindow("ThbdlForm");
}

void TmainForm::N11Click() {
    if (CheckOperatorRight("操作权限")) OpenRegisteredWindow("TczszForm");
}

void TmainForm::N12Click() {
    if (CheckOperatorRight("数据备份")) OpenRegisteredWindow("TbackupForm");
}

void TmainForm::N13Click() {
    if (CheckOperatorRight("数据恢复")) OpenRegisteredWindow("TrestoreForm");
}

void TmainForm::N14Click() {
    if (CheckOperatorRight("数据压缩")) OpenRegisteredWindow("TsjysForm");
}

void TmainForm::N15Click() {
    if (CheckOperatorRight("数据清理")) OpenRegisteredWindow("TsjqlForm");
}

void TmainForm::N27Click() {
    OpenRegisteredWindow("TuserinfoForm");
}
void TmainForm::N28Click() {
    OpenRegisteredWindow("TchangemmForm");
}
void TmainForm::N8Click() {
    OpenRegisteredWindow("TbqxxForm");
}
void TmainForm::N10Click() {
    OpenRegisteredWindow("TxtjsForm");
}
void TmainForm::N5Click() {
    ShowModal(srfForm);
}

void TmainForm::N6Click() {
    const QString manual = QCoreApplication::applicationDirPath() + "/readme.htm";
    if (!QFileInfo::exists(manual)) {
        ShowMessage("操作手册不存在！", MsgIcon::Error);
        return;
    }
    // Where no program is set to open .htm files, the manual opens in a window of its own.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) ShowManualWindow(manual);
}

// Shows the manual without blocking the main window. The dialog deletes itself on closing,
// together with its view and layout, so no pointer to it may be kept; each call makes a new one.
void ShowManualWindow(const QString &path) {
    auto *window = new QDialog(mainForm);
    window->setObjectName("manualWindow");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle("操作手册");
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *view = new QTextBrowser(window);
    view->setObjectName("manualView");
    view->setSource(QUrl::fromLocalFile(path));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(900, 700);
    window->show();
}

// The single place where leaving is confirmed. m_leaving is set so that the main window's
// closeEvent does not ask again. The exit backup runs before LoginForm closes, because that closes
// the database connection and queues the quit. On Cancel nothing has changed.
bool TmainForm::confirmLeave() {
    if (!AskOkCancel("您确定退出本系统吗？")) return false;
    m_leaving = true;
    RunExitBackup();
    LoginForm->close();
    return true;
}

void TmainForm::N7Click() {
    // close() leads to closeEvent, which finds m_leaving set and accepts at once.
    if (confirmLeave()) close();
}

void TmainForm::closeEvent(QCloseEvent *e) {
    if (m_leaving) {
        e->accept();
        return;
    }
    bool left = false;
    // For the close box the question is asked here. left stays false when the operator cancels,
    // and the event is then ignored so the window remains open.
    RunGuarded([&] { left = confirmLeave(); });
    if (left)
        e->accept();
    else
        e->ignore();
}

// board reactions

void TmainForm::NewListViewClick(QListWidget *list) {
    ClearTableInfo();
    QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected()) return;
    xzct = item->text();
    ShowTableInfo(xzct);
}

// Picks the action that fits the table's status as read from the database: a free or reserved
// table starts a bill, an occupied one adds consumption, a dirty or disabled one opens the status
// window. An unknown status does nothing.
void TmainForm::NewListViewDblClick(QListWidget *list) {
    QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected()) return;
    xzct = item->text();
    QString type, status;
    readTable(xzct, &type, &status);
    if (status == "可供") {
        if (CheckOperatorRight("顾客开单")) openBill(type, status);
    } else if (status == "占用") {
        OpenRegisteredWindow("TzjxfForm");
    } else if (status == "预订") {
        if (CheckOperatorRight("顾客开单")) openBill(type, status);
    } else if (status == "脏台" || status == "停用") {
        if (CheckOperatorRight("餐台状态")) OpenRegisteredWindow("TctztForm");
    }
}

// Finds a table by its exact number after trimming, so "1" does not match "12". The choice is
// dropped before the search, which means a failed search leaves no table for the commands to act
// on.
void TmainForm::Edit1KeyPress() {
    const QString wanted = Edit1->text().trimmed();
    if (wanted.isEmpty()) return;
    xzct.clear();
    for (int i = 0; i < ctlbsl; ++i) {
        QListWidget *list = ctlb[i];
        for (int j = 0; j < list->count(); ++j) {
            QListWidgetItem *item = list->item(j);
            if (item->text() != wanted) continue;
            // The tab index is taken from the list's index, so ctlb and the pages of PageControl1
            // must stay in the same order.
            PageControl1->setCurrentIndex(i);
            list->setFocus();
            list->setCurrentItem(item);
            item->setSelected(true);
            list->scrollToItem(item);
            Edit1->clear();
            // Highlighting from code sends no mouse event, so the steps of NewListViewClick are
            // repeated here: clear, take the number, show the details.
            ClearTableInfo();
            xzct = item->text();
            ShowTableInfo(xzct);
            return;
        }
    }
    ShowMessage("没有发现此餐台，请确认输入是否正确！", MsgIcon::Warning);
    // The text is left in the box, so a mistyped number can be corrected; after a match it is
    // cleared.
    Edit1->setFocus();
}

void TmainForm::SpeedButton1Click() {
    ClearTableInfo();
    ShowAllTables();
}

void TmainForm::SpeedButton2Click() {
    PopupMenu2->popup(QCursor::pos());
}
void TmainForm::N29Click() {
    // The filter commands pass the same five status texts that NewListViewDblClick compares, so a
    // renamed status has to be changed in both places.
    FilterTableBoard("可供");
}
void TmainForm::N30Click() {
    FilterTableBoard("占用");
}
void TmainForm::N31Click() {
    FilterTableBoard("预订");
}
void TmainForm::N32Click() {
    FilterTableBoard("脏台");
}
void TmainForm::N33Click() {
    FilterTableBoard("停用");
}
void TmainForm::N35Click() {
    // Shares the button's handler, so the menu entry also clears the details before all tables are
    // shown.
    SpeedButton1Click();
}
