/*
 * Sets up the report of sales per item once, over the same ADODS_spxfhz dataset that the
 * statistics window shows in its grid, and previews it on request.
 */
#include "reports/spxfhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TspxfhzreportForm *spxfhzreportForm = nullptr;

TspxfhzreportForm::TspxfhzreportForm(QObject *parent) : QObject(parent), QuickRep1("商品消费汇总表") {
    setObjectName("spxfhzreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_spxfhz);
    const QList<ReportColumn> columns = {
        ReportColumn("消费项目", "消费项目", px(200)).summary("合计："),
        ReportColumn("销售数量", "销售数量", px(120)).total(),
        ReportColumn("销售单价", "销售单价", px(120)).summary("--------"),
        ReportColumn("销售金额", "销售金额", px(120)).total().format("0.00"),
    };
    // Empty right-hand names create no second label, so QRLabel2 alone carries the period.
    LayOutQueryList(QuickRep1, "商品消费汇总表", columns, {"QRLabel2", "统计时间：", "", "", ""}, false);
}

void TspxfhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
