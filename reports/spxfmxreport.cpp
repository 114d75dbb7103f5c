/*
 * Sets up the report of the sold lines once, over the ADOQ_spxfmx dataset shared with the
 * statistics window's second grid. The window sets the period label and then calls the preview.
 */
#include "reports/spxfmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TspxfmxreportForm *spxfmxreportForm = nullptr;

TspxfmxreportForm::TspxfmxreportForm(QObject *parent) : QObject(parent), QuickRep1("商品消费明细表") {
    setObjectName("spxfmxreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_spxfmx);
    // Only the amount is totalled; the other columns show a caption or dashes in the summary row.
    // Widths add up to 635 px.
    const QList<ReportColumn> columns = {
        ReportColumn("消费项目", "消费项目", px(130)).summary("合计："),
        ReportColumn("项目单价", "项目单价", px(70)).summary("----"),
        ReportColumn("打折比例", "打折比例", px(70)).summary("----"),
        ReportColumn("消费数量", "消费数量", px(70)).summary("----"),
        ReportColumn("应收金额", "应收金额", px(80)).total().format("0.00"),
        ReportColumn("消费时间", "入帐时间", px(135)).summary("----"),
        ReportColumn("记帐人", "记帐人", px(80)).summary("----"),
    };
    LayOutQueryList(QuickRep1, "商品消费明细表", columns, {"QRLabel2", "统计时间：", "", "", ""}, false);
}

void TspxfmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
