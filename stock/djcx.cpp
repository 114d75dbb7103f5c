/*
 * Lets the operator look up stock documents in two ways: by document, with the lines of the
 * selected one below, and by goods line, with the document it belongs to below. Each upper dataset
 * drives its lower one through currentChanged, and the query slots also reload the lower one
 * themselves. The flag m_open holds these reactions back until prepare() has reset the boxes and
 * again once done() starts closing. From a selected document the window also opens its viewer or
 * the shared payment dialog.
 */
#include "stock/djcx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "core/windowopeners.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/djhzreport.h"
#include "stock/djmxreport.h"
#include "stock/querygrid.h"
#include "stock/yfys.h"

#include <QSignalBlocker>

TdjcxForm *djcxForm = nullptr;

namespace {
// A type equal to this text adds no condition, so the entry for every type in both type boxes has
// to read exactly like this.
const QString kAllTypes = QStringLiteral("全部");

// Widths go by field name. This set serves both the upper document grid and the lower grid that
// shows a goods line's document.
const GridWidths kHeaderWidths = {{"日期", 70},     {"单号", 95},     {"类型", 45},      {"单位名称", 100},
                                  {"经手员工", 60}, {"应付帐款", 60}, {"已付帐款", 60},  {"应收帐款", 60},
                                  {"已收帐款", 60}, {"记录人", 60},   {"登记时间", 120}, {"备注", 200}};
const GridWidths kLineWidths = {{"货单编号", 110}, {"项目编码", 100}, {"项目名称", 150}, {"单位", 80},
                                {"单价", 80},      {"数量", 80},      {"金额", 100}};
const GridWidths kGoodsWidths = {{"货单编号", 95},  {"单据类型", 60}, {"项目编码", 80},
                                 {"项目名称", 100}, {"单位", 60},     {"单价", 60},
                                 {"数量", 60},      {"金额", 70},     {"时间", 120}};

Dataset *headers() {
    return norviDMForm->ADOQ_djhz;
}
Dataset *goodsLines() {
    return norviDMForm->ADOQ_djmx;
}

// The type and the typed part of a number (or name) as one predicate; empty when neither is set.
Filter typeAndText(const QString &typeField, const QString &type, const QString &textField,
                   const QString &text) {
    // For example, type 进货 with text "07" asks for both conditions, 全部 with "07" for the text
    // alone, and 全部 with no text gives an empty filter.
    Filter f;
    if (type != kAllTypes) f = Filter::eq(typeField, type);
    if (!text.isEmpty())
        f = f.isEmpty() ? Filter::contains(textField, text) : f && Filter::contains(textField, text);
    return f;
}

void applyFilter(Dataset *ds, const Filter &f) {
    // Filtering is off while the condition is exchanged, and for an empty filter it simply stays
    // off.
    ds->setFiltered(false);
    if (f.isEmpty()) return;
    ds->setFilter(f);
    ds->setFiltered(true);
}
} // namespace

QString DocumentViewerKey(const QString &type) {
    if (type == "进货") return "TcgjhForm.view";
    if (type == "退货") return "TcgthForm.view";
    if (type == "调拨") return "TkcdbForm.view";
    // Losses and overflows are handled by one window, so both types lead to the same key. An
    // unknown type yields an empty key, on which BitBtn2Click opens nothing.
    if (type == "报损" || type == "报溢") return "TbsbyForm.view";
    return {};
}

TdjcxForm::TdjcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("djcxForm");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    DBGrid1->setDataSource(headers());
    DBGrid2->setDataSource(norviDMForm->ADOQ_djhzmx);
    DBGrid3->setDataSource(goodsLines());
    DBGrid4->setDataSource(norviDMForm->ADOQ_djhzdh);
    for (DBGrid *g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4}) {
        g->setRowSelect(true);
        ApplyGridLook(g, GridLook{GridLook::S1, GridLook::L});
        FitDocumentNumbers(g);
    }
    // Documents not yet settled stand out in red.
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L, GridLook::F2});

    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    // Changing the type runs the same query as the button, which is why prepare() blocks the
    // signals of the boxes while it resets them.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, Guarded([this] { BitBtn7Click(); }));
    connect(BitBtn9, &QPushButton::clicked, this, Guarded([this] { BitBtn9Click(); }));
    // Each detail grid follows its header grid's current row, by keyboard as well as by mouse.
    connect(headers(), &Dataset::currentChanged, this, Guarded([this] {
                // Opening, filtering and closing the upper dataset can move its current row as
                // well; outside an open window that must not start a query.
                if (m_open) loadLines();
            }));
    connect(goodsLines(), &Dataset::currentChanged, this, Guarded([this] {
                if (m_open) loadDocument();
            }));
}

void TdjcxForm::loadLines() {
    Dataset *lines = norviDMForm->ADOQ_djhzmx;
    lines->close();
    // With no current document the parameter is set to kNoRowKey, so the lines of the previously
    // selected document are not fetched again.
    lines->setParam("hdbh", HasRows(headers()) ? headers()->fieldByName("单号").asString() : kNoRowKey);
    lines->open();
    LayOutQueryGrid(DBGrid2, kLineWidths);
}

void TdjcxForm::loadDocument() {
    // The counterpart of loadLines() for the goods page: here the lower grid shows the document
    // that the selected line belongs to.
    Dataset *doc = norviDMForm->ADOQ_djhzdh;
    doc->close();
    doc->setParam("dh", HasRows(goodsLines()) ? goodsLines()->fieldByName("货单编号").asString() : kNoRowKey);
    doc->open();
    LayOutQueryGrid(DBGrid4, kHeaderWidths);
}

void TdjcxForm::prepare() {
    {
        // The blockers last only to the end of this inner block. Without them, resetting a box in
        // a window already open would start a query with the dates and texts half reset.
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
        for (DateEdit *d : {DateEdit1, DateEdit2, DateEdit3, DateEdit4})
            d->setDate(Today());
        // Together with today's date in both boxes these times cover the whole current day.
        MaskEdit1->setTime(QTime(0, 0, 0));
        MaskEdit2->setTime(QTime(23, 59, 59));
        Edit1->clear();
        Edit2->clear();
        ComboBox1->setCurrentIndex(0);
        ComboBox2->setCurrentIndex(0);
    }
    // Set before the datasets open, so row changes count from here on. The explicit loads below
    // still fill the lower grids when an upper result is empty and has no row to move to.
    m_open = true;
    headers()->setFiltered(false);
    headers()->close();
    headers()->setParam("time1", DateEdit1->dayStart());
    headers()->setParam("time2", DateEdit2->dayEnd());
    headers()->open();
    LayOutQueryGrid(DBGrid1, kHeaderWidths);
    loadLines();
    goodsLines()->setFiltered(false);
    goodsLines()->close();
    goodsLines()->setParam("time1", QDateTime(DateEdit3->date(), MaskEdit1->time()));
    goodsLines()->setParam("time2", QDateTime(DateEdit4->date(), MaskEdit2->time()));
    goodsLines()->open();
    LayOutQueryGrid(DBGrid3, kGoodsWidths);
    loadDocument();
    PageControl1->setCurrentIndex(0);
}

void TdjcxForm::done(int r) {
    // Cleared first, so that unfiltering and closing the upper datasets does not make the handlers
    // reopen the lower ones. The filters are then switched off before the datasets are closed, so
    // none stays active for the next opening.
    m_open = false;
    for (Dataset *ds : {headers(), goodsLines()})
        ds->setFiltered(false);
    for (Dataset *ds : {headers(), norviDMForm->ADOQ_djhzmx, goodsLines(), norviDMForm->ADOQ_djhzdh})
        ds->close();
    QDialog::done(r);
}

void TdjcxForm::BitBtn1Click() {
    // Before prepare() and after done() the boxes do not stand for a query, so the click or type
    // change is ignored.
    if (!m_open) return;
    headers()->close();
    headers()->setFiltered(false);
    // The document date is a day: the whole of the last day counts.
    headers()->setParam("time1", DateEdit1->dayStart());
    headers()->setParam("time2", DateEdit2->dayEnd());
    headers()->open();
    applyFilter(headers(), typeAndText("类型", ComboBox1->currentText(), "单号", Edit1->text().trimmed()));
    // The filter may have hidden the row that was current, so the cursor goes to the first visible
    // one before the lines below are loaded for it.
    headers()->first();
    LayOutQueryGrid(DBGrid1, kHeaderWidths);
    loadLines();
}

void TdjcxForm::BitBtn2Click() {
    if (!HasRows(headers())) return;
    const QString key = DocumentViewerKey(headers()->fieldByName("类型").asString());
    if (key.isEmpty()) return;
    // The viewer takes the lines of exactly the selected document.
    loadLines();
    OpenRegisteredWindow(key);
}

void TdjcxForm::payOrReceive(bool payment) {
    if (!HasRows(headers())) return;
    const double due = headers()->fieldByName(payment ? "应付帐款" : "应收帐款").asFloat();
    const double settled = headers()->fieldByName(payment ? "已付帐款" : "已收帐款").asFloat();
    // Compared in whole cents, so tiny floating-point remainders count as zero. Only a document
    // with neither an amount due nor an amount settled is turned away; one due 100 and settled 100
    // still opens the dialog, showing 0.00.
    if (Cents(due) == 0 && Cents(settled) == 0) {
        ShowMessage(payment ? "本项目无需付款！" : "本项目无需收款！", MsgIcon::Warning);
        return;
    }
    // One dialog serves both directions, so captions, document number, mode and title are all set
    // anew before it is shown. With 100 due and 30 settled, Label5 reads 70.00, and the amount to
    // enter starts at 0.
    yfysForm->Label2->setText(payment ? "应付帐款：" : "应收帐款：");
    yfysForm->Label3->setText(payment ? "本次付款：" : "本次收款：");
    yfysForm->Label4->setText(headers()->fieldByName("单号").asString());
    yfysForm->Label5->setText(FormatFloat("0.00", due - settled));
    yfysForm->CurrencyEdit1->setValue(0);
    yfysForm->yfms = payment ? 1 : 2;
    yfysForm->setWindowTitle(payment ? "应付帐款" : "应收账款");
    ShowModal(yfysForm);
}

void TdjcxForm::BitBtn3Click() {
    payOrReceive(true);
}

void TdjcxForm::BitBtn4Click() {
    payOrReceive(false);
}

void TdjcxForm::BitBtn6Click() {
    // The heading is built from the date boxes as they stand when the report is called up.
    djhzreportForm->Fill(DateEdit1->text() + " 至 " + DateEdit2->text());
    djhzreportForm->QuickRep1Preview();
}

void TdjcxForm::BitBtn7Click() {
    if (!m_open) return;
    goodsLines()->close();
    goodsLines()->setFiltered(false);
    // The period is of the moments the lines were chosen, not of the document dates.
    goodsLines()->setParam("time1", QDateTime(DateEdit3->date(), MaskEdit1->time()));
    goodsLines()->setParam("time2", QDateTime(DateEdit4->date(), MaskEdit2->time()));
    goodsLines()->open();
    // The typed text is looked for in the goods name here, whereas the document page looks for it
    // in the document number.
    applyFilter(goodsLines(),
                typeAndText("单据类型", ComboBox2->currentText(), "项目名称", Edit2->text().trimmed()));
    goodsLines()->first();
    LayOutQueryGrid(DBGrid3, kGoodsWidths);
    loadDocument();
}

void TdjcxForm::BitBtn9Click() {
    djmxreportForm->Fill(DateEdit3->text() + " 至 " + DateEdit4->text());
    djmxreportForm->QuickRep1Preview();
}

void OpenDocumentQuery() {
    // Must come before the window is shown: it sets m_open, without which the query slots return
    // at once.
    djcxForm->prepare();
    ShowModal(djcxForm);
}
