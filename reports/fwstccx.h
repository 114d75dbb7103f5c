#pragma once
#include "reports/querywindow.h"
#include "ui_fwstccx.h"

#include <QDialog>

// "服务生提成查询": commission per employee over a period and the commission lines of the employee
// chosen in the summary, with their reports.
class TfwstccxForm : public QDialog, public Ui::TfwstccxForm {
    Q_OBJECT
public:
    explicit TfwstccxForm(QWidget *parent = nullptr);

    querywindow::Period period() const;
    void applySummaryLayout();
    void applyDetailLayout();
    // The employee whose lines the detail shows (empty when none).
    QString detailEmployee() const { return m_detailEmployee; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 刷新
    void DBGrid1CellClick();
    void SpeedButton3Click(); // 列清单
    void SpeedButton4Click(); // 打印
    void FormClose();
    // The hub's opening: both lists empty.
    void showEmpty();

protected:
    void done(int r) override;

private:
    void summary(bool byName);
    void detailOfCurrent();
    QString m_detailEmployee;
    bool m_building = false;
};

extern TfwstccxForm *fwstccxForm;
