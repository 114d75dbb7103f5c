#pragma once
#include "ui_sjcx.h"

#include <QDateTime>
#include <QDialog>

// The time-range dialog: a start and an end, each a date and a time.
class TsjcxForm : public QDialog, public Ui::TsjcxForm {
    Q_OBJECT
public:
    explicit TsjcxForm(QWidget *parent = nullptr);

    void prepare(const QString &label, const QString &caption, const QDateTime &from, const QDateTime &to);
    QDateTime start() const { return QDateTime(DateEdit1->date(), MaskEdit1->time()); }
    QDateTime end() const { return QDateTime(DateEdit2->date(), MaskEdit2->time()); }

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TsjcxForm *sjcxForm;
