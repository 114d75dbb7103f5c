/*
 * Turns the choices in a query dialog into one filter and sets it on the shared members dataset
 * ADODS_hyxx. prepare() puts the controls back to "no condition" before a showing; BitBtn1Click()
 * takes the result of chosenFilter() and applies it, while a cancel leaves the dataset untouched.
 */
#include "members/gjcx.h"

#include "core/norviDM.h"
#include "platform/db/filter.h"
#include "platform/sys/clock.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"

TgjcxForm *gjcxForm = nullptr;

double FilterBoxNumber(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is no number counts as 0 too: " 12.5 " gives 12.5, "abc" gives 0.
    return ok ? v : 0;
}

namespace {
const QStringList kCompare = {QStringLiteral("不选择"), QStringLiteral(">="), QStringLiteral("<=")};

// `op` is an index into kCompare: 1 is ">=", anything else is taken as "<=". The caller has to
// keep out 0, the entry for no choice.
Filter compared(const QString &field, int op, double value) {
    return Filter::condition(field, op == 1 ? Filter::GreaterEqual : Filter::LessEqual, value);
}

void add(Filter &f, const Filter &part) {
    // The first part is taken alone, so an empty filter is never joined with "and".
    f = f.isEmpty() ? part : (f && part);
}
} // namespace

TgjcxForm::TgjcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("gjcxForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ComboBox2->addItems({"所有状态", "可用", "停用"});
    ComboBox3->addItems(kCompare);
    ComboBox4->addItems(kCompare);
    InstallWholeNumberKeyFilter(Edit1);
    InstallAmountKeyFilter(Edit2);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TgjcxForm::prepare() {
    ComboBox1->clear();
    ComboBox1->addItem("所有等级");
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select [会员等级] from [会员等级]");
    list->open();
    for (list->first(); !list->eof(); list->next())
        ComboBox1->addItem(list->fields(0).asString());
    list->close();
    for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        c->setCurrentIndex(0);
    Edit1->setText("0");
    Edit2->setText("0");
    DateEdit1->setDate(Today());
    DateEdit2->setDate(Today());
    CheckBox1->setChecked(false);
}

Filter TgjcxForm::chosenFilter() const {
    Filter f;
    // Index 0 of each combo box is its "no condition" entry, so only a higher index adds a part.
    if (ComboBox1->currentIndex() > 0) add(f, Filter::eq("会员等级", ComboBox1->currentText()));
    if (ComboBox2->currentIndex() > 0) add(f, Filter::eq("当前状态", ComboBox2->currentText()));
    if (ComboBox3->currentIndex() > 0)
        add(f, compared("当前积分", ComboBox3->currentIndex(), FilterBoxNumber(Edit1->text())));
    if (ComboBox4->currentIndex() > 0)
        add(f, compared("储值卡余额", ComboBox4->currentIndex(), FilterBoxNumber(Edit2->text())));
    if (CheckBox1->isChecked()) {
        // Both days whole: an expiry at any time of the last day is inside.
        add(f, Filter::isFalse("永久会员") &&
                   Filter::condition("有效日期", Filter::GreaterEqual, DateEdit1->dayStart()) &&
                   Filter::condition("有效日期", Filter::LessEqual, DateEdit2->dayEnd()));
    }
    return f;
}

void TgjcxForm::BitBtn1Click() {
    // An emptied box shows the 0 that FilterBoxNumber() would read from it.
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    if (Edit2->text().trimmed().isEmpty()) Edit2->setText("0");
    const Filter f = chosenFilter();
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->setFiltered(false);
    ds->setFilter(f);
    // With nothing chosen, filtering stays off and any filter set earlier is gone.
    ds->setFiltered(!f.isEmpty());
    accept();
}

void TgjcxForm::BitBtn2Click() {
    reject();
}
