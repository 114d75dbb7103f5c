/*
 * Opens a table's bill, or changes the deposit of the bill it already has, from one window.
 * prepareNew or prepareModify sets kdbz, ydbz, ydbh and the labels, and BitBtn1Click acts on them.
 * For a new bill openBill stores the bill, its first lines, the table's status and the removal of
 * arrived reservations as one transaction, and only then does showOnBoard touch the main window.
 * The slip and the ordering window come last, when the bill is already stored.
 */
#include "frontdesk/gkkd.h"

#include "core/docnumber.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "frontdesk/billrules.h"
#include "frontdesk/gkkdreport.h"
#include "frontdesk/xzydbk.h"
#include "frontdesk/zjxf.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

TgkkdForm *gkkdForm = nullptr;

namespace {
Connection *conn() {
    return norviDMForm->mainADOC;
}
QString currentOperator() {
    return LoginForm ? LoginForm->czry : QString();
}
const QString kOccupied = QStringLiteral("占用");
} // namespace

TgkkdForm::TgkkdForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("gkkdForm");
    // a fixed single border
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

// The labels are more than display: openBill and BitBtn1Click read the room type and the table
// number back from Label6 and Label7, so this has to run before either.
void TgkkdForm::fillTable(const QString &tableNo) {
    const QVariant type = conn()->scalar(
        "select [房间类型] from [包间信息] where [餐台号]=:cth order by rowid limit 1", {{"cth", tableNo}});
    Label6->setText(type.toString());
    Label7->setText(tableNo);
    // from the room type itself, not from the main window's panel
    Label8->setText(FormatFloat("0.00", TableMinimumSpend(tableNo)));
    Memo1->clear();
}

void TgkkdForm::prepareNew(const QString &tableNo, bool reserved, const QList<qint64> &arrived) {
    fillTable(tableNo);
    CurrencyEdit1->setValue(0);
    kdbz = true;
    ydbz = reserved;
    ydbh = arrived;
}

void TgkkdForm::prepareModify(const QString &tableNo) {
    fillTable(tableNo);
    const QVariant deposit = conn()->scalar(
        "select [押金金额] from [顾客开单] where [餐台号]=:cth order by rowid limit 1", {{"cth", tableNo}});
    CurrencyEdit1->setValue(deposit.toDouble());
    kdbz = false;
    ydbz = false;
    // Drops reservations still listed from an opening that was cancelled.
    ydbh.clear();
}

bool TgkkdForm::openBill() {
    const QString cth = Label7->text();
    const QString fjlx = Label6->text();
    const double deposit = RoundCents(CurrencyEdit1->value());
    QString remark = Memo1->toPlainText().trimmed();
    if (remark.isEmpty()) remark = QStringLiteral("*");
    // One time serves the bill number, the billing type, the bill and its lines, so an opening at
    // midnight cannot fall on two dates.
    const QDateTime now = Now();
    const QString czry = currentOperator();

    // Declared outside the block because the board shows them after the transaction has ended.
    QString jflx;
    double minimum = 0;
    {
        Transaction tx(conn());
        // Values that decide the opening are read again here.
        if (conn()
                ->scalar("select count(*) from [顾客开单] where [餐台号]=:cth", {{"cth", cth}})
                .toLongLong() > 0)
            return false;
        // Label8 was filled when the window was prepared and may be out of date, so the minimum is
        // read again and the label corrected after the commit.
        minimum = RoundCents(TableMinimumSpend(cth));
        jflx = BillingTypeForToday(fjlx, now.date());
        const QString zdh = NextOpenBillNumber(now.date());
        // The bill's amount starts at the minimum spend, which matches its first lines: a minimum
        // of 100 gives a top-up line of 100 and a room-fee line of 0.
        conn()->execute(
            "insert into [顾客开单] "
            "([餐台号],[宾客姓名],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],"
            "[离店时间],[当前状态],[结帐单号],[开单员工],[备注]) values(:cth,:bkxm,:jflx,:yjje,:xfje,:zdh,:"
            "jdsj,:ldsj,:dqzt,:jzdh,:kdyg,:bz)",
            {{"cth", cth},
             {"bkxm", QStringLiteral("*")},
             {"jflx", jflx},
             {"yjje", deposit},
             {"xfje", minimum},
             {"zdh", zdh},
             {"jdsj", now},
             {"ldsj", QVariant()},
             {"dqzt", QStringLiteral("正在消费")},
             {"jzdh", QStringLiteral("*")},
             {"kdyg", czry},
             {"bz", remark}});
        // One object serves both lines. The table, bill, rate, time and clerk are set once; code,
        // name, price, quantity and amount are all set again for the room fee, so nothing of the
        // top-up carries over.
        BillLine line;
        line.zdh = zdh;
        line.cth = cth;
        line.rateText = QStringLiteral("1.00");
        line.time = now;
        line.clerk = czry;
        if (Cents(minimum) != 0) {
            line.code = kTopUpCode;
            line.name = kTopUpLine;
            line.priceText = FormatFloat("0.00", minimum);
            line.quantityText = QStringLiteral("1.00");
            line.amount = minimum;
            InsertBillLine(line);
        }
        // An empty billing type means no room fee is charged, and the bill gets no such line; the
        // board then shows "不计房间费".
        if (!jflx.isEmpty()) {
            line.code = kRoomFeeCode;
            line.name = kRoomFeeLine;
            line.priceText = QStringLiteral("---");
            line.quantityText = QStringLiteral("---");
            line.amount = 0;
            InsertBillLine(line);
        }
        conn()->execute("update [包间信息] set [餐台状态]=:ctzt where [餐台号]=:cth",
                        {{"ctzt", kOccupied}, {"cth", cth}});
        // Deleted in the same transaction as the opening, so a reservation cannot disappear
        // without its bill.
        for (qint64 bh : ydbh)
            conn()->execute("delete from [预订包间] where [编号]=:bh", {{"bh", bh}});
        tx.commit();
    }
    // Cleared only after the commit: when an opening fails, the list is still there for another
    // try from the same window.
    ydbh.clear();
    Label8->setText(FormatFloat("0.00", minimum));
    showOnBoard(jflx, deposit, minimum);
    return true;
}

// Moves the board's counters by one instead of counting the tables again, so it must run exactly
// once for each bill stored.
void TgkkdForm::showOnBoard(const QString &jflx, double deposit, double minimum) {
    if (!mainForm) return;
    SetTableImage(Label7->text(), 1);
    mainForm->Label12->setText(jflx.isEmpty() ? QStringLiteral("不计房间费") : jflx);
    mainForm->Label13->setText(FormatDateTime("mm-dd hh:nn", Now()));
    mainForm->Label14->setText(QStringLiteral("0小时0分"));
    mainForm->Label15->setText("￥" + FormatFloat("0.00", deposit));
    mainForm->Label16->setText("￥" + FormatFloat("0.00", minimum));
    AdjustBoardCounter(mainForm->Label23, +1);
    UpdateOccupancyRate();
    // The table leaves one of two counters, and ydbz, set when the window was prepared, says
    // which.
    AdjustBoardCounter(ydbz ? mainForm->Label25 : mainForm->Label24, -1);
}

void TgkkdForm::BitBtn1Click() {
    const QString cth = Label7->text();
    if (cth.isEmpty()) {
        ShowMessage("请选择开单餐台！", MsgIcon::Warning);
        return;
    }
    const double deposit = RoundCents(CurrencyEdit1->value());
    if (kdbz) {
        bool opened = false;
        // Only a numbering failure is reported here, with the window left open; other exceptions
        // pass on and skip everything below, accept() included.
        try {
            opened = openBill();
        } catch (const DocumentNumberError &e) {
            ShowMessage(e.message(), MsgIcon::Error);
            return;
        }
        if (!opened) {
            ShowMessage("此餐台已经被占用，请选择其它餐台开单！", MsgIcon::Warning);
            return;
        }
    } else {
        conn()->execute("update [顾客开单] set [押金金额]=:yjje where [餐台号]=:cth",
                        {{"yjje", deposit}, {"cth", cth}});
        if (mainForm) mainForm->Label15->setText("￥" + FormatFloat("0.00", deposit));
    }
    // By now openBill has refreshed Label8, so the slip of a new bill carries the minimum that was
    // stored.
    if (CheckBox2->isChecked()) {
        gkkdreportForm->Fill(Label6->text(), cth, Label8->text(), deposit, currentOperator(), Now());
        gkkdreportForm->QuickRep1Preview();
    }
    // The bill is stored: a failure of the ordering window says so, and the window still closes
    // as after any opening instead of inviting a second one.
    if (kdbz && CheckBox1->isChecked()) {
        // Only database errors are turned into this warning; any other exception would skip
        // accept() and leave the window open on a bill already stored.
        try {
            OpenOrdering(cth);
        } catch (const DbError &e) {
            ShowMessage("开单成功，但未能打开点菜窗口：" + e.message(), MsgIcon::Warning);
        }
    }
    accept();
}

void TgkkdForm::BitBtn2Click() {
    reject();
}

void OpenNewBill() {
    gkkdForm->prepareNew(SelectedTable(), false);
    ShowModal(gkkdForm);
}

void OpenReservedBill() {
    gkkdForm->prepareNew(SelectedTable(), true, xzydbkForm->picked);
    // prepareNew has copied the list by now; clearing it earlier would open the bill with no
    // reservations to delete. Cancelling the window afterwards leaves the reservations stored.
    xzydbkForm->picked.clear();
    ShowModal(gkkdForm);
}

void OpenModifyBill() {
    gkkdForm->prepareModify(SelectedTable());
    ShowModal(gkkdForm);
}
