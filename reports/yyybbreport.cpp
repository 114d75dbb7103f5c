/*
 * Lays out the printed monthly takings once, at construction, over the dataset that the business
 * report window opens, so norviDMForm has to exist before this object.
 */
#include "reports/yyybbreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TyyybbreportForm *yyybbreportForm = nullptr;

TyyybbreportForm::TyyybbreportForm(QObject *parent) : QObject(parent), QuickRep1("月营业报表") {
    setObjectName("yyybbreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_yyybb);
    // Nine columns, 90 + 8 × 75 = 690 in the units px() takes; the amounts are totalled beside the
    // 合计： label.
    const QList<ReportColumn> columns = {
        ReportColumn("结算日期", "结算日期", px(90)).summary("合计："),
        ReportColumn("消费金额", "消费金额", px(75)).total().format("0.00"),
        ReportColumn("优惠金额", "优惠金额", px(75)).total().format("0.00"),
        ReportColumn("实收金额", "实收金额", px(75)).total().format("0.00"),
        ReportColumn("签单/抹零", "签单/抹零", px(75)).total().format("0.00"),
        ReportColumn("现金", "现金", px(75)).total().format("0.00"),
        ReportColumn("储值卡", "储值卡", px(75)).total().format("0.00"),
        ReportColumn("代金券", "代金券", px(75)).total().format("0.00"),
        ReportColumn("信用卡", "信用卡", px(75)).total().format("0.00"),
    };
    // TyybbForm looks up QRLabel2 and QRLabel3 by these names to write the dates.
    LayOutQueryList(QuickRep1, "月营业报表", columns,
                    {"QRLabel2", "起始时间：", "QRLabel3", "终止时间：", ""}, false);
}

void TyyybbreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
