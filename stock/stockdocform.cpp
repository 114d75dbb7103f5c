/*
 * Runs the common behaviour of the stock document windows over one scratch table, [临时货单], shown
 * through ADODS_tmphd. A derived window hands its controls to bind once, then each opening goes
 * through prepareNew, which empties the table, or prepareView, which fills it from the stored
 * lines. The line buttons open dialogs on those rows, and saving collects the boxes through
 * document() and passes them to PostStockDocument. Supplier controls are null in windows without
 * them, so null tests select that behaviour. The table and datasets are shared, so one document at
 * a time can be open.
 */
#include "stock/stockdocform.h"

#include "core/docnumber.h"
#include "core/gridlook.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/cgjhreport.h"
#include "stock/cgjhxgsp.h"
#include "stock/cgjhzjsp.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
const QString kDefaultSupplier = QStringLiteral("普通供货商");

bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

QStringList names(const QString &sql) {
    QStringList out;
    Statement st(norviDMForm->mainADOC->handle(), sql);
    while (st.step())
        out << st.value(0).toString();
    return out;
}

// A text that is not in the list gives index -1, which leaves nothing selected instead of keeping
// the former choice.
void selectText(QComboBox *box, const QString &text) {
    box->setCurrentIndex(box->findText(text));
}
} // namespace

// Must run once per window: a second call would connect every button twice and run each handler
// twice per click.
void TStockDocForm::bind(const Parts &parts) {
    m = parts;
    setFixedSize(size());
    m.lines->setDataSource(norviDMForm->ADODS_tmphd);
    m.lines->setRowSelect(true);
    ApplyGridLook(m.lines, GridLook{GridLook::S1, GridLook::L});
    m.number->setStyleSheet("color: rgb(255,0,0);");
    connect(m.add, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(m.change, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(m.lines, &DBGrid::dblClick, this, Guarded([this] {
                if (!m_viewing) BitBtn2Click();
            }));
    connect(m.remove, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(m.print, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(m.save, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(m.close, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    if (m.due) {
        m.due->setStyleSheet("background-color: rgb(192,220,192); color: rgb(255,0,0);");
        // The paid amount follows the payable until the operator types another figure.
        connect(m.due, &CurrencyEdit::valueChanged, this, [this](double v) { m.settled->setValue(v); });
    }
    if (m.supplierPanel) {
        m.supplierPanel->hide();
        m.suppliers->setDataSource(norviDMForm->ADODS_ghs);
        m.suppliers->setRowSelect(true);
        ApplyGridLook(m.suppliers, GridLook{GridLook::S1, GridLook::L});
        // A line edit has no clicked signal, so mouse presses in the supplier box are caught by
        // eventFilter.
        m.supplier->installEventFilter(this);
        connect(m.supplierButton, &QAbstractButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
        connect(m.supplierOk, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
        connect(m.suppliers, &DBGrid::dblClick, this, Guarded([this] { BitBtn7Click(); }));
        connect(m.supplierCancel, &QPushButton::clicked, this, Guarded([this] { BitBtn8Click(); }));
    }
}

bool TStockDocForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m.supplier && event->type() == QEvent::MouseButtonPress)
        RunGuarded([this] { SpeedButton1Click(); });
    // The press is passed on after the panel opens, so the box still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void TStockDocForm::fillLists() {
    // Lists in the order the rows were written.
    fillWarehouses(names("select [仓库名称] from [仓库信息] order by rowid"));
    // Refilling changes the current index, since a combo box selects the first item added to an
    // empty list. The blocker keeps those changes silent, and the index of -1 removes that
    // selection so the caller can choose.
    const QSignalBlocker block(m.handler);
    m.handler->clear();
    m.handler->addItems(names("select [操作人员] from [操作人员] order by rowid"));
    m.handler->setCurrentIndex(-1);
}

// Goes by column position, so the field order of the lines dataset matters. The limit of 6 is the
// length of `widths`; change both together. Both prepare methods open the lines before calling
// this.
void TStockDocForm::layOutLines() {
    static const int widths[] = {100, 140, 80, 80, 80, 80};
    for (int i = 0; i < m.lines->columnCount(); ++i) {
        DBGridColumn &c = m.lines->column(i);
        c.visible = i < 6;
        if (c.visible) c.width = widths[i];
    }
    m.lines->centerAllTitles();
}

// Closed around the delete so that the grid drops the old rows and reads the emptied table on
// reopening.
void TStockDocForm::emptyLines() {
    Dataset *lines = norviDMForm->ADODS_tmphd;
    lines->close();
    norviDMForm->mainADOC->execute("delete from [临时货单]");
    lines->open();
}

void TStockDocForm::setButtonsEnabled(bool on) {
    // The close button is left out, so a viewed document can still be closed.
    for (QPushButton *b : {m.add, m.change, m.remove, m.print, m.save})
        b->setEnabled(on);
}

// Resets every shared box, because the same window object is shown again for each document and
// would otherwise keep the last one's values.
void TStockDocForm::prepareNew() {
    m_viewing = false;
    fillLists();
    selectText(m.handler, LoginForm ? LoginForm->czry : QString());
    if (m.due) {
        m.supplier->setText(kDefaultSupplier);
        m.due->setValue(0);
        // Set after the payable, whose change handler writes into this box.
        m.settled->setValue(0);
    }
    m.remark->clear();
    m.date->setDate(Today());
    try {
        m.number->setText(ProvisionalDocumentNumber(kind()));
    } catch (const DocumentNumberError &) {
        // today's numbers are used up; a document of another day can still be saved
        m.number->clear();
    }
    emptyLines();
    layOutLines();
    setButtonsEnabled(true);
    if (m.supplierPanel) m.supplierPanel->hide();
}

// Reads all it needs from the header's current row, so that row must stay current until this
// returns.
void TStockDocForm::prepareView(Dataset *header) {
    m_viewing = true;
    fillLists();
    selectText(m.handler, header->fieldByName("经手员工").asString());
    const QString type = header->fieldByName("类型").asString();
    showStoredType(type);
    if (m.due) {
        // Chooses the column pair to show: a purchase reads 应付帐款 and 已付帐款, any other type 应收帐款 and
        // 已收帐款. This mirrors what WriteStockDocument fills.
        const bool purchase = type == StockDocInfo(StockDocKind::Purchase).type;
        m.supplier->setText(header->fieldByName("单位名称").asString());
        {
            // Showing the stored payable must not overwrite the stored paid amount.
            const QSignalBlocker block(m.due);
            m.due->setValue(header->fieldByName(purchase ? "应付帐款" : "应收帐款").asFloat());
        }
        m.settled->setValue(header->fieldByName(purchase ? "已付帐款" : "已收帐款").asFloat());
    }
    m.remark->setText(header->fieldByName("备注").asString());
    m.date->setDate(header->fieldByName("日期").asDateTime().date());
    const QString number = header->fieldByName("单号").asString();
    m.number->setText(number);

    Dataset *lines = norviDMForm->ADODS_tmphd;
    lines->close();
    {
        // The lines shown are always the stored lines of this very document.
        Transaction tx(norviDMForm->mainADOC);
        norviDMForm->mainADOC->execute("delete from [临时货单]");
        // The reverse of saving: [时间] of the stored line goes back into [当前时间]. Lines are matched
        // by document number alone and come out grouped by item code.
        norviDMForm->mainADOC->execute(
            "insert into [临时货单] ([项目编码],[项目名称],[单位],[单价],[数量],[金额],[当前时间]) "
            "select [项目编码],[项目名称],[单位],[单价],[数量],[金额],[时间] from [单据明细] "
            "where [货单编号]=:hdbh order by [项目编码],rowid",
            {{"hdbh", number}});
        // read before the commit, so a failure anywhere leaves the scratch lines as they were
        lines->open();
        tx.commit();
    }
    layOutLines();
    setButtonsEnabled(false);
    if (m.supplierPanel) m.supplierPanel->hide();
}

// Leaves the warehouse fields empty for the window's own document() to fill. Without a payable box
// the partner stays empty and both amounts stay 0.
StockDocument TStockDocForm::commonDocument() const {
    StockDocument d;
    d.kind = kind();
    d.date = m.date->date();
    d.handler = m.handler->currentText();
    d.remark = m.remark->text();
    if (m.due) {
        d.partner = m.supplier->text();
        d.due = m.due->value();
        d.settled = m.settled->value();
    }
    return d;
}

void TStockDocForm::addToDue(double delta) {
    // The change handler copies the new payable into the settled box as well. With 120 due, 90
    // settled and a delta of -20, both boxes end at 100.
    if (m.due) m.due->setValue(RoundCents(m.due->value() + delta));
}

void TStockDocForm::BitBtn1Click() {
    // The buttons are disabled while viewing, but these slots are public and can be called without
    // them, so each one that edits, prints or saves tests again.
    if (m_viewing) return;
    cgjhzjspForm->prepare(pickerMode(), takeCaption(), basketCaption());
    ShowModal(cgjhzjspForm);
}

void TStockDocForm::BitBtn2Click() {
    if (m_viewing) return;
    Dataset *lines = norviDMForm->ADODS_tmphd;
    if (!hasRows(lines)) return;
    // The dialog is given the current row's values, so the row has to be current before the call;
    // with no rows the method has already returned.
    cgjhxgspForm->prepare(
        lineMode(), lines->fieldByName("单价").asFloat(), FloatToStr(lines->fieldByName("数量").asFloat()),
        lines->fieldByName("项目名称").asString(), lines->fieldByName("项目编码").asString(),
        lines->fieldByName("单位").asString(), lines->fieldByName("金额").asFloat());
    ShowModal(cgjhxgspForm);
}

void TStockDocForm::BitBtn3Click() {
    if (m_viewing) return;
    Dataset *lines = norviDMForm->ADODS_tmphd;
    if (!hasRows(lines)) return;
    if (!AskOkCancel("确定删除本记录吗？", "删除")) return;
    // Read before the delete, since afterwards the dataset no longer stands on this row.
    const double amount = lines->fieldByName("金额").asFloat();
    // The payable changes only once the line is gone.
    lines->deleteRecord();
    addToDue(-amount);
}

void TStockDocForm::BitBtn4Click() {
    if (m_viewing) return;
    // Prints the date and number as the boxes show them, so for a new document this is the
    // provisional number.
    cgjhreportForm->Fill(reportTitle(), m.date->text(), m.number->text());
    cgjhreportForm->QuickRep1Preview();
}

void TStockDocForm::BitBtn5Click() {
    if (m_viewing) return;
    // A refusal, or a cancelled question, leaves the window open with all input kept.
    if (!PostStockDocument(document(), receivingBox())) return;
    if (m.supplierPanel) BitBtn8Click();
    accept();
}

void TStockDocForm::BitBtn6Click() {
    reject();
}

// Does nothing without a panel or while it is open, so repeated clicks in the supplier box do not
// reopen the query.
void TStockDocForm::SpeedButton1Click() {
    if (!m.supplierPanel || m.supplierPanel->isVisible()) return;
    Dataset *ghs = norviDMForm->ADODS_ghs;
    ghs->open();
    static const QMap<QString, int> widths{
        {"单位编号", 70}, {"单位名称", 90}, {"联系电话", 80}, {"联系地址", 120}, {"备注", 160}};
    // Chosen by field name here, unlike the lines grid, so the query's column order does not
    // matter; unlisted fields are hidden.
    for (int i = 0; i < m.suppliers->columnCount(); ++i) {
        DBGridColumn &c = m.suppliers->column(i);
        c.visible = widths.contains(c.fieldName);
        if (c.visible) c.width = widths.value(c.fieldName);
    }
    m.suppliers->centerAllTitles();
    m.supplierPanel->show();
    m.supplierPanel->raise();
}

void TStockDocForm::BitBtn7Click() {
    Dataset *ghs = norviDMForm->ADODS_ghs;
    if (!hasRows(ghs)) return;
    // Must come before BitBtn8Click, which closes the dataset this name is read from. With no
    // supplier row the panel stays open.
    m.supplier->setText(ghs->fieldByName("单位名称").asString());
    BitBtn8Click();
}

void TStockDocForm::BitBtn8Click() {
    norviDMForm->ADODS_ghs->close();
    if (m.supplierPanel) m.supplierPanel->hide();
}

// accept, reject and the title bar's close button all end here, so the shared datasets are closed
// on every path.
void TStockDocForm::done(int r) {
    // However the window closes, the lines stay in the table for the next opening to empty.
    norviDMForm->ADODS_tmphd->close();
    if (m.supplierPanel) BitBtn8Click();
    QDialog::done(r);
}
