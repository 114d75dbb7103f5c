/*
 * Lays out the printed list of credit bills and binds it to the data module's credit-bill dataset.
 * The constructor builds the bands once; the preview binds the dataset again and then shows the
 * sheet.
 */
#include "frontdesk/gzdreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"

TgzdreportForm *gzdreportForm = nullptr;

namespace {
// Eight columns of 15.9 with one of 26.5 and one of 31.75 add up to 185.45, inside the 210 mm
// width of A4. A wider cell eats into what is left for the margins.
constexpr double kCell = 15.9;
constexpr double kRow = 6.6;
} // namespace

TgzdreportForm::TgzdreportForm(QObject *parent) : QObject(parent), QuickRep1("宾客挂帐表") {
    setObjectName("gzdreportForm");
    QuickRep1.setPaper(ReportPaper::a4Portrait(11.5));
    QuickRep1.titleBand(10.6).label("QRLabel1", "挂  帐  单").at(0, 1).centeredInBand().font(16);
    QuickRep1.columnHeader(kRow);
    QuickRep1.detail(kRow);
    QuickRep1.summary(kRow);
    QuickRep1.table(0, {ReportColumn("会员编号", "会员编号", kCell).summary("合计："),
                        ReportColumn("会员姓名", "会员姓名", kCell).summary("----"),
                        ReportColumn("帐单号", "帐单号", 26.5).summary("----"),
                        ReportColumn("餐台号", "餐台号", kCell).summary("----"),
                        ReportColumn("已收押金", "已收押金", kCell).total(),
                        ReportColumn("消费金额", "消费金额", kCell).total(),
                        ReportColumn("优惠金额", "优惠金额", kCell).total(),
                        ReportColumn("实收金额", "实收金额", kCell).total(),
                        ReportColumn("挂帐日期", "挂帐日期", 31.75).summary("--------"),
                        ReportColumn("结算状态", "结算状态", kCell).summary("----")});
    // The data module may not exist yet at this point, so a null dataset is accepted here. The
    // preview sets it again and needs norviDMForm by then.
    QuickRep1.setDataset(norviDMForm ? norviDMForm->ADODS_gzd : nullptr);
}

void TgzdreportForm::QuickRep1Preview() {
    QuickRep1.setDataset(norviDMForm->ADODS_gzd);
    ShowReportPreview(QuickRep1);
}
