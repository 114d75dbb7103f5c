/*
 * Asks for a start and an end moment. The opener calls prepare() to preset both before showing the
 * dialog, and after acceptance reads them through start() and end(), which take the editors'
 * current contents; the buttons themselves only accept or reject.
 */
#include "frontdesk/sjcx.h"

#include "platform/ui/keyfilters.h"

TsjcxForm *sjcxForm = nullptr;

TsjcxForm::TsjcxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("sjcxForm");
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TsjcxForm::prepare(const QString &label, const QString &caption, const QDateTime &from,
                        const QDateTime &to) {
    Label1->setText(label);
    setWindowTitle(caption);
    DateEdit1->setDate(from.date());
    MaskEdit1->setTime(from.time());
    DateEdit2->setDate(to.date());
    MaskEdit2->setTime(to.time());
}

// The opener filters with the period once the dialog is accepted.
void TsjcxForm::BitBtn1Click() {
    accept();
}

void TsjcxForm::BitBtn2Click() {
    reject();
}
