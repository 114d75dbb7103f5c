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

    // Fills the window for the open bill of a table (the board's selection). A table without an
    // open bill is refused with "该餐台没有未结帐单！" and the window is left as it was.
    bool prepareTableCheckout(const QString &tableNo);
    // The grid's layout over the work table (both modes).
    void layOutGrid();
    // Unticks 签单, 挂帐, 免费 and 退单 as an opener does: without running their handlers.
    void clearAdjustmentBoxes();

    // The amounts and the member as the window holds them.
    bool storedValue() const; // Label14 reads "扣除储值："
    bool walkIn() const;      // Label21 reads "普通宾客"
    CheckoutBox box() const;
    QString memberNo() const;
    QString memberName() const;
    // What the posting is given: the window's amounts with the single payment of 直接结帐.
    CheckoutPostInput postingInput() const;
    // What the receipt shows of the venue ([用户信息]).
    struct ReceiptVenue {
        QString name, phone, address;
    };
    ReceiptVenue readReceiptVenue() const;
    // After the commit: the text to the member, the receipt when `receipt` is given, and the
    // window closes; what cannot be shown is told, the posting stands.
    void finishPosting(const CheckoutPostResult &posted, const ReceiptVenue *receipt);
    // A posting that did not happen: the message, and for a short card the top-up question (the
    // operator posts again after a top-up). False when `posted` was stored.
    bool refusedPosting(const CheckoutPostResult &posted);
    // The amount to collect as the lines, the deposit and the sign-off leave it.
    double adjustedCollect(bool roundWhole) const;
    // Fills the receipt; `billNo` and `balance` as the bill stands (before or after posting).
    void fillReceipt(const ReceiptVenue &venue, const QString &billNo, const QString &balanceText);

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
    // adjustments
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void ComboBox1Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void N1Click();
    void BitBtn7Click();
    void BitBtn8Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void refuseMember(const QString &text);
    void showPhoto(const QString &path);
    // Member discount, minimum-spend top-up and totals over the work table.
    void recomputeLines(bool discount, bool minimumSpend, bool roundWhole);
    // 挂帐, 免费, 退单: amounts to 0 and locked, or back from the lines.
    void boxClick(QCheckBox *box);
    // Ticking one of the four boxes unticks the three others first.
    void untickOthers(QCheckBox *ticked);
    void clearSignOff();
    // Refuses (with the message) a current line that may not take a discount of its own.
    bool lineMayBeDiscounted();
};

extern TsyjzForm *syjzForm;

// The main window's 宾客结帐 after its checks: the selected table's bill in the checkout window.
void OpenTableCheckout();
