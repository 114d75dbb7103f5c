/*
 * Sets up the report of commission per employee once, over the shared ADODS_ygtchz dataset, and
 * previews it on request. QRLabel2 and QRLabel3 start with bare captions, to which a caller adds
 * the period.
 */
#include "reports/ygtctjreport.h"

#include "core/mypreview.h"
#include "core/norviDM.h"
#include "reports/reportlist.h"

TygtctjreportForm *ygtctjreportForm = nullptr;

TygtctjreportForm::TygtctjreportForm(QObject *parent) : QObject(parent), QuickRep1("服务生提成统计表") {
    setObjectName("ygtctjreportForm");
    QuickRep1.setDataset(norviDMForm->ADODS_ygtchz);
    const QList<ReportColumn> columns = {
        ReportColumn("员工姓名", "员工姓名", px(200)).summary("合计："),
        ReportColumn("提成金额", "提成金额", px(200)).total().format("0.00"),
    };
    LayOutQueryList(QuickRep1, "服务生提成统计表", columns,
                    {"QRLabel2", "起始时间：", "QRLabel3", "终止时间：", ""}, false);
}

void TygtctjreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
