#include "reports/entrywindow.h"

#include "core/norviDM.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/messages.h"
#include "reports/cwzhgl.h"
#include "reports/financebook.h"
#include "reports/fyxm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

bool SaveFinanceEntry(const EntryBoxes &b, const QString &type, const QDate &start, const QDate &end) {
    const double amount = RoundCents(b.amount->value());
    if (Cents(amount) == 0) {
        ShowMessage("金额不能为零！", MsgIcon::Error);
        b.amount->setFocus();
        return false;
    }
    // an entry must name its item, or it would count under no item type
    if (b.item->currentText().trimmed().isEmpty()) {
        ShowMessage("名称不能为空！", MsgIcon::Error);
        b.item->setFocus();
        return false;
    }
    {
        // the entry and the summary that shows it land together
        Transaction tr(norviDMForm->mainADOC);
        BookFinanceEntry(
            FinanceEntry{b.item->currentText(), type, amount, b.handler->currentText(), b.remark->text()});
        if (cwzhglForm) {
            {
                // the summary now holds every type: the type list says so
                const QSignalBlocker block(cwzhglForm->ComboBox1);
                cwzhglForm->ComboBox1->setCurrentIndex(0);
            }
            cwzhglForm->RebuildEntrySummary(start, end, kAllItems);
        } else {
            BuildEntrySummary(start, end, kAllItems);
        }
        tr.commit();
    }
    return true;
}

void OpenItemTypes(const QString &type) {
    Dataset *types = type == kExpense ? norviDMForm->ADODS_fyxm : norviDMForm->ADODS_srxm;
    fyxmForm->DBGrid1->setDataSource(types);
    types->close();
    types->open();
    fyxmForm->layOutGrid();
    fyxmForm->Edit1->clear();
    fyxmForm->Edit2->clear();
    fyxmForm->lxms = type == kExpense ? 1 : 2;
    ShowModal(fyxmForm);
}
