/*
 * Lists the bills on credit with the lines of the current one, and hands a chosen bill to the
 * checkout window for settling. Both grids sit on datasets owned by norviDMForm, so their filter
 * and open state outlive the window and are reset when it opens and closes. A change of the
 * current bill runs the line query again with that bill's number. Settling gathers the bill, the
 * table's minimum, the member card and the rounding switch, copies the bill's lines into the work
 * table in one transaction, and only then fills syjzForm and shows it modally.
 */
#include "frontdesk/gzdjz.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "frontdesk/checkoutmember.h"
#include "frontdesk/checkouttotals.h"
#include "frontdesk/gzdreport.h"
#include "frontdesk/syjz.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QStyle>

TgzdjzForm *gzdjzForm = nullptr;

namespace {
const QString kSettleRight = QStringLiteral("已挂帐单结帐");

QString money(double x) {
    return FormatFloat("0.00", x);
}
} // namespace

// norviDMForm has to exist before this window is built: the grids are bound to its datasets here
// and the currentChanged connection is made on one of them.
TgzdjzForm::TgzdjzForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("gzdjzForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(807, 566);
    const QStyle *st = style();
    SpeedButton1->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton2->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton3->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton4->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    SpeedButton5->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        b->setIconSize(QSize(24, 24));
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(norviDMForm->ADODS_gzd);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    FitDocumentNumbers(DBGrid1);
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataSource(norviDMForm->ADOQ_jzqdcx);
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::T});

    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { DBGrid1DblClick(); }));
    // the lines follow the current bill, by mouse or by keyboard
    connect(norviDMForm->ADODS_gzd, &Dataset::currentChanged, this, Guarded([this] { reopenLines(); }));
}

// Widths are applied by column position; the titles in the pairs are not looked up, so a change in
// the query's column order needs the same change here. The loop stops at the shorter of grid and
// list, and further columns keep the width they have.
void TgzdjzForm::layOutBills() {
    static const QList<QPair<QString, int>> widths = {
        {"会员编号", 75}, {"会员姓名", 75}, {"帐单号", 103},  {"餐台号", 75},   {"已收押金", 70},
        {"消费金额", 70}, {"优惠金额", 70}, {"实收金额", 70}, {"挂帐日期", 67}, {"结算状态", 75}};
    for (int i = 0; i < DBGrid1->columnCount() && i < widths.size(); ++i)
        DBGrid1->column(i).width = widths[i].second;
    DBGrid1->centerAllTitles();
}

// Columns 0 and 2 are hidden, and their zero widths only keep the other entries at the right
// index. Columns after the twelfth are left as they are.
void TgzdjzForm::layOutLines() {
    static const int widths[] = {0, 60, 0, 90, 60, 60, 60, 60, 120, 120, 60, 60};
    for (int i = 0; i < DBGrid2->columnCount() && i < 12; ++i) {
        DBGridColumn &c = DBGrid2->column(i);
        c.visible = i != 0 && i != 2;
        if (c.visible) c.width = widths[i];
    }
    DBGrid2->centerAllTitles();
}

// Closes the line query, binds the bill number and opens it again. When the list is closed or
// empty, kNoBill is bound instead, so the query still opens and the grid has columns to lay out.
void TgzdjzForm::reopenLines() {
    Dataset *bills = norviDMForm->ADODS_gzd;
    Dataset *lines = norviDMForm->ADOQ_jzqdcx;
    lines->close();
    lines->setParam("zdh", bills->isActive() && !bills->isEmpty() ? bills->fieldByName("帐单号").asString()
                                                                  : kNoBill);
    lines->open();
    layOutLines();
}

// The filter is dropped and the search box emptied together, so that a search from an earlier
// opening neither hides bills nor leaves text that does not match the list. The caption is the
// only thing that differs between the two openers.
void TgzdjzForm::openList(const QString &caption) {
    Edit1->clear();
    Dataset *bills = norviDMForm->ADODS_gzd;
    bills->setFiltered(false);
    bills->close();
    bills->open();
    layOutBills();
    reopenLines();
    setWindowTitle(caption);
    ShowModal(this);
}

// Unlike openList(), this leaves the search box and the filter switch alone. The lines are
// reopened last because the bill number they need comes from the freshly read list.
void TgzdjzForm::refreshLists() {
    Dataset *bills = norviDMForm->ADODS_gzd;
    bills->close();
    bills->open();
    layOutBills();
    reopenLines();
}

// The old filter goes first, so an empty box simply shows the whole list. Otherwise a bill stays
// when its member number or its member name contains the trimmed text. The lines are then reopened
// because filtering can change which bill is current.
void TgzdjzForm::SpeedButton1Click() {
    Dataset *bills = norviDMForm->ADODS_gzd;
    bills->setFiltered(false);
    const QString text = Edit1->text().trimmed();
    // typed text is matched literally, quotes and wildcards included
    if (!text.isEmpty()) {
        bills->setFilter(Filter::contains("会员编号", text) || Filter::contains("会员姓名", text));
        bills->setFiltered(true);
    }
    reopenLines();
}

// Shows the whole list again without reading it from the database; the text in the search box
// stays.
void TgzdjzForm::SpeedButton3Click() {
    norviDMForm->ADODS_gzd->setFiltered(false);
    reopenLines();
}

void TgzdjzForm::SpeedButton4Click() {
    gzdreportForm->QuickRep1Preview();
}

// reject() reaches done(), which calls FormClose() a second time, so FormClose() must cope with
// datasets that are already closed.
void TgzdjzForm::SpeedButton5Click() {
    FormClose();
    reject();
}

void TgzdjzForm::FormClose() {
    norviDMForm->ADODS_gzd->setFiltered(false);
    norviDMForm->ADODS_gzd->close();
    norviDMForm->ADOQ_jzqdcx->close();
}

// accept(), reject() and the title bar's close button all end in done(), so the shared datasets
// are released whichever way the window is left.
void TgzdjzForm::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TgzdjzForm::DBGrid1DblClick() {
    SpeedButton2Click();
}

void TgzdjzForm::SpeedButton2Click() {
    Dataset *bills = norviDMForm->ADODS_gzd;
    if (!bills->isActive() || bills->isEmpty()) return;
    // the business queries open this window too: settling is the settling right's, wherever it starts
    if (!CheckOperatorRight(kSettleRight)) return;

    // The bill is copied out of the current record first; everything below works on this copy and
    // not on the list's cursor.
    CreditBill bill;
    bill.billNo = bills->fieldByName("帐单号").asString();
    bill.tableNo = bills->fieldByName("餐台号").asString();
    bill.memberNo = bills->fieldByName("会员编号").asString();
    bill.memberName = bills->fieldByName("会员姓名").asString();
    bill.deposit = bills->fieldByName("已收押金").asFloat();
    bill.amount = bills->fieldByName("消费金额").asFloat();
    bill.discount = bills->fieldByName("优惠金额").asFloat();
    const QString &billNo = bill.billNo;

    // The minimum is found in two steps: table number to room type, then room type to its minimum.
    // It stays 0 when the table or its type has no record.
    double minimum = 0;
    Dataset *table = norviDMForm->ADOQ_bjxxcth;
    table->close();
    table->setParam("cth", bill.tableNo);
    table->open();
    const QString roomType = table->isEmpty() ? QString() : table->fieldByName("房间类型").asString();
    // Taken before the close below, since the decision to look up the room type is made after the
    // table query has been closed.
    const bool hasTable = !table->isEmpty();
    table->close();
    if (hasTable) {
        Dataset *type = norviDMForm->ADOQ_bjlxxx;
        type->close();
        type->setParam("bjlx", roomType);
        type->open();
        if (!type->isEmpty()) minimum = type->fieldByName("最低消费").asFloat();
        type->close();
    }

    const MemberCard member = ReadMemberCard(bill.memberNo);

    Dataset *qc = norviDMForm->ADODS_qcdz;
    qc->close();
    qc->open();
    // Without a settings record, whole-unit rounding is off.
    const bool roundWhole = !qc->isEmpty() && qc->fieldByName("四舍五入").asBoolean();
    qc->close();
    const CreditSettlement figures = CreditSettlementFigures(bill, member, roundWhole);

    // the work table first: a failed copy leaves the checkout window untouched
    Dataset *work = norviDMForm->ADODS_tmpjzd;
    {
        // Emptying the work table, copying the lines and opening the result all come before the
        // commit, so an error in any of them, the final open included, leaves the copy
        // uncommitted.
        Transaction tx(norviDMForm->mainADOC);
        work->close();
        norviDMForm->mainADOC->execute("delete from [临时结帐单]");
        Dataset *src = norviDMForm->ADOQ_gzxf;
        src->close();
        src->setParam("zdh", billNo);
        src->open();
        // Some columns change name on the way: 应收金额 becomes 消费金额 and 入帐时间 becomes 消费时间. Each
        // copied row gets 编号 0, so that column cannot tell the rows apart.
        for (src->first(); !src->eof(); src->next())
            norviDMForm->mainADOC->execute(
                "insert into [临时结帐单] ([编号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],"
                "[消费数量],[消费金额],[服务生],[消费时间],[记帐人]) values "
                "(0,:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,"
                ":c9,:c10)",
                {{"c1", src->fieldByName("餐台号").value()},
                 {"c2", src->fieldByName("项目编码").value()},
                 {"c3", src->fieldByName("消费项目").value()},
                 {"c4", src->fieldByName("项目单价").value()},
                 {"c5", src->fieldByName("打折比例").value()},
                 {"c6", src->fieldByName("消费数量").value()},
                 {"c7", src->fieldByName("应收金额").value()},
                 {"c8", src->fieldByName("服务生").value()},
                 {"c9", src->fieldByName("入帐时间").value()},
                 {"c10", src->fieldByName("记帐人").value()}});
        src->close();
        work->open();
        tx.commit();
    }

    TsyjzForm *f = syjzForm;
    f->Label24->setText(figures.rateLabel);
    f->Label17->setText(billNo);
    f->Label18->setText(bill.tableNo);
    f->Label19->setText(money(minimum));
    f->Label20->setText(money(bill.amount));
    f->Label21->setText(figures.memberLabel);
    f->Label22->setText(member.level);
    // OpenMixedPayment() reads Label25 and Label26 back as numbers to compare the amount due with
    // the deposit. Both must therefore hold a bare amount such as 120.00, without a unit or other
    // words.
    f->Label25->setText(money(figures.due));
    f->Label26->setText(money(bill.deposit));
    f->Label27->setText(money(bill.discount));
    f->Label28->setText("0.00");
    f->Edit1->setText(bill.memberNo);
    f->Edit2->clear();
    f->clearAdjustmentBoxes();
    // With stored value the payment is fixed: if 80.00 is to be collected, both editors show 80.00
    // and the second is read-only. Otherwise the second starts at 0 for the clerk to enter what
    // the guest pays.
    if (figures.storedValue) {
        f->Label8->setText("卡内余额：");
        f->Label14->setText("扣除储值：");
        f->Label23->setText(money(member.balance));
        f->CurrencyEdit1->setValue(figures.collect);
        f->CurrencyEdit2->setValue(f->CurrencyEdit1->value());
        f->CurrencyEdit2->setReadOnly(true);
    } else {
        f->Label8->setText("当前积分：");
        f->Label14->setText("宾客支付：");
        // a member who is gone has no points to show
        f->Label23->setText(member.found ? QString::number(member.points) : QStringLiteral("无"));
        f->CurrencyEdit1->setValue(figures.collect);
        f->CurrencyEdit2->setValue(0);
        f->CurrencyEdit2->setReadOnly(false);
    }
    f->CurrencyEdit2Change();
    f->Panel9->setText("结帐区餐台  消费清单  合计：" + money(bill.amount));
    f->layOutGrid();
    // The member comes from the stored bill, so the number cannot be changed during a settlement.
    f->Edit1->setEnabled(false);
    f->CurrencyEdit1->setEnabled(true);
    f->CurrencyEdit2->setEnabled(true);
    f->Panel4->hide();
    f->Panel5->hide();
    f->Panel6->hide();
    // These fields belong to the checkout window and would otherwise keep the values of its last
    // use. The number of the bill being settled is in Label17, while zdh holds kNoBill.
    f->zdh = kNoBill;
    f->qdr.clear();
    f->qdje = 0;
    f->spdz = 1;
    f->bjfdz = 1;
    f->CheckBox2->setEnabled(false);
    f->setWindowTitle("挂帐单结帐");
    // Puts the checkout window in settlement mode, and must be set before it is shown. The mixed
    // payment dialog copies this flag and passes it on with its posting.
    f->gzjz = true;
    ShowModal(f);
}

void OpenCreditBills() {
    gzdjzForm->openList("挂帐单结帐");
}

void OpenCreditBillsFromQueries() {
    gzdjzForm->openList("挂帐单查询");
}

// Does nothing while the credit-bill window has not been created.
void RefreshCreditBills() {
    if (gzdjzForm) gzdjzForm->refreshLists();
}
