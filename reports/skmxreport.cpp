/*
 * Sets up the cashier takings report once, bound to the shared ADOQ_jzd list, and previews it on
 * request. The query window that fills the list also writes the period into QRLabel2 and QRLabel3
 * before it calls the preview.
 */
#include "reports/skmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TskmxreportForm *skmxreportForm = nullptr;

TskmxreportForm::TskmxreportForm(QObject *parent) : QObject(parent), QuickRep1("收款员收款明细") {
    setObjectName("skmxreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_jzd);
    // The eight money columns are totalled. Widths add up to 80 + 8 × 75 + 80 + 135 + 115 = 1010
    // px, the reason for the landscape page below.
    const QList<ReportColumn> columns = {
        ReportColumn("收款人", "收款人", px(80)).summary("合计："),
        ReportColumn("消费金额", "消费金额", px(75)).total().format("0.00"),
        ReportColumn("优惠金额", "优惠金额", px(75)).total().format("0.00"),
        ReportColumn("实收金额", "实收金额", px(75)).total().format("0.00"),
        ReportColumn("签单/抹零", "签单/抹零", px(75)).total().format("0.00"),
        ReportColumn("现金", "现金", px(75)).total().format("0.00"),
        ReportColumn("储值卡", "储值卡", px(75)).total().format("0.00"),
        ReportColumn("代金券", "代金券", px(75)).total().format("0.00"),
        ReportColumn("信用卡", "信用卡", px(75)).total().format("0.00"),
        ReportColumn("会员编号", "会员编号", px(80)).summary("----"),
        ReportColumn("收款时间", "收款时间", px(135)).summary("----"),
        ReportColumn("帐单号", "帐单号", px(115)).summary("----"),
    };
    // The label texts given here are defaults; the names are what callers look up, so they must
    // not change alone.
    LayOutQueryList(QuickRep1, "收款员收款明细", columns,
                    {"QRLabel2", "起始收款时间：", "QRLabel3", "终止收款时间：",
                     "注：储值卡消费金额不包含在实收金额中，签单金额已包含在优惠金额中！"},
                    true);
}

void TskmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
