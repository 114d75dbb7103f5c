/*
 * Builds the print layout for a list of consumption lines and previews it. Each bind() replaces
 * the whole layout, so a reference obtained earlier from report() is no longer valid afterwards.
 * The constructor binds a null dataset, which means a layout exists even before the first real
 * bind.
 */
#include "reports/bkxfmxreport.h"

#include "core/mypreview.h"
#include "reports/reportlist.h"

TbkxfmxreportForm *bkxfmxreportForm = nullptr;

TbkxfmxreportForm::TbkxfmxreportForm(QObject *parent) : QObject(parent) {
    setObjectName("bkxfmxreportForm");
    bind(nullptr, "在/离店宾客消费明细", "消费金额", "消费时间");
}

void TbkxfmxreportForm::bind(Dataset *ds, const QString &title, const QString &amountField,
                             const QString &timeField) {
    QuickRep1 = std::make_unique<ReportLayout>(title);
    QuickRep1->setDataset(ds);
    const QList<ReportColumn> columns = {
        ReportColumn("消费项目", "消费项目", px(110)).summary("合计："),
        ReportColumn("单价", "项目单价", px(55)).summary("----"),
        ReportColumn("打折", "打折比例", px(45)).summary("----"),
        ReportColumn("数量", "消费数量", px(45)).summary("----"),
        ReportColumn("消费金额", amountField, px(65)).total().format("0.00"),
        ReportColumn("消费时间", timeField, px(125)).summary("----"),
        ReportColumn("餐台号", "餐台号", px(55)).summary("----"),
        ReportColumn("服务生", "服务生", px(60)).summary("----"),
        ReportColumn("记帐人", "记帐人", px(60)).summary("----"),
        ReportColumn("帐单号", "帐单号", px(110)).summary("----"),
    };
    LayOutQueryList(*QuickRep1, title, columns, {});
}

void TbkxfmxreportForm::QuickRep1Preview() {
    ShowReportPreview(*QuickRep1);
}
