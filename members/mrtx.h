#pragma once
#include "ui_mrtx.h"

#include <QDate>
#include <QDialog>

class QTimer;

// A member's birthday in `year`: the same month and day; 29 February falls on 28 February in a
// year without it.
QDate BirthdayInYear(const QDate &birthday, int year);
// Reminded when this year's birthday is today or at most `days` days later; the look ahead stays
// inside today's calendar year. No birthday, no reminder.
bool BirthdayDue(const QDate &birthday, const QDate &today, int days);

// Empties [生日提醒] and fills it with every member whose birthday is due, in one transaction;
// the members are read whatever filter a window holds on its list. Returns the rows written.
int BuildBirthdayList(const QDate &today, int days);
// The login's reminder: builds the list for the next `days` days and shows it when not empty.
void ShowBirthdayReminder(int days);

// "会员生日提醒": the members whose birthdays are coming, with a way to text them.
class TmrtxForm : public QDialog, public Ui::TmrtxForm {
    Q_OBJECT
public:
    explicit TmrtxForm(QWidget *parent = nullptr);

    QTimer *Timer1; // blinks the picture

public Q_SLOTS:
    void BitBtn1Click(); // 关闭: keeps the box's choice for the next logins
    void BitBtn2Click(); // 短信
    void Timer1Timer();

protected:
    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};

extern TmrtxForm *mrtxForm;
