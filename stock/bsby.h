#pragma once
#include "stock/stockdocform.h"
#include "ui_bsby.h"

// The loss and overflow window: goods written off as lost or spoilt, or booked as found in excess.
class TbsbyForm : public TStockDocForm, public Ui::TbsbyForm {
    Q_OBJECT
public:
    explicit TbsbyForm(QWidget *parent = nullptr);

    // "报损" while the first type is selected, otherwise "报溢".
    StockDocKind kind() const override;
    StockDocument document() const override;

public Q_SLOTS:
    void ComboBox1Change();

protected:
    void fillWarehouses(const QStringList &names) override;
    void showStoredType(const QString &type) override;
    int pickerMode() const override { return 3; }
    QString takeCaption() const override;
    QString basketCaption() const override;
    int lineMode() const override { return 4; }
    QString reportTitle() const override;
};

extern TbsbyForm *bsbyForm;
