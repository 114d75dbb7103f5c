/*
 * Declares the purchase variant of the stock-document form, which differs from its base by the
 * overrides for kind, warehouse, captions and modes.
 */
#pragma once
#include "stock/stockdocform.h"
#include "ui_cgjh.h"

// The purchase window: goods bought from a supplier into one warehouse.
class TcgjhForm : public TStockDocForm, public Ui::TcgjhForm {
    Q_OBJECT
public:
    explicit TcgjhForm(QWidget *parent = nullptr);

    StockDocKind kind() const override { return StockDocKind::Purchase; }
    StockDocument document() const override;

protected:
    void fillWarehouses(const QStringList &names) override;
    int pickerMode() const override { return 1; }
    QString takeCaption() const override { return QStringLiteral("采购"); }
    QString basketCaption() const override { return QStringLiteral("商品采购清单"); }
    // In TcgjhxgspForm, mode 2 is the one that passes a line's change of amount on to cgjhForm.
    int lineMode() const override { return 2; }
    QString reportTitle() const override { return QStringLiteral("采购进货单据"); }
};

extern TcgjhForm *cgjhForm;
