/*
 * Runs the members window: five grids, bound once to shared datasets of norviDMForm, with buttons
 * that reopen, filter, print or change what they show. OpenMembersWindow calls prepare, which
 * clears old filters and loads today's history before the window is shown; done clears and closes
 * the five datasets when it ends. A query on a history page goes through openPeriod, which drops
 * the old filter and reopens the set for the period in the boxes, then sets a filter if something
 * was typed or chosen, then calls layOutHistory. The member commands of page 1 check the
 * operator's right first and then hand over to another window or a posting function.
 */
#include "members/hygl.h"

#include "core/gridlook.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "members/dhspjlreport.h"
#include "members/grxfmxreport.h"
#include "members/hycz.h"
#include "members/hyczhzreport.h"
#include "members/hyxfqkreport.h"
#include "members/hyhk.h"
#include "members/hyxx.h"
#include "members/hyxxreport.h"
#include "members/hyzz.h"
#include "members/hyzzhzreport.h"
#include "members/memberpost.h"
#include "members/xgmm.h"
#include "members/xzdhsp.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

ThyglForm *hyglForm = nullptr;

namespace {
// Answers false for a null, closed or empty dataset alike, so a caller can read the fields of the
// current row right after it.
bool hasRows(Dataset *ds) {
    return ds && ds->isActive() && !ds->isEmpty();
}

struct Width {
    const char *field;
    int width;
};

// Finds columns by field name and skips a name the grid does not have. A column in neither list
// keeps its width and visibility, and nothing here makes a hidden column visible again.
void layOut(DBGrid *grid, std::initializer_list<Width> widths,
            std::initializer_list<const char *> hidden = {}) {
    for (const Width &w : widths) {
        const int i = grid->columnIndex(QString::fromUtf8(w.field));
        if (i >= 0) grid->column(i).width = w.width;
    }
    for (const char *h : hidden) {
        const int i = grid->columnIndex(QString::fromUtf8(h));
        if (i >= 0) grid->column(i).visible = false;
    }
    grid->centerAllTitles();
}

// Gives an empty name while there is no login form; reports then print their label without a name,
// and the super user check in SpeedButton20Click fails.
QString czry() {
    return LoginForm ? LoginForm->czry : QString();
}
} // namespace

// norviDMForm must exist before this window is built, because its datasets are bound to the grids
// here.
ThyglForm::ThyglForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("hyglForm");
    ComboBox2->addItems({"全部转帐记录", "转出记录", "转入记录"});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Each pair holds the menu text and the 结算状态 to filter by, the empty one standing for all
    // bills. The loop stores the actions in N1 to N6 by index, so order and number must match the
    // array below: a seventh pair would write past its end.
    const QList<QPair<QString, QString>> items = {{"所有帐单", ""},     {"结帐帐单", "已结帐"},
                                                  {"挂帐帐单", "挂帐"}, {"免费帐单", "免费"},
                                                  {"已退帐单", "退单"}, {"会员充值", "充值卡充值"}};
    QAction **actions[] = {&N1, &N2, &N3, &N4, &N5, &N6};
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = PopupMenu1->addAction(items[i].first);
        a->setObjectName(QString("N%1").arg(i + 1));
        *actions[i] = a;
        // Copied into the handler by value, since this local is gone by the time the menu is used.
        const QString status = items[i].second;
        connect(a, &QAction::triggered, this, Guarded([this, status] { billFilterChosen(status); }));
    }

    DBGrid *grids[] = {DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5};
    // Matched to the grids by index: members first, then bills, transfers, top-ups and
    // redemptions, which are pages 2 to 5 in layOutHistory and showToday.
    Dataset *sets[] = {norviDMForm->ADODS_hyxx, norviDMForm->ADOQ_hyxf, norviDMForm->ADOQ_hyzz,
                       norviDMForm->ADOQ_hycz, norviDMForm->ADOQ_dhspjl};
    for (int i = 0; i < 5; ++i) {
        grids[i]->setDataSource(sets[i]);
        grids[i]->setRowSelect(true);
        ApplyGridLook(grids[i], GridLook{GridLook::S1, GridLook::T});
        FitDocumentNumbers(grids[i]);
    }

    auto on = [this](QPushButton *b, void (ThyglForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(SpeedButton1, &ThyglForm::SpeedButton1Click);
    on(SpeedButton2, &ThyglForm::SpeedButton2Click);
    on(SpeedButton3, &ThyglForm::SpeedButton3Click);
    on(SpeedButton4, &ThyglForm::SpeedButton4Click);
    on(SpeedButton5, &ThyglForm::SpeedButton5Click);
    on(SpeedButton6, &ThyglForm::SpeedButton6Click);
    on(SpeedButton7, &ThyglForm::SpeedButton7Click);
    on(SpeedButton23, &ThyglForm::SpeedButton23Click);
    on(SpeedButton8, &ThyglForm::SpeedButton8Click);
    on(SpeedButton9, &ThyglForm::SpeedButton9Click);
    on(SpeedButton10, &ThyglForm::SpeedButton10Click);
    on(SpeedButton11, &ThyglForm::SpeedButton11Click);
    on(SpeedButton12, &ThyglForm::SpeedButton12Click);
    on(SpeedButton13, &ThyglForm::SpeedButton13Click);
    on(SpeedButton14, &ThyglForm::SpeedButton14Click);
    on(SpeedButton15, &ThyglForm::SpeedButton15Click);
    on(SpeedButton16, &ThyglForm::SpeedButton16Click);
    on(SpeedButton17, &ThyglForm::SpeedButton17Click);
    on(SpeedButton18, &ThyglForm::SpeedButton18Click);
    on(SpeedButton19, &ThyglForm::SpeedButton19Click);
    on(SpeedButton20, &ThyglForm::SpeedButton20Click);
    on(SpeedButton21, &ThyglForm::SpeedButton21Click);
    // This signal also fires when code changes the selection, which is why prepare blocks it while
    // filling the list.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox1Change(); }));
    // A double click takes the same way as the change button, so the right 修改会员 is checked here as
    // well.
    connect(DBGrid1, &DBGrid::dblClick, this, Guarded([this] { SpeedButton2Click(); }));
}

void ThyglForm::applyMembersLayout() {
    ApplyMembersGridLayout(DBGrid1);
}

void ApplyMembersGridLayout(DBGrid *grid) {
    // The fields in the second list lose only their columns; they stay in the dataset and can
    // still be read by name.
    layOut(grid,
           {{"会员编号", 65},
            {"会员姓名", 65},
            {"性别", 40},
            {"会员卡类型", 70},
            {"储值卡余额", 70},
            {"会员等级", 65},
            {"当前积分", 65},
            {"累计消费金额", 80},
            {"生日", 65},
            {"电话", 80},
            {"登记日期", 65},
            {"当前状态", 65},
            {"备注", 120}},
           {"储值卡打折", "消费积分", "密码", "生日格式", "永久会员", "有效日期", "照片"});
}

// Closing and opening makes the list show what a posting has just written. Without a number, as
// after a deletion, no row is looked for. The layout comes last because it works on the columns of
// the reopened grid.
void ThyglForm::reopenMembers(const QString &memberNo) {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->close();
    ds->open();
    if (!memberNo.isEmpty()) ds->locate("会员编号", memberNo);
    applyMembersLayout();
}

// Sets only widths and hidden columns, never the data; a page outside 2 to 5 is ignored.
void ThyglForm::layOutHistory(int page) {
    switch (page) {
    case 2:
        layOut(DBGrid2, {{"会员编号", 80},
                         {"会员姓名", 80},
                         {"帐单号", 90},
                         {"结算状态", 80},
                         {"餐台号", 80},
                         {"消费金额", 70},
                         {"优惠金额", 70},
                         {"实收金额", 70},
                         {"储值卡消费", 80},
                         {"结算时间", 126}});
        break;
    case 3:
        layOut(DBGrid3, {{"会员编号", 120},
                         {"会员姓名", 120},
                         {"转帐类型", 120},
                         {"转帐金额", 120},
                         {"转帐时间", 230},
                         {"经手人", 120}});
        break;
    case 4:
        layOut(DBGrid4, {{"会员编号", 120},
                         {"会员姓名", 120},
                         {"充值时间", 230},
                         {"本次充值金额", 120},
                         {"折兑后金额", 120},
                         {"收款人", 120}});
        break;
    case 5:
        // 编号 is hidden but must stay in the query: SpeedButton20Click reads it to know which
        // record to reverse.
        layOut(DBGrid5,
               {{"会员编号", 95},
                {"会员姓名", 95},
                {"兑换时间", 129},
                {"项目编码", 95},
                {"项目名称", 129},
                {"兑换数量", 95},
                {"兑换分数", 95},
                {"剩余积分", 95}},
               {"编号"});
        break;
    default:
        break;
    }
}

namespace {
// The start date and time, then the end date and time, of one history page. The pointers lead to
// widgets of the form and own nothing.
struct PeriodBoxes {
    DateEdit *d1;
    QTimeEdit *t1;
    DateEdit *d2;
    QTimeEdit *t2;
};
// Page p uses the boxes numbered 2p-3 and 2p-2, so page 3 takes DateEdit3 and DateEdit4. A number
// other than 2 to 4 falls through to the boxes of page 5.
PeriodBoxes boxesOf(const ThyglForm *f, int page) {
    switch (page) {
    case 2:
        return {f->DateEdit1, f->MaskEdit1, f->DateEdit2, f->MaskEdit2};
    case 3:
        return {f->DateEdit3, f->MaskEdit3, f->DateEdit4, f->MaskEdit4};
    case 4:
        return {f->DateEdit5, f->MaskEdit5, f->DateEdit6, f->MaskEdit6};
    default:
        return {f->DateEdit7, f->MaskEdit7, f->DateEdit8, f->MaskEdit8};
    }
}
} // namespace

// The boxes cannot hold an invalid date or time, so the period always reaches the statement whole.
void ThyglForm::openPeriod(Dataset *ds, int page) {
    const PeriodBoxes b = boxesOf(this, page);
    ds->close();
    // The old filter goes before the set is reopened, so a caller must set its own afterwards. A
    // query with an empty search box therefore shows the whole period and not the rows of an
    // earlier search.
    ds->setFiltered(false);
    ds->setFilter({});
    // Both ends are set while the dataset is closed, so that open runs with the new period.
    ds->setParam("time1", QDateTime(b.d1->date(), b.t1->time()));
    ds->setParam("time2", QDateTime(b.d2->date(), b.t2->time()));
    ds->open();
}

// Reads the boxes as they stand at this moment, not the parameters of the last openPeriod.
QString ThyglForm::periodText(int page) const {
    const PeriodBoxes b = boxesOf(this, page);
    return "统计时间：" + b.d1->text() + " " + b.t1->text() + " 至 " + b.d2->text() + " " + b.t2->text();
}

// Overwrites the period the operator had chosen. The transfer dialog calls it with page 3 so that
// the new transfer falls inside the period shown.
void ThyglForm::showToday(int page) {
    const PeriodBoxes b = boxesOf(this, page);
    b.d1->setDate(Today());
    b.t1->setTime(QTime(0, 0, 0));
    b.d2->setDate(Today());
    b.t2->setTime(QTime(23, 59, 59));
    Dataset *sets[] = {norviDMForm->ADOQ_hyxf, norviDMForm->ADOQ_hyzz, norviDMForm->ADOQ_hycz,
                       norviDMForm->ADOQ_dhspjl};
    // Page 2 is index 0 and page 5 is index 3; any other page would read outside the array, so
    // callers must keep to 2 to 5.
    openPeriod(sets[page - 2], page);
    layOutHistory(page);
}

// Has to run before each showing, because done leaves all five datasets closed. It also brings
// back the first page and empties the search boxes, as the same window object is used again.
void ThyglForm::prepare() {
    {
        // Filling the level list is not the operator choosing a level.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItem("所有等级");
        Dataset *list = norviDMForm->ADODS_list;
        list->close();
        // The levels come in rowid order, not by name, behind the fixed first entry. That entry's
        // index 0 means "no level filter" to SpeedButton8Click and ComboBox1Change.
        list->setCommandText("select [会员等级] from [会员等级] order by rowid");
        list->open();
        for (list->first(); !list->eof(); list->next())
            ComboBox1->addItem(list->fields(0).asString());
        list->close();
        ComboBox1->setCurrentIndex(0);
    }
    Edit1->clear();
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->open();
    applyMembersLayout();
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
        e->clear();
    ComboBox2->setCurrentIndex(0);
    for (int page = 2; page <= 5; ++page)
        showToday(page);
    PageControl1->setCurrentIndex(0);
}

// ---- page 1

void ThyglForm::SpeedButton1Click() {
    if (!CheckOperatorRight("添加会员")) return;
    AddMember();
}

void ThyglForm::SpeedButton2Click() {
    if (!CheckOperatorRight("修改会员")) return;
    ChangeMember();
}

void ThyglForm::SpeedButton3Click() {
    if (!CheckOperatorRight("删除会员")) return;
    Dataset *ds = norviDMForm->ADODS_hyxx;
    if (!hasRows(ds)) return;
    // Read before the question is asked, so the member deleted is the one that was selected when
    // the button was pressed.
    const QString number = ds->fieldByName("会员编号").asString();
    if (!AskOkCancel("删除后将不能恢复，真的要删除？")) return;
    PostAndShow([&] { DeleteMember(number); }, [&] { reopenMembers(); });
}

void ThyglForm::SpeedButton4Click() {
    if (!CheckOperatorRight("会员充值")) return;
    OpenTopUp();
}

void ThyglForm::SpeedButton5Click() {
    if (!CheckOperatorRight("会员转帐")) return;
    OpenTransfer();
}

void ThyglForm::SpeedButton6Click() {
    if (!CheckOperatorRight("兑换商品")) return;
    OpenRedemption();
}

void ThyglForm::SpeedButton7Click() {
    if (!CheckOperatorRight("改密码")) return;
    OpenCardPasswordChange();
}

void ThyglForm::SpeedButton23Click() {
    if (!CheckOperatorRight("会员补卡")) return;
    OpenCardReplacement();
}

// Name and level must both match when both are given, one alone is used by itself, and with
// neither the filter stays off and the full list shows. The rows are filtered in the open dataset
// without reopening it.
void ThyglForm::SpeedButton8Click() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->setFiltered(false);
    Filter f;
    const QString name = Edit1->text().trimmed();
    if (!name.isEmpty()) f = Filter::contains("会员姓名", name);
    if (ComboBox1->currentIndex() > 0) {
        const Filter level = Filter::eq("会员等级", ComboBox1->currentText());
        // An empty filter is replaced by the level instead of being joined to it, so the "and"
        // always has two real conditions.
        f = f.isEmpty() ? level : (f && level);
    }
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
}

// Replaces the whole filter, so a name in Edit1 counts again only when SpeedButton8Click runs.
// Index -1, no selection, is treated like 0: all levels.
void ThyglForm::ComboBox1Change() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    ds->setFiltered(false);
    if (ComboBox1->currentIndex() <= 0) {
        ds->setFilter({});
        return;
    }
    ds->setFilter(Filter::eq("会员等级", ComboBox1->currentText()));
    ds->setFiltered(true);
}

void ThyglForm::SpeedButton9Click() {
    Dataset *ds = norviDMForm->ADODS_hyxx;
    // A closed list is counted as 0, so the report can be called without a query first.
    const int n = ds->isActive() ? ds->recordCount() : 0;
    hyxxreportForm->QuickRep1.label("QRLabel14")->setText("会员人数：" + QString::number(n) + "人");
    hyxxreportForm->QuickRep1Preview();
}

// ---- page 2

void ThyglForm::SpeedButton10Click() {
    Dataset *ds = norviDMForm->ADOQ_hyxf;
    openPeriod(ds, 2);
    const QString text = Edit2->text().trimmed();
    if (!text.isEmpty()) {
        // One text is searched in both number and name, and a row matching either stays. The
        // filter is set after openPeriod because that call clears it.
        ds->setFilter(Filter::contains("会员编号", text) || Filter::contains("会员姓名", text));
        ds->setFiltered(true);
    }
    layOutHistory(2);
}

void ThyglForm::SpeedButton11Click() {
    PopupMenu1->popup(QCursor::pos());
}

// Narrows the rows of the period already opened, without running the query again. It replaces a
// text search made by SpeedButton10Click instead of adding to it.
void ThyglForm::billFilterChosen(const QString &status) {
    Dataset *ds = norviDMForm->ADOQ_hyxf;
    ds->setFiltered(false);
    if (status.isEmpty()) {
        ds->setFilter({});
        return;
    }
    ds->setFilter(Filter::eq("结算状态", status));
    ds->setFiltered(true);
}

void ThyglForm::SpeedButton12Click() {
    // Only switches the filter off; its conditions stay in the dataset until openPeriod, another
    // choice or done replaces them.
    norviDMForm->ADOQ_hyxf->setFiltered(false);
}

void ThyglForm::SpeedButton13Click() {
    Dataset *ds = norviDMForm->ADOQ_hyxf;
    if (!hasRows(ds)) return;
    grxfmxreportForm->PreviewBill(ds->fieldByName("帐单号").asString());
}

void ThyglForm::SpeedButton14Click() {
    hyxfqkreportForm->QuickRep1.label("QRLabel16")->setText(periodText(2));
    hyxfqkreportForm->QuickRep1.label("QRLabel17")->setText("制表人：" + czry());
    hyxfqkreportForm->QuickRep1Preview();
}

// ---- page 3

void ThyglForm::SpeedButton15Click() {
    Dataset *ds = norviDMForm->ADOQ_hyzz;
    openPeriod(ds, 3);
    Filter f;
    // The first two characters of the entry are the stored kind: 转出记录 gives 转出 and 转入记录 gives 转入,
    // the values PostTransfer writes. Renaming an entry must keep them. Index 0 leaves both kinds
    // in.
    if (ComboBox2->currentIndex() > 0) f = Filter::eq("转帐类型", ComboBox2->currentText().left(2));
    const QString name = Edit3->text().trimmed();
    if (!name.isEmpty()) {
        const Filter byName = Filter::contains("会员姓名", name);
        f = f.isEmpty() ? byName : (f && byName);
    }
    ds->setFilter(f);
    ds->setFiltered(!f.isEmpty());
    layOutHistory(3);
}

void ThyglForm::SpeedButton16Click() {
    hyzzhzreportForm->QuickRep1.label("QRLabel2")->setText(periodText(3));
    hyzzhzreportForm->QuickRep1.label("QRLabel3")->setText("制表人：" + czry());
    hyzzhzreportForm->QuickRep1Preview();
}

// ---- page 4

void ThyglForm::SpeedButton17Click() {
    Dataset *ds = norviDMForm->ADOQ_hycz;
    openPeriod(ds, 4);
    const QString text = Edit4->text().trimmed();
    if (!text.isEmpty()) {
        ds->setFilter(Filter::contains("会员编号", text) || Filter::contains("会员姓名", text));
        ds->setFiltered(true);
    }
    layOutHistory(4);
}

void ThyglForm::SpeedButton18Click() {
    hyczhzreportForm->QuickRep1.label("QRLabel2")->setText(periodText(4));
    hyczhzreportForm->QuickRep1.label("QRLabel3")->setText("制表人：" + czry());
    hyczhzreportForm->QuickRep1Preview();
}

// ---- page 5

void ThyglForm::SpeedButton19Click() {
    Dataset *ds = norviDMForm->ADOQ_dhspjl;
    openPeriod(ds, 5);
    const QString text = Edit5->text().trimmed();
    if (!text.isEmpty()) {
        ds->setFilter(Filter::contains("会员编号", text) || Filter::contains("会员姓名", text));
        ds->setFiltered(true);
    }
    layOutHistory(5);
}

void ThyglForm::SpeedButton20Click() {
    Dataset *ds = norviDMForm->ADOQ_dhspjl;
    if (!hasRows(ds)) return;
    // This command depends on the login name itself and not on a right from CheckOperatorRight as
    // on page 1.
    if (czry() != QStringLiteral("超级用户")) {
        ShowMessage("只有超级用户才能删除兑换记录！", MsgIcon::Warning);
        return;
    }
    const qint64 id = ds->fieldByName("编号").asInteger();
    const QString memberNo = ds->fieldByName("会员编号").asString();
    if (!AskOkCancel("确定删除该兑换信息吗？", "删除")) return;
    // The places in both lists are noted before posting, since the refresh closes the two
    // datasets. When the members list has no current row, the member of the reversed record is
    // looked for instead.
    const int recNo = ds->recNo();
    const QString current = norviDMForm->ADODS_hyxx->isActive() && !norviDMForm->ADODS_hyxx->isEmpty()
                                ? norviDMForm->ADODS_hyxx->fieldByName("会员编号").asString()
                                : memberNo;
    PostAndShow([&] { ReverseRedemption(id); },
                [&] {
                    // The list keeps its period, its filter and its place.
                    ds->close();
                    ds->open();
                    // The row number is held within the shortened list: after the last of 5 rows
                    // is removed, min(5, 4) selects row 4. An emptied list gets no position.
                    if (!ds->isEmpty()) ds->setRecNo(std::min(recNo, ds->recordCount()));
                    layOutHistory(5);
                    // The reversal gives points back to the member, so the members list has to be
                    // read again too.
                    reopenMembers(current);
                });
}

void ThyglForm::SpeedButton21Click() {
    dhspjlreportForm->QuickRep1Preview();
}

// QDialog sends both accept and reject through done, so the datasets are released however the
// window is closed. Filters are cleared as well, because the datasets are shared and outlive this
// showing.
void ThyglForm::done(int r) {
    for (Dataset *ds : {norviDMForm->ADODS_hyxx, norviDMForm->ADOQ_hyxf, norviDMForm->ADOQ_hyzz,
                        norviDMForm->ADOQ_hycz, norviDMForm->ADOQ_dhspjl}) {
        ds->setFiltered(false);
        ds->setFilter({});
        ds->close();
    }
    QDialog::done(r);
}

void OpenMembersWindow() {
    hyglForm->prepare();
    ShowModal(hyglForm);
}
