/*
 * Sets up the commission lines report once, bound to the shared ADODS_ygtcmx dataset, and previews
 * it on request.
 */
#include "reports/ygtcmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TygtcmxreportForm *ygtcmxreportForm = nullptr;

TygtcmxreportForm::TygtcmxreportForm(QObject *parent) : QObject(parent), QuickRep1("员工提成明细表") {
    setObjectName("ygtcmxreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_ygtcmx);
    const QList<ReportColumn> columns = {
        ReportColumn("服务时间", "服务时间", px(140)).summary("合计："),
        ReportColumn("服务项目", "服务项目", px(120)).summary("----"),
        ReportColumn("提成类型", "提成类型", px(100)).summary("----"),
        ReportColumn("消费总额", "消费总额", px(90)).total().format("0.00"),
        ReportColumn("提成比例(%)", "提成比例", px(90)).summary("----"),
        ReportColumn("提成金额", "提成金额", px(90)).total().format("0.00"),
    };
    // With both label names empty no label row is made, and the title band keeps its base height
    // of 14. This layout has no QRLabel2 or QRLabel3 for a caller to fill.
    LayOutQueryList(QuickRep1, "员工提成明细表", columns, {"", "", "", "", ""}, false);
}

void TygtcmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
