#pragma once
#include "stock/stockdoc.h"

#include <QDialog>

class CurrencyEdit;
class Dataset;
class DateEdit;
class DBGrid;
class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// What the four stock-document windows share: one layout, the lines in [临时货单] edited through the
// goods picker and the line dialog, printing, saving, and a read-only view of a stored document.
class TStockDocForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual StockDocKind kind() const = 0;
    // The entered document as the window's boxes hold it.
    virtual StockDocument document() const = 0;
    bool viewing() const { return m_viewing; }

    // Opening for a new document; the goods window has checked the right.
    void prepareNew();
    // Opening the stored document of the header's current row, read-only, with its stored lines.
    void prepareView(Dataset *header);

    // Purchase and return: the payable (receivable) changes by delta.
    void addToDue(double delta);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click(); // also a double click on a line
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    // The supplier panel (purchase and return).
    void SpeedButton1Click(); // also a click in the supplier box
    void BitBtn7Click();      // also a double click on a supplier
    void BitBtn8Click();

protected:
    // The controls every window has, and those of purchase and return only (null elsewhere).
    struct Parts {
        QLabel *title = nullptr, *number = nullptr;
        DateEdit *date = nullptr;
        DBGrid *lines = nullptr;
        QPushButton *add = nullptr, *change = nullptr, *remove = nullptr, *print = nullptr, *save = nullptr,
                    *close = nullptr;
        QLineEdit *remark = nullptr;
        QComboBox *handler = nullptr;
        CurrencyEdit *due = nullptr, *settled = nullptr;
        QLineEdit *supplier = nullptr;
        QAbstractButton *supplierButton = nullptr;
        QFrame *supplierPanel = nullptr;
        DBGrid *suppliers = nullptr;
        QPushButton *supplierOk = nullptr, *supplierCancel = nullptr;
    };
    // Called by each window's constructor once its form is set up.
    void bind(const Parts &parts);
    // The controls every document window names alike; `handler` differs per form.
    template <class Form> static Parts commonParts(Form *f, QComboBox *handler) {
        Parts p;
        p.title = f->Label1;
        p.number = f->Label3;
        p.date = f->DateEdit1;
        p.lines = f->DBGrid1;
        p.add = f->BitBtn1;
        p.change = f->BitBtn2;
        p.remove = f->BitBtn3;
        p.print = f->BitBtn4;
        p.save = f->BitBtn5;
        p.close = f->BitBtn6;
        p.remark = f->Edit2;
        p.handler = handler;
        return p;
    }
    // A purchase or a return: the common controls with the payable, the paid amount and the supplier panel.
    template <class Form> static Parts supplierParts(Form *f) {
        Parts p = commonParts(f, f->ComboBox2);
        p.due = f->CurrencyEdit1;
        p.settled = f->CurrencyEdit2;
        p.supplier = f->Edit1;
        p.supplierButton = f->SpeedButton1;
        p.supplierPanel = f->Panel5;
        p.suppliers = f->DBGrid2;
        p.supplierOk = f->BitBtn7;
        p.supplierCancel = f->BitBtn8;
        return p;
    }

    // Fill the warehouse boxes (in the order given) and select the opening choice.
    virtual void fillWarehouses(const QStringList &names) = 0;
    // The stored [类型] of a viewed document (the loss and overflow window picks its type by it).
    virtual void showStoredType(const QString &) {}
    // Picker mode, the picker's take button and its basket title, the line dialog's mode.
    virtual int pickerMode() const = 0;
    virtual QString takeCaption() const = 0;
    virtual QString basketCaption() const = 0;
    virtual int lineMode() const = 0;
    // The printed title.
    virtual QString reportTitle() const = 0;
    // A transfer's receiving-warehouse box, focused when it is empty at saving.
    virtual QWidget *receivingBox() const { return nullptr; }

    StockDocument commonDocument() const;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Parts m;

private:
    void fillLists();
    void emptyLines();
    void layOutLines();
    void setButtonsEnabled(bool on);
    bool m_viewing = false;
};
