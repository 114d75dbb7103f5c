#pragma once
#include "ui_yycx.h"

#include <QDialog>

// "营业查询": the hub of the business queries. Each button checks the right of its caption, opens
// its query window on today and shows it.
class TyycxForm : public QDialog, public Ui::TyycxForm {
    Q_OBJECT
public:
    explicit TyycxForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void fcShapeBtn1Click(); // 收银明细查询
    void fcShapeBtn2Click(); // 宾客消费明细
    void fcShapeBtn3Click(); // 结帐单查询
    void fcShapeBtn4Click(); // 服务生提成查询
    void fcShapeBtn5Click(); // 商品消费统计
    void fcShapeBtn6Click(); // 来宾信息查询
    void fcShapeBtn7Click(); // 营业报表
    void fcShapeBtn8Click(); // 挂帐单查询
};

extern TyycxForm *yycxForm;

// The main window's 营业查询.
void OpenBusinessQueries();
// The windows of the buttons, prepared for today as the hub prepares them (shown by the buttons).
void PrepareTakingsQuery();
void PrepareGuestConsumption();
void PrepareCheckoutBillQuery();
void PrepareCommissionQuery();
void PrepareGoodsSales();
void PrepareGuestInformation();
void PrepareBusinessReport();
