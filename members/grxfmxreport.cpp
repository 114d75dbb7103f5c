/*
 * Sets up the report of one bill's lines once and previews it for a given bill number. The layout
 * stays bound to ADOQ_grxfmx, so PreviewBill() only changes the rows behind it, while
 * QuickRep1Preview() by itself selects no bill.
 */
#include "members/grxfmxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

TgrxfmxreportForm *grxfmxreportForm = nullptr;

TgrxfmxreportForm::TgrxfmxreportForm(QObject *parent) : QObject(parent), QuickRep1("个人消费明细") {
    setObjectName("grxfmxreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_grxfmx);
    const QList<ReportColumn> columns = {
        ReportColumn("项目名称", "消费项目", px(90)).summary("合计："),
        ReportColumn("单价", "项目单价", px(50)).summary("----"),
        ReportColumn("打折比", "打折比例", px(45)).summary("----"),
        ReportColumn("数量", "消费数量", px(45)).summary("----"),
        ReportColumn("金额", "应收金额", px(55)).total().format("0.00"),
        ReportColumn("消费时间", "入帐时间", px(125)).summary("----"),
        ReportColumn("餐台号", "餐台号", px(50)).summary("----"),
        ReportColumn("服务生", "服务生", px(55)).summary("----"),
        ReportColumn("记帐人", "记帐人", px(55)).summary("----"),
        ReportColumn("帐单号", "帐单号", px(100)).summary("----"),
    };
    LayOutMemberList(QuickRep1, "个人消费明细", columns, {}, true);
}

void TgrxfmxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}

void TgrxfmxreportForm::PreviewBill(const QString &zdh) {
    Dataset *lines = norviDMForm->ADOQ_grxfmx;
    // The query is closed first and opened after the parameter is set, so that it runs again for
    // this bill. It is left open after the preview.
    lines->close();
    lines->setParam("zdh", zdh);
    lines->open();
    QuickRep1Preview();
}
