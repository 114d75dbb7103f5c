/*
 * Sets up the report of redeemed goods once, bound to ADOQ_dhspjl, and previews it on request.
 * Nothing here opens that dataset or chooses its period.
 */
#include "members/dhspjlreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

TdhspjlreportForm *dhspjlreportForm = nullptr;

TdhspjlreportForm::TdhspjlreportForm(QObject *parent) : QObject(parent), QuickRep1("兑换商品记录") {
    setObjectName("dhspjlreportForm");
    // The dataset is fetched from norviDMForm here, so the data module has to exist before this
    // object is made.
    QuickRep1.setDataset(norviDMForm->ADOQ_dhspjl);
    const QList<ReportColumn> columns = {
        ReportColumn("会员编号", "会员编号", px(80)).summary("合计："),
        ReportColumn("会员姓名", "会员姓名", px(80)).summary("----"),
        ReportColumn("兑换时间", "兑换时间", px(130)).summary("----"),
        ReportColumn("项目编码", "项目编码", px(70)).summary("----"),
        ReportColumn("项目名称", "项目名称", px(100)).summary("----"),
        ReportColumn("兑换数量", "兑换数量", px(65)).total(),
        ReportColumn("兑换分数", "兑换分数", px(65)).total(),
        ReportColumn("剩余积分", "剩余积分", px(65)).summary("----"),
    };
    LayOutMemberList(QuickRep1, "兑换商品记录", columns, {}, true);
}

void TdhspjlreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
