#pragma once
#include "ui_xzdhsp.h"

#include <QDialog>

// "选择兑换商品": a basket of redeemable goods exchanged for the points of the member selected in
// the members list.
class TxzdhspForm : public QDialog, public Ui::TxzdhspForm {
    Q_OBJECT
public:
    explicit TxzdhspForm(QWidget *parent = nullptr);

    QString hybh;    // member number
    QString hyxm;    // member name
    qint64 dqjf = 0; // the member's points
    qint64 dhjf = 0; // the basket's points

    void prepare(const QString &memberNo, const QString &memberName, qint64 points);

public Q_SLOTS:
    void BitBtn1Click(); // 增加, also a double click on the goods list
    void BitBtn2Click(); // 删除
    void BitBtn3Click(); // 保存
    void BitBtn4Click(); // 取消

protected:
    void done(int r) override;

private:
    void layOut(class DBGrid *grid);
};

extern TxzdhspForm *xzdhspForm;

// 兑换商品 of the members window (after its right).
void OpenRedemption();
