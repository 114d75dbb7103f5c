#include "core/tableboard.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "core/pictures.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"

#include <QLabel>
#include <QListWidget>
#include <QStringList>

namespace {
// A table with status "脏台" or an unknown one counts in total only, so the other four need not add
// up to it.
struct Counts {
    int total = 0, occupied = 0, free = 0, reserved = 0, outOfService = 0;
};

const QIcon &tableIcon(int image) {
    static QIcon icons[5];
    // Clamps to the five pictures, so -1 draws picture 0 and 9 draws picture 4.
    const int i = qBound(0, image, 4);
    // Each icon is loaded on first use and then kept for the whole run.
    if (icons[i].isNull()) icons[i] = QIcon(TablePicture(i));
    return icons[i];
}

Dataset *tablesOfType() {
    // One dataset serves every page; it is created on first call, when norviDMForm must already
    // exist.
    static Dataset *ds = nullptr;
    if (!ds) {
        ds = new Dataset(norviDMForm->mainADOC, "boardTables", norviDMForm);
        ds->setSql("select * from [包间信息] where [房间类型]=:fjlx order by [餐台号]");
    }
    return ds;
}

// Empties a list view and fills it with the tables of a room type, optionally of one status only.
void fillList(QListWidget *list, const QString &roomType, Counts *counts, const QString &onlyStatus = {}) {
    list->clear();
    Dataset *ds = tablesOfType();
    ds->close();
    // The dataset is reused, so a status filter from an earlier call has to be switched off before
    // the next fill.
    ds->setFiltered(false);
    ds->setParam("fjlx", roomType);
    ds->open();
    if (!onlyStatus.isEmpty()) {
        ds->setFilter(Filter::eq("餐台状态", onlyStatus));
        ds->setFiltered(true);
    }
    const int noCol = ds->fieldIndex("餐台号");
    const int stCol = ds->fieldIndex("餐台状态");
    // Holds back repainting until the whole list is in place.
    list->setUpdatesEnabled(false);
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QString status = ds->value(r, stCol).toString();
        const int image = TableImageIndex(status);
        // a status of none of the five shows the first picture
        auto *item = new QListWidgetItem(tableIcon(image < 0 ? 0 : image), ds->value(r, noCol).toString());
        list->addItem(item);
        // Callers pass null when the counters must keep their values, as when only one status is
        // shown.
        if (counts) {
            ++counts->total;
            switch (image) {
            case 0:
                ++counts->free;
                break;
            case 1:
                ++counts->occupied;
                break;
            case 2:
                ++counts->reserved;
                break;
            case 4:
                ++counts->outOfService;
                break;
            default:
                break;
            }
        }
    }
    list->setUpdatesEnabled(true);
    ds->close();
}

void showCounts(const Counts &c) {
    mainForm->Label22->setText(QString::number(c.total));
    mainForm->Label23->setText(QString::number(c.occupied));
    mainForm->Label24->setText(QString::number(c.free));
    mainForm->Label25->setText(QString::number(c.reserved));
    mainForm->Label26->setText(QString::number(c.outOfService));
    // Reads Label22 and Label23, so it comes after both are written.
    UpdateOccupancyRate();
}
} // namespace

int TableImageIndex(const QString &status) {
    static const QStringList order = {"可供", "占用", "预订", "脏台", "停用"};
    return order.indexOf(status);
}

void RebuildTableBoard() {
    TmainForm *m = mainForm;
    m->xzct.clear();
    // removeTab only detaches the page, so it is deleted separately; the remaining tabs move down,
    // which is why index 0 is taken each time.
    while (m->PageControl1->count() > 0) {
        QWidget *page = m->PageControl1->widget(0);
        m->PageControl1->removeTab(0);
        delete page;
    }
    // The old list pointers are dead after the loop above and must go before anything walks ctlb.
    m->ctlb.clear();
    m->ctlbsl = 0;
    Counts counts;
    Dataset types(norviDMForm->mainADOC, "boardRoomTypes");
    types.setSql("select * from [包间类型]");
    types.open();
    for (types.first(); !types.eof(); types.next()) {
        const QString name = types.fieldByName("房间类型").asString();
        QListWidget *list = m->newBoardList();
        m->PageControl1->addTab(list, name);
        m->ctlb << list;
        // The same Counts is passed for each page, so it sums over all room types.
        fillList(list, name, &counts);
    }
    m->ctlbsl = m->ctlb.size();
    showCounts(counts);
}

void RefreshTableBoard() {
    TmainForm *m = mainForm;
    // Starts from zero, which also corrects any drift left by AdjustBoardCounter.
    Counts counts;
    for (int i = 0; i < m->ctlbsl; ++i)
        fillList(m->ctlb[i], m->PageControl1->tabText(i), &counts);
    showCounts(counts);
}

void ShowAllTables() {
    TmainForm *m = mainForm;
    for (int i = 0; i < m->ctlbsl; ++i)
        fillList(m->ctlb[i], m->PageControl1->tabText(i), nullptr);
}

void AddBoardPage(const QString &roomType) {
    TmainForm *m = mainForm;
    QListWidget *list = m->newBoardList();
    // The tab text is trimmed here, and RefillBoardPage compares against it exactly.
    m->PageControl1->addTab(list, roomType.trimmed());
    m->ctlb << list;
    m->ctlbsl = m->ctlb.size();
}

void RefillBoardPage(const QString &roomType) {
    TmainForm *m = mainForm;
    for (int i = 0; i < m->ctlbsl; ++i)
        if (m->PageControl1->tabText(i) == roomType) {
            fillList(m->ctlb[i], roomType, nullptr);
            return;
        }
}

void SetTableImage(const QString &tableNo, int image) {
    TmainForm *m = mainForm;
    for (int i = 0; i < m->ctlbsl; ++i) {
        QListWidget *list = m->ctlb[i];
        for (int j = 0; j < list->count(); ++j)
            if (list->item(j)->text() == tableNo) {
                list->item(j)->setIcon(tableIcon(image));
                // Leaves this page only; the search goes on with the next one.
                break;
            }
    }
}

void AdjustBoardCounter(QLabel *counter, int delta) {
    // Text that is not a number counts as 0. The rate is not recalculated, so a change to Label23
    // needs UpdateOccupancyRate afterwards.
    if (counter) counter->setText(QString::number(counter->text().toInt() + delta));
}

void UpdateOccupancyRate() {
    TmainForm *m = mainForm;
    // With 8 tables and 3 occupied, 3 * 100.0 / 8 gives "37.50%"; a total of 0 would divide by
    // zero and is shown as "0.00%".
    const int total = m->Label22->text().toInt();
    if (total != 0)
        m->Label27->setText(FormatFloat("0.00", m->Label23->text().toInt() * 100.0 / total) + "%");
    else
        m->Label27->setText("0.00%");
}

void FilterTableBoard(const QString &status) {
    // The selected table may not be among those left on the board, so the selection is dropped.
    ClearTableInfo();
    TmainForm *m = mainForm;
    for (int i = 0; i < m->ctlbsl; ++i)
        fillList(m->ctlb[i], m->PageControl1->tabText(i), nullptr, status);
}

void ClearTableInfo() {
    TmainForm *m = mainForm;
    m->xzct.clear();
    m->Edit1->clear();
    for (QLabel *l : {m->Label8, m->Label11, m->Label12, m->Label13, m->Label14, m->Label15, m->Label16})
        l->clear();
    m->Label1->setText("餐台信息");
    Dataset *q = norviDMForm->ADOQ_xfxm;
    q->close();
    // Placeholder numbers meant to match no bill, so that the grid opens empty.
    q->setParam("zdh", "XXXYYYZZZ");
    q->setParam("cth", "XXXYYYXXX");
    q->open();
    // The widths are applied after the query is opened, as in ShowTableInfo.
    LayOutConsumptionGrid();
}

void LayOutConsumptionGrid() {
    DBGrid *g = mainForm->DBGrid1;
    static const int widths[] = {120, 90, 90, 90, 90, 90, 120, 90};
    // Stops at the shorter of the grid's columns and the eight widths.
    for (int i = 0; i < g->columnCount() && i < 8; ++i)
        g->column(i).width = widths[i];
    g->centerAllTitles();
}

void ShowTableInfo(const QString &tableNo) {
    TmainForm *m = mainForm;
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("select * from [包间信息] where [餐台号]=:cth");
    q->setParam("cth", tableNo);
    q->open();
    const QString roomType = q->isEmpty() ? QString() : q->fieldByName("房间类型").asString();
    q->close();
    m->Label1->setText(roomType + " " + tableNo);

    q->setSql("select * from [包间类型] where [房间类型]=:bjlx");
    q->setParam("bjlx", roomType);
    q->open();
    // what cannot be filled is cleared: no label may show the table looked at before
    m->Label11->setText(q->isEmpty() ? QString()
                                     : "￥" + FormatFloat("0.00", q->fieldByName("最低消费").asFloat()));
    q->close();
    for (QLabel *l : {m->Label8, m->Label12, m->Label13, m->Label14, m->Label15, m->Label16})
        l->clear();

    QString bill = "XXXYYYZZZ";
    q->setSql("select * from [顾客开单] where [餐台号]=:cth");
    q->setParam("cth", tableNo);
    q->open();
    if (!q->isEmpty()) {
        const QDateTime entered = q->fieldByName("进店时间").asDateTime();
        const qint64 minutes = entered.isValid() ? entered.secsTo(Now()) / 60 : 0;
        const QString type = q->fieldByName("计费类型").asString();
        m->Label12->setText(type.isEmpty() ? QStringLiteral("不计房间费") : type);
        m->Label13->setText(FormatDateTime("mm-dd hh:nn", entered));
        m->Label14->setText(QString::number(minutes / 60) + "小时" + QString::number(minutes % 60) + "分");
        m->Label15->setText("￥" + FormatFloat("0.00", q->fieldByName("押金金额").asFloat()));
        const double total = q->fieldByName("消费金额").asFloat();
        m->Label16->setText("￥" + FormatFloat("0.00", total));
        m->Label8->setText(tableNo + "餐台  消费清单如下  总消费额：" + FloatToStr(total) + "元");
        bill = q->fieldByName("帐单号").asString();
    }
    q->close();

    Dataset *x = norviDMForm->ADOQ_xfxm;
    x->close();
    x->setParam("zdh", bill);
    x->setParam("cth", tableNo);
    x->open();
    LayOutConsumptionGrid();
}

QString SelectedTable() {
    return mainForm ? mainForm->xzct : QString();
}
