/*
 * Lays out the printed list of transfers over the dataset ADOQ_hyzz and shows it in the preview.
 */
#include "members/hyzzhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

ThyzzhzreportForm *hyzzhzreportForm = nullptr;

ThyzzhzreportForm::ThyzzhzreportForm(QObject *parent) : QObject(parent), QuickRep1("会员转帐汇总表") {
    setObjectName("hyzzhzreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_hyzz);
    const QList<ReportColumn> columns = {
        ReportColumn("会员编号", "会员编号", px(100)),
        ReportColumn("会员姓名", "会员姓名", px(100)),
        ReportColumn("转帐类型", "转帐类型", px(80)),
        ReportColumn("转帐金额", "转帐金额", px(90)).format("0.00"),
        ReportColumn("转帐时间", "转帐时间", px(140)),
        ReportColumn("经手人", "经手人", px(90)),
    };
    // The two names create the period and author labels under the title. No date fields are named,
    // so 转帐时间 gets no date-only format.
    LayOutMemberList(QuickRep1, "会员转帐汇总表", columns, {"QRLabel2", "QRLabel3"}, false);
}

void ThyzzhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
