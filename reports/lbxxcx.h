#pragma once
#include "reports/querywindow.h"
#include "ui_lbxxcx.h"

#include <QDialog>

class Dataset;

// "来宾信息查询": the open bills and the checkout bills whose guests came in a period, narrowed by
// guest and staff name, with the guest report.
class TlbxxcxForm : public QDialog, public Ui::TlbxxcxForm {
    Q_OBJECT
public:
    explicit TlbxxcxForm(QWidget *parent = nullptr);

    querywindow::Period period(int page) const; // page 1 or 2
    // The entry-time filter of a page's list, with its name and staff parts.
    void filterPage(int page);
    void applyLayouts();

public Q_SLOTS:
    void SpeedButton1Click(); // page 1: 查询
    void SpeedButton3Click(); // page 1: 刷新
    void SpeedButton2Click(); // page 1: 打印
    void SpeedButton4Click(); // page 2: 查询
    void SpeedButton8Click(); // page 2: 刷新
    void SpeedButton6Click(); // page 2: 打印
    void FormClose();

protected:
    void done(int r) override;

private:
    void print(int page);
};

extern TlbxxcxForm *lbxxcxForm;
