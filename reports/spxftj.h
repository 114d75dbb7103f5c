#pragma once
#include "reports/querywindow.h"
#include "ui_spxftj.h"

#include <QDialog>

// "商品消费统计": quantity, average price and amount per item sold over a period, and the sold
// lines themselves, each page with its own period and name box and its report.
class TspxftjForm : public QDialog, public Ui::TspxftjForm {
    Q_OBJECT
public:
    explicit TspxftjForm(QWidget *parent = nullptr);

    querywindow::Period summaryPeriod() const;
    querywindow::Period linesPeriod() const;
    void applySummaryLayout();
    void applyLinesLayout();

public Q_SLOTS:
    void SpeedButton1Click(); // summary
    void SpeedButton2Click(); // summary print
    void SpeedButton4Click(); // lines
    void SpeedButton5Click(); // lines print
    void SpeedButton3Click(); // exit
    void SpeedButton6Click(); // exit
    void FormClose();

protected:
    void done(int r) override;
};

extern TspxftjForm *spxftjForm;
