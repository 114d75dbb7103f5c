#pragma once
#include "reports/querywindow.h"
#include "ui_bkxfmx.h"

#include <QDialog>

// "宾客消费明细": the consumption lines of the open bills, and the settled lines of the bills
// settled in a period, each page with its search and its print.
class TbkxfmxForm : public QDialog, public Ui::TbkxfmxForm {
    Q_OBJECT
public:
    explicit TbkxfmxForm(QWidget *parent = nullptr);

    querywindow::Period period() const;
    void applyLiveLayout();
    void applySettledLayout();

public Q_SLOTS:
    void SpeedButton1Click(); // live page: 查询
    void SpeedButton3Click(); // live page: 打印
    void SpeedButton2Click(); // live page: 退出
    void SpeedButton4Click(); // settled page: 查询
    void SpeedButton6Click(); // settled page: 打印
    void SpeedButton5Click(); // settled page: 退出
    void FormClose();

protected:
    void done(int r) override;
};

extern TbkxfmxForm *bkxfmxForm;
