/*
 * Hands the till from one cashier to the next. FormFill takes the start of the period, the cashier
 * and the carried amount from the first row of the handover history, and LoadHandoverFigures sums
 * the receipts since then. The operator enters what is handed in and what is left for the next
 * shift; both are checked on leaving the box and again on confirming. The relogin window then
 * stands between the confirmation and CompleteHandover, which stores the row and switches the
 * current operator. The history dataset is shared, so each way of closing the window removes its
 * filter and closes it.
 */
#include "core/hbdl.h"

#include "core/gridlook.h"
#include "core/jbxxhzreport.h"
#include "core/jbxxreport.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/operators.h"
#include "core/relogin.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
#include <QFocusEvent>

ThbdlForm *hbdlForm = nullptr;

namespace {
const QString kAllCashiers = QStringLiteral("所有收银员");
// Start of the period while the history is empty, early enough to take in older receipts. FormFill
// parses it with a fixed pattern, so the text must keep this layout.
const QString kNoHandoverYet = QStringLiteral("2010-01-01 00:00:00");

QString money(double x) {
    return FormatFloat("0.00", x);
}
} // namespace

// Stored-value payments, signed-off amounts and deposits are left out. Carried 200, cash 1000,
// vouchers 50 and credit card 300 give 1550.
double HandoverFigures::takingsTotal() const {
    return RoundCents(carried + cash + vouchers + creditCard);
}

// The amount on the screen includes the deposits held. With takings of 1550, deposits of 100, 1200
// handed in and 200 left, it shows 650.
double HandoverFigures::shownHandover(double handedIn, double leftForNext) const {
    return RoundCents(takingsTotal() + deposits - handedIn + leftForNext);
}

// The amount written to the history, without the deposits: the same figures give 550. It becomes
// the carried amount of the next period, while deposits are summed afresh each time the window is
// filled.
double HandoverFigures::storedHandover(double handedIn, double leftForNext) const {
    return RoundCents(takingsTotal() - handedIn + leftForNext);
}

HandoverAmountCheck CheckHandedIn(double handedIn, double takingsTotal) {
    // Compared as cents, so binary noise cannot refuse handing in exactly the total, which is
    // allowed.
    if (Cents(handedIn) < 0) return HandoverAmountCheck::HandedInNegative;
    if (Cents(handedIn) > Cents(takingsTotal)) return HandoverAmountCheck::HandedInAboveTotal;
    return HandoverAmountCheck::Ok;
}

HandoverAmountCheck CheckLeftForNext(double leftForNext) {
    return Cents(leftForNext) < 0 ? HandoverAmountCheck::LeftNegative : HandoverAmountCheck::Ok;
}

QString HandoverAmountMessage(HandoverAmountCheck check) {
    switch (check) {
    case HandoverAmountCheck::HandedInNegative:
        return QStringLiteral("上交营业款不能为负数！");
    case HandoverAmountCheck::HandedInAboveTotal:
        return QStringLiteral("上交营业款不能大于营业款总额！");
    case HandoverAmountCheck::LeftNegative:
        return QStringLiteral("下放营业款不能为负数！");
    case HandoverAmountCheck::Ok:
        break;
    }
    return {};
}

HandoverFigures LoadHandoverFigures(const QDateTime &since, double carried) {
    HandoverFigures f;
    f.carried = carried;
    Dataset *q = norviDMForm->ADOQ_jzdjexx;
    q->close();
    // The period start is the one parameter set here; no upper limit is passed.
    q->setParam("sksj", since);
    q->open();
    if (!q->isEmpty()) {
        // an empty sum is Null, which reads as 0; sums of stored cents carry binary noise
        f.cash = RoundCents(q->fields(0).asFloat());
        f.storedValue = RoundCents(q->fields(1).asFloat());
        f.vouchers = RoundCents(q->fields(2).asFloat());
        f.creditCard = RoundCents(q->fields(3).asFloat());
        f.signedOff = RoundCents(q->fields(4).asFloat());
    }
    q->close();
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    // Not limited by since: it adds up the deposits of all rows now in the table, whenever they
    // were taken.
    list->setCommandText("select sum([押金金额]) from [顾客开单]");
    list->open();
    if (!list->isEmpty()) f.deposits = RoundCents(list->fields(0).asFloat());
    list->close();
    return f;
}

ThbdlForm::ThbdlForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hbdlForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    for (QLabel *l : {Label17, Label18, Label19, Label20, Label21, Label22, Label23, Label24, Label25})
        l->setMinimumWidth(90);
    QFont strong = Label25->font();
    strong.setBold(true);
    Label22->setFont(strong);
    Label25->setFont(strong);
    Label25->setStyleSheet("color: rgb(200, 0, 0);");

    DBGrid1->setDataSource(norviDMForm->ADODS_jbxx);
    DBGrid1->setRowSelect(true);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});

    CurrencyEdit1->installEventFilter(this);
    CurrencyEdit2->installEventFilter(this);
    // BitBtn1 and BitBtn4 share one handler, as do BitBtn3 and BitBtn6.
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
}

bool ThbdlForm::eventFilter(QObject *watched, QEvent *event) {
    // A message box taking the focus is not the operator leaving the box.
    if (event->type() == QEvent::FocusOut && !m_checking) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another program or opening a popup also takes the focus, but the operator
        // has not finished with the box then.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            if (watched == CurrencyEdit1)
                RunGuarded([this] { CurrencyEdit1Exit(); });
            else if (watched == CurrencyEdit2)
                RunGuarded([this] { CurrencyEdit2Exit(); });
        }
    }
    // The event is passed on after the check, so the box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

double ThbdlForm::handedIn() const {
    return CurrencyEdit1->value();
}
double ThbdlForm::leftForNext() const {
    return CurrencyEdit2->value();
}

void ThbdlForm::FormFill() {
    // These three values hold when there has been no handover yet; the first history row replaces
    // them below.
    periodStart = QDateTime::fromString(kNoHandoverYet, "yyyy-MM-dd HH:mm:ss");
    handingOver = QStringLiteral("超级用户");
    double carried = 0;

    Dataset *jbxx = norviDMForm->ADODS_jbxx;
    jbxx->close();
    // A filter left by a history search could hide the newest handover, and the period would then
    // start from the wrong row.
    jbxx->setFiltered(false);
    jbxx->open();
    DBGrid1->centerAllTitles();
    static const QPair<const char *, int> widths[] = {
        {"交班时间", 120},    {"交班员工", 60},   {"接班员工", 60},   {"交接金额", 60},
        {"本班收款金额", 80}, {"上交营业款", 80}, {"下放营业款", 80}, {"签单金额", 60}};
    for (const auto &[field, width] : widths) {
        const QString name = QString::fromUtf8(field);
        // A field without a column in the grid is skipped, so the lookup by field below finds its
        // column.
        if (DBGrid1->columnIndex(name) < 0) continue;
        DBGridColumn &c = DBGrid1->columnByField(name);
        c.width = width;
        if (DBGrid1->columnType(DBGrid1->columnIndex(name)) == FieldType::Float) c.displayFormat = "0.00";
    }
    DBGrid1->applyColumns();
    if (!jbxx->isEmpty()) {
        // The first row is taken as the latest handover, so the dataset must list the newest one
        // first.
        jbxx->first();
        periodStart = jbxx->fieldByName("交班时间").asDateTime();
        handingOver = jbxx->fieldByName("接班员工").asString();
        carried = jbxx->fieldByName("交接金额").asFloat();
    }

    // Needs the start and the carried amount settled above.
    figures = LoadHandoverFigures(periodStart, carried);
    periodEnd = Now();

    Label16->setText(FormatDateTime("yyyy-mm-dd hh:nn:ss", periodStart) + " 至 " +
                     FormatDateTime("yyyy-mm-dd hh:nn:ss", periodEnd));
    Label17->setText(money(figures.carried));
    Label18->setText(money(figures.cash));
    Label19->setText(money(figures.storedValue));
    Label20->setText(money(figures.vouchers));
    Label21->setText(money(figures.creditCard));
    Label22->setText(money(figures.takingsTotal()));
    Label23->setText(money(figures.signedOff));
    Label24->setText(money(figures.deposits));
    // Zero for both amounts matches the boxes, which are reset to 0 further down.
    Label25->setText(money(figures.shownHandover(0, 0)));
    Label26->setText(handingOver);

    ComboBox1->clear();
    ComboBox1->addItem(kAllCashiers);
    ComboBox1->addItems(OperatorNames());
    ComboBox1->setCurrentIndex(0);
    DateEdit1->setDate(Today());
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    PageControl1->setCurrentIndex(0);
}

void ThbdlForm::showHandoverAmount() {
    Label25->setText(money(figures.shownHandover(handedIn(), leftForNext())));
}

// A refused amount leaves the last accepted total in Label25 and puts the cursor back in the box.
// While the message is up and the focus is moved, m_checking makes eventFilter ignore focus
// changes; without it the check would start again from inside itself.
void ThbdlForm::CurrencyEdit1Exit() {
    const HandoverAmountCheck check = CheckHandedIn(handedIn(), figures.takingsTotal());
    if (check != HandoverAmountCheck::Ok) {
        m_checking = true;
        ShowMessage(HandoverAmountMessage(check), MsgIcon::Warning);
        CurrencyEdit1->setFocus();
        m_checking = false;
        return;
    }
    showHandoverAmount();
}

void ThbdlForm::CurrencyEdit2Exit() {
    const HandoverAmountCheck check = CheckLeftForNext(leftForNext());
    if (check != HandoverAmountCheck::Ok) {
        m_checking = true;
        ShowMessage(HandoverAmountMessage(check), MsgIcon::Warning);
        CurrencyEdit2->setFocus();
        m_checking = false;
        return;
    }
    showHandoverAmount();
}

bool ThbdlForm::amountsAccepted() {
    HandoverAmountCheck check = CheckHandedIn(handedIn(), figures.takingsTotal());
    // Follows the check that failed, so the focus goes to the amount at fault. The amount handed
    // in is judged first.
    QLineEdit *box = CurrencyEdit1;
    if (check == HandoverAmountCheck::Ok) {
        check = CheckLeftForNext(leftForNext());
        box = CurrencyEdit2;
    }
    if (check == HandoverAmountCheck::Ok) {
        showHandoverAmount();
        return true;
    }
    m_checking = true;
    ShowMessage(HandoverAmountMessage(check), MsgIcon::Warning);
    // The page is switched first, because a box on a hidden page cannot take the focus.
    PageControl1->setCurrentIndex(0);
    box->setFocus();
    m_checking = false;
    return false;
}

void ThbdlForm::BitBtn1Click() {
    // The buttons can be pressed without leaving a box first: the amounts are checked again.
    if (!amountsAccepted()) return;
    if (!AskOkCancel("确定交班吗？")) return;
    // Confirming writes nothing yet. The row is stored by CompleteHandover, which also closes this
    // relogin window.
    reloginForm->FormFill();
    ShowModal(reloginForm);
}

// Uses the figures loaded by FormFill, so the stored amounts agree with those the operator saw.
// The two entries are read again from their boxes and rounded to cents. Everything after the block
// is reached only once the row is committed; an exception before that leaves the current operator
// and both windows as they were.
void ThbdlForm::CompleteHandover(const QString &nextOperator) {
    const double in = RoundCents(handedIn());
    const double left = RoundCents(leftForNext());
    Dataset *q = norviDMForm->ADOQ_change;
    {
        Transaction t(norviDMForm->mainADOC);
        q->close();
        q->setSql(
            "insert into [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],[上交营业款],"
            "[下放营业款],[签单金额]) values(:jbsj,:jaobyg,:jiebyg,:jjje,:skje,:sjyyk,:xfyyk,:jdje)");
        q->clearParams();
        q->setParam("jbsj", Now());
        q->setParam("jaobyg", Label26->text());
        q->setParam("jiebyg", nextOperator);
        // The next FormFill reads this back as the carried amount.
        q->setParam("jjje", figures.storedHandover(in, left));
        q->setParam("skje", figures.takingsTotal());
        q->setParam("sjyyk", in);
        q->setParam("xfyyk", left);
        q->setParam("jdje", RoundCents(figures.signedOff));
        q->execSql();
        t.commit();
    }
    // Changed together with the status panel, so the main window names the cashier now
    // responsible.
    LoginForm->czry = nextOperator;
    if (mainForm) mainForm->setStatusPanel(1, " 操作人员：" + LoginForm->czry);
    releaseHistory();
    reloginForm->close();
    close();
}

void ThbdlForm::BitBtn2Click() {
    jbxxreportForm->Fill(*this);
    jbxxreportForm->QuickRep1Preview();
}

void ThbdlForm::BitBtn3Click() {
    releaseHistory();
    close();
}

void ThbdlForm::BitBtn5Click() {
    Dataset *jbxx = norviDMForm->ADODS_jbxx;
    if (!jbxx->isActive()) jbxx->open();
    const QDate day = DateEdit1->date();
    // Both ends are included, so the filter covers the chosen day from 00:00:00 to 23:59:59. A
    // cashier other than the "all" entry narrows it to the handovers that person made.
    Filter f = Filter::condition("交班时间", Filter::GreaterEqual, QDateTime(day, QTime(0, 0, 0))) &&
               Filter::condition("交班时间", Filter::LessEqual, QDateTime(day, QTime(23, 59, 59)));
    if (ComboBox1->currentText() != kAllCashiers) f = f && Filter::eq("交班员工", ComboBox1->currentText());
    jbxx->setFilter(f);
    jbxx->setFiltered(true);
}

void ThbdlForm::BitBtn7Click() {
    Dataset *jbxx = norviDMForm->ADODS_jbxx;
    // The filter is not touched here, so one set by BitBtn5 is still on the dataset when the
    // preview opens.
    if (!jbxx->isActive()) jbxx->open();
    jbxxhzreportForm->QuickRep1Preview();
}

// Several closing paths can call this for a single closing, so it must stay harmless when
// repeated.
void ThbdlForm::releaseHistory() {
    Dataset *jbxx = norviDMForm->ADODS_jbxx;
    jbxx->setFiltered(false);
    jbxx->close();
}

// Covers accept and reject, the Escape key included, which end a dialog without going through
// closeEvent.
void ThbdlForm::done(int r) {
    releaseHistory();
    QDialog::done(r);
}

void ThbdlForm::closeEvent(QCloseEvent *e) {
    releaseHistory();
    QDialog::closeEvent(e);
}

void OpenHandoverWindow() {
    // The one window object is used again each time, so it is refilled before it is shown.
    hbdlForm->FormFill();
    ShowModal(hbdlForm);
}
