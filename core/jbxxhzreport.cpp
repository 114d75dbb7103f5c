/*
 * Lays out the A4 list of past hand-overs and sends it to the preview. The constructor binds the
 * report to ADODS_jbxx of norviDMForm, so that object must exist first; QuickRep1Preview then
 * passes the same layout on.
 */
#include "core/jbxxhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"

TjbxxhzreportForm *jbxxhzreportForm = nullptr;

TjbxxhzreportForm::TjbxxhzreportForm(QObject *parent) : QObject(parent), QuickRep1("交班信息汇总表") {
    setObjectName("jbxxhzreportForm");
    QuickRep1.setPaper(ReportPaper::a4Portrait(10));
    QuickRep1.setDataset(norviDMForm->ADODS_jbxx);
    QuickRep1.titleBand(14).label("QRLabel1", "交班信息汇总表").at(0, 3).centeredInBand().font(16, true);
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6);
    QuickRep1.summary(6);
    const QList<ReportColumn> columns = {
        ReportColumn("交班时间", "交班时间", px(120)).summary("合计："),
        ReportColumn("交班员工", "交班员工", px(80)).summary("--------"),
        ReportColumn("接班员工", "接班员工", px(80)).summary("--------"),
        ReportColumn("交接金额", "交接金额", px(80)).total().format("0.00"),
        ReportColumn("本班收款金额", "本班收款金额", px(90)).total().format("0.00"),
        ReportColumn("上交营业款", "上交营业款", px(90)).total().format("0.00"),
        ReportColumn("下放营业款", "下放营业款", px(90)).total().format("0.00"),
        ReportColumn("签单金额", "签单金额", px(80)).total().format("0.00"),
    };
    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    // Half of the width the columns leave free becomes the left edge, which centres the table. The
    // px arguments add up to 710, and a changed column width is taken into account through the
    // sum.
    QuickRep1.table((QuickRep1.paper().contentWidth() - width) / 2, columns);
}

void TjbxxhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
