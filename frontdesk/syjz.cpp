/*
 * Runs the checkout of a table's open bill, from loading its lines to posting the payment and
 * showing the receipt. prepareTableCheckout() has to succeed before the window is shown: it copies
 * the bill's lines into a work table and resets what the previous checkout left in the same window
 * object. From then on the labels hold the working amounts; handlers read them back as numbers,
 * and postingInput() gathers them for PostCheckout(). The grid, the recalculation and the receipt
 * share the work table through ADODS_tmpjzd. A member, a sign-off, a marked bill or a discounted
 * line each change the amount in CurrencyEdit1, and the paid amount and change follow from it.
 */
#include "frontdesk/syjz.h"

#include "core/docnumber.h"
#include "core/gridlook.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/operators.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "frontdesk/checkoutmember.h"
#include "frontdesk/checkouttotals.h"
#include "frontdesk/jzdreport.h"
#include "members/checkouttopup.h"
#include "members/hymm.h"
#include "members/smsgateway.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/password.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <functional>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>

TsyjzForm *syjzForm = nullptr;

namespace {
// These texts are state as well as captions: walkIn() and storedValue() compare labels with them,
// and a card's type is compared with the last one. A label set to a different wording would
// silently switch the mode.
const QString kWalkIn = QStringLiteral("普通宾客");
const QString kDeduct = QStringLiteral("扣除储值：");
const QString kGuestPays = QStringLiteral("宾客支付：");
const QString kDiscountCard = QStringLiteral("折扣卡");

// Reads an amount back from the label that holds it. Text that is no number, such as 无, counts as
// 0.
double number(const QLabel *l) {
    return StrToFloatDef(l->text().trimmed(), 0);
}

QString money(double x) {
    return FormatFloat("0.00", x);
}

// The defaults stand when the settings table has no row: no house discount, rate 1 and no rounding
// to whole amounts.
struct WholeHouse {
    bool on = false;
    double rate = 1;
    bool roundWhole = false;
};

// Reads the settings anew at each call, so a change made while the window is open counts from the
// next step on.
WholeHouse readWholeHouse() {
    Dataset *q = norviDMForm->ADODS_qcdz;
    q->close();
    q->open();
    WholeHouse w;
    if (!q->isEmpty()) {
        w.on = q->fieldByName("全场打折").asBoolean();
        w.rate = q->fieldByName("打折比率").asFloat();
        w.roundWhole = q->fieldByName("四舍五入").asBoolean();
    }
    q->close();
    return w;
}

// The statement must select one value and take the bill number as :zdh. The shared query is closed
// again before returning, so several sums can be taken one after another.
double sumOf(const QString &sql, const QString &bill) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql(sql);
    q->setParam("zdh", bill);
    q->open();
    const double v = q->isEmpty() ? 0 : q->fields(0).asFloat();
    q->close();
    return v;
}
} // namespace

TsyjzForm::TsyjzForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("syjzForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(712, 486);
    N1 = new QAction("打折", this);
    N1->setObjectName("N1");
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addAction(N1);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(norviDMForm->ADODS_tmpjzd);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    Edit3->setEchoMode(QLineEdit::Password);
    Panel4->hide();
    Panel5->hide();
    // The photo has no room in the window that would not hide an amount: it stands beside it.
    Panel6->setParent(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    Panel6->hide();
    CheckBox5->setChecked(true);
    // A line edit has no clicked signal, so the mouse press is caught by the event filter.
    Edit1->installEventFilter(this);

    // The handlers also run when code sets a new value, not only when the cashier types. That is
    // how the change stays right after a recalculation.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { CurrencyEdit1Change(); });
    connect(CurrencyEdit2, &QLineEdit::textChanged, this, [this] { CurrencyEdit2Change(); });
    connect(Edit1, &QLineEdit::returnPressed, this, Guarded([this] { Edit1KeyPress(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));

    // toggled, not clicked: the boxes exclude each other by keyboard as well as by mouse
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, Guarded([this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::toggled, this, Guarded([this] { CheckBox3Click(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
    ComboBox1->setEditable(false);
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    InstallAmountKeyFilter(Edit4);
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
}

// The event is passed on after Edit1Click(), so the press still places the cursor in the field.
bool TsyjzForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress) Edit1Click();
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all end here. The photo panel is a window of its own
// and has to be hidden explicitly, and the work table is closed whichever way the checkout ended.
void TsyjzForm::done(int r) {
    Panel6->hide();
    FormClose();
    QDialog::done(r);
}

// The payment mode is kept in the caption of Label14 and nowhere else: true means the stored-value
// card pays, false that the guest does.
bool TsyjzForm::storedValue() const {
    return Label14->text() == kDeduct;
}

bool TsyjzForm::walkIn() const {
    return Label21->text() == kWalkIn;
}

// CheckBox1, the sign-off, is deliberately no result here: a bill with a sign-off is still paid
// normally, so it gives None. The boxes exclude each other, so the order of the tests does not
// matter.
CheckoutBox TsyjzForm::box() const {
    if (CheckBox2->isChecked()) return CheckoutBox::Credit;
    if (CheckBox3->isChecked()) return CheckoutBox::Free;
    if (CheckBox4->isChecked()) return CheckoutBox::Cancelled;
    return CheckoutBox::None;
}

QString TsyjzForm::memberNo() const {
    return walkIn() ? QString() : Edit1->text().trimmed();
}

QString TsyjzForm::memberName() const {
    if (walkIn()) return {};
    const QString label = Label21->text();
    // the label ends with "(" + a card type of three characters + ")"; empty for a member gone
    const qsizetype open = label.endsWith(')') ? label.lastIndexOf('(') : -1;
    // For "张三(储值卡)" the length is 7 and the bracket stands at 2, which is not below 7 - 5, so "张三"
    // is returned. Searching from the end keeps brackets inside the name itself, and a bracket
    // further from the end than a card type reaches is taken as part of the name.
    return open >= 0 && open >= label.size() - 5 ? label.left(open) : label;
}

// Columns 0 and 2 are hidden, not removed: the item code in the work table is still needed to look
// up the goods. Widths go by position, so a changed column order needs a changed array.
void TsyjzForm::layOutGrid() {
    static const int widths[] = {0, 60, 0, 100, 60, 60, 60, 60, 60, 120, 60};
    for (int i = 0; i < DBGrid1->columnCount() && i < 11; ++i) {
        DBGridColumn &c = DBGrid1->column(i);
        c.visible = i != 0 && i != 2;
        if (c.visible) c.width = widths[i];
    }
    DBGrid1->centerAllTitles();
}

// Returns false, with a message, when the table has no open bill; the window's labels and the work
// table are then untouched and the window must not be shown.
bool TsyjzForm::prepareTableCheckout(const QString &tableNo) {
    Dataset *open = norviDMForm->ADOQ_gkkdcthxx;
    open->close();
    open->setParam("cth", tableNo);
    open->open();
    // A table marked occupied without an open bill has nothing to check out.
    if (open->isEmpty()) {
        open->close();
        ShowMessage("该餐台没有未结帐单！", MsgIcon::Warning);
        return false;
    }
    zdh = open->fieldByName("帐单号").asString();
    jdsj = open->fieldByName("进店时间").asDateTime();
    open->close();

    const double lines = sumOf("select sum([消费金额]) from [顾客消费] where [帐单号]=:zdh", zdh);
    const double deposit = sumOf("select sum([押金金额]) from [顾客开单] where [帐单号]=:zdh", zdh);
    // Recovers the discount already given from the stored amounts: a line of 80 at rate 0.8 was 80
    // / 0.8 = 100, so 20 was given. Added to the lines' total this makes the gross amount in
    // Label20.
    const double given =
        sumOf("select sum([消费金额]/[打折比例]-[消费金额]) from [顾客消费] where [帐单号]=:zdh", zdh);
    const QString number = NextDocumentNumber("ZD", CounterTableOf("ZD"), Today(), Today());
    const WholeHouse w = readWholeHouse();

    Label24->setText(w.on ? FloatToStr(w.rate) : QStringLiteral("无"));
    Label17->setText(number);
    Label18->setText(tableNo);
    // the table's own minimum, never what a panel shows
    Label19->setText(money(TableMinimumSpend(tableNo)));
    Label20->setText(money(lines + given));
    Label21->setText(kWalkIn);
    Label22->setText("无");
    Label23->setText("无");
    Label25->setText(money(lines));
    Label26->setText(money(deposit));
    Label27->setText(money(given));
    Label28->setText("0.00");
    Edit1->setText(kWalkIn);
    Edit2->clear();
    Label8->setText("当前积分：");
    // Set before the amounts, because CurrencyEdit1Change() looks at this caption: while it still
    // said the card pays, the amount to collect would be copied into the paid field.
    Label14->setText(kGuestPays);
    CurrencyEdit1->setValue(AmountToCollect(lines, deposit, w.roundWhole));
    CurrencyEdit2->setValue(0);
    // the boxes may hold the same amounts as before, and then signal no change
    CurrencyEdit2Change();
    Panel9->setText("结帐区餐台  消费清单  合计：" + FloatToStr(RoundCents(lines)));
    clearAdjustmentBoxes();

    Dataset *work = norviDMForm->ADODS_tmpjzd;
    {
        // Emptying and refilling the work table belong together: the table holds one bill at a
        // time, and a copy that stops halfway must not be left as the bill to check out.
        Transaction tx(norviDMForm->mainADOC);
        work->close();
        work->open();
        norviDMForm->mainADOC->execute("delete from [临时结帐单]");
        Dataset *src = norviDMForm->ADOQ_zdhxf;
        src->close();
        src->setParam("zdh", zdh);
        src->open();
        static const char *cols[] = {"编号",     "餐台号",   "项目编码", "消费项目", "项目单价", "打折比例",
                                     "消费数量", "消费金额", "服务生",   "消费时间", "记帐人"};
        for (src->first(); !src->eof(); src->next()) {
            QVariantMap p;
            QStringList names;
            for (const char *c : cols) {
                const QString n = QString::fromUtf8(c);
                names << "[" + n + "]";
                // The map's size before the insertion gives the next parameter name, so the
                // columns become c0 to c10 in the order of cols. A column added there also needs
                // its placeholder in the statement below.
                p.insert(QString("c%1").arg(p.size()), src->fieldByName(n).value());
            }
            norviDMForm->mainADOC->execute("insert into [临时结帐单] (" + names.join(',') +
                                               ") values (:c0,:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10)",
                                           p);
        }
        src->close();
        // read back inside the transaction, so a failed read leaves the previous copy
        work->close();
        work->open();
        tx.commit();
    }
    layOutGrid();

    Edit1->setEnabled(true);
    CurrencyEdit1->setEnabled(true);
    CurrencyEdit2->setEnabled(true);
    CurrencyEdit2->setReadOnly(false);
    Panel4->hide();
    Panel5->hide();
    Panel6->hide();
    // The boxes were cleared with their signals blocked, so no handler has dropped the previous
    // sign-off; it has to be cleared here or it would be posted with this bill.
    qdr.clear();
    qdje = 0;
    // Discount factors for goods and for the room fee; 1 means no discount.
    spdz = 1;
    bjfdz = 1;
    CheckBox2->setEnabled(true);
    setWindowTitle("收银结帐");
    gzjz = false;
    return true;
}

// Signals are blocked because each box's handler recalculates the amount to collect and would
// overwrite what the caller has just set.
void TsyjzForm::clearAdjustmentBoxes() {
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    Panel4->hide();
    Panel5->hide();
}

// Sets the paid amount to its starting value for the payment mode. For 50 to collect, a card pays
// 50 with change 0.00; a guest has paid nothing yet, so the change shows -50.00.
void TsyjzForm::ResetPaidAmount() {
    if (storedValue()) {
        CurrencyEdit2->setValue(CurrencyEdit1->value());
        Label28->setText("0.00");
    } else {
        CurrencyEdit2->setValue(0);
        Label28->setText(money(-CurrencyEdit1->value()));
    }
}

void TsyjzForm::CurrencyEdit1Change() {
    // The card pays what is to be collected: an overtyped amount is the amount deducted.
    if (storedValue() && !SameMoney(CurrencyEdit2->value(), CurrencyEdit1->value()))
        CurrencyEdit2->setValue(CurrencyEdit1->value());
    Label28->setText(money(ChangeDue(CurrencyEdit2->value(), CurrencyEdit1->value())));
}

void TsyjzForm::CurrencyEdit2Change() {
    Label28->setText(money(ChangeDue(CurrencyEdit2->value(), CurrencyEdit1->value())));
}

// Only the walk-in text is removed on a click; a number already typed stays, and a member already
// accepted has the field disabled.
void TsyjzForm::Edit1Click() {
    if (Edit1->isEnabled() && Edit1->text() == kWalkIn) Edit1->clear();
}

void TsyjzForm::refuseMember(const QString &text) {
    ShowMessage(text, MsgIcon::Warning);
    Edit1->clear();
    Edit1->setFocus();
}

// The panel is shown even without a usable picture; it is cleared first, so the previous member's
// photo cannot remain.
void TsyjzForm::showPhoto(const QString &path) {
    Image1->clear();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QPixmap pic(path);
        if (!pic.isNull()) Image1->setPixmap(pic);
    }
    // left of the window, else right of it; on a screen too narrow for either, at its left edge,
    // over the table column rather than an amount
    const QRect frame = frameGeometry();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    int x = frame.left() - Panel6->width() - 4;
    if (screen.isValid() && x < screen.left()) {
        // QRect::right() is the last pixel inside the rectangle, so + 5 leaves the same gap of 4
        // pixels as on the left side, and the + 1 below compares with the true edge of the screen.
        const int right = frame.right() + 5;
        x = right + Panel6->width() <= screen.right() + 1 ? right : screen.left();
    }
    Panel6->move(x, frame.top());
    Panel6->show();
    Panel6->raise();
}

// Takes the number through the card's refusals, the daily limit and the password before any label
// naming the member is written, so a refused card leaves those labels as they were. Only then does
// it choose the payment mode and recalculate the bill.
void TsyjzForm::Edit1KeyPress() {
    const QString no = Edit1->text().trimmed();
    if (no.isEmpty() || no == kWalkIn || !Edit1->isEnabled()) return;
    const WholeHouse w = readWholeHouse();
    if (w.on) {
        spdz = w.rate;
        bjfdz = w.rate;
    }
    const MemberCard first = ReadMemberCard(no);
    // An empty text means the card is accepted; anything else is shown as the reason for refusing
    // it.
    if (const QString refusal = CardRefusal(first, Today()); !refusal.isEmpty()) {
        refuseMember(refusal);
        return;
    }
    showPhoto(first.photo);
    if (first.hasLevel && first.limited) {
        if (const QString refusal = DailyLimitRefusal(first, CheckoutsOfTheDay(no, Today()));
            !refusal.isEmpty()) {
            refuseMember(refusal);
            return;
        }
    }
    if (!first.password.isEmpty() && !AskCardPassword(first.password)) {
        Edit1->setText(kWalkIn);
        return;
    }

    // read again after the password prompt; the level is the one read before it
    MemberCard card = ReadMemberCard(no);
    if (!card.found) { // deleted while the prompt was open
        refuseMember(CardRefusal(card, Today()));
        return;
    }
    // The level's factors come from the first reading, while name, type, balance and points come
    // from the second, so the balance shown is the one after the prompt.
    card.hasLevel = first.hasLevel;
    card.goodsFactor = first.goodsFactor;
    card.roomFactor = first.roomFactor;
    Label21->setText(card.name + "(" + card.cardType + ")");
    Label22->setText(card.level);
    // Every type but the discount card pays from its balance. The paid field is then read-only,
    // and a different deduction is entered through CurrencyEdit1, which carries it over.
    if (card.cardType != kDiscountCard) {
        Label8->setText("卡内余额：");
        Label23->setText(money(card.balance));
        Label14->setText(kDeduct);
        CurrencyEdit2->setReadOnly(true);
    } else {
        Label8->setText("当前积分：");
        Label23->setText(QString::number(card.points));
        Label14->setText(kGuestPays);
        CurrencyEdit2->setReadOnly(false);
    }
    // One member per checkout: both handlers of this field test whether it is enabled, so the
    // number cannot be changed until the window is prepared again.
    Edit1->setEnabled(false);

    // A house discount takes the place of the member's own: the lines keep their amounts, and only
    // the paid amount is set anew because the payment mode may have changed.
    if (w.on) {
        ResetPaidAmount();
        return;
    }
    const DiscountFactors factors = MemberDiscountFactors(card);
    spdz = factors.goods;
    bjfdz = factors.room;
    Label24->setText(RateLabel(spdz));
    // Runs for a card without a discount too, because the minimum spend and the rounding apply
    // either way. A minimum of 0 in Label19 means the table has none.
    recomputeLines(DiscountsTheLines(card), number(Label19) != 0, w.roundWhole);
    qdr.clear();
    qdje = 0;
    Edit2->clear();
    CheckBox1->setChecked(false);
    // a bill already marked 挂帐, 免费 or 退单 collects nothing, whatever the new totals
    for (QCheckBox *b : {CheckBox2, CheckBox3, CheckBox4})
        if (b->isChecked()) boxClick(b);
}

// Recalculates the bill in memory, writes back the lines that changed and then derives all totals
// from the result. The discount goes first and the minimum spend second, so the minimum is judged
// on discounted amounts. Columns are addressed by position: 2 is the item code, 3 the name, 4 the
// price, 5 the rate and 7 the amount.
void TsyjzForm::recomputeLines(bool discount, bool minimumSpend, bool roundWhole) {
    Dataset *work = norviDMForm->ADODS_tmpjzd;
    if (!work->isActive()) work->open();
    QVector<CheckoutLine> lines;
    Dataset *goods = norviDMForm->ADOQ_xmbmxx;
    for (int row = 0; row < work->recordCount(); ++row) {
        CheckoutLine l;
        l.name = work->value(row, 3).toString();
        l.priceText = work->value(row, 4).toString();
        l.rateText = work->value(row, 5).toString();
        l.amount = work->value(row, 7).toDouble();
        goods->close();
        goods->setParam("xmbm", work->value(row, 2).toString());
        goods->open();
        // An item no longer found in the goods list keeps the default flags of CheckoutLine.
        if (!goods->isEmpty()) {
            l.noDiscount = goods->fieldByName("不打折").asBoolean();
            l.noMinimum = goods->fieldByName("不最低消费").asBoolean();
        }
        goods->close();
        lines << l;
    }
    // The untouched copy shows below which lines changed. Comparing the amounts exactly is enough,
    // since a line nobody altered has the identical value.
    const QVector<CheckoutLine> before = lines;
    if (discount) ApplyMemberDiscount(lines, spdz, bjfdz);
    if (minimumSpend) RecalcCheckoutMinimumSpend(lines, number(Label19));

    {
        Transaction tx(norviDMForm->mainADOC);
        for (int row = 0; row < lines.size(); ++row) {
            const CheckoutLine &a = before[row];
            const CheckoutLine &b = lines[row];
            if (a.priceText == b.priceText && a.rateText == b.rateText && a.amount == b.amount) continue;
            // Record numbers start at 1, rows of the vector at 0.
            work->setRecNo(row + 1);
            work->edit();
            work->fields(4).setValue(b.priceText);
            work->fields(5).setValue(b.rateText);
            work->fields(7).setValue(b.amount);
            work->post();
        }
        tx.commit();
    }
    work->first();

    // The gross amount in Label20 is only read here, never rewritten, so a repeated calculation
    // starts from the same base.
    const CheckoutTotals t = ComputeCheckoutTotals(number(Label20), lines, number(Label26), roundWhole);
    Panel9->setText("结帐区包间  消费清单  合计：" + FloatToStr(t.linesTotal));
    Label25->setText(money(t.linesTotal));
    Label27->setText(money(t.discount));
    CurrencyEdit1->setValue(t.collect);
    ResetPaidAmount();
}

void TsyjzForm::SpeedButton2Click() {
    Panel6->hide();
}

// Changes nothing and only reads the window, so it has to be called while the labels still
// describe the bill. A marked bill deducts nothing from the card, even for a member whose card
// would otherwise pay.
CheckoutPostInput TsyjzForm::postingInput() const {
    CheckoutPostInput in;
    in.settlement = gzjz;
    in.openBillNo = zdh;
    in.settledBillNo = Label17->text();
    in.tableNo = Label18->text();
    in.entered = jdsj;
    in.memberNo = memberNo();
    in.memberName = memberName();
    in.grossAmount = number(Label20);
    in.linesTotal = number(Label25);
    in.deposit = number(Label26);
    in.discount = number(Label27);
    in.signOff = qdje;
    in.signer = qdr;
    in.box = box();
    const bool boxed = in.box != CheckoutBox::None;
    const bool card = storedValue();
    in.cardDeduction = card && !boxed ? RoundCents(CurrencyEdit2->value()) : 0;
    in.payment = SinglePayment(card, boxed, gzjz, RoundCents(CurrencyEdit1->value()),
                               RoundCents(CurrencyEdit2->value()), in.deposit);
    in.remark = Edit2->text().trimmed();
    in.cashier = LoginForm ? LoginForm->czry : QString();
    return in;
}

// Refusals come before the posting and leave the window open with everything entered, so the
// cashier can correct it and try again. Only a stored posting closes the window.
void TsyjzForm::BitBtn1Click() {
    if (!AskOkCancel("确定要结帐吗？")) return;
    const bool boxed = box() != CheckoutBox::None;
    if (CheckBox2->isChecked() && walkIn()) {
        ShowMessage("请输入要挂帐的会员编号后再选择挂帐！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    // Compared in whole cents, so a rounding remainder in the floating-point values cannot refuse
    // an exact payment. A card's balance is not tested here: the posting itself reports it as
    // short.
    if (!boxed && !storedValue() && Cents(CurrencyEdit2->value()) < Cents(CurrencyEdit1->value())) {
        ShowMessage("付款金额不足，不能结帐！", MsgIcon::Warning);
        CurrencyEdit2->setFocus();
        return;
    }
    // what the receipt needs is read before the posting: nothing after the commit may fail it
    const bool receipt = CheckBox5->isChecked();
    const ReceiptVenue venue = receipt ? readReceiptVenue() : ReceiptVenue{};
    const CheckoutPostResult posted = PostCheckout(postingInput());
    if (refusedPosting(posted)) return;
    finishPosting(posted, receipt ? &venue : nullptr);
}

// Returns true for every status but Posted, after telling the cashier why. A short balance leaves
// the switch and offers a top-up; even after one, the result is true, and the cashier has to start
// the checkout again.
bool TsyjzForm::refusedPosting(const CheckoutPostResult &posted) {
    switch (posted.status) {
    case CheckoutPostResult::Posted:
        return false;
    case CheckoutPostResult::NoOpenBill:
        ShowMessage("该餐台没有未结帐单！", MsgIcon::Warning);
        return true;
    case CheckoutPostResult::NotOnCredit:
        ShowMessage("该挂帐单已经结帐，不能再次结帐！", MsgIcon::Warning);
        return true;
    case CheckoutPostResult::NoMember:
        ShowMessage("此会员已经不存在，不能用储值卡结帐！", MsgIcon::Warning);
        return true;
    case CheckoutPostResult::NotTheBillsLines:
        ShowMessage("结帐清单与此帐单的消费不符，请退出后重新结帐！", MsgIcon::Warning);
        return true;
    case CheckoutPostResult::ShortBalance:
        break;
    }
    if (posted.hasCard) Label23->setText(money(posted.storedBalance));
    if (!AskOkCancel("储值卡余额不足，不能结帐，要充值吗？")) return true;
    const double balance = OpenCheckoutTopUp(memberNo());
    // A negative result brings no new balance, so the label keeps the one the posting reported.
    if (balance >= 0) Label23->setText(money(balance));
    return true;
}

void TsyjzForm::finishPosting(const CheckoutPostResult &posted, const ReceiptVenue *receipt) {
    // The posting is stored: what follows only shows it, and a failure there is told as such
    // while the window closes as after any completed posting.
    QStringList notShown;
    // Runs one step and notes its failure under the given name instead of letting it escape, so
    // the later steps and the closing of the window still happen.
    const auto attempt = [&notShown](const QString &what, const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &e) {
            notShown << what + "：" + QString::fromUtf8(e.what());
        }
    };
    if (!gzjz && !walkIn()) SendConsumptionSms(Label21->text(), memberNo(), Label20->text());
    if (gzjz && HasWindowOpener("TgzdjzForm.refresh"))
        attempt("挂帐单列表", [] { OpenRegisteredWindow("TgzdjzForm.refresh"); });
    if (receipt) {
        attempt("结帐单", [&] {
            // The balance is printed for a stored-value card only, and it comes from the posting's
            // result rather than from Label23, which was read before it.
            const bool card = !walkIn() && posted.hasCard && posted.cardType == "储值卡";
            fillReceipt(*receipt, posted.billNo,
                        card ? "卡内余额：" + money(posted.storedBalance) : QString());
            jzdreportForm->QuickRep1Preview();
        });
    }
    attempt("结帐清单", [] { norviDMForm->ADODS_tmpjzd->close(); });
    // Comes after the receipt, which still needs the labels and the work table, and before the
    // message, so the window is already closed when failures are listed.
    accept();
    if (!notShown.isEmpty())
        ShowMessage("结帐已完成，帐单已保存；以下内容未能显示：\n" + notShown.join('\n'), MsgIcon::Warning);
}

TsyjzForm::ReceiptVenue TsyjzForm::readReceiptVenue() const {
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select * from [用户信息]");
    list->open();
    ReceiptVenue v;
    if (!list->isEmpty()) {
        v.name = list->fieldByName("用户名称").asString();
        v.phone = list->fieldByName("联系电话").asString();
        v.address = list->fieldByName("联系地址").asString();
    }
    list->close();
    return v;
}

// Takes the guest, the table and the total from the labels, so it prints what the window shows at
// the time. The work table is reopened if it was closed, since the receipt lists its rows.
void TsyjzForm::fillReceipt(const ReceiptVenue &venue, const QString &billNo, const QString &balanceText) {
    TjzdreportForm::Content c;
    c.venue = venue.name;
    c.phone = venue.phone;
    c.address = venue.address;
    c.billNo = billNo;
    c.tableNo = Label18->text();
    c.guest =
        walkIn() ? QStringLiteral("宾客姓名：普通宾客") : "宾客姓名：" + memberName() + "/" + Edit1->text();
    c.balance = balanceText;
    c.total = Label25->text();
    c.cashier = LoginForm ? LoginForm->czry : QString();
    Dataset *work = norviDMForm->ADODS_tmpjzd;
    if (!work->isActive()) work->open();
    jzdreportForm->Fill(c, work);
}

// Does nothing when no opener is registered for the mixed payment.
void TsyjzForm::BitBtn2Click() {
    if (HasWindowOpener("TlhjzForm")) OpenRegisteredWindow("TlhjzForm");
}

// Previews the receipt without posting. The balance is therefore worked out in advance: a card
// holding 200 with 50 entered as paid prints 150.00, and the number is the one shown in Label17.
void TsyjzForm::BitBtn3Click() {
    QString balance;
    if (!walkIn()) {
        Dataset *m = norviDMForm->ADOQ_hybhxx;
        m->close();
        m->setParam("hybh", memberNo());
        m->open();
        if (!m->isEmpty() && m->fieldByName("会员卡类型").asString() == "储值卡")
            balance = "卡内余额：" + money(m->fieldByName("储值卡余额").asFloat() - CurrencyEdit2->value());
        m->close();
    }
    fillReceipt(readReceiptVenue(), Label17->text(), balance);
    jzdreportForm->QuickRep1Preview();
}

void TsyjzForm::BitBtn4Click() {
    norviDMForm->ADODS_tmpjzd->close();
    reject();
}

void TsyjzForm::FormClose() {
    norviDMForm->ADODS_tmpjzd->close();
}

// The window appears only when the bill could be prepared; syjzForm must have been created by
// then.
void OpenTableCheckout() {
    if (syjzForm->prepareTableCheckout(SelectedTable())) ShowModal(syjzForm);
}

// ---- adjustments: sign-off, 挂帐/免费/退单, single-line discounts ----

double TsyjzForm::adjustedCollect(bool roundWhole) const {
    // In a settlement Label25 already holds the bill less its deposit.
    return AdjustedCollect(number(Label25), gzjz ? 0 : number(Label26), qdje, roundWhole);
}

// Each box cleared here runs its handler at once, which restores the amounts and enables the
// fields. Callers must therefore set their own state afterwards. The chain ends there, because a
// handler clears other boxes only while its own is ticked.
void TsyjzForm::untickOthers(QCheckBox *ticked) {
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        if (b != ticked && b->isChecked()) b->setChecked(false); // runs that box's handler
}

// Shared by 挂帐, 免费 and 退单: ticked, the bill collects nothing and its amounts cannot be edited;
// unticked, they are calculated again.
void TsyjzForm::boxClick(QCheckBox *b) {
    if (b->isChecked()) {
        // Must come first: another box being cleared would otherwise put its amount back over the
        // zeros and enable the fields again.
        untickOthers(b);
        CurrencyEdit1->setValue(0);
        CurrencyEdit2->setValue(0);
        Label28->setText("0.00");
        CurrencyEdit1->setEnabled(false);
        CurrencyEdit2->setEnabled(false);
    } else {
        // the exact amount of the lines: whole-yuan rounding would swallow what is signed off
        CurrencyEdit1->setValue(adjustedCollect(false));
        ResetPaidAmount();
        CurrencyEdit1->setEnabled(true);
        CurrencyEdit2->setEnabled(true);
    }
}

void TsyjzForm::CheckBox2Click() {
    boxClick(CheckBox2);
}

void TsyjzForm::CheckBox3Click() {
    boxClick(CheckBox3);
}

void TsyjzForm::CheckBox4Click() {
    boxClick(CheckBox4);
}

// The amount is zeroed before adjustedCollect() is called, because that function reads qdje.
void TsyjzForm::clearSignOff() {
    qdr.clear();
    qdje = 0;
    Edit2->clear();
    CurrencyEdit1->setValue(adjustedCollect(false));
    ResetPaidAmount();
}

// Runs on ticking and on clearing, and drops any earlier sign-off in both cases. Ticking only
// opens the panel: nothing is signed off until BitBtn5Click() has accepted it.
void TsyjzForm::CheckBox1Click() {
    if (CheckBox1->isChecked()) untickOthers(CheckBox1);
    clearSignOff();
    if (!CheckBox1->isChecked()) {
        Panel4->hide();
        return;
    }
    ComboBox1->clear();
    ComboBox1->addItems(OperatorNames());
    // When the cashier is not among the operators, the index is -1 and the name empty, which
    // BitBtn5Click() refuses until someone is chosen.
    ComboBox1->setCurrentIndex(ComboBox1->findText(LoginForm ? LoginForm->czry : QString()));
    Edit3->clear();
    CurrencyEdit3->setValue(0);
    Panel4->show();
    Panel4->raise();
    Edit3->setFocus();
}

void TsyjzForm::ComboBox1Click() {
    Edit3->setFocus();
}

// Checks the operator, the password and the amount in that order; signer and amount are stored
// only when all three pass, so a refused attempt changes nothing on the bill.
void TsyjzForm::BitBtn5Click() {
    const QString signer = ComboBox1->currentText().trimmed();
    QString stored;
    if (signer.isEmpty() || !FindOperatorPassword(signer, &stored)) {
        ShowMessage("不存在该签单人员！", MsgIcon::Error);
        ComboBox1->setFocus();
        return;
    }
    if (!CheckPassword(Edit3->text().trimmed(), stored)) {
        ShowMessage("签单密码不正确！", MsgIcon::Error);
        Edit3->setFocus();
        return;
    }
    // Rounded before the test, so an entry such as 0.004 counts as 0 and is refused.
    const double amount = RoundCents(CurrencyEdit3->value());
    if (Cents(amount) == 0) {
        ShowMessage("请填写签单金额！", MsgIcon::Warning);
        CurrencyEdit3->setFocus();
        return;
    }
    // Both are set before the new amount is calculated, since adjustedCollect() subtracts from
    // them. CheckBox1 stays ticked as the sign of a valid sign-off.
    qdr = signer;
    qdje = amount;
    Edit2->setText(qdr + "签单金额：" + FloatToStr(qdje));
    CurrencyEdit1->setValue(adjustedCollect(false));
    ResetPaidAmount();
    Panel4->hide();
}

void TsyjzForm::BitBtn6Click() {
    {
        // With the signal blocked, the clearing below runs exactly once, and it also runs when the
        // box was not ticked at all.
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(false);
    }
    clearSignOff();
    Panel4->hide();
}

// Judges the current line of the work table and tells the cashier why it is refused; a closed or
// empty table gives false without a message. Used both when the panel opens and again before the
// rate is applied.
bool TsyjzForm::lineMayBeDiscounted() {
    Dataset *work = norviDMForm->ADODS_tmpjzd;
    if (!work->isActive() || work->isEmpty()) return false;
    // the right comes first, for every line
    Dataset *q = norviDMForm->ADODS_qcdz;
    q->close();
    q->open();
    const bool any = !q->isEmpty() && q->fieldByName("任意打折").asBoolean();
    q->close();
    if (!any) {
        ShowMessage("您没有此打折权限！", MsgIcon::Warning);
        return false;
    }
    const QString code = work->fieldByName("项目编码").asString();
    double price = 0, quantity = 0;
    // the room-fee line ("---") has no price to discount
    bool refused = !ParseNumberText(work->fieldByName("项目单价").asString(), &price) ||
                   !ParseNumberText(work->fieldByName("消费数量").asString(), &quantity);
    if (!refused) {
        Dataset *goods = norviDMForm->ADOQ_xmbmxx;
        goods->close();
        goods->setParam("xmbm", code);
        goods->open();
        // An item missing from the goods list is not refused; only one found there and marked 不打折
        // is.
        refused = !goods->isEmpty() && goods->fieldByName("不打折").asBoolean();
        goods->close();
    }
    if (refused) {
        ShowMessage("该商品不允许打折！", MsgIcon::Warning);
        return false;
    }
    return true;
}

void TsyjzForm::N1Click() {
    if (!lineMayBeDiscounted()) return;
    Edit4->clear();
    Panel5->show();
    Panel5->raise();
    Edit4->setFocus();
}

// Applies a rate to the current line and moves the totals by the difference, without going through
// the other lines. An empty entry closes the panel and leaves the line alone.
void TsyjzForm::BitBtn7Click() {
    if (Edit4->text().trimmed().isEmpty()) {
        Panel5->hide();
        return;
    }
    double rate = 0;
    if (!ParseDiscountRate(Edit4->text(), &rate)) {
        ShowMessage("不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！", MsgIcon::Warning);
        Edit4->setFocus();
        return;
    }
    // the grid's current line may have changed since the panel opened
    if (!lineMayBeDiscounted()) {
        Panel5->hide();
        return;
    }
    Dataset *work = norviDMForm->ADODS_tmpjzd;
    // Read before the line is overwritten, because the totals below need the difference between
    // the old and the new amount.
    const double old = RoundCents(work->fieldByName("消费金额").asFloat());
    double amount = 0;
    // Works from the unit price, the quantity and the new rate, not from the old amount, so a
    // second discount replaces the first instead of adding to it.
    LineAmountAtRate(work->fieldByName("项目单价").asString(), work->fieldByName("消费数量").asString(), rate,
                     &amount);
    work->edit();
    work->fieldByName("打折比例").setValue(FormatFloat("0.00", rate));
    work->fieldByName("消费金额").setValue(amount);
    work->post();

    // With lines of 300 and no discount so far, a line going from 100 to 80 makes the total 280
    // and the discount 20. Their sum, the gross amount, stays at 300.
    const double lines = StoredAmount(number(Label25) + amount - old);
    Panel9->setText("结帐区包间  消费清单  合计：" + money(lines));
    Label27->setText(money(StoredAmount(number(Label27) - amount + old)));
    Label25->setText(money(lines));
    // A marked bill keeps its zeros; its amount is calculated when the box is cleared.
    if (box() == CheckoutBox::None) {
        CurrencyEdit1->setValue(adjustedCollect(readWholeHouse().roundWhole));
        // Only a card's deduction follows the new amount. What a guest has already handed over
        // stays as entered, and the change is worked out again by CurrencyEdit1's handler.
        if (storedValue()) CurrencyEdit2->setValue(CurrencyEdit1->value());
    }
    Panel5->hide();
}

void TsyjzForm::BitBtn8Click() {
    Panel5->hide();
}
