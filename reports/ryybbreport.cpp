/*
 * Sets up the daily bills report once, in the constructor, and previews it on request. The report
 * stays bound to the shared ADOQ_ryybb dataset, so a preview works on what that list holds at the
 * time.
 */
#include "reports/ryybbreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TryybbreportForm *ryybbreportForm = nullptr;

TryybbreportForm::TryybbreportForm(QObject *parent) : QObject(parent), QuickRep1("日营业报表") {
    setObjectName("ryybbreportForm");
    // norviDMForm must exist before this report is constructed.
    QuickRep1.setDataset(norviDMForm->ADOQ_ryybb);
    // The requested widths add up to 740 px; LayOutQueryList narrows them in proportion if the
    // page is smaller.
    const QList<ReportColumn> columns = {
        ReportColumn("帐单号", "帐单号", px(110)).summary("合计："),
        ReportColumn("餐台号", "餐台号", px(55)).summary("----"),
        ReportColumn("进店时间", "进店时间", px(125)).summary("----"),
        ReportColumn("离店时间", "收款时间", px(125)).summary("----"),
        ReportColumn("消费金额", "消费金额", px(65)).total().format("0.00"),
        ReportColumn("优惠金额", "优惠金额", px(65)).total().format("0.00"),
        ReportColumn("实收金额", "实收金额", px(65)).total().format("0.00"),
        ReportColumn("签单/抹零", "签单/抹零", px(65)).total().format("0.00"),
        ReportColumn("结帐状态", "结帐状态", px(65)).summary("----"),
    };
    LayOutQueryList(QuickRep1, "日营业报表", columns,
                    {"QRLabel2", "起始时间：", "QRLabel3", "终止时间：", ""}, false);
}

void TryybbreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
