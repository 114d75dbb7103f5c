/*
 * Builds the list report of stored-value top-ups over ADOQ_hycz, the dataset that the members
 * window opens for a period. The constructor sets the columns and the layout once, and the preview
 * works on that same layout.
 */
#include "members/hyczhzreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

ThyczhzreportForm *hyczhzreportForm = nullptr;

ThyczhzreportForm::ThyczhzreportForm(QObject *parent) : QObject(parent), QuickRep1("会员充值汇总表") {
    setObjectName("hyczhzreportForm");
    QuickRep1.setDataset(norviDMForm->ADOQ_hycz);
    const QList<ReportColumn> columns = {
        ReportColumn("会员编号", "会员编号", px(100)).summary("合计："),
        ReportColumn("会员姓名", "会员姓名", px(100)).summary("----"),
        ReportColumn("充值时间", "充值时间", px(140)).summary("----"),
        ReportColumn("本次充值金额", "本次充值金额", px(100)).total().format("0.00"),
        ReportColumn("折兑后金额", "折兑后金额", px(100)).total().format("0.00"),
        ReportColumn("收款人", "收款人", px(90)).summary("----"),
    };
    // SpeedButton18Click of the members window fills these two labels by name, so the names must
    // match there.
    LayOutMemberList(QuickRep1, "会员充值汇总表", columns, {"QRLabel2", "QRLabel3"}, true);
}

void ThyczhzreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
