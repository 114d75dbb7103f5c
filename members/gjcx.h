#pragma once
#include "ui_gjcx.h"

#include <QDialog>

class Filter;

// The number in a points or balance box of the filter: empty or a lone point counts as 0.
double FilterBoxNumber(const QString &text);

// "高级查询": narrows the members list of the text-message window by level, status, points,
// balance and expiry.
class TgjcxForm : public QDialog, public Ui::TgjcxForm {
    Q_OBJECT
public:
    explicit TgjcxForm(QWidget *parent = nullptr);

    // Fills the window as its opener does.
    void prepare();
    // The chosen conditions; empty when none is chosen.
    Filter chosenFilter() const;

public Q_SLOTS:
    void BitBtn1Click(); // 查询
    void BitBtn2Click(); // 取消
};

extern TgjcxForm *gjcxForm;
