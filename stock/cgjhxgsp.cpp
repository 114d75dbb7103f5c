/*
 * Edits the price and quantity of one goods line and, on confirmation, writes it to the dataset
 * the mode selects. Mode 1 appends a line to the picker's basket; modes 2 to 4 overwrite the
 * current line of the document. The caller must run prepare() before showing the dialog, because
 * the goods code, unit, mode and old amount it stores are what the confirmation works with.
 */
#include "stock/cgjhxgsp.h"

#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"
#include "stock/cgjh.h"
#include "stock/cgth.h"
#include "stock/stockdoc.h"

#include <QEvent>
#include <QRegularExpressionValidator>

TcgjhxgspForm *cgjhxgspForm = nullptr;

namespace {
class EmptyMeansOne : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only the loss of focus is acted on, so the box may be empty while the operator is
        // typing. Returning false lets the box handle the event as usual.
        if (event->type() == QEvent::FocusOut) {
            auto *edit = static_cast<QLineEdit *>(watched);
            if (edit->text().isEmpty()) edit->setText("1");
        }
        return false;
    }
};
} // namespace

void InstallQuantityBox(QLineEdit *edit) {
    // The pattern limits the characters, not their arrangement: "1-2" passes, so the text still
    // has to be converted when the dialog is confirmed.
    static const QRegularExpression allowed(QStringLiteral("[0-9.\\-]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
    edit->installEventFilter(new EmptyMeansOne(edit));
}

TcgjhxgspForm::TcgjhxgspForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("cgjhxgspForm");
    setFixedSize(size());
    InstallQuantityBox(Edit1);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TcgjhxgspForm::prepare(int mode, double price, const QString &quantityText, const QString &name,
                            const QString &code, const QString &unit, double oldAmount) {
    xgms = mode;
    CurrencyEdit1->setValue(price);
    Edit1->setText(quantityText);
    Label4->setText(name);
    xmbm = code;
    xmdw = unit;
    yje = oldAmount;
}

void TcgjhxgspForm::BitBtn1Click() {
    // Enter can trigger the button while the box still has the focus, before the focus filter has
    // run, so the rule for an empty box is applied here too.
    if (Edit1->text().isEmpty()) Edit1->setText("1");
    double quantity = 0;
    try {
        quantity = StrToFloat(Edit1->text());
    } catch (const DbError &) {
        // Nothing is written for a quantity that is no number; the operator corrects it here.
        Edit1->setFocus();
        Edit1->selectAll();
        // Rethrowing skips accept(), so the dialog stays open, while the caller of the slot still
        // gets the error.
        throw;
    }
    const double price = CurrencyEdit1->value();
    const double amount = LineAmount(price, quantity);
    switch (xgms) {
    case 1: {
        Dataset *basket = norviDMForm->ADODS_tmpxzhd;
        if (!basket->isActive()) break;
        basket->append();
        // Fields are addressed by position, so this order must match the column order of the
        // basket's query.
        basket->fields(0).setValue(xmbm);
        basket->fields(1).setValue(Label4->text());
        basket->fields(2).setValue(xmdw);
        basket->fields(3).setValue(price);
        basket->fields(4).setValue(quantity);
        basket->fields(5).setValue(amount);
        basket->fields(6).setValue(Now());
        basket->post();
        break;
    }
    case 2:
    case 3:
    case 4: {
        Dataset *lines = norviDMForm->ADODS_tmphd;
        if (!lines->isActive() || lines->isEmpty()) break;
        lines->fields(3).setValue(price);
        lines->fields(4).setValue(quantity);
        lines->fields(5).setValue(amount);
        lines->post();
        // The amount due moves by the difference only: a line that was 30 and is now 10 × 5 = 50
        // adds 20. Mode 4 has no such total to adjust.
        if (xgms == 2 && cgjhForm) cgjhForm->addToDue(amount - yje);
        if (xgms == 3 && cgthForm) cgthForm->addToDue(amount - yje);
        break;
    }
    default:
        break;
    }
    accept();
}

void TcgjhxgspForm::BitBtn2Click() {
    reject();
}
