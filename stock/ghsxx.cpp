/*
 * Shows the suppliers in the upper grid and the documents of the selected one in the lower, both
 * read from datasets reached through norviDMForm. prepare opens the two datasets and done closes
 * them; in between, m_open lets a change of the current supplier rerun the documents query through
 * loadDealings. Adding and changing go through ghsxxsForm and deleting through
 * DeleteSupplierWithDealings, after which the upper grid is laid out again and the lower one
 * reloaded.
 */
#include "stock/ghsxx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/ghsxxreport.h"
#include "stock/ghsxxs.h"
#include "stock/querygrid.h"
#include "stock/stockquery.h"

TghsxxForm *ghsxxForm = nullptr;

namespace {
// The code of the built-in supplier 普通供货商, compared as text; changing and deleting both refuse it.
const QString kReservedCode = QStringLiteral("000");

const GridWidths kDealingWidths = {{"日期", 70},     {"单号", 90},     {"类型", 50},      {"单位名称", 90},
                                   {"经手员工", 70}, {"应付帐款", 70}, {"已付帐款", 70},  {"应收帐款", 70},
                                   {"已收帐款", 70}, {"记录人", 70},   {"登记时间", 120}, {"备注", 150}};

Dataset *suppliers() {
    return norviDMForm->ADODS_ghs;
}
} // namespace

TghsxxForm::TghsxxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ghsxxForm");
    DBGrid1->setDataSource(suppliers());
    DBGrid2->setDataSource(norviDMForm->ADOQ_djhzxx);
    for (DBGrid *g : {DBGrid1, DBGrid2}) {
        g->setRowSelect(true);
        ApplyGridLook(g, GridLook{GridLook::S1, GridLook::L});
    }
    FitDocumentNumbers(DBGrid2);
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    // The dealings follow the selected supplier, by keyboard as well as by mouse.
    connect(suppliers(), &Dataset::currentChanged, this, Guarded([this] {
                if (m_open) loadDealings();
            }));
}

void TghsxxForm::layOutSuppliers() {
    LayOutQueryGrid(DBGrid1, {{"单位编号", 80},
                              {"单位名称", 120},
                              {"联系人", 80},
                              {"联系电话", 100},
                              {"联系地址", 120},
                              {"备注", 160}});
}

// Documents are matched by the supplier's name, not its code. The query is closed before the
// parameter is set and then reopened; with no supplier row, kNoRowKey leaves the lower grid with
// its columns but no lines.
void TghsxxForm::loadDealings() {
    Dataset *docs = norviDMForm->ADOQ_djhzxx;
    docs->close();
    docs->setParam("dwmc",
                   HasRows(suppliers()) ? suppliers()->fieldByName("单位名称").asString() : kNoRowKey);
    docs->open();
    LayOutQueryGrid(DBGrid2, kDealingWidths);
}

void TghsxxForm::prepare() {
    // Set before the reopening below, so a row change signalled by it already counts as one of an
    // open window.
    m_open = true;
    suppliers()->setFiltered(false);
    suppliers()->close();
    suppliers()->open();
    layOutSuppliers();
    loadDealings();
    Edit1->clear();
}

void TghsxxForm::done(int r) {
    // Cleared first, so that a row change signalled while the filter is dropped and the suppliers
    // close cannot reopen the documents query.
    m_open = false;
    suppliers()->setFiltered(false);
    suppliers()->close();
    norviDMForm->ADOQ_djhzxx->close();
    QDialog::done(r);
}

void TghsxxForm::SpeedButton1Click() {
    ghsxxsForm->prepareAdd();
    ShowModal(ghsxxsForm);
    if (ghsxxsForm->result() == QDialog::Accepted) {
        layOutSuppliers();
        loadDealings();
    }
}

void TghsxxForm::SpeedButton2Click() {
    if (!HasRows(suppliers())) return;
    if (suppliers()->fieldByName("单位编号").asString() == kReservedCode) {
        ShowMessage("普通供货商是系统保留名称，不能被修改！", MsgIcon::Warning);
        return;
    }
    ghsxxsForm->prepareChange();
    ShowModal(ghsxxsForm);
    if (ghsxxsForm->result() == QDialog::Accepted) {
        layOutSuppliers();
        loadDealings();
    }
}

void TghsxxForm::SpeedButton3Click() {
    if (!HasRows(suppliers())) return;
    // The code is read once, for both the reserved check and the deletion.
    const QString code = suppliers()->fieldByName("单位编号").asString();
    if (code == kReservedCode) {
        ShowMessage("普通供货商是系统保留名称，不能被删除！", MsgIcon::Warning);
        return;
    }
    if (!AskOkCancel("删除该供货商其往来业务明细将一并删除，确定删除吗？")) return;
    DeleteSupplierWithDealings(code, suppliers()->fieldByName("单位名称").asString());
    // The deletion takes only the code and name, not the dataset, so the list is read again before
    // the grids are refreshed.
    suppliers()->requery();
    layOutSuppliers();
    loadDealings();
}

// Searches code and name for the trimmed text anywhere within them: "01" finds the code 1012 too.
// Blank text leaves the filter off and lists every supplier.
void TghsxxForm::BitBtn1Click() {
    suppliers()->setFiltered(false);
    const QString text = Edit1->text().trimmed();
    if (!text.isEmpty()) {
        suppliers()->setFilter(Filter::contains("单位编号", text) || Filter::contains("单位名称", text));
        suppliers()->setFiltered(true);
    }
    // Called directly as well, so the lower grid empties when the filter leaves no supplier.
    loadDealings();
}

void TghsxxForm::BitBtn3Click() {
    ghsxxreportForm->QuickRep1Preview();
}

void OpenSupplierWindow() {
    ghsxxForm->prepare();
    ShowModal(ghsxxForm);
}
