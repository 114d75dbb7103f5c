#pragma once
#include "ui_hbdl.h"

#include <QDateTime>
#include <QDialog>

// The takings of one shift, as the hand-over window shows them.
struct HandoverFigures {
    double carried = 0; // 前班结余: the amount handed over by the last shift
    double cash = 0;
    double storedValue = 0; // not part of the takings total
    double vouchers = 0;
    double creditCard = 0;
    double signedOff = 0;
    double deposits = 0; // deposits of the open bills, held afresh by every shift

    double takingsTotal() const;
    // 交接金额 as shown: the takings, the deposits held, less handed in, plus left for the next shift.
    double shownHandover(double handedIn, double leftForNext) const;
    // 交接金额 as stored: without the deposits, which the next shift counts again.
    double storedHandover(double handedIn, double leftForNext) const;
};

// Why an amount typed for the hand-over is refused; compared at cents.
enum class HandoverAmountCheck { Ok, HandedInNegative, HandedInAboveTotal, LeftNegative };
HandoverAmountCheck CheckHandedIn(double handedIn, double takingsTotal);
HandoverAmountCheck CheckLeftForNext(double leftForNext);
QString HandoverAmountMessage(HandoverAmountCheck check);

// The takings since `since` (strictly after it) and the deposits of the open bills.
HandoverFigures LoadHandoverFigures(const QDateTime &since, double carried);

class ThbdlForm : public QDialog, public Ui::ThbdlForm {
    Q_OBJECT
public:
    explicit ThbdlForm(QWidget *parent = nullptr);

    // The opening state: the period since the last hand-over and its takings, the history.
    void FormFill();

    // The period and the shift being handed over, as filled at opening.
    QDateTime periodStart;
    QDateTime periodEnd;
    QString handingOver; // 交班员工
    HandoverFigures figures;

    double handedIn() const;
    double leftForNext() const;

public Q_SLOTS:
    void CurrencyEdit1Exit();
    void CurrencyEdit2Exit();
    void BitBtn1Click(); // 确定交班 (also BitBtn4)
    void BitBtn2Click(); // 打印交班记录
    void BitBtn3Click(); // 取消交班 (also BitBtn6)
    void BitBtn5Click(); // 查询
    void BitBtn7Click(); // 打印 the history

    // Called by the re-login once the next operator's password matched: stores the hand-over,
    // makes that operator the current one and closes both windows.
    void CompleteHandover(const QString &nextOperator);

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHandoverAmount();
    bool amountsAccepted(); // both boxes, with the message of the first refusal
    void releaseHistory();
    bool m_checking = false;
};

extern ThbdlForm *hbdlForm;

// Toolbar "交班管理": fills the hand-over window and shows it.
void OpenHandoverWindow();
