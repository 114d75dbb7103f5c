/*
 * Shows the reservation list and keeps each table's status in step with reservations that are
 * deleted, cancelled or restored in it. The dialog works on one dataset held by norviDMForm:
 * prepare() opens it unfiltered, the buttons and menu actions filter it or act on its current row,
 * and done() closes it. A delete, cancel or restore writes the reservation first, adjusts the
 * table in the same PostAndShow step, has the list reopened, and last changes the board's icon if
 * the table's status was really changed.
 */
#include "frontdesk/ydgl.h"

#include "core/posting.h"
#include "core/gridlook.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/kcwm.h"
#include "frontdesk/sjcx.h"
#include "frontdesk/ydbjreport.h"
#include "frontdesk/yddjlr.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

TydglForm *ydglForm = nullptr;

namespace {
// 预订中 and 已取消 are values of a reservation's 预订状态, while 预订 and 占用 are values of a table's 餐台状态.
// They are compared and stored as exact text, so 预订中 and 预订 must not be swapped.
const QString kPending = QStringLiteral("预订中");
const QString kCancelled = QStringLiteral("已取消");
const QString kReserved = QStringLiteral("预订");
const QString kOccupied = QStringLiteral("占用");

Dataset *list() {
    return norviDMForm->ADODS_ydbj;
}
bool hasRows(Dataset *ds) {
    return ds->isActive() && !ds->isEmpty();
}
Connection *conn() {
    return norviDMForm->mainADOC;
}

// The table's status, or empty when the table has no row.
QString tableStatus(const QString &tableNo, bool *found) {
    Statement st(conn()->handle(), "select [餐台状态] from [包间信息] where [餐台号]=:cth");
    st.bind({{"cth", tableNo}});
    *found = st.step();
    return *found ? st.value(0).toString() : QString();
}
void setTableStatus(const QString &tableNo, const QString &status) {
    conn()->execute("update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                    {{"ctzt", status}, {"cth", tableNo}});
}
// Callers pass 0 for a table just set free and 2 for one just reserved. Without a main window
// there is no board to change.
void showOnBoard(const QString &tableNo, int image) {
    if (mainForm) SetTableImage(tableNo, image);
}
} // namespace

bool ReleaseReservedTable(const QString &roomType, const QString &tableNo) {
    // The caller must have deleted or cancelled its own reservation before this count, or that row
    // would still count as pending and keep the table reserved. With two pending reservations on a
    // table, cancelling the first finds 1 here and returns false; cancelling the second finds 0
    // and goes on to the status check.
    const QVariant other = conn()->scalar("select count(*) from [预订包间] where [房间类型]=:fjlx and "
                                          "[餐台编号]=:ctbh and [预订状态]=:ydzt",
                                          {{"fjlx", roomType}, {"ctbh", tableNo}, {"ydzt", kPending}});
    if (other.toLongLong() > 0) return false;
    bool found = false;
    // A table without a row gives an empty status, which also differs from 预订, so found needs no
    // test of its own here.
    if (tableStatus(tableNo, &found) != kReserved) return false;
    setTableStatus(tableNo, QStringLiteral("可供"));
    return true;
}

bool MarkTableReserved(const QString &tableNo) {
    bool found = false;
    const QString status = tableStatus(tableNo, &found);
    // Here found must be tested, because the empty status of a missing table would pass both
    // comparisons.
    if (!found || status == kOccupied || status == kReserved) return false;
    setTableStatus(tableNo, kReserved);
    return true;
}

bool ArrivalOverlaps(const QDateTime &arrival, const QDateTime &from, const QDateTime &to) {
    // For a reservation from 18:00 to 20:00, an arrival at 20:00 overlaps and one at 20:01 does
    // not. If either end is not a valid time, the answer is false.
    return from.isValid() && to.isValid() && from <= arrival && arrival <= to;
}

TydglForm::TydglForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ydglForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Takes the larger of the designed size and the layout's hint in each direction: a design of
    // 800 by 500 with a hint of 820 by 480 is fixed at 820 by 500.
    setFixedSize(size().expandedTo(sizeHint()));
    DBGrid1->setDataSource(list());
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S2, GridLook::O, GridLook::F1});

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction("今天预订到达的宾客");
    N2 = PopupMenu1->addAction("明天预订到达的宾客");
    N3 = PopupMenu1->addAction("预订时间范围在......");
    PopupMenu2 = new QMenu(this);
    N4 = PopupMenu2->addAction("取消");
    N5 = PopupMenu2->addAction("还原");
    N1->setObjectName("N1");
    N2->setObjectName("N2");
    N3->setObjectName("N3");
    N4->setObjectName("N4");
    N5->setObjectName("N5");

    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QPushButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QPushButton::clicked, this, Guarded([this] { SpeedButton6Click(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, Guarded([this] { SpeedButton7Click(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, Guarded([this] { SpeedButton8Click(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(N3, &QAction::triggered, this, Guarded([this] { N3Click(); }));
    connect(N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
    connect(N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
}

void TydglForm::layOutGrid() {
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        DBGridColumn &c = DBGrid1->column(i);
        const QString f = c.fieldName;
        // The column is only hidden: delete, cancel and restore still read 编号 from the dataset as
        // their key.
        c.visible = f != "编号";
        if (f == "备注")
            c.width = 200;
        else if (f == "联系电话" || f == "公司名称" || f.endsWith("时间"))
            c.width = 120;
        else
            c.width = 80;
    }
    DBGrid1->centerAllTitles();
}

void TydglForm::prepare() {
    Edit1->clear();
    Dataset *ds = list();
    ds->close();
    ds->setFiltered(false);
    ds->open();
    layOutGrid();
}

void TydglForm::reopenList() {
    Dataset *ds = list();
    if (ds->isActive())
        ds->requery();
    else
        ds->open();
    layOutGrid();
}

void TydglForm::SpeedButton1Click() {
    OpenReservationEntry({}, {});
}

void TydglForm::SpeedButton2Click() {
    if (!hasRows(list())) return;
    yddjlrForm->prepareEdit(list());
    ShowModal(yddjlrForm);
}

void TydglForm::SpeedButton3Click() {
    Dataset *ds = list();
    if (!hasRows(ds)) return;
    if (!AskOkCancel("删除后将不能恢复，真的要删除？")) return;
    // Copied before posting, because reopening the list can leave another row current, or none.
    const qint64 bh = ds->fieldByName("编号").asInteger();
    const QString fjlx = ds->fieldByName("房间类型").asString();
    const QString ctbh = ds->fieldByName("餐台编号").asString();
    bool freed = false;
    PostAndShow(
        [&] {
            conn()->execute("delete from [预订包间] where [编号]=:bh", {{"bh", bh}});
            freed = ReleaseReservedTable(fjlx, ctbh);
        },
        [this] { reopenList(); });
    // The icon follows only after the posting has returned. When another pending reservation holds
    // the table, freed is false and the icon stays as it is.
    if (freed) showOnBoard(ctbh, 0);
}

void TydglForm::SpeedButton4Click() {
    Dataset *ds = list();
    if (!ds->isActive()) return;
    // Switching the filter off before looking at the text makes an empty search show the whole
    // list. A new search replaces an arrival filter instead of narrowing it.
    ds->setFiltered(false);
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) return;
    ds->setFilter(Filter::contains("餐台编号", text) || Filter::contains("宾客姓名", text));
    ds->setFiltered(true);
}

void TydglForm::SpeedButton5Click() {
    PopupMenu1->popup(QCursor::pos());
}

void TydglForm::SpeedButton6Click() {
    if (list()->isActive()) list()->setFiltered(false);
}

void TydglForm::SpeedButton7Click() {
    if (!list()->isActive()) return;
    // The report works on the list's own dataset, not on a query of its own, so the dataset must
    // be open.
    ydbjreportForm->QuickRep1.setDataset(list());
    ydbjreportForm->QuickRep1Preview();
}

void TydglForm::SpeedButton8Click() {
    PopupMenu2->popup(QCursor::pos());
}

void TydglForm::filterArrivalsOf(const QDate &day) {
    Dataset *ds = list();
    if (!ds->isActive()) return;
    ds->setFiltered(false);
    // Both ends are included, so an arrival at 00:00:00 or at 23:59:59 belongs to the day, and one
    // at 00:00:00 of the next day does not.
    ds->setFilter(Filter::condition("预抵时间", Filter::GreaterEqual, QDateTime(day, QTime(0, 0, 0))) &&
                  Filter::condition("预抵时间", Filter::LessEqual, QDateTime(day, QTime(23, 59, 59))));
    ds->setFiltered(true);
}

void TydglForm::N1Click() {
    filterArrivalsOf(Today());
}

void TydglForm::N2Click() {
    filterArrivalsOf(Today().addDays(1));
}

void TydglForm::N3Click() {
    // The clock is read once so that both proposed ends agree: opened at 15:00, the dialog
    // proposes 09:00 to 15:00.
    const QDateTime now = Now();
    sjcxForm->prepare("预抵时间：", "预抵时间在....", now.addSecs(-6 * 3600), now);
    if (ShowModal(sjcxForm) != QDialog::Accepted) return;
    Dataset *ds = list();
    if (!ds->isActive()) return;
    ds->setFiltered(false);
    ds->setFilter(Filter::condition("预抵时间", Filter::GreaterEqual, sjcxForm->start()) &&
                  Filter::condition("预抵时间", Filter::LessEqual, sjcxForm->end()));
    ds->setFiltered(true);
}

void TydglForm::N4Click() {
    Dataset *ds = list();
    if (!hasRows(ds)) return;
    if (ds->fieldByName("预订状态").asString() == kCancelled) {
        ShowMessage("只能取消预订状态的记录！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("确认[取消]该预订吗？")) return;
    const qint64 bh = ds->fieldByName("编号").asInteger();
    const QString fjlx = ds->fieldByName("房间类型").asString();
    const QString ctbh = ds->fieldByName("餐台编号").asString();
    bool freed = false;
    PostAndShow(
        [&] {
            conn()->execute("update [预订包间] set [预订状态]=:ydzt where [编号]=:bh",
                            {{"ydzt", kCancelled}, {"bh", bh}});
            // Runs after the update above, so this reservation no longer counts as pending when
            // the table's other reservations are counted.
            freed = ReleaseReservedTable(fjlx, ctbh);
        },
        [this] { reopenList(); });
    if (freed) showOnBoard(ctbh, 0);
}

void TydglForm::N5Click() {
    Dataset *ds = list();
    if (!hasRows(ds)) return;
    if (ds->fieldByName("预订状态").asString() == kPending) {
        ShowMessage("该预订没有取消，不需要还原！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("确认[还原]该预订吗？")) return;
    const qint64 bh = ds->fieldByName("编号").asInteger();
    const QString ctbh = ds->fieldByName("餐台编号").asString();
    bool reserved = false;
    PostAndShow(
        [&] {
            conn()->execute("update [预订包间] set [预订状态]=:ydzt where [编号]=:bh",
                            {{"ydzt", kPending}, {"bh", bh}});
            // The table can be occupied or already reserved by now; its status then stays,
            // reserved is false, and the board is not touched.
            reserved = MarkTableReserved(ctbh);
        },
        [this] { reopenList(); });
    if (reserved) showOnBoard(ctbh, 2);
}

void TydglForm::done(int r) {
    // The dataset belongs to norviDMForm and outlives this window, so its filter is switched off
    // and it is closed however the dialog ends.
    list()->setFiltered(false);
    list()->close();
    QDialog::done(r);
}

void OpenReservationList() {
    ydglForm->prepare();
    ShowModal(ydglForm);
}
