#include "core/czsz.h"

#include "core/gridlook.h"
#include "core/gzrysingle.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "platform/db/transaction.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QScopedValueRollback>

TczszForm *czszForm = nullptr;

namespace {
const QString kNoRow = QStringLiteral("XXXYYYZZZ");
const QString kRightField = QStringLiteral("操作权限");
} // namespace

TczszForm::TczszForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("czszForm");
    DBGrid1->setDataSource(norviDMForm->ADODS_gzry);
    DBGrid2->setDataSource(norviDMForm->ADOQ_czqx);
    ApplyGridLook(DBGrid1, {GridLook::S1, GridLook::L});
    ApplyGridLook(DBGrid2, {GridLook::S1, GridLook::C});
    DBGrid2->setEditing(m_gridEditing);

    connect(DBGrid1, &DBGrid::cellClick, this, Guarded([this] { DBGrid1CellClick(); }));
    // Moving through the list with the keys must show the rights of the operator it stops on,
    // or a tick would land on the operator shown rather than the one highlighted.
    connect(norviDMForm->ADODS_gzry, &Dataset::currentChanged, this, Guarded([this] { listMoved(); }));
    connect(DBGrid2, &DBGrid::cellClick, this,
            [this](int column) { RunGuarded([&] { DBGrid2CellClick(column); }); });
    connect(DBGrid2, &DBGrid::colEnter, this, [this](int column) { DBGrid2ColEnter(column); });
    connect(DBGrid2, &DBGrid::colExit, this, [this](int column) { DBGrid2ColExit(column); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

QString TczszForm::currentOperator() const {
    Dataset *list = norviDMForm->ADODS_gzry;
    if (!list->isActive() || list->isEmpty()) return kNoRow;
    return list->fieldByName("操作人员").asString();
}

int TczszForm::rightColumn() const {
    return DBGrid2->columnIndex(kRightField);
}

void TczszForm::applyOperatorLayout() {
    if (DBGrid1->columnCount() == 0) return;
    DBGridColumn &c = DBGrid1->columnByField("操作人员");
    c.width = 80;
    c.titleAlignment = Qt::AlignCenter;
    DBGrid1->applyColumns();
}

void TczszForm::applyRightsLayout() {
    if (DBGrid2->columnCount() == 0) return;
    for (DBGridColumn &c : DBGrid2->columns()) {
        c.titleAlignment = Qt::AlignCenter;
        // Only the tick is changed here: renaming a right in place would cut the operator off it.
        c.readOnly = c.fieldName.compare(kRightField, Qt::CaseInsensitive) != 0;
    }
    DBGrid2->column(0).visible = false;
    DBGrid2->columnByField("系统功能类别").width = 120;
    DBGrid2->columnByField("系统功能名称").width = 150;
    DBGrid2->columnByField(kRightField).width = 80;
    DBGrid2->applyColumns();
}

void TczszForm::SendRights() {
    Dataset *q = norviDMForm->ADOQ_czqx;
    if (q->isActive()) q->updateBatch();
}

void TczszForm::openRightsFor(const QString &czry) {
    Dataset *q = norviDMForm->ADOQ_czqx;
    // A failed send leaves the ticks in the grid (DbError ends the command here).
    SendRights();
    q->close();
    m_shown = QString();
    q->setParam("czry", czry);
    q->open();
    m_shown = czry;
    // No standing edit state: each tick edits and posts its own row into the batch.
    applyRightsLayout();
}

void TczszForm::ReopenRights() {
    openRightsFor(currentOperator());
}

void TczszForm::OpenState() {
    Dataset *list = norviDMForm->ADODS_gzry;
    {
        const QScopedValueRollback busy(m_busy, true);
        list->close();
        list->open();
    }
    applyOperatorLayout();
    ReopenRights();
}

void TczszForm::DBGrid1CellClick() {
    Dataset *list = norviDMForm->ADODS_gzry;
    if (!list->isActive() || list->isEmpty()) return;
    ReopenRights();
}

void TczszForm::listMoved() {
    // Whatever moved the highlight (a click, a right click, a press released elsewhere, the keys),
    // the ticks shown must be the highlighted operator's.
    if (m_busy || currentOperator() == m_shown) return;
    try {
        ReopenRights();
    } catch (...) {
        // Unsent ticks stay with the operator they were made for, and so does the highlight.
        Dataset *list = norviDMForm->ADODS_gzry;
        if (norviDMForm->ADOQ_czqx->isActive() && list->isActive()) {
            const QScopedValueRollback busy(m_busy, true);
            list->locate("操作人员", m_shown);
        }
        throw;
    }
}

void TczszForm::DBGrid2CellClick(int column) {
    Dataset *q = norviDMForm->ADOQ_czqx;
    if (column < 0 || column != rightColumn() || !q->isActive() || q->isEmpty()) return;
    const Field f = q->fieldByName(kRightField);
    q->edit();
    f.setValue(!f.asBoolean());
    q->post();
}

void TczszForm::DBGrid2ColEnter(int column) {
    if (column < 0 || column != rightColumn()) return;
    // A click on the yes/no column toggles the tick instead of opening an editor.
    m_gridEditing = DBGrid2->editing();
    DBGrid2->setEditing(false);
}

void TczszForm::DBGrid2ColExit(int column) {
    if (column < 0 || column != rightColumn()) return;
    DBGrid2->setEditing(m_gridEditing);
}

void TczszForm::BitBtn1Click() {
    gzrysingleForm->Edit1->clear();
    gzrysingleForm->Edit2->clear();
    gzrysingleForm->Edit3->clear();
    ShowModal(gzrysingleForm);
}

void TczszForm::BitBtn2Click() {
    Dataset *list = norviDMForm->ADODS_gzry;
    if (!list->isActive() || list->isEmpty()) return;
    if (!AskOkCancel("确定删除该工作人员吗？", "删除")) return;
    SendRights();
    const QString czry = currentOperator();
    {
        const QScopedValueRollback busy(m_busy, true);
        // The operator and all of his rights go together or not at all.
        Transaction tx(norviDMForm->mainADOC);
        Dataset *q = norviDMForm->ADOQ_change;
        q->close();
        q->setSql("delete from [工作人员操作权限] where [操作人员]=:czry");
        q->setParam("czry", czry);
        q->execSql();
        list->deleteRecord();
        try {
            tx.commit();
        } catch (...) {
            list->requery(); // the row is back in the table, so back in the list
            throw;
        }
    }
    ReopenRights();
}

void TczszForm::FormClose() {
    Dataset *q = norviDMForm->ADOQ_czqx;
    if (q->isActive()) q->updateBatch();
    q->close();
    m_shown = QString();
    const QScopedValueRollback busy(m_busy, true);
    norviDMForm->ADODS_gzry->close();
}

void TczszForm::done(int r) {
    // A failed send keeps the window open with its ticks, so that nothing is lost unseen.
    bool closed = false;
    RunGuarded([&] {
        FormClose();
        closed = true;
    });
    if (closed) QDialog::done(r);
}

void ShowRightsEditor() {
    czszForm->OpenState();
    ShowModal(czszForm);
}

void OpenRightsEditor() {
    if (CheckOperatorRight("操作权限")) ShowRightsEditor();
}
