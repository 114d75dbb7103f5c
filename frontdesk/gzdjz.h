#pragma once
#include "ui_gzdjz.h"

#include <QDialog>

// The credit bills: every checkout bill put on credit ("挂帐"), with its lines; search by member,
// print, and settle one through the checkout window in its settlement mode. Opened from the main
// window ("挂帐单结帐") and from the business queries ("挂帐单查询").
class TgzdjzForm : public QDialog, public Ui::TgzdjzForm {
    Q_OBJECT
public:
    explicit TgzdjzForm(QWidget *parent = nullptr);

    // Loads the list afresh and shows the window under `caption`.
    void openList(const QString &caption);
    // After a settlement: the list read again, the lines of the new current bill.
    void refreshLists();
    // The lines of the current credit bill ("XXXYYYZZZ" when there is none).
    void reopenLines();

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void DBGrid1DblClick();
    void FormClose();

protected:
    void done(int r) override;

private:
    void layOutBills();
    void layOutLines();
};

extern TgzdjzForm *gzdjzForm;

// The openers: the main window's 已挂帐单结帐 (after its right) and the business queries' 挂帐单查询.
void OpenCreditBills();
void OpenCreditBillsFromQueries();
// "TgzdjzForm.refresh", run by the checkout after a settlement.
void RefreshCreditBills();
