#pragma once
#include "reports/querywindow.h"
#include "ui_jzdcx.h"

#include <QDialog>

class QAction;
class QMenu;

// "结帐单查询": the checkout bills of a period, found by keyword or narrowed to one state, the
// lines of one bill and the bill-status report.
class TjzdcxForm : public QDialog, public Ui::TjzdcxForm {
    Q_OBJECT
public:
    explicit TjzdcxForm(QWidget *parent = nullptr);

    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3, *N4, *N5;

    querywindow::Period period() const;
    void applyLayout();

public Q_SLOTS:
    void SpeedButton1Click();               // 查询
    void SpeedButton2Click();               // 过滤
    void SpeedButton3Click();               // 刷新
    void SpeedButton4Click();               // 列清单
    void SpeedButton5Click();               // 打印
    void SpeedButton7Click();               // 退出
    void stateChosen(const QString &state); // N1 … N5
    void FormClose();

protected:
    void done(int r) override;
};

extern TjzdcxForm *jzdcxForm;
