/*
 * Adapts the shared stock document window to transfers between two warehouses. The overrides
 * supply its kind, modes and captions, while document() adds both warehouses to the common data.
 */
#pragma once
#include "stock/stockdocform.h"
#include "ui_kcdb.h"

// The transfer window: goods moved from one warehouse into another.
class TkcdbForm : public TStockDocForm, public Ui::TkcdbForm {
    Q_OBJECT
public:
    explicit TkcdbForm(QWidget *parent = nullptr);

    StockDocKind kind() const override { return StockDocKind::Transfer; }
    // ComboBox1 gives the receiving warehouse and ComboBox2 the giving one; swapping them would
    // reverse the transfer.
    StockDocument document() const override;

protected:
    void fillWarehouses(const QStringList &names) override;
    int pickerMode() const override { return 3; }
    QString takeCaption() const override { return QStringLiteral("调拨"); }
    QString basketCaption() const override { return QStringLiteral("库存调拨清单"); }
    int lineMode() const override { return 4; }
    QWidget *receivingBox() const override { return ComboBox1; }
    QString reportTitle() const override { return QStringLiteral("库存调拨单据"); }
};

extern TkcdbForm *kcdbForm;
