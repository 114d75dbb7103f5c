/*
 * Enters new reservations and edits existing ones in the same dialog, with xzbz true for new and
 * ydbh naming the row being edited. prepareNew or prepareEdit must run before the window is shown:
 * they fill the boxes and open the datasets of both grids, which done closes again. In new mode
 * SpeedButton1Click collects tables in [临时预订单], and BitBtn1Click turns each of them into a row of
 * [预订包间]. In edit mode BitBtn1Click updates that one row. The Open functions at the end find the
 * table and start new mode.
 */
#include "frontdesk/yddjlr.h"

#include "core/posting.h"
#include "core/gridlook.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/ctzt.h"
#include "frontdesk/kcwm.h"
#include "frontdesk/ydgl.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QSignalBlocker>

TyddjlrForm *yddjlrForm = nullptr;

namespace {
const QString kPending = QStringLiteral("预订中");
// Passed as a table number to open the query of existing bookings with no matching rows, so the
// grid has its columns but is empty.
const QString kNoRow = QStringLiteral("XXXYYYZZZ");

Dataset *booked() {
    return norviDMForm->ADOQ_bjydbk;
}
Dataset *booking() {
    return norviDMForm->ADODS_tmpydd;
}
Connection *conn() {
    return norviDMForm->mainADOC;
}
void layOut(DBGrid *grid, const QList<int> &widths) {
    for (int i = 0; i < grid->columnCount() && i < widths.size(); ++i)
        grid->column(i).width = widths[i];
    grid->centerAllTitles();
}
QString orNone(const QString &text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("无") : t;
}
// The list, when it is open, read again with the saved rows before they are committed, so that
// nothing after the commit can fail.
void reopenListInside(bool listOpen) {
    if (listOpen && ydglForm) ydglForm->reopenList();
}
QString roomTypeOf(const QString &tableNo) {
    return conn()
        ->scalar("select [房间类型] from [包间信息] where [餐台号]=:cth order by rowid limit 1",
                 {{"cth", tableNo}})
        .toString();
}
} // namespace

TyddjlrForm::TyddjlrForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("yddjlrForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(sizeHint()));
    DBGrid1->setDataSource(booked());
    DBGrid2->setDataSource(booking());
    ApplyGridLook(DBGrid1, GridLook{GridLook::S2, GridLook::O});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S2, GridLook::O});
    InstallEnterAsTab(this);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox1Change(); }));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox2Change(); }));
    connect(DateEdit1, &QDateTimeEdit::editingFinished, this, [this] { ArrivalExit(); });
    connect(MaskEdit1, &QDateTimeEdit::editingFinished, this, [this] { ArrivalExit(); });
    connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Exit(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

QDateTime TyddjlrForm::arrival() const {
    return QDateTime(DateEdit1->date(), MaskEdit1->time());
}
QDateTime TyddjlrForm::hold() const {
    return QDateTime(DateEdit2->date(), MaskEdit2->time());
}
QDateTime TyddjlrForm::departure() const {
    return QDateTime(DateEdit3->date(), MaskEdit3->time());
}

// Signals are blocked on the two arrival boxes because they are the ones connected to ArrivalExit,
// which calls this method itself.
void TyddjlrForm::setTimes(const QDateTime &a, const QDateTime &h, const QDateTime &d) {
    const QSignalBlocker b1(DateEdit1), b2(MaskEdit1);
    DateEdit1->setDate(a.date());
    MaskEdit1->setTime(a.time());
    DateEdit2->setDate(h.date());
    MaskEdit2->setTime(h.time());
    DateEdit3->setDate(d.date());
    MaskEdit3->setTime(d.time());
}

void TyddjlrForm::fillRoomTypes() {
    // An empty combo selects its first item as it is added, which would run ComboBox1Change while
    // the list is still being filled.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    Statement st(conn()->handle(), "select [房间类型] from [包间类型] order by rowid");
    while (st.step())
        ComboBox1->addItem(st.value(0).toString());
    ComboBox1->setCurrentIndex(-1);
}

// Lists the tables of one room type and leaves none selected; an empty type just clears the list.
// The blocked signals keep ComboBox2Change from opening the bookings of a table nobody picked.
void TyddjlrForm::fillTables(const QString &roomType) {
    const QSignalBlocker block(ComboBox2);
    ComboBox2->clear();
    if (!roomType.isEmpty()) {
        Dataset *q = norviDMForm->ADOQ_bjxxfjlx;
        q->close();
        q->setParam("fjlx", roomType);
        q->open();
        for (q->first(); !q->eof(); q->next())
            ComboBox2->addItem(q->fieldByName("餐台号").asString());
        q->close();
    }
    ComboBox2->setCurrentIndex(-1);
}

void TyddjlrForm::openBooked(const QString &tableNo) {
    Dataset *q = booked();
    q->close();
    q->setParam("cdbh", tableNo);
    q->setParam("ydzt", kPending);
    q->open();
    layOut(DBGrid1, {60, 120, 120});
}

// The dataset is closed around the delete, so the grid doesn't keep rows that are gone. Rows left
// by an earlier, cancelled entry are removed here, since done merely closes the dataset.
void TyddjlrForm::emptyBooking() {
    Dataset *ds = booking();
    ds->close();
    conn()->execute("delete from [临时预订单]");
    ds->open();
    layOut(DBGrid2, {110, 110});
}

// Resets the dialog for a new reservation. With a table given, that table is already in the list
// of tables to book; with an empty one the list starts empty.
void TyddjlrForm::prepareNew(const QString &roomType, const QString &tableNo) {
    fillRoomTypes();
    fillTables({});
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        const QSignalBlocker block(e);
        e->clear();
    }
    Memo1->clear();
    const QDateTime now = Now();
    // At 17:00 this proposes arrival 18:00, hold until 19:00 and departure 20:00, the same spacing
    // that ArrivalExit applies.
    setTimes(now.addSecs(3600), now.addSecs(2 * 3600), now.addSecs(3 * 3600));
    openBooked(kNoRow);
    emptyBooking();
    if (!tableNo.isEmpty()) {
        conn()->execute("insert into [临时预订单] ([预订类型],[预订餐台]) values(:a,:b)",
                        {{"a", roomType}, {"b", tableNo}});
        booking()->requery();
    }
    xzbz = true;
    ydbh = 0;
    SpeedButton1->setEnabled(true);
    GroupBox1->setTitle("已预订的宾客");
}

// Loads an existing reservation. `row` is read up to the last line, so it must not be one of the
// datasets behind the two grids, which are closed and reopened on the way.
void TyddjlrForm::prepareEdit(Dataset *row) {
    const QString fjlx = row->fieldByName("房间类型").asString();
    const QString ctbh = row->fieldByName("餐台编号").asString();
    fillRoomTypes();
    {
        const QSignalBlocker block(ComboBox1);
        // findText gives -1 for a type that no longer exists, and the combo then shows no choice.
        // Saving an edit doesn't read the combos, so the row's type is kept.
        ComboBox1->setCurrentIndex(ComboBox1->findText(fjlx));
    }
    fillTables(fjlx);
    {
        const QSignalBlocker block(ComboBox2);
        ComboBox2->setCurrentIndex(ComboBox2->findText(ctbh));
    }
    Edit1->setText(row->fieldByName("会员编号").asString());
    Edit2->setText(row->fieldByName("宾客姓名").asString());
    Edit3->setText(row->fieldByName("联系电话").asString());
    Edit4->setText(row->fieldByName("公司名称").asString());
    Edit5->setText(row->fieldByName("预订单号").asString());
    Memo1->setPlainText(row->fieldByName("备注").asString());
    setTimes(row->fieldByName("预抵时间").asDateTime(), row->fieldByName("保留时间").asDateTime(),
             row->fieldByName("预离时间").asDateTime());
    openBooked(ctbh);
    emptyBooking();
    SpeedButton1->setEnabled(false);
    GroupBox1->setTitle("已预订 " + ctbh + " 的宾客");
    xzbz = false;
    ydbh = row->fieldByName("编号").asInteger();
}

void TyddjlrForm::ComboBox1Change() {
    fillTables(ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString());
}

void TyddjlrForm::ComboBox2Change() {
    if (ComboBox2->currentIndex() < 0) return;
    const QString table = ComboBox2->currentText();
    GroupBox1->setTitle("已预订 " + table + " 的宾客");
    openBooked(table);
}

// Hold and departure follow the arrival: 18:30 gives 19:30 and 20:30. Values typed into those
// boxes earlier are replaced, so they are to be set after the arrival.
void TyddjlrForm::ArrivalExit() {
    const QDateTime a = arrival();
    setTimes(a, a.addSecs(3600), a.addSecs(2 * 3600));
}

void TyddjlrForm::Edit1Exit() {
    const QString no = Edit1->text().trimmed();
    if (no.isEmpty()) return;
    Dataset *q = norviDMForm->ADOQ_hybhxx;
    q->close();
    q->setParam("hybh", no);
    q->open();
    // An unknown number leaves name and phone as typed; a known one overwrites both.
    if (!q->isEmpty()) {
        Edit2->setText(q->fieldByName("会员姓名").asString());
        Edit3->setText(q->fieldByName("电话").asString());
    }
    q->close();
}

// Adds the chosen table to the tables of this booking, once each. Nothing is reserved yet: the row
// goes to the work table and BitBtn1Click does the rest.
void TyddjlrForm::SpeedButton1Click() {
    if (ComboBox1->currentIndex() < 0) {
        ShowMessage("请选择预订房间类型！", MsgIcon::Warning);
        ComboBox1->setFocus();
        return;
    }
    if (ComboBox2->currentIndex() < 0) {
        ShowMessage("请选择预订餐台编号！", MsgIcon::Warning);
        ComboBox2->setFocus();
        return;
    }
    const QString type = ComboBox1->currentText();
    const QString table = ComboBox2->currentText();
    Dataset *list = booking();
    // Column 1 is the table number; it is compared without regard to case, so a1 and A1 count as
    // the same table.
    for (int row = 0; row < list->recordCount(); ++row)
        if (list->value(row, 1).toString().compare(table, Qt::CaseInsensitive) == 0) {
            ShowMessage("此餐台已添加！", MsgIcon::Error);
            return;
        }
    const QDateTime t = arrival();
    Dataset *q = booked();
    bool overlap = false;
    if (q->isActive()) {
        const int from = q->fieldIndex("预抵时间"), to = q->fieldIndex("预离时间");
        for (int row = 0; row < q->recordCount() && !overlap; ++row)
            overlap = ArrivalOverlaps(t, q->value(row, from).toDateTime(), q->value(row, to).toDateTime());
    }
    // An overlap is a warning, not a bar: the user may confirm and book anyway. The loop above
    // stops at the first hit, as one is enough to ask.
    if (overlap && !AskOkCancel("此时间段已有人预订！还要预订此时间段吗？")) return;
    conn()->execute("insert into [临时预订单] ([预订类型],[预订餐台]) values(:a,:b)",
                    {{"a", type}, {"b", table}});
    list->requery();
    list->last();
}

void TyddjlrForm::BitBtn1Click() {
    if (Edit3->text().trimmed().isEmpty()) {
        ShowMessage("请填写联系电话！", MsgIcon::Warning);
        Edit3->setFocus();
        return;
    }
    for (QLineEdit *e : {Edit1, Edit2, Edit4, Edit5})
        if (e->text().trimmed().isEmpty()) e->setText("无");
    if (Memo1->toPlainText().trimmed().isEmpty()) Memo1->setPlainText("无");

    // Remembered before anything is written, because a failed reopening may leave the list closed,
    // and the failure path still has to know whether to reopen it.
    const bool listOpen = norviDMForm->ADODS_ydbj->isActive();
    // Bound by the insert and by the update. 预订时间 is taken from the clock here, so saving an edit
    // renews it too.
    const QVariantMap values{{"hybh", orNone(Edit1->text())},
                             {"bkxm", orNone(Edit2->text())},
                             {"lxdh", Edit3->text().trimmed()},
                             {"gsmc", orNone(Edit4->text())},
                             {"yddh", orNone(Edit5->text())},
                             {"yudisj", arrival()},
                             {"ylsj", departure()},
                             {"blsj", hold()},
                             {"yudingsj", Now()},
                             {"bz", orNone(Memo1->toPlainText())}};
    if (xzbz) {
        if (ComboBox1->currentIndex() < 0) {
            ShowMessage("请选择预订房间类型！", MsgIcon::Warning);
            ComboBox1->setFocus();
            return;
        }
        if (ComboBox2->currentIndex() < 0) {
            ShowMessage("请选择预订餐台编号！", MsgIcon::Warning);
            ComboBox2->setFocus();
            return;
        }
        // Read from the work table into memory, in the order the tables were added. The inner
        // block ends the statement before the transaction begins.
        QList<QPair<QString, QString>> tables;
        {
            Statement st(conn()->handle(), "select [预订类型],[预订餐台] from [临时预订单] order by rowid");
            while (st.step())
                tables.push_back({st.value(0).toString(), st.value(1).toString()});
        }
        if (tables.isEmpty()) {
            ShowMessage("请先选择餐台再预订！", MsgIcon::Warning);
            return;
        }
        QStringList reserved;
        try {
            // the booking's tables are reserved together or not at all
            Transaction tx(conn());
            // One row for each table, all with the same guest and times: a booking of three tables
            // gives three rows, which are edited separately later.
            for (const auto &t : tables) {
                QVariantMap p = values;
                p.insert("ydzt", kPending);
                p.insert("cdlx", t.first);
                p.insert("cdbh", t.second);
                conn()->execute("insert into [预订包间] "
                                "([预订状态],[房间类型],[餐台编号],[会员编号],[宾客姓名],[联系电话],"
                                "[公司名称],[预订单号],[预抵时间],[预离时间],[保留时间],[预订时间],[备注]) "
                                "values(:ydzt,:cdlx,"
                                ":cdbh,:hybh,:bkxm,:lxdh,:gsmc,:yddh,:yudisj,:ylsj,:blsj,:yudingsj,:bz)",
                                p);
                // Collected for the board, whose pictures are changed after the commit; a rollback
                // then leaves the board untouched.
                if (MarkTableReserved(t.second)) reserved << t.second;
            }
            reopenListInside(listOpen);
            tx.commit();
        } catch (const DbError &) {
            // The transaction has been rolled back by now, while the list may have been read with
            // its rows, so it is read again before the error goes on.
            RefreshAfterFailure([listOpen] { reopenListInside(listOpen); });
            throw;
        }
        if (mainForm)
            for (const QString &t : reserved)
                SetTableImage(t, 2);
    } else {
        QVariantMap p = values;
        p.insert("bh", ydbh);
        try {
            Transaction tx(conn());
            // Status, room type and table aren't among the updated columns, so an edit leaves the
            // reservation on its table whatever the combos show.
            conn()->execute(
                "update [预订包间] set [会员编号]=:hybh,[宾客姓名]=:bkxm,[联系电话]=:lxdh,[公司名称]=:gsmc,"
                "[预订单号]=:yddh,[预抵时间]=:yudisj,[预离时间]=:ylsj,[保留时间]=:blsj,[预订时间]=:yudingsj,"
                "[备注]=:bz where [编号]=:bh",
                p);
            reopenListInside(listOpen);
            tx.commit();
        } catch (const DbError &) {
            RefreshAfterFailure([listOpen] { reopenListInside(listOpen); });
            throw;
        }
    }
    // Reached only after a commit; a refused entry returns earlier and an error is thrown past
    // this, so the window stays open with its input.
    accept();
}

void TyddjlrForm::BitBtn2Click() {
    reject();
}

void TyddjlrForm::done(int r) {
    booked()->close();
    booking()->close();
    QDialog::done(r);
}

void OpenReservationEntry(const QString &roomType, const QString &tableNo) {
    yddjlrForm->prepareNew(roomType, tableNo);
    ShowModal(yddjlrForm);
}

void OpenReservationEntryForSelectedTable() {
    const QString table = SelectedTable();
    if (table.isEmpty()) return;
    OpenReservationEntry(roomTypeOf(table), table);
}

// The visible window's label is tried first, then ctztForm's label, then the board's selection;
// with none of them nothing opens.
void OpenReservationEntryFromStatus() {
    // the status window shows the table it acts on; the board's selection may have been cleared
    // by the minute timer since it opened
    QString table;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "ctztForm" && w->isVisible())
            if (auto *label = w->findChild<QLabel *>("Label3")) table = label->text().trimmed();
    // the status window has closed by now; it still holds the table it showed
    if (table.isEmpty() && ctztForm) table = ctztForm->Label3->text().trimmed();
    if (table.isEmpty()) table = SelectedTable();
    if (table.isEmpty()) return;
    OpenReservationEntry(roomTypeOf(table), table);
}
