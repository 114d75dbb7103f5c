#pragma once
#include "ui_hygl.h"

#include <QDialog>

class Dataset;
class DBGrid;
class QAction;
class QMenu;

// "会员管理": the members list with the commands on a member, and the history of member bills,
// transfers, top-ups and redemptions over a period, each with its report.
class ThyglForm : public QDialog, public Ui::ThyglForm {
    Q_OBJECT
public:
    explicit ThyglForm(QWidget *parent = nullptr);

    QMenu *PopupMenu1; // 过滤 on page 2
    QAction *N1, *N2, *N3, *N4, *N5, *N6;

    // Fills the window as its opener does.
    void prepare();

    // The members grid's column layout, applied again by every window that reopens the list.
    void applyMembersLayout();
    // Reopens the members list (its filter kept) on the member with that number when it is listed.
    void reopenMembers(const QString &memberNo = {});
    // A history page (2 to 5) shown for today, 00:00:00 to 23:59:59.
    void showToday(int page);

public Q_SLOTS:
    // page 1
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton23Click();
    void SpeedButton8Click(); // 查询
    void SpeedButton9Click(); // 打印
    void ComboBox1Change();
    // page 2
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void billFilterChosen(const QString &status); // an item of PopupMenu1; empty: all bills
    // page 3
    void SpeedButton15Click();
    void SpeedButton16Click();
    // page 4
    void SpeedButton17Click();
    void SpeedButton18Click();
    // page 5
    void SpeedButton19Click();
    void SpeedButton20Click();
    void SpeedButton21Click();

protected:
    void done(int r) override;

private:
    void layOutHistory(int page);
    void openPeriod(Dataset *ds, int page);
    QString periodText(int page) const;
};

extern ThyglForm *hyglForm;

// The column layout of a grid over the members list, shared by every window that shows it.
void ApplyMembersGridLayout(DBGrid *grid);

// The main window's 会员管理.
void OpenMembersWindow();
