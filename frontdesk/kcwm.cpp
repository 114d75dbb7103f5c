/*
 * Runs counter sales: goods are picked from a searchable list into a cart, whose number and total
 * then go to the counter checkout. The cart's rows are stored in the table [快餐外卖], while its total
 * is kept apart in hjje, so code that adds, changes or deletes a row must adjust hjje as well.
 * prepare() has to run before the window is shown, because it empties the table and the total
 * together. After an accepted checkout, startNextSale() resets the window for the next number.
 */
#include "frontdesk/kcwm.h"

#include "core/docnumber.h"
#include "core/gridlook.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "frontdesk/btjz.h"
#include "frontdesk/lsdreport.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QSignalBlocker>
#include <cfenv>
#include <cmath>

TkcwmForm *kcwmForm = nullptr;

namespace {
Dataset *cart() {
    return norviDMForm->ADODS_kcwm;
}
Dataset *goods() {
    return norviDMForm->ADODS_xmqd;
}
// A closed dataset counts as having no rows, so callers can test this before reading fields.
bool hasRows(Dataset *ds) {
    return ds->isActive() && !ds->isEmpty();
}
QString currentOperator() {
    return LoginForm ? LoginForm->czry : QString();
}
const QString kSetMeal = QStringLiteral("套餐");

// Writes straight to the table through the shared ADOQ_change query. The cart grid does not show
// the row until reopenCart() has run, and hjje is left to the caller.
void insertCartRow(const QString &code, const QString &name, double price, double rate, double quantity,
                   double amount, const QDateTime &at) {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql(
        "insert into [快餐外卖] ([项目编码],[项目名称],[单价],[打折比例],[数量],[金额],[记帐人],[入帐时间]) "
        "values(:xmbm,:xmmc,:dj,:dzbl,:sl,:je,:jzr,:rzsj)");
    q->setParam("xmbm", code);
    q->setParam("xmmc", name);
    q->setParam("dj", price);
    q->setParam("dzbl", rate);
    q->setParam("sl", quantity);
    q->setParam("je", amount);
    q->setParam("jzr", currentOperator());
    q->setParam("rzsj", at);
    q->execSql();
}
} // namespace

double CartLineAmount(double price, double rate, double quantity) {
    // rounded on 100 × price × rate × quantity, multiplied in that order: another order can land
    // on the other side of a half cent
    const int old = std::fegetround();
    // nearbyint() follows the current rounding mode, so the mode is set here and the caller's is
    // put back afterwards. Halves go to the even cent: 0.25 at rate 0.5 gives 12.5 and becomes
    // 0.12, while 0.75 at rate 0.5 gives 37.5 and becomes 0.38.
    std::fesetround(FE_TONEAREST);
    const double a = std::nearbyint(100 * price * rate * quantity) / 100;
    std::fesetround(old);
    // Turns a negative zero into a plain 0, so that no minus sign can show up in front of it.
    return a == 0 ? 0.0 : a;
}

TkcwmForm::TkcwmForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("kcwmForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(sizeHint()));
    InstallAmountKeyFilter(Edit3);
    InstallAmountKeyFilter(Edit5);
    InstallAmountKeyFilter(Edit4);
    DBGrid1->setDataSource(cart());
    DBGrid2->setDataSource(goods());
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::T});
    ApplyGridLook(DBGrid2, GridLook{GridLook::S1, GridLook::T});
    Edit2->installEventFilter(this);

    // textEdited is sent for the user's typing only, so text set or cleared by code does not open
    // the goods list.
    connect(Edit2, &QLineEdit::textEdited, this, Guarded([this] { Edit2Change(); }));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    connect(DBGrid2, &DBGrid::dblClick, this, Guarded([this] { BitBtn7Click(); }));
    connect(BitBtn8, &QPushButton::clicked, this, Guarded([this] { BitBtn8Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn9, &QPushButton::clicked, this, Guarded([this] { BitBtn9Click(); }));
    connect(BitBtn10, &QPushButton::clicked, this, Guarded([this] { BitBtn10Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    Panel2->hide();
    Panel3->hide();
}

// QLineEdit has no clicked signal, so the mouse press is caught here. The event is still passed
// on, and the press places the text cursor as usual.
bool TkcwmForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Edit2 && event->type() == QEvent::MouseButtonPress) RunGuarded([this] { Edit2Click(); });
    return QDialog::eventFilter(watched, event);
}

// Column 0 is hidden, so column i takes widths[i - 1]. The seven widths cover columns 1 to 7;
// later ones stay visible with the width they have.
void TkcwmForm::layOutCart() {
    const int widths[] = {100, 50, 60, 50, 50, 60, 120};
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        DBGridColumn &c = DBGrid1->column(i);
        c.visible = i > 0;
        if (i > 0 && i <= 7) c.width = widths[i - 1];
    }
    DBGrid1->centerAllTitles();
}

void TkcwmForm::reopenCart(bool toLast) {
    Dataset *ds = cart();
    ds->close();
    ds->open();
    if (toLast)
        ds->last();
    else
        ds->first();
    layOutCart();
}

// Rows left from an earlier sale are deleted here, with the cart closed during the delete and read
// again after it. hjje goes to 0 in the same call to match the empty table.
void TkcwmForm::prepare() {
    Edit1->setText(NextDocumentNumber("PK", CounterTableOf("PK"), Today(), Today()));
    {
        const QSignalBlocker block(Edit2);
        Edit2->clear();
    }
    Edit3->setText("1");
    Edit5->setText("1.0");
    cart()->close();
    norviDMForm->mainADOC->execute("delete from [快餐外卖]");
    reopenCart(false);
    hjje = 0;
    closeGoodsList();
    Panel3->hide();
}

// Only the cart is refreshed here. The number is returned instead of shown, so Edit1 keeps the
// present sale's number until startNextSale() replaces it.
QString TkcwmForm::readNextSale() {
    reopenCart(false);
    return NextDocumentNumber("PK", CounterTableOf("PK"), Today(), Today());
}

// hjje returns to 0 to match the emptied cart, and the focus goes back to the search box for the
// first item.
void TkcwmForm::startNextSale(const QString &number) {
    Edit1->setText(number);
    {
        const QSignalBlocker block(Edit2);
        Edit2->clear();
    }
    Edit3->setText("1");
    hjje = 0;
    closeGoodsList();
    Panel3->hide();
    Edit2->setFocus();
}

// Called on each edit of the search text, so the list is read only when it is closed; further
// typing just filters the rows already loaded.
void TkcwmForm::openGoodsList() {
    Dataset *list = goods();
    if (!list->isActive()) {
        list->setFiltered(false);
        list->open();
    }
    const int widths[] = {60, 95, 50, 60};
    for (int i = 0; i < DBGrid2->columnCount(); ++i) {
        DBGridColumn &c = DBGrid2->column(i);
        c.visible = i < 4;
        if (c.visible) c.width = widths[i];
    }
    DBGrid2->centerAllTitles();
    Panel2->show();
}

// The filter is dropped along with the list, so the next opening starts with all goods.
void TkcwmForm::closeGoodsList() {
    Dataset *list = goods();
    list->setFiltered(false);
    list->close();
    Panel2->hide();
}

void TkcwmForm::Edit2Click() {
    if (!Panel2->isVisible()) openGoodsList();
}

// The old filter is lifted before the text is looked at, so deleting the last character brings the
// whole list back. Otherwise the goods whose code or name contains the text remain.
void TkcwmForm::Edit2Change() {
    openGoodsList();
    Dataset *list = goods();
    list->setFiltered(false);
    const QString text = Edit2->text().trimmed();
    if (text.isEmpty()) return;
    list->setFilter(Filter::contains("项目编码", text) || Filter::contains("项目名称", text));
    list->setFiltered(true);
}

// Adds the current goods record to the cart. An empty quantity or rate is taken as 0, which still
// adds a row, with amount 0.
void TkcwmForm::BitBtn7Click() {
    Dataset *list = goods();
    if (!hasRows(list)) return;
    if (Edit3->text().isEmpty()) Edit3->setText("0");
    if (Edit5->text().isEmpty()) Edit5->setText("0");
    const double quantity = StrToFloat(Edit3->text());
    const double rate = StrToFloat(Edit5->text());
    const QString code = list->fieldByName("项目编码").asString();
    const QString name = list->fieldByName("项目名称").asString();
    const double price = list->fieldByName("单价").asFloat();
    const bool setMeal = list->fieldByName("项目类别").asString() == kSetMeal;
    const double amount = CartLineAmount(price, rate, quantity);
    const QDateTime now = Now();
    try {
        // a set meal's components and its own row join the cart together
        Transaction tx(norviDMForm->mainADOC);
        // The components go in at price 0 and amount 0 with the meal's own quantity, so the meal's
        // row alone carries the money. Two meals at 30.00 and rate 0.9 give component rows of 0
        // and one row of 54.00.
        if (setMeal) {
            Dataset *parts = norviDMForm->ADOQ_tcspxx;
            parts->close();
            parts->setParam("tcbh", code);
            parts->open();
            struct Part {
                QString code, name;
            };
            // The components are collected and their query closed before the first insert, so no
            // insert runs while it is being read.
            QList<Part> all;
            for (parts->first(); !parts->eof(); parts->next())
                all.push_back(
                    {parts->fieldByName("项目编号").asString(), parts->fieldByName("项目名称").asString()});
            parts->close();
            for (const Part &p : all)
                insertCartRow(p.code, p.name, 0, rate, quantity, 0, now);
        }
        insertCartRow(code, name, price, rate, quantity, amount, now);
        // read with the rows it shows, so that nothing after the commit can fail
        reopenCart(true);
        tx.commit();
    } catch (const DbError &) {
        // Shows what is really stored after the failure, then passes the error on. hjje needs no
        // repair, because it is raised only after the commit.
        RefreshAfterFailure([this] { reopenCart(true); });
        throw;
    }
    hjje = RoundCents(hjje + amount);
    closeGoodsList();
    // the next search starts afresh instead of running on from the pick's text
    const QSignalBlocker block(Edit2);
    Edit2->clear();
}

void TkcwmForm::BitBtn8Click() {
    closeGoodsList();
}

void TkcwmForm::BitBtn2Click() {
    Dataset *ds = cart();
    if (!hasRows(ds)) return;
    Label6->setText(ds->fieldByName("项目名称").asString());
    Edit4->setText(FloatToStr(ds->fieldByName("数量").asFloat()));
    Panel3->show();
    Edit4->setFocus();
}

// Recomputes the amount from the price and rate stored in the row, so a set meal's component,
// priced 0, stays at 0 whatever the quantity. An empty box counts as 0 and keeps the row.
void TkcwmForm::BitBtn9Click() {
    Dataset *ds = cart();
    if (!hasRows(ds)) {
        Panel3->hide();
        return;
    }
    if (Edit4->text().isEmpty()) Edit4->setText("0");
    const double quantity = StrToFloat(Edit4->text());
    const double oldAmount = ds->fieldByName("金额").asFloat();
    const double newAmount =
        CartLineAmount(ds->fieldByName("单价").asFloat(), ds->fieldByName("打折比例").asFloat(), quantity);
    ds->edit();
    ds->fieldByName("数量").setValue(quantity);
    ds->fieldByName("金额").setValue(newAmount);
    // If the post fails, the pending edit is dropped and the error passed on before hjje is
    // touched, so the total still fits the stored row.
    try {
        ds->post();
    } catch (const DbError &) {
        ds->cancel();
        throw;
    }
    // Takes the old amount out and puts the new one in: with a total of 80.00, a row going from
    // 54.00 to 27.00 leaves 53.00.
    hjje = RoundCents(hjje - oldAmount + newAmount);
    Panel3->hide();
}

void TkcwmForm::BitBtn10Click() {
    Panel3->hide();
}

void TkcwmForm::BitBtn3Click() {
    Dataset *ds = cart();
    if (!hasRows(ds)) return;
    if (!AskOkCancel("真的要删除此商品吗？")) return;
    // Read before the delete, since afterwards the record is gone and the cursor no longer stands
    // on it.
    const double amount = ds->fieldByName("金额").asFloat();
    ds->deleteRecord();
    hjje = RoundCents(hjje - amount);
}

// Previews the slip without settling or changing the cart; an open cart without rows can be
// previewed too.
void TkcwmForm::BitBtn4Click() {
    Dataset *ds = cart();
    if (!ds->isActive()) return;
    lsdreportForm->Fill(VenueSlipData(), ds, FormatFloat("0.00", hjje), "0.00", Edit1->text(),
                        currentOperator());
    lsdreportForm->QuickRep1Preview();
}

// If the checkout is not accepted, the cart, its number and the total stay as they are and the
// sale can go on.
void TkcwmForm::BitBtn5Click() {
    if (!hasRows(cart())) return;
    btjzForm->prepare(Edit1->text(), hjje);
    if (ShowModal(btjzForm) == QDialog::Accepted) startNextSale(btjzForm->nextNumber);
}

void TkcwmForm::BitBtn6Click() {
    reject();
}

// Closes both datasets however the window is left. The cart's rows are not deleted here; prepare()
// does that at the next opening.
void TkcwmForm::done(int r) {
    closeGoodsList();
    cart()->close();
    QDialog::done(r);
}

void OpenCounterSale() {
    kcwmForm->prepare();
    ShowModal(kcwmForm);
}
