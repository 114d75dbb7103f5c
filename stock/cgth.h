/*
 * Declares the return variant of the stock document window, giving the base class the values that
 * set it apart.
 */
#pragma once
#include "stock/stockdocform.h"
#include "ui_cgth.h"

// The purchase-return window: goods sent back to a supplier from one warehouse.
class TcgthForm : public TStockDocForm, public Ui::TcgthForm {
    Q_OBJECT
public:
    explicit TcgthForm(QWidget *parent = nullptr);

    StockDocKind kind() const override { return StockDocKind::Return; }
    StockDocument document() const override;

protected:
    void fillWarehouses(const QStringList &names) override;
    // Stored as zjms in the goods picker, where 2 sends the basket's total to this window's
    // payable.
    int pickerMode() const override { return 2; }
    QString takeCaption() const override { return QStringLiteral("退货"); }
    QString basketCaption() const override { return QStringLiteral("商品退货清单"); }
    // Corresponds to xgms 3 in the line dialog.
    int lineMode() const override { return 3; }
    QString reportTitle() const override { return QStringLiteral("采购退货单据"); }
};

extern TcgthForm *cgthForm;
