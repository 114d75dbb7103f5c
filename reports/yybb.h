#pragma once
#include "reports/querywindow.h"
#include "ui_yybb.h"

#include <QDialog>

// "日/月  营业报表": the bills of a period one by one, and the takings of a range of days one row
// a day, each narrowed to one bill state and printed.
class TyybbForm : public QDialog, public Ui::TyybbForm {
    Q_OBJECT
public:
    explicit TyybbForm(QWidget *parent = nullptr);

    querywindow::Period period() const;
    // The state the page's buttons choose: empty for "全部帐单".
    QString dailyState() const;
    QString monthlyState() const;
    void applyDailyLayout();
    void applyMonthlyLayout();

public Q_SLOTS:
    void SpeedButton1Click(); // daily query
    void SpeedButton2Click(); // daily print
    void SpeedButton3Click(); // monthly build
    void SpeedButton4Click(); // monthly print
    void SpeedButton5Click(); // exit
    void SpeedButton6Click(); // exit
    void FormClose();

protected:
    void done(int r) override;
};

extern TyybbForm *yybbForm;
