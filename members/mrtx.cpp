/*
 * Fills a reminder table with the members whose birthday is near and shows it in a modal window
 * with a blinking cake. ShowBirthdayReminder first has BuildBirthdayList replace the rows and then
 * opens ADODS_srtx, which the grid and the texting button read and done() closes again.
 * norviDMForm must exist before the window is built, and mrtxForm before a reminder is shown.
 */
#include "members/mrtx.h"

#include "core/gridlook.h"
#include "core/norviDM.h"
#include "members/fsdx.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>

TmrtxForm *mrtxForm = nullptr;

QDate BirthdayInYear(const QDate &birthday, int year) {
    if (!birthday.isValid()) return {};
    // QDate(year, 2, 29) would be invalid in such a year, and BirthdayDue takes an invalid date as
    // no birthday, so the member would drop out of the list.
    if (birthday.month() == 2 && birthday.day() == 29 && !QDate::isLeapYear(year)) return QDate(year, 2, 28);
    return QDate(year, birthday.month(), birthday.day());
}

bool BirthdayDue(const QDate &birthday, const QDate &today, int days) {
    const QDate b = BirthdayInYear(birthday, today.year());
    if (!b.isValid()) return false;
    // With today 2025-02-26, 3 days and a birth date of 2000-02-29, b is 2025-02-28 and ahead is
    // 2: due. A birthday already past this year gives a negative number and is not due.
    const qint64 ahead = today.daysTo(b);
    return ahead >= 0 && ahead <= days;
}

int BuildBirthdayList(const QDate &today, int days) {
    norviDMForm->ADODS_srtx->close();
    // The delete and the inserts belong to this one transaction, so the call must reach commit()
    // for the new list to stay.
    Transaction t(norviDMForm->mainADOC);
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("delete from [生日提醒]");
    q->execSql();

    // ADODS_list walks the members while ADOQ_change writes; a single dataset could not do both,
    // as its close() would end the walk.
    Dataset *members = norviDMForm->ADODS_list;
    members->close();
    members->setCommandText(
        "select [会员编号],[会员姓名],[生日],[电话],[会员等级] from [会员信息] order by [会员编号]");
    members->open();
    int written = 0;
    for (members->first(); !members->eof(); members->next()) {
        const Field birthday = members->fieldByName("生日");
        // The null test stands before the conversion. A time stored with the birthday is dropped,
        // as days are counted between dates.
        if (birthday.isNull() || !BirthdayDue(birthday.asDateTime().date(), today, days)) continue;
        q->close();
        q->setSql("insert into [生日提醒] ([会员生日],[会员编号],[会员姓名],[会员电话],[会员等级]) "
                  "values(:hysr,:hybh,:hyxm,:hydh,:hydj)");
        // The birth date goes in as stored, with the year of birth, not as this year's
        // anniversary.
        q->setParam("hysr", birthday.asDateTime());
        q->setParam("hybh", members->fieldByName("会员编号").value());
        q->setParam("hyxm", members->fieldByName("会员姓名").value());
        q->setParam("hydh", members->fieldByName("电话").value());
        q->setParam("hydj", members->fieldByName("会员等级").value());
        q->execSql();
        ++written;
    }
    members->close();
    t.commit();
    return written;
}

void ShowBirthdayReminder(int days) {
    BuildBirthdayList(Today(), days);
    Dataset *list = norviDMForm->ADODS_srtx;
    list->close();
    list->open();
    // With nobody due no window opens, so done() does not run and the dataset is closed here.
    if (list->isEmpty()) {
        list->close();
        return;
    }
    DBGrid *grid = mrtxForm->DBGrid1;
    const int widths[5] = {70, 60, 60, 80, 60};
    for (int i = 0; i < grid->columnCount() && i < 5; ++i)
        grid->column(i).width = widths[i];
    grid->centerAllTitles();
    // The box starts ticked at each showing. BitBtn1Click alone stores it, so leaving the window
    // another way keeps the setting as it was.
    mrtxForm->CheckBox1->setChecked(true);
    ShowModal(mrtxForm);
}

namespace {
// A cake with candles for the blinking picture.
QPixmap cakePicture() {
    QPixmap pm(96, 110);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 180, 200));
    p.drawRoundedRect(8, 60, 80, 40, 6, 6);
    p.setBrush(QColor(250, 205, 150));
    p.drawRoundedRect(18, 36, 60, 28, 5, 5);
    p.setBrush(QColor(230, 60, 90));
    for (int x = 14; x < 86; x += 12)
        p.drawEllipse(QPoint(x, 64), 4, 4);
    for (int i = 0; i < 3; ++i) {
        // The candles stand at x = 32, 48 and 64, each with its flame above it.
        const int x = 32 + i * 16;
        p.setBrush(QColor(90, 150, 240));
        p.drawRect(x - 2, 18, 5, 18);
        p.setBrush(QColor(255, 170, 0));
        p.drawEllipse(QPoint(x, 12), 4, 7);
    }
    return pm;
}
} // namespace

TmrtxForm::TmrtxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("mrtxForm");
    Image1->setPixmap(cakePicture());
    DBGrid1->setDataSource(norviDMForm->ADODS_srtx);
    ApplyGridLook(DBGrid1, GridLook{GridLook::S1, GridLook::L});
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TmrtxForm::Timer1Timer() {
    // Hidden, the picture must keep its place, so it is cleared rather than hidden.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(cakePicture());
    else
        Image1->setPixmap(QPixmap());
}

void TmrtxForm::BitBtn1Click() {
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    q->setSql("update [会员设置] set [启用提醒]=:qytx");
    q->setParam("qytx", CheckBox1->isChecked());
    // A throwing update skips accept(), so the window stays open with the choice still on it.
    q->execSql();
    accept();
}

void TmrtxForm::BitBtn2Click() {
    Dataset *list = norviDMForm->ADODS_srtx;
    QStringList numbers;
    if (list->isActive()) {
        const int phone = list->fieldIndex("会员电话");
        // Rows are read by index without moving the current row. A missing column gives a negative
        // index, and then the list of numbers stays empty.
        for (int r = 0; phone >= 0 && r < list->recordCount(); ++r) {
            const QString number = list->value(r, phone).toString().trimmed();
            if (!number.isEmpty()) numbers << number;
        }
    }
    fsdxForm->prepare(1, numbers);
    ShowModal(fsdxForm);
}

// accept(), reject() and the title bar's close all end here, so the dataset is closed on each of
// these ways out.
void TmrtxForm::done(int r) {
    norviDMForm->ADODS_srtx->close();
    QDialog::done(r);
}

void TmrtxForm::showEvent(QShowEvent *e) {
    // The timer may have stopped while the picture was blank, so each showing starts with the
    // cake.
    Image1->setPixmap(cakePicture());
    Timer1->start();
    QDialog::showEvent(e);
}

void TmrtxForm::hideEvent(QHideEvent *e) {
    Timer1->stop();
    QDialog::hideEvent(e);
}
