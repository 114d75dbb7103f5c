#pragma once
#include "reports/querywindow.h"
#include "ui_symxcx.h"

#include <QDialog>

// "按收银员查询收款": the checkout bills of a period by cashier and payment kind, the lines of one
// bill and the cashier takings report.
class TsymxcxForm : public QDialog, public Ui::TsymxcxForm {
    Q_OBJECT
public:
    explicit TsymxcxForm(QWidget *parent = nullptr);

    querywindow::Period period() const;
    void applyLayout();

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 刷新
    void SpeedButton3Click(); // 列清单
    void SpeedButton4Click(); // 打印
    void SpeedButton6Click(); // 退出
    void FormClose();

protected:
    void done(int r) override;
};

extern TsymxcxForm *symxcxForm;
