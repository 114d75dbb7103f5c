/*
 * Edits one billing type with its one to four time segments and stores both in a single
 * transaction. prepareAdd or prepareChange must run before the dialog is shown: they fill the
 * boxes and set tjbz, which BitBtn1Click later reads to choose between insert and update. In
 * between, the list handlers keep the day covered without gaps: a segment starts where the one
 * before it ends, and the last one ends at 24. A segment's enabled panel is the record that it
 * takes part, and saving counts the panels to know how many rows to write.
 */
#include "config/bjjflx.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TbjjflxForm *bjjflxForm = nullptr;

namespace {
// These texts are stored in the type's row, and prepareChange compares the stored text with
// kByWholeUnit. Changing that constant would make types already saved that way open as billed by
// time slice.
const QString kByTimeSlice = QStringLiteral("按时间片");
const QString kByWholeUnit = QStringLiteral("按计费单位");
} // namespace

// Only the first two characters of each time are kept: "08:00:00", "18:00:00", "2", "30" gives
// "08-18点每2小时30元;". Hours and price go in as typed, without conversion to numbers, and an empty
// list gives an empty text.
QString BillingUnitText(const QVector<BillingSegmentEntry> &segments) {
    QString text;
    for (const BillingSegmentEntry &s : segments)
        text += s.start.left(2) + "-" + s.end.left(2) + "点每" + s.hours + "小时" + s.price + "元;";
    return text;
}

TbjjflxForm::TbjjflxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("bjjflxForm");
    for (QLineEdit *e : {Edit2, Edit11, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
        InstallWholeNumberKeyFilter(e);
    InstallEnterAsTab(this);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    // The cap box follows its check box also when the window itself sets it.
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Change(); }));
    // `clicked` does not fire on setChecked. CheckBox2Click and CheckBox3Click untick each other,
    // so with `toggled` ticking one would run the other's handler, which would untick the first
    // again.
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::clicked, this, Guarded([this] { CheckBox3Click(); }));
    connect(RadioButton1, &QRadioButton::clicked, this, Guarded([this] { RadioButton1Click(); }));
    connect(RadioButton2, &QRadioButton::clicked, this, Guarded([this] { RadioButton2Click(); }));
    connect(Edit11, &QLineEdit::editingFinished, this, Guarded([this] { Edit11Exit(); }));
    // `activated` is the operator's pick only; the window's own selections do not run the rules.
    connect(ComboBox2, &QComboBox::activated, this, Guarded([this] { ComboBox2Change(); }));
    connect(ComboBox3, &QComboBox::activated, this, Guarded([this] { ComboBox3Change(); }));
    connect(ComboBox4, &QComboBox::activated, this, Guarded([this] { ComboBox4Change(); }));
    connect(ComboBox5, &QComboBox::activated, this, Guarded([this] { ComboBox5Change(); }));
    connect(ComboBox6, &QComboBox::activated, this, Guarded([this] { ComboBox6Change(); }));
    connect(ComboBox7, &QComboBox::activated, this, Guarded([this] { ComboBox7Change(); }));
}

// This and the four lookups below take n from 1 to 4 and do not check it; any other value reads
// outside the array.
QWidget *TbjjflxForm::segmentRow(int n) const {
    QWidget *rows[] = {Panel1, Panel2, Panel3, Panel4};
    return rows[n - 1];
}
QComboBox *TbjjflxForm::startList(int n) const {
    QComboBox *lists[] = {ComboBox1, ComboBox3, ComboBox5, ComboBox7};
    return lists[n - 1];
}
QComboBox *TbjjflxForm::endList(int n) const {
    QComboBox *lists[] = {ComboBox2, ComboBox4, ComboBox6, ComboBox8};
    return lists[n - 1];
}
QLineEdit *TbjjflxForm::hourBox(int n) const {
    QLineEdit *boxes[] = {Edit3, Edit5, Edit7, Edit9};
    return boxes[n - 1];
}
QLineEdit *TbjjflxForm::priceBox(int n) const {
    QLineEdit *boxes[] = {Edit4, Edit6, Edit8, Edit10};
    return boxes[n - 1];
}

bool TbjjflxForm::segmentPresent(int n) const {
    // Segment 1 cannot be removed; for the others the panel's enabled state is the only record, so
    // enabling or disabling a panel for another purpose would change what is saved.
    return n == 1 || segmentRow(n)->isEnabled();
}

// In the six lists between the first start and the last end, the index is the hour itself, so
// index 8 means 08:00. The two outer lists have a fixed hour, which the index does not give.
int TbjjflxForm::hourOf(QComboBox *list) const {
    if (list->currentIndex() < 0) return -1;
    if (list == ComboBox8) return 24; // its one entry is "24:00:00"
    if (list == ComboBox1) return 0;
    return list->currentIndex();
}

// The two fixed lists select their first entry whatever hour is passed, so setHour(ComboBox8, 24)
// picks index 0. For the other lists the hour must be a valid index.
void TbjjflxForm::setHour(QComboBox *list, int hour) {
    if (list == ComboBox1 || list == ComboBox8)
        list->setCurrentIndex(0);
    else
        list->setCurrentIndex(hour);
}

// Reads the end of segment n - 1, so n is at least 2 and that end must be set first. With segment
// 1 ending at 12, addSegment(2) gives 12 to 24. Hours and price of the row are left as they are.
void TbjjflxForm::addSegment(int n) {
    segmentRow(n)->setEnabled(true);
    setHour(startList(n), hourOf(endList(n - 1)));
    setHour(endList(n), 24);
}

// Clears the texts too, so values typed for a dropped segment do not come back when it is added
// again.
void TbjjflxForm::dropSegment(int n) {
    segmentRow(n)->setEnabled(false);
    startList(n)->setCurrentIndex(-1);
    endList(n)->setCurrentIndex(-1);
    hourBox(n)->clear();
    priceBox(n)->clear();
}

// Leaves the panel of segment 1 enabled but its lists without selection; the caller has to choose
// its hours.
void TbjjflxForm::clearSegments() {
    for (int n = 1; n <= 4; ++n) {
        startList(n)->setCurrentIndex(-1);
        endList(n)->setCurrentIndex(-1);
        hourBox(n)->clear();
        priceBox(n)->clear();
        if (n > 1) segmentRow(n)->setEnabled(false);
    }
}

void TbjjflxForm::prepareAdd() {
    Edit1->clear();
    Edit1->setEnabled(true);
    Edit2->setText("1");
    Edit11->setText("10");
    clearSegments();
    // A new type starts as one segment from 0 to 24.
    ComboBox1->setCurrentIndex(0);
    setHour(ComboBox2, 24);
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        b->setChecked(false);
    RadioButton1->setChecked(true);
    // Unticking CheckBox1 runs CheckBox1Change only if it was ticked, so the cap is zeroed and
    // disabled here for the case where it was already off.
    CurrencyEdit1->setValue(0);
    CurrencyEdit1->setEnabled(false);
    CurrencyEdit2->setValue(0);
    Edit11->setEnabled(true);
    CheckBox4->setEnabled(true);
    CheckBox5->setEnabled(true);
    tjbz = true;
}

void TbjjflxForm::prepareChange(Dataset *row) {
    const QString name = row->fieldByName("计费类型").asString();
    Edit1->setText(name);
    Edit2->setText(QString::number(row->fieldByName("进店后多久开始计费(分钟)").asInteger()));
    // Has to come before the cap amount is loaded: if this unticks the box, CheckBox1Change sets
    // the amount to 0 and would wipe the stored value.
    CheckBox1->setChecked(row->fieldByName("费用封顶").asBoolean());
    CurrencyEdit1->setValue(row->fieldByName("封顶金额").asFloat());
    CurrencyEdit2->setValue(row->fieldByName("进店后金额").asFloat());
    CheckBox2->setChecked(row->fieldByName("费用取整").asBoolean());
    CheckBox3->setChecked(row->fieldByName("四舍五入").asBoolean());
    CheckBox4->setChecked(row->fieldByName("全额收取").asBoolean());
    CheckBox5->setChecked(row->fieldByName("半小时收取").asBoolean());
    Edit11->setText(QString::number(row->fieldByName("计费时间片(分钟)").asInteger()));
    // Any other stored text, an empty one included, selects the time slice method.
    if (row->fieldByName("不足计费单位的计费方法").asString() == kByWholeUnit)
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);

    // The loop below fills only the stored segments, so rows left from an earlier opening must be
    // emptied first.
    clearSegments();
    // Segments in the order they were written: first segment first.
    Dataset *q = norviDMForm->ADOQ_jfsjdxx;
    q->close();
    q->setParam("jflx", name);
    q->open();
    int n = 1;
    // Stops after four segments, the number of rows the window has.
    for (q->first(); !q->eof() && n <= 4; q->next(), ++n) {
        if (n > 1) segmentRow(n)->setEnabled(true);
        const int from = int(q->fieldByName("时间1").asInteger());
        const int to = int(q->fieldByName("时间2").asInteger());
        // Hours outside 0 to 24 leave the list without selection. The first start and the fourth
        // end skip the check because their lists have one fixed entry and setHour ignores the
        // value.
        if (n == 1 || (from >= 0 && from <= 24)) setHour(startList(n), from);
        if (n == 4 || (to >= 0 && to <= 24)) setHour(endList(n), to);
        hourBox(n)->setText(QString::number(q->fieldByName("小时基数").asInteger()));
        priceBox(n)->setText(FloatToStr(q->fieldByName("小时金额").asFloat()));
    }
    q->close();

    // The name is the key by which saving finds the type and its segments, so it cannot be edited
    // here.
    Edit1->setEnabled(false);
    CurrencyEdit1->setEnabled(CheckBox1->isChecked());
    // setChecked does not fire `clicked`, so RadioButton1Click and RadioButton2Click have not run
    // and the boxes are enabled or disabled here.
    const bool bySlice = RadioButton1->isChecked();
    Edit11->setEnabled(bySlice);
    CheckBox4->setEnabled(bySlice);
    CheckBox5->setEnabled(bySlice);
    tjbz = false;
}

void TbjjflxForm::CheckBox1Change() {
    CurrencyEdit1->setEnabled(CheckBox1->isChecked());
    if (!CheckBox1->isChecked()) CurrencyEdit1->setValue(0);
}

// The two rounding choices exclude each other, but both may be off.
void TbjjflxForm::CheckBox2Click() {
    CheckBox3->setChecked(false);
}
void TbjjflxForm::CheckBox3Click() {
    CheckBox2->setChecked(false);
}

void TbjjflxForm::RadioButton1Click() {
    Edit11->setEnabled(true);
    CheckBox4->setEnabled(true);
    CheckBox5->setEnabled(true);
}

void TbjjflxForm::RadioButton2Click() {
    Edit11->setEnabled(false);
    CheckBox4->setEnabled(false);
    CheckBox5->setEnabled(false);
    // Saving reads the ticks even from disabled boxes, so they are removed here. Edit11 keeps its
    // number, which is still saved.
    CheckBox4->setChecked(false);
    CheckBox5->setChecked(false);
}

void TbjjflxForm::Edit11Exit() {
    if (Edit11->text().isEmpty()) Edit11->setText("10");
}

// Keeps segment 1 at least one hour long and rebuilds what follows. Picking 8 gives 0 to 8 and 8
// to 24, picking 0 is raised to 1, and picking 24 leaves segment 1 alone. Segments 3 and 4 are
// dropped in each case.
void TbjjflxForm::ComboBox2Change() {
    int end = hourOf(ComboBox2);
    if (end <= 0) {
        end = 1;
        setHour(ComboBox2, end);
    }
    if (end == 24) {
        dropSegment(2);
        dropSegment(3);
        dropSegment(4);
        return;
    }
    addSegment(2);
    dropSegment(3);
    dropSegment(4);
}

// Limits the start to 1 to 23, so both segments keep at least one hour, and moves the end of
// segment 1 along. Picking 0 gives 0 to 1 and 1 to 24.
void TbjjflxForm::ComboBox3Change() {
    int start = hourOf(ComboBox3);
    if (start <= 0)
        start = 1;
    else if (start >= 24)
        start = 23;
    setHour(ComboBox3, start);
    setHour(ComboBox2, start);
    setHour(ComboBox4, 24);
    dropSegment(3);
    dropSegment(4);
}

void TbjjflxForm::ComboBox4Change() {
    const int start = hourOf(ComboBox3);
    int end = hourOf(ComboBox4);
    // An end at or before the start becomes one hour after it: with a start of 10, picking 9 gives
    // 11, and segment 3 then runs from 11 to 24.
    if (end <= start) {
        end = start + 1;
        setHour(ComboBox4, end);
    }
    if (end == 24) {
        dropSegment(3);
        dropSegment(4);
        return;
    }
    addSegment(3);
    dropSegment(4);
}

void TbjjflxForm::ComboBox5Change() {
    const int previousStart = hourOf(ComboBox3);
    // A list without selection counts as -1 and is raised to 1. With segment 2 starting at 8,
    // picking 14 gives 8 to 14 and 14 to 24, while picking 8 leaves segment 2 running from 8 to
    // 24.
    int start = qBound(1, hourOf(ComboBox5), 23);
    // A start that would not leave segment 2 at least one hour removes segment 3.
    if (start <= previousStart) {
        setHour(ComboBox4, 24);
        dropSegment(3);
        dropSegment(4);
        return;
    }
    setHour(ComboBox5, start);
    setHour(ComboBox4, start);
    setHour(ComboBox6, 24);
    dropSegment(4);
}

// Same rule as ComboBox4Change, one segment later: the end is at least start + 1, and an end
// before 24 opens segment 4.
void TbjjflxForm::ComboBox6Change() {
    const int start = hourOf(ComboBox5);
    int end = hourOf(ComboBox6);
    if (end <= start) {
        end = start + 1;
        setHour(ComboBox6, end);
    }
    if (end == 24) {
        dropSegment(4);
        return;
    }
    addSegment(4);
}

void TbjjflxForm::ComboBox7Change() {
    const int previousStart = hourOf(ComboBox5);
    const int start = qBound(1, hourOf(ComboBox7), 23);
    // Segment 3 would have no hour left, so segment 4 is dropped and segment 3 runs to 24.
    // Otherwise only the end of segment 3 moves, since segment 4 has a fixed end.
    if (start <= previousStart) {
        setHour(ComboBox6, 24);
        dropSegment(4);
        return;
    }
    setHour(ComboBox7, start);
    setHour(ComboBox6, start);
}

// Checks the input, reads all values, then writes. A failed check shows a message, puts the focus
// on the box concerned and returns with the dialog still open.
void TbjjflxForm::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage("计费类型不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // Only a new type can clash, as the name is locked when changing one.
    if (tjbz) {
        Dataset *q = norviDMForm->ADOQ_jflxxx;
        q->close();
        q->setParam("jflx", name);
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            ShowMessage("该计费类型已存在！", MsgIcon::Error);
            Edit1->setFocus();
            return;
        }
    }
    // Counts from segment 1 up to the first disabled panel: with panels 2 and 3 enabled the result
    // is 3.
    int present = 1;
    while (present < 4 && segmentPresent(present + 1))
        ++present;
    for (int n = 1; n <= present; ++n) {
        const QString hours = hourBox(n)->text().trimmed();
        // Zero hours are refused, whereas a price of zero passes.
        if (hours.isEmpty() || WholeNumberText(hours) == 0) {
            ShowMessage(QStringLiteral("时间段%1的计费单位不能为空或零！").arg(n), MsgIcon::Error);
            hourBox(n)->setFocus();
            return;
        }
        if (priceBox(n)->text().trimmed().isEmpty()) {
            ShowMessage(QStringLiteral("时间段%1的计费单价不能为空！").arg(n), MsgIcon::Error);
            priceBox(n)->setFocus();
            return;
        }
    }
    if (Edit2->text().trimmed().isEmpty()) Edit2->setText("0");
    for (int n = 1; n <= 4; ++n)
        if (priceBox(n)->text().trimmed().isEmpty()) priceBox(n)->setText("0");
    if (Edit11->text().trimmed().isEmpty()) Edit11->setText("10");

    // Every number is read before the first statement, so a bad one leaves the stored type whole.
    struct Segment {
        int from, to, hours;
        double price;
    };
    // `segments` holds the numbers for the segment table, `entries` the displayed texts for the
    // summary.
    QVector<Segment> segments;
    QVector<BillingSegmentEntry> entries;
    for (int n = 1; n <= present; ++n) {
        // The list index is stored, with no selection turned into 0. Segment 4's end list has a
        // single entry, so its end is stored as 0; prepareChange copes by ignoring the stored end
        // of a fourth row.
        segments.push_back({qMax(0, startList(n)->currentIndex()), qMax(0, endList(n)->currentIndex()),
                            WholeNumberText(hourBox(n)->text()), NumberText(priceBox(n)->text())});
        entries.push_back({startList(n)->currentText(), endList(n)->currentText(),
                           hourBox(n)->text().trimmed(), priceBox(n)->text().trimmed()});
    }
    const int slice = WholeNumberText(Edit11->text());
    const int delay = WholeNumberText(Edit2->text());
    const QString unitText = BillingUnitText(entries);

    // The keys are the parameter names of both the insert and the update below, so a column added
    // to one needs its key here and its place in the other.
    QVariantMap p{{"jflx", name},
                  {"jfdw", unitText},
                  {"jfsjp", slice},
                  {"ksjf", delay},
                  {"jdje", CurrencyEdit2->value()},
                  {"jfff", RadioButton1->isChecked() ? kByTimeSlice : kByWholeUnit},
                  {"fyfd", CheckBox1->isChecked()},
                  {"fdje", CurrencyEdit1->value()},
                  {"fyqz", CheckBox2->isChecked()},
                  {"sswr", CheckBox3->isChecked()},
                  {"qesq", CheckBox4->isChecked()},
                  {"bxssq", CheckBox5->isChecked()}};

    Dataset *grid = norviDMForm->ADODS_bjjflx;
    Dataset *q = norviDMForm->ADOQ_change;
    grid->close();
    // Saved or not, the grid shows the types the database holds.
    auto reopenGrid = [grid] {
        if (xtszForm)
            xtszForm->reopenGrid(xtszForm->DBGrid8);
        else
            grid->open();
    };
    try {
        // The type and its segments land together or not at all.
        Transaction tx(norviDMForm->mainADOC);
        q->close();
        if (tjbz) {
            q->setSql(
                "insert into [包间计费类型] ([计费类型],[计费单位(小时)],[计费时间片(分钟)],"
                "[进店后多久开始计费(分钟)],[进店后金额],[不足计费单位的计费方法],[费用封顶],[封顶金额],"
                "[费用取整],[四舍五入],[全额收取],[半小时收取]) values (:jflx,:jfdw,:jfsjp,:ksjf,:jdje,:jfff,"
                ":fyfd,:fdje,:fyqz,:sswr,:qesq,:bxssq)");
        } else {
            q->setSql("update [包间计费类型] set [计费单位(小时)]=:jfdw,[计费时间片(分钟)]=:jfsjp,"
                      "[进店后多久开始计费(分钟)]=:ksjf,[进店后金额]=:jdje,[不足计费单位的计费方法]=:jfff,"
                      "[费用封顶]=:fyfd,[封顶金额]=:fdje,[费用取整]=:fyqz,[四舍五入]=:sswr,[全额收取]=:qesq,"
                      "[半小时收取]=:bxssq where [计费类型]=:jflx");
        }
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q->setParam(it.key(), it.value());
        q->execSql();
        // The number of segments may have changed, so the old ones are deleted and the set is
        // written anew, first segment first.
        if (!tjbz) {
            q->close();
            q->setSql("delete from [计费时间段] where [计费类型]=:jflx");
            q->setParam("jflx", name);
            q->execSql();
        }
        for (const Segment &s : segments) {
            q->close();
            q->setSql("insert into [计费时间段] ([计费类型],[时间1],[时间2],[小时基数],[小时金额]) "
                      "values (:jflx,:sj1,:sj2,:xsjs,:xsje)");
            q->setParam("jflx", name);
            q->setParam("sj1", s.from);
            q->setParam("sj2", s.to);
            q->setParam("xsjs", s.hours);
            q->setParam("xsje", s.price);
            q->execSql();
        }
        tx.commit();
    } catch (const DbError &) {
        reopenGrid();
        // Passed on after the grid is back; accept() is not reached, so the dialog does not close
        // as saved.
        throw;
    }
    reopenGrid();
    accept();
}

void TbjjflxForm::BitBtn2Click() {
    reject();
}
