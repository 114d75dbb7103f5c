/*
 * Issues a run of numbered vouchers or edits a single one from the same dialog. prepareAdd or
 * prepareChange has to run before the dialog is shown: they fill the boxes and set xzbz and bh,
 * which tell BitBtn1Click whether to insert a range or update one row. For a range the typed text
 * goes through ParseVoucherRange, and IssueVouchers writes only when that check came out Ok. Both
 * kinds of save run through saveAndReopen, so an existing register window follows them.
 */
#include "frontdesk/ffdjq.h"

#include "core/posting.h"
#include "core/norviDM.h"
#include "frontdesk/djqgl.h"
#include "frontdesk/kcwm.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TffdjqForm *ffdjqForm = nullptr;

namespace {
// Digits only (the boxes let nothing else in); past the column's range, or too long to read, is
// out of range.
bool readNumber(const QString &text, qint64 *out) {
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    // Leading zeros are dropped so that the length test below measures the value: "000000001200"
    // is read as 1200. One digit is kept, so "000" is 0.
    QString digits = t;
    while (digits.size() > 1 && digits.startsWith('0'))
        digits.remove(0, 1);
    // The greatest number allowed has ten digits, so anything longer is refused before conversion;
    // ten digits can still be too large and are compared below.
    if (digits.size() > 10) return false;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok || v > kMaxVoucherNumber) return false;
    *out = v;
    return true;
}

// The register is read again with the saved rows before they are committed, so that nothing after
// the commit can fail; after a failure it shows what is stored.
void saveAndReopen(const std::function<void()> &writes) {
    PostAndShow(writes, [] {
        if (djqglForm) djqglForm->reopenRegister();
    });
}
} // namespace

// The first failing check decides the result, and the ends are compared only once both have been
// read. 1 to 100000 passes, 1 to 100001 is TooMany.
VoucherRange ParseVoucherRange(const QString &startText, const QString &endText) {
    VoucherRange r;
    if (startText.trimmed().isEmpty()) {
        r.check = VoucherRange::NoStart;
        return r;
    }
    if (endText.trimmed().isEmpty()) {
        r.check = VoucherRange::NoEnd;
        return r;
    }
    if (!readNumber(startText, &r.start) || !readNumber(endText, &r.end)) {
        r.check = VoucherRange::OutOfRange;
        return r;
    }
    if (r.end < r.start)
        r.check = VoucherRange::StartAboveEnd;
    else if (r.end - r.start + 1 > kMaxVouchersAtOnce)
        r.check = VoucherRange::TooMany;
    return r;
}

// Looks for a number already taken, then inserts one row per number, both inside one transaction.
// The recursive query starts at the first number and adds 1 while below the last: 999 to 1001
// yields 999, 1000 and 1001. After a return of 0, `issuedBefore` tells a taken number from a range
// that failed its check.
qint64 IssueVouchers(const VoucherRange &range, double faceValue, const QDateTime &issued,
                     const QString &validity, const QString &note, qint64 *issuedBefore) {
    if (issuedBefore) *issuedBefore = -1;
    if (range.check != VoucherRange::Ok) return 0;
    Connection *conn = norviDMForm->mainADOC;
    Transaction tx(conn);
    // a voucher number stands for one voucher: a range that holds one already issued writes nothing
    const QVariant taken =
        conn->scalar("select [代金券编号] from [代金券] where [代金券编号]>=:first and [代金券编号]<=:last "
                     "order by [代金券编号] limit 1",
                     {{"first", range.start}, {"last", range.end}});
    // The lowest taken number is reported: with 1000 and 1001 in the register, a range of 999 to
    // 1005 gives 1000. This return comes before the insert, so there is nothing to commit.
    if (taken.isValid()) {
        if (issuedBefore) *issuedBefore = taken.toLongLong();
        return 0;
    }
    // One statement writes the whole range, in number order: the numbers come from the range's
    // ends, bound as values, never from typed text.
    conn->execute("insert into [代金券] ([代金券编号],[票面金额],[发放时间],[是否有效],[说明]) "
                  "with recursive [号](n) as (select :first union all select n+1 from [号] where n<:last) "
                  "select n,:pmje,:ffsj,:sfyx,:sm from [号]",
                  {{"first", range.start},
                   {"last", range.end},
                   {"pmje", RoundCents(faceValue)},
                   {"ffsj", issued},
                   {"sfyx", validity},
                   {"sm", note}});
    tx.commit();
    return range.count();
}

TffdjqForm::TffdjqForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ffdjqForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    ComboBox1->addItems({"有效", "无效"});
    // BitBtn1Click answers OutOfRange with a message about size alone, which fits as long as these
    // filters keep other characters out.
    InstallWholeNumberKeyFilter(Edit1);
    InstallWholeNumberKeyFilter(Edit2);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TffdjqForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setCurrentIndex(ComboBox1->findText("有效"));
    CurrencyEdit1->setValue(0);
    // One reading of the clock serves both boxes; two readings could straddle midnight and pair
    // the old date with the new time.
    const QDateTime now = Now();
    DateEdit1->setDate(now.date());
    MaskEdit1->setTime(now.time());
    // prepareChange disables this box, so it has to be enabled again when the same dialog is next
    // used for issuing.
    Edit1->setEnabled(true);
    xzbz = true;
    bh = 0;
}

void TffdjqForm::prepareChange(Dataset *row) {
    Edit1->setText(QString::number(row->fieldByName("代金券编号").asInteger()));
    Edit2->clear();
    Edit3->setText(row->fieldByName("说明").asString());
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->fieldByName("是否有效").asString()));
    CurrencyEdit1->setValue(row->fieldByName("票面金额").asFloat());
    const QDateTime issued = row->fieldByName("发放时间").asDateTime();
    DateEdit1->setDate(issued.date());
    MaskEdit1->setTime(issued.time());
    Edit1->setEnabled(false);
    xzbz = false;
    // 编号 is the key the update uses, a different column from the voucher number shown in Edit1. It
    // is copied here so that the save does not depend on where the dataset stands by then.
    bh = row->fieldByName("编号").asInteger();
}

void TffdjqForm::BitBtn1Click() {
    const double value = CurrencyEdit1->value();
    const QDateTime issued(DateEdit1->date(), MaskEdit1->time());
    const QString validity = ComboBox1->currentText().trimmed();
    if (xzbz) {
        const VoucherRange range = ParseVoucherRange(Edit1->text(), Edit2->text());
        // Each failing case returns with the dialog still open and the focus on the box to
        // correct, so the code after the switch works on a checked range.
        switch (range.check) {
        case VoucherRange::NoStart:
            ShowMessage("代金券起始编号不能为空！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        case VoucherRange::NoEnd:
            ShowMessage("代金券终止编号不能为空！", MsgIcon::Error);
            Edit2->setFocus();
            return;
        case VoucherRange::OutOfRange:
            ShowMessage("代金券编号不能大于" + QString::number(kMaxVoucherNumber) + "！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        case VoucherRange::StartAboveEnd:
            ShowMessage("代金券起始编号不能大于终止编号！", MsgIcon::Warning);
            Edit1->setFocus();
            return;
        case VoucherRange::TooMany:
            ShowMessage("一次最多只能发放" + QString::number(kMaxVouchersAtOnce) + "张代金券！",
                        MsgIcon::Warning);
            Edit2->setFocus();
            return;
        case VoucherRange::Ok:
            break;
        }
        if (Cents(value) == 0) {
            ShowMessage("票面金额不能为零！", MsgIcon::Error);
            CurrencyEdit1->setFocus();
            return;
        }
        QString note = Edit3->text().trimmed();
        if (note.isEmpty()) note = QStringLiteral("*");
        qint64 issuedBefore = -1;
        saveAndReopen([&] { IssueVouchers(range, value, issued, validity, note, &issuedBefore); });
        // The save fills issuedBefore by reference. 0 can be typed as a voucher number, hence -1
        // for none and a test that includes 0.
        if (issuedBefore >= 0) {
            ShowMessage("代金券编号" + QString::number(issuedBefore) + "已经发放，不能重复发放！",
                        MsgIcon::Warning);
            Edit1->setFocus();
            return;
        }
    } else {
        if (Cents(value) == 0) {
            ShowMessage("票面金额不能为零！", MsgIcon::Error);
            CurrencyEdit1->setFocus();
            return;
        }
        saveAndReopen([&] {
            norviDMForm->mainADOC->execute(
                "update [代金券] set [票面金额]=:pmje,[发放时间]=:ffsj,[是否有效]=:sfyx,[说明]=:sm where "
                "[编号]=:bh",
                {{"pmje", RoundCents(value)},
                 {"ffsj", issued},
                 {"sfyx", validity},
                 {"sm", Edit3->text().trimmed()},
                 {"bh", bh}});
        });
    }
    // Reached after either kind of save; an exception leaving the save skips it, and the dialog
    // stays open with what was typed.
    accept();
}

void TffdjqForm::BitBtn2Click() {
    reject();
}
