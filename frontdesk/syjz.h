#pragma once
#include "frontdesk/checkoutpost.h"
#include "ui_syjz.h"

#include <QDateTime>
#include <QDialog>

class QAction;

// The checkout window: totals the bill over a copy of its lines, takes the member and the payment,
// and posts the checkout. Also opened by the credit-bill window to settle a credit bill.
class TsyjzForm : public QDialog, public Ui::TsyjzForm {
    Q_OBJECT
public:
    explicit TsyjzForm(QWidget *parent = nullptr);

    QString zdh;       // the open bill being settled
    QDateTime jdsj;    // its entry time
    QString qdr;       // who signed off an amount; empty when none
    double qdje = 0;   // the amount signed off
    double spdz = 1;   // goods discount factor of this checkout
    double bjfdz = 1;  // room-fee discount factor
    bool gzjz = false; // true: settling a credit bill
    QAction *N1;       // "打折" on the grid's pop-up menu

    // Fills the window for the open bill of a table (the board's selection).
    void prepareTableCheckout(const QString &tableNo);

    // The amounts and the member as the window holds them.
    bool storedValue() const; // Label14 reads "扣除储值："
    bool walkIn() const;      // Label21 reads "普通宾客"
    CheckoutBox box() const;
    QString memberNo() const;
    QString memberName() const;
    // What the posting is given: the window's amounts with the single payment of 直接结帐.
    CheckoutPostInput postingInput() const;
    // After the commit: the text to the member, the receipt when asked for, and the window closes.
    void finishPosting(const CheckoutPostResult &posted, bool showReceipt);
    // Fills the receipt; `billNo` and `balance` as the bill stands (before or after posting).
    void fillReceipt(const QString &billNo, const QString &balanceText);

public Q_SLOTS:
    void ResetPaidAmount();
    void CurrencyEdit1Change();
    void CurrencyEdit2Change();
    void Edit1Click();
    void Edit1KeyPress();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void FormClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void refuseMember(const QString &text);
    void showPhoto(const QString &path);
    // Member discount, minimum-spend top-up and totals over the work table.
    void recomputeLines(bool discount, bool minimumSpend, bool roundWhole);
    void layOutGrid();
};

extern TsyjzForm *syjzForm;

// The main window's 宾客结帐 after its checks: the selected table's bill in the checkout window.
void OpenTableCheckout();
