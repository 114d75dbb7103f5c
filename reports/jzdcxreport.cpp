/*
 * Lays out the report of bill states over the dataset that the bill query window fills, so it
 * lists the bills found there. The period and print time are written into its labels by that
 * window before the preview.
 */
#include "reports/jzdcxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TjzdcxreportForm *jzdcxreportForm = nullptr;

TjzdcxreportForm::TjzdcxreportForm(QObject *parent) : QObject(parent), QuickRep1("结帐状态表") {
    setObjectName("jzdcxreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_jzdcx);
    // The four money columns are summed; the others close with a caption or dashes.
    const QList<ReportColumn> columns = {
        ReportColumn("帐单号", "帐单号", px(110)).summary("合计："),
        ReportColumn("宾客姓名", "宾客姓名", px(60)).summary("----"),
        ReportColumn("餐台号", "餐台号", px(55)).summary("----"),
        ReportColumn("已收押金", "已收押金", px(65)).total().format("0.00"),
        ReportColumn("消费金额", "消费金额", px(65)).total().format("0.00"),
        ReportColumn("实收金额", "实收金额", px(65)).total().format("0.00"),
        ReportColumn("优惠金额", "优惠金额", px(65)).total().format("0.00"),
        ReportColumn("结算时间", "结算时间", px(130)).summary("----"),
        ReportColumn("结算状态", "结算状态", px(80)).summary("----"),
    };
    // The label names given here must stay as they are, since the query window looks up QRLabel2
    // and QRLabel3 by name.
    LayOutQueryList(QuickRep1, "结帐状态表", columns,
                    {"QRLabel2", "统计时间：", "QRLabel3", "打印时间：", ""}, false);
}

void TjzdcxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
