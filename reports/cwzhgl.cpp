/*
 * Runs a dialog around three pairs of grids: entry totals per item with their entries, a business
 * statement with the records behind a line, and stock documents with their lines. A query button
 * reopens the upper list for the period in its date boxes, and the list's current row then chooses
 * the parameters of the detail query. The datasets belong to the global data module, which must
 * exist before the form is built. m_open holds back the row signals while code refills or closes a
 * list. FormCreate prepares each opening, and done releases the datasets through FormClose.
 */
#include "reports/cwzhgl.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"
#include "reports/financebook.h"
#include "reports/fysrhzreport.h"
#include "reports/fysrmxreport.h"
#include "reports/fysz.h"
#include "reports/jyqkreport.h"
#include "reports/srsz.h"
#include "reports/ysyfhzreport.h"
#include "stock/querygrid.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>

TcwzhglForm *cwzhglForm = nullptr;

namespace {
const GridWidths kSummaryWidths = {{"项目名称", 160}, {"总金额", 120}, {"项目类型", 120}, {"附加说明", 250}};
const GridWidths kEntryWidths = {
    {"日期", 100}, {"金额", 100}, {"经办人", 100}, {"操作员", 100}, {"备注", 250}};
const GridWidths kStatementWidths = {{"项目名称", 254}, {"发生金额(元)", 200}, {"累计金额(元)", 200}};
const GridWidths kDetailWidths = {{"日期", 150}, {"项目名称", 200}, {"金额", 150}, {"经办人", 150}};
const GridWidths kDocumentWidths = {{"日期", 70},     {"单位名称", 100}, {"类型", 50},     {"应付帐款", 70},
                                    {"已付帐款", 70}, {"应收帐款", 70},  {"已收帐款", 70}, {"备注", 150}};
const GridWidths kLineWidths = {{"货单编号", 100}, {"项目编码", 100}, {"项目名称", 120}, {"单位", 80},
                                {"单价", 80},      {"数量", 80},      {"金额", 88}};

QString periodText(const DateEdit *a, const DateEdit *b) {
    return "统计日期：" + a->text() + " 至 " + b->text();
}
} // namespace

TcwzhglForm::TcwzhglForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("cwzhglForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // kAllItems has to stay first: FormCreate and SaveFinanceEntry select index 0 to mean every
    // type.
    ComboBox1->addItems({kAllItems, kExpense, kIncome});
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction("费用及收入统计表");
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction("费用及收入明细表");
    N2->setObjectName("N2");

    DBGrid1->setDataSource(norviDMForm->ADODS_fysrhz);
    DBGrid2->setDataSource(norviDMForm->ADOQ_fysrmx);
    DBGrid3->setDataSource(norviDMForm->ADODS_jyqk);
    DBGrid4->setDataSource(norviDMForm->ADOQ_jyqkxssr);
    // Must name the query DBGrid4 is bound to, because showDetail closes the one remembered here
    // when it switches to another.
    m_detail = norviDMForm->ADOQ_jyqkxssr;
    DBGrid5->setDataSource(norviDMForm->ADOQ_ysyfhz);
    DBGrid6->setDataSource(norviDMForm->ADOQ_ysyfmx);
    for (DBGrid *g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5, DBGrid6}) {
        g->setRowSelect(true);
        ApplyGridLook(g, GridLook{GridLook::S1, GridLook::L});
    }
    // Comes after the loop, which gives all six grids the same base look; this call sets the look
    // again with F4 added.
    ApplyGridLook(DBGrid3, GridLook{GridLook::S1, GridLook::L, GridLook::F4});
    // the statement's lines fit without scrolling
    Splitter2->setSizes({330, 200});
    ApplyGridLook(DBGrid5, GridLook{GridLook::S1, GridLook::L, GridLook::F2});
    FitDocumentNumbers(DBGrid6);

    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox1Change(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, Guarded([this] { SpeedButton7Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton10, &QPushButton::clicked, this, Guarded([this] { SpeedButton10Click(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, Guarded([this] { SpeedButton8Click(); }));
    for (QPushButton *exit : {SpeedButton5, SpeedButton6, SpeedButton9})
        connect(exit, &QPushButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));
    // Each detail follows its grid's current row, by keyboard as well as by mouse.
    connect(norviDMForm->ADODS_fysrhz, &Dataset::currentChanged, this, Guarded([this] {
                // Without the m_open test, a refill that moves the current row would run the
                // detail query for rows merely passed on the way.
                if (m_open) DBGrid1CellClick();
            }));
    connect(norviDMForm->ADODS_jyqk, &Dataset::currentChanged, this, Guarded([this] {
                if (m_open) DBGrid3CellClick();
            }));
    connect(norviDMForm->ADOQ_ysyfhz, &Dataset::currentChanged, this, Guarded([this] {
                if (m_open) DBGrid5CellClick();
            }));
}

// Runs before every showing, not once per form, so whatever the last session left in boxes,
// captions and lists is reset here.
void TcwzhglForm::FormCreate() {
    WaitCursor wait;
    // Stays false until all lists are ready; a row signal before that would load a detail from
    // half-prepared data.
    m_open = false;
    {
        // Selecting index 0 would otherwise fire ComboBox1Change and rebuild the summary ahead of
        // the transaction below.
        const QSignalBlocker block(ComboBox1);
        for (DateEdit *d : {DateEdit1, DateEdit2, DateEdit3, DateEdit4, DateEdit5, DateEdit6})
            d->setDate(Today());
        ComboBox1->setCurrentIndex(0);
    }
    Panel3->clear();
    Label1->clear();
    // today's summary and the emptied statement land together
    Transaction tr(norviDMForm->mainADOC);
    // Passes false for the detail because the entries grid is opened empty just below.
    RebuildEntrySummary(Today(), Today(), kAllItems, false);
    // Empty lists are opened on a condition no row meets (a null period), never on a fixed day.
    Dataset *entries = norviDMForm->ADOQ_fysrmx;
    entries->close();
    entries->setParam("time1", QVariant());
    entries->setParam("time2", QVariant());
    entries->setParam("xmmc", kNoRowKey);
    entries->open();
    LayOutQueryGrid(DBGrid2, kEntryWidths);
    // The statement is closed while its table is emptied and opened again afterwards, so it shows
    // no rows of an earlier session.
    norviDMForm->ADODS_jyqk->close();
    norviDMForm->mainADOC->execute("delete from [经营情况]");
    norviDMForm->ADODS_jyqk->open();
    tr.commit();
    LayOutQueryGrid(DBGrid3, kStatementWidths);
    emptyDetail();
    Dataset *docs = norviDMForm->ADOQ_ysyfhz;
    docs->close();
    docs->setParam("time1", QVariant());
    docs->setParam("time2", QVariant());
    docs->open();
    LayOutQueryGrid(DBGrid5, kDocumentWidths);
    // Reads the current document, so it has to follow the opening of ADOQ_ysyfhz.
    loadDocumentLines();
    PageControl1->setCurrentIndex(0);
    m_open = true;
}

// Refills the summary and, if asked, the detail of its first row. That detail takes its period
// from DateEdit1 and DateEdit2, not from start and end, so a caller who wants it must pass the
// dates those boxes show.
void TcwzhglForm::RebuildEntrySummary(const QDate &start, const QDate &end, const QString &type,
                                      bool detail) {
    WaitCursor wait;
    BuildEntrySummary(start, end, type);
    Dataset *summary = norviDMForm->ADODS_fysrhz;
    // The old value is kept and put back instead of setting true, because FormCreate calls this
    // with m_open false and needs it to stay so.
    const bool open = m_open;
    m_open = false; // the detail follows below, once
    summary->open();
    summary->first();
    m_open = open;
    LayOutQueryGrid(DBGrid1, kSummaryWidths);
    if (!detail) return;
    if (HasRows(summary)) {
        const QString item = summary->fieldByName("项目名称").asString();
        Panel3->setText("[" + item + "]明细");
        loadEntryDetail(item);
    } else {
        // With no item to show, the caption goes blank and the detail is opened on a key for no
        // row, which leaves the grid empty but with its columns laid out.
        Panel3->clear();
        loadEntryDetail(kNoRowKey);
    }
}

void TcwzhglForm::loadEntryDetail(const QString &item) {
    Dataset *entries = norviDMForm->ADOQ_fysrmx;
    // The query is closed before its parameters change and opened again to run with the new ones.
    entries->close();
    entries->setParam("time1", PeriodStart(DateEdit1->date()));
    entries->setParam("time2", PeriodEnd(DateEdit2->date()));
    entries->setParam("xmmc", item);
    entries->open();
    LayOutQueryGrid(DBGrid2, kEntryWidths);
}

void TcwzhglForm::BitBtn5Click() {
    RebuildEntrySummary(DateEdit1->date(), DateEdit2->date(), ComboBox1->currentText());
}

// Choosing a type queries at once, without the button. Code that sets the box itself blocks its
// signals to avoid this.
void TcwzhglForm::ComboBox1Change() {
    BitBtn5Click();
}

void TcwzhglForm::DBGrid1CellClick() {
    Dataset *summary = norviDMForm->ADODS_fysrhz;
    // An empty summary has no current row to read a name from; RebuildEntrySummary has already
    // emptied the detail in that case.
    if (!HasRows(summary)) return;
    const QString item = summary->fieldByName("项目名称").asString();
    Panel3->setText("[" + item + "]明细");
    loadEntryDetail(item);
}

// The entry windows take the page's period; they list the item types and the operators.
template <class Form> static void openEntryWindow(Form *form, const QString &type, TcwzhglForm *finance) {
    const QStringList items = ItemTypeNames(type);
    form->ComboBox1->clear();
    form->ComboBox1->addItems(items);
    // Index -1 means no selection, which is the only valid index when there are no item types.
    form->ComboBox1->setCurrentIndex(items.isEmpty() ? -1 : 0);
    Dataset *list = norviDMForm->ADODS_list;
    // A general-purpose dataset that gets its SQL here and is closed again once the names are
    // copied into the box.
    list->close();
    list->setSql("select [操作人员] from [操作人员] order by rowid");
    list->open();
    form->ComboBox2->clear();
    for (list->first(); !list->eof(); list->next())
        form->ComboBox2->addItem(list->fields(0).asString());
    list->close();
    form->ComboBox2->setCurrentIndex(form->ComboBox2->count() ? 0 : -1);
    form->Edit1->clear();
    form->CurrencyEdit1->setValue(0);
    // Copied before the window is shown, so it works with the period as it stood at opening.
    form->qsrq = finance->DateEdit1->date();
    form->zzrq = finance->DateEdit2->date();
    ShowModal(form);
}

void TcwzhglForm::SpeedButton1Click() {
    openEntryWindow(fyszForm, kExpense, this);
}

void TcwzhglForm::SpeedButton2Click() {
    openEntryWindow(srszForm, kIncome, this);
}

void TcwzhglForm::SpeedButton4Click() {
    // popup returns at once; the choice arrives later through the triggered signals of N1 and N2.
    PopupMenu1->popup(QCursor::pos());
}

void TcwzhglForm::N1Click() {
    fysrhzreportForm->Fill(DateEdit1->text(), DateEdit2->text());
    fysrhzreportForm->QuickRep1Preview();
}

void TcwzhglForm::N2Click() {
    Dataset *summary = norviDMForm->ADODS_fysrhz;
    if (!HasRows(summary)) return;
    // the report is of exactly the selected item
    DBGrid1CellClick();
    fysrmxreportForm->Fill(summary->fieldByName("项目名称").asString(), DateEdit1->text(), DateEdit2->text());
    fysrmxreportForm->QuickRep1Preview();
}

void TcwzhglForm::SpeedButton7Click() {
    WaitCursor wait;
    Label1->setText(periodText(DateEdit3, DateEdit4));
    BuildBusinessStatement(DateEdit3->date(), DateEdit4->date());
    Dataset *statement = norviDMForm->ADODS_jyqk;
    // Opening the statement and going to its first row would otherwise load a detail that
    // emptyDetail discards a moment later.
    const bool open = m_open;
    m_open = false;
    statement->open();
    statement->first();
    m_open = open;
    LayOutQueryGrid(DBGrid3, kStatementWidths);
    // The old detail belongs to the previous period, so the grid stays empty until a statement
    // line is chosen.
    emptyDetail();
}

// Puts one of several detail queries into DBGrid4 and remembers it in m_detail. Only one is kept
// open: a different one shown before is closed first.
void TcwzhglForm::showDetail(Dataset *query, const QVariant &from, const QVariant &to, const QString &item) {
    if (m_detail && m_detail != query) m_detail->close();
    query->close();
    query->setParam("time1", from);
    query->setParam("time2", to);
    // The default argument is a null string, which marks the queries called without an item; for
    // these xmmc is not set at all.
    if (!item.isNull()) query->setParam("xmmc", item);
    query->open();
    m_detail = query;
    DBGrid4->setDataSource(query);
    LayOutQueryGrid(DBGrid4, kDetailWidths);
}

void TcwzhglForm::emptyDetail() {
    // A null period matches no row, so the grid keeps its headings and shows nothing.
    showDetail(norviDMForm->ADOQ_jyqkxssr, QVariant(), QVariant());
}

void TcwzhglForm::DBGrid3CellClick() {
    Dataset *statement = norviDMForm->ADODS_jyqk;
    if (!HasRows(statement)) return;
    const QString line = statement->fieldByName("项目名称").asString();
    const QDateTime from = PeriodStart(DateEdit3->date());
    const QDateTime to = PeriodEnd(DateEdit4->date());
    // The fixed lines are compared with their two leading spaces, exactly as stored in the
    // statement. Trimming comes only later, for lines named after an item type.
    if (line == "  销售收入") {
        showDetail(norviDMForm->ADOQ_jyqkxssr, from, to);
    } else if (line == "  其它收入") {
        showDetail(norviDMForm->ADOQ_jyqkqtsr, from, to);
    } else if (line == "  销售成本") {
        showDetail(norviDMForm->ADOQ_jyqkxscb, from, to);
    } else if (line == "  其它支出") {
        showDetail(norviDMForm->ADOQ_jyqkqtzc, from, to);
    } else if (line == "[收入类]" || line == "[支出类]" || line == "[总利润]" || line == "  利润率") {
        // Headings, the profit and the profit rate are computed lines with no records of their own
        // to list.
        emptyDetail();
    } else {
        const QString item = line.trimmed();
        // Income is tried first, so a name that exists under both types shows its income entries.
        if (ItemTypeExists(kIncome, item))
            showDetail(norviDMForm->ADOQ_jyqkdxsr, from, to, item);
        else if (ItemTypeExists(kExpense, item))
            showDetail(norviDMForm->ADOQ_jyqkdxzc, from, to, item);
    }
}

void TcwzhglForm::SpeedButton3Click() {
    jyqkreportForm->Fill(DateEdit3->text(), DateEdit4->text());
    jyqkreportForm->QuickRep1Preview();
}

void TcwzhglForm::SpeedButton10Click() {
    Dataset *docs = norviDMForm->ADOQ_ysyfhz;
    // Row signals are held back during the refill, and the lines are then loaded once, for the
    // first document, by the call at the end.
    const bool open = m_open;
    m_open = false;
    docs->close();
    docs->setParam("time1", PeriodStart(DateEdit5->date()));
    docs->setParam("time2", PeriodEnd(DateEdit6->date()));
    docs->open();
    docs->first();
    m_open = open;
    LayOutQueryGrid(DBGrid5, kDocumentWidths);
    loadDocumentLines();
}

void TcwzhglForm::loadDocumentLines() {
    Dataset *docs = norviDMForm->ADOQ_ysyfhz;
    Dataset *lines = norviDMForm->ADOQ_ysyfmx;
    lines->close();
    // Without a document the key for no row is used, which clears lines left from an earlier
    // search.
    lines->setParam("hdbh", HasRows(docs) ? docs->fieldByName("单号").asString() : kNoRowKey);
    lines->open();
    LayOutQueryGrid(DBGrid6, kLineWidths);
}

void TcwzhglForm::DBGrid5CellClick() {
    loadDocumentLines();
}

void TcwzhglForm::SpeedButton8Click() {
    ysyfhzreportForm->Fill(DateEdit5->text(), DateEdit6->text());
    ysyfhzreportForm->QuickRep1Preview();
}

void TcwzhglForm::SpeedButton5Click() {
    close();
}

void TcwzhglForm::FormClose() {
    // Must come first: closing the lists below may signal a row change, and the handler would open
    // a detail query again.
    m_open = false;
    norviDMForm->ADODS_fysrhz->setFiltered(false);
    TnorviDMForm *d = norviDMForm;
    // Closes every query a statement line can bring up, not only the one in m_detail, together
    // with the lists themselves.
    for (Dataset *ds :
         {d->ADODS_fysrhz, d->ADOQ_fysrmx, d->ADOQ_ysyfhz, d->ADOQ_ysyfmx, d->ADODS_jyqk, d->ADOQ_jyqkxssr,
          d->ADOQ_jyqkqtsr, d->ADOQ_jyqkxscb, d->ADOQ_jyqkqtzc, d->ADOQ_jyqkdxsr, d->ADOQ_jyqkdxzc})
        ds->close();
}

// The exit buttons, Esc and the title bar's close button all end in done, so the cleanup placed
// here covers each of them.
void TcwzhglForm::done(int r) {
    FormClose();
    QDialog::done(r);
}

void OpenFinanceWindow() {
    // Fills the lists before the window is shown. Its own wait cursor ends on return, so the loop
    // below removes only what callers set; override cursors are stacked, hence a loop and not a
    // single restore.
    cwzhglForm->FormCreate();
    // the main window's hourglass ends as the window opens
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ShowModal(cwzhglForm);
}
