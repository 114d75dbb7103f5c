/*
 * Sets up the printed members list and opens its preview. The constructor binds the layout to the
 * data module's member dataset, so that module must exist by then, has LayOutMemberList build
 * title and table, and adds a label to the summary. QuickRep1Preview shows that same layout each
 * time.
 */
#include "members/hyxxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "members/listreport.h"

ThyxxreportForm *hyxxreportForm = nullptr;

ThyxxreportForm::ThyxxreportForm(QObject *parent) : QObject(parent), QuickRep1("会员信息表") {
    setObjectName("hyxxreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_hyxx);
    const QList<ReportColumn> columns = {
        ReportColumn("会员编号", "会员编号", px(65)).summary("合计栏："),
        ReportColumn("姓名", "会员姓名", px(85)).summary(""),
        ReportColumn("性别", "性别", px(35)).summary("----"),
        ReportColumn("生日", "生日", px(70)).summary("----"),
        ReportColumn("电话", "电话", px(80)).summary("----"),
        ReportColumn("卡类型", "会员卡类型", px(60)).summary("----"),
        ReportColumn("卡余额", "储值卡余额", px(70)).total().format("0.00"),
        ReportColumn("消费额", "累计消费金额", px(75)).total().format("0.00"),
        ReportColumn("会员等级", "会员等级", px(65)).summary("----"),
        ReportColumn("积分", "当前积分", px(55)).total(),
        ReportColumn("登记日期", "登记日期", px(70)).summary("----"),
    };
    const QList<double> xs =
        LayOutMemberList(QuickRep1, "会员信息表", columns, {{}, {}, {"生日", "登记日期"}}, true);
    double total = 0;
    for (const ReportColumn &c : columns)
        total += c.width;
    // LayOutMemberList narrows its own copy of the columns, so these widths are still the full
    // ones and its factor is worked out again: columns 1.25 times too wide give 0.8, columns that
    // fit give 1.
    const double scale = std::min(1.0, QuickRep1.paper().contentWidth() / total);
    // The member count stands in the summary under the names.
    QuickRep1.summary(6).label("QRLabel14").geometry(xs[1], 0, px(85) * scale, 6).alignCenter().fontSize(8);
}

void ThyxxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
