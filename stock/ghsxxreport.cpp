/*
 * Prints the supplier list over the same ADODS_ghs dataset that the supplier window filters, so a
 * search there also narrows the printout. The layout is complete after construction and holds no
 * period or print time, so the preview needs no filling step first.
 */
#include "stock/ghsxxreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"

TghsxxreportForm *ghsxxreportForm = nullptr;

TghsxxreportForm::TghsxxreportForm(QObject *parent) : QObject(parent), QuickRep1("供货商信息") {
    setObjectName("ghsxxreportForm");
    QuickRep1.setPaper(ReportPaper::a4Portrait(10));
    QuickRep1.setDataset(norviDMForm->ADODS_ghs);
    QuickRep1.titleBand(16)
        .label("QRLabel1", "供货商信息")
        .at(0, 3)
        .centeredInBand()
        .fontFamily("华文中宋")
        .font(16, true);
    QuickRep1.columnHeader(px(25));
    QuickRep1.detail(px(25));
    // Nothing is totalled, so there is no summary band. The heading 备注信息 reads the field 备注.
    QuickRep1.table(0, {
                           ReportColumn("单位编号", "单位编号", px(80)),
                           ReportColumn("单位名称", "单位名称", px(120)),
                           ReportColumn("联系人", "联系人", px(80)),
                           ReportColumn("联系电话", "联系电话", px(100)),
                           ReportColumn("联系地址", "联系地址", px(150)),
                           ReportColumn("备注信息", "备注", px(180)),
                       });
}

void TghsxxreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
