/*
 * Builds the list report of member bills over ADOQ_hyxf, the dataset behind page 2 of the members
 * window. The constructor sets the columns once, with totals for the four amounts, and the preview
 * uses that layout.
 */
#include "members/hyxfqkreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

ThyxfqkreportForm *hyxfqkreportForm = nullptr;

ThyxfqkreportForm::ThyxfqkreportForm(QObject *parent) : QObject(parent), QuickRep1("会员消费情况") {
    setObjectName("hyxfqkreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_hyxf);
    // The first string is the heading and the second the field: 结帐单号 is printed over the field
    // 帐单号.
    const QList<ReportColumn> columns = {
        ReportColumn("会员编号", "会员编号", px(65)).summary("合计："),
        ReportColumn("会员姓名", "会员姓名", px(65)).summary("----"),
        ReportColumn("结帐单号", "帐单号", px(110)).summary("----"),
        ReportColumn("消费金额", "消费金额", px(65)).total().format("0.00"),
        ReportColumn("优惠金额", "优惠金额", px(65)).total().format("0.00"),
        ReportColumn("储值卡消费", "储值卡消费", px(70)).total().format("0.00"),
        ReportColumn("实收金额", "实收金额", px(65)).total().format("0.00"),
        ReportColumn("结算时间", "结算时间", px(125)).summary("----"),
        ReportColumn("结算状态", "结算状态", px(80)).summary("----"),
    };
    LayOutMemberList(QuickRep1, "会员消费情况", columns, {"QRLabel16", "QRLabel17"}, true);
}

void ThyxfqkreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
