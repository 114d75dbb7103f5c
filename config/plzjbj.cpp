/*
 * Creates a run of tables in [包间信息] from a first and last number, an optional mark, a room type
 * and an area. The dialog's prepare method resets the boxes; BitBtn1Click checks the range and
 * hands it to InsertBatchTables, which skips numbers already in use and commits the rest together.
 * The grid dataset ADODS_bjxx is closed during the insert and reopened on success or database
 * error.
 */
#include "config/plzjbj.h"

#include "config/bjlx.h"
#include "config/xtsz.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TplzjbjForm *plzjbjForm = nullptr;

// With mark "A" and n = 7 this gives "A7" when the mark goes before and "7A" when it goes after.
// Numbers are not padded with zeros, and an empty mark leaves the bare digits.
QString BatchTableNumber(const QString &mark, qint64 n, bool markBefore) {
    const QString digits = QString::number(n);
    return markBefore ? mark + digits : digits + mark;
}

// Both ends are included. For mark "A" placed before, range 1 to 3 and an existing "A2", it
// inserts "A1" and "A3" and returns 1.
int InsertBatchTables(const QString &mark, qint64 first, qint64 last, bool markBefore,
                      const QString &roomType, const QString &area) {
    int skipped = 0;
    Transaction tx(norviDMForm->mainADOC);
    // The lookup and the insert use separate datasets, so the lookup keeps its own SQL while
    // ADOQ_change is given the insert.
    Dataset *find = norviDMForm->ADOQ_bjxxcth;
    Dataset *q = norviDMForm->ADOQ_change;
    for (qint64 n = first; n <= last; ++n) {
        const QString number = BatchTableNumber(mark, n, markBefore);
        // A number the venue already uses would put two icons of one name on the board.
        find->close();
        find->setParam("cth", number);
        find->open();
        const bool exists = !find->isEmpty();
        find->close();
        if (exists) {
            ++skipped;
            continue;
        }
        q->close();
        q->setSql("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values "
                  "(:cth,:bjlx,:bjzt,:szqy)");
        q->setParam("cth", number);
        q->setParam("bjlx", roomType);
        q->setParam("bjzt", QStringLiteral("可供"));
        q->setParam("szqy", area);
        q->execSql();
    }
    // The commit comes only after the whole loop. An exception on the way skips it, so a batch is
    // not left half stored.
    tx.commit();
    return skipped;
}

TplzjbjForm::TplzjbjForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("plzjbjForm");
    InstallWholeNumberKeyFilter(Edit1);
    InstallWholeNumberKeyFilter(Edit2);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TplzjbjForm::prepare() {
    FillRoomTypeList(ComboBox1);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    RadioButton1->setChecked(true);
}

void TplzjbjForm::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty()) {
        ShowMessage("起始编号不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        ShowMessage("终止编号不能为空！", MsgIcon::Error);
        Edit2->setFocus();
        return;
    }
    const qint64 first = WholeNumberText(Edit1->text());
    const qint64 last = WholeNumberText(Edit2->text());
    // This test has to precede the size limit: a reversed range such as 10 to 5 gives a count of
    // -4, which would pass that limit.
    if (last < first) {
        ShowMessage("起始编号不能大于终止编号！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    // Each table is a row and an icon: a typing slip of a few digits must not fill the disk.
    if (last - first + 1 > kMaxBatchTables) {
        // The count includes both ends: 1 to 1000 is exactly 1000 tables and passes, while 1 to
        // 1001 is refused.
        ShowMessage(QStringLiteral("一次最多只能添加%1个餐台！").arg(kMaxBatchTables), MsgIcon::Warning);
        Edit2->setFocus();
        return;
    }
    const QString mark = Edit3->text().trimmed();
    const bool before = RadioButton1->isChecked();
    const QString roomType = ComboBox1->currentText().trimmed();
    const QString area = Edit4->text().trimmed();

    norviDMForm->ADODS_bjxx->close();
    // Saved or not, the grid shows the tables the database holds.
    auto reopenGrid = [] {
        if (xtszForm)
            xtszForm->reopenGrid(xtszForm->DBGrid2);
        else
            norviDMForm->ADODS_bjxx->open();
    };
    int skipped = 0;
    try {
        skipped = InsertBatchTables(mark, first, last, before, roomType, area);
    } catch (const DbError &) {
        reopenGrid();
        // The grid is restored first, then the error goes on to the caller, so the dialog is not
        // accepted and the entries stay in their boxes.
        throw;
    }
    reopenGrid();
    // The board is refilled only once the batch is committed, and with a single call for the room
    // type all its tables share.
    RefillBoardPage(roomType);
    if (skipped > 0)
        ShowMessage(QStringLiteral("有%1个餐台号已经存在，没有重复添加！").arg(skipped), MsgIcon::Warning);
    accept();
}

void TplzjbjForm::BitBtn2Click() {
    reject();
}
