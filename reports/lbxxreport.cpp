/*
 * Lays out the guest list report and shows it in the preview. Unlike a report tied to one dataset,
 * it gets its dataset through bind, which builds a whole new layout each time. References to the
 * layout or its elements taken before a bind are therefore dead after it.
 */
#include "reports/lbxxreport.h"

#include "core/mypreview.h"
#include "reports/reportlist.h"

TlbxxreportForm *lbxxreportForm = nullptr;

TlbxxreportForm::TlbxxreportForm(QObject *parent) : QObject(parent) {
    setObjectName("lbxxreportForm");
    // A layout exists from construction on, without a dataset, so label texts can be set before
    // the first real bind.
    bind(nullptr);
}

void TlbxxreportForm::bind(Dataset *ds) {
    // The labels keep their texts over a rebinding.
    QString left = "统计时间：", right = "人数合计：";
    // Must be read before the old layout is replaced below. The first bind, from the constructor,
    // finds no layout and uses the defaults.
    if (QuickRep1) {
        left = QuickRep1->label("QRLabel2")->text();
        right = QuickRep1->label("QRLabel3")->text();
    }
    QuickRep1 = std::make_unique<ReportLayout>("来 宾 信 息");
    QuickRep1->setDataset(ds);
    const QList<ReportColumn> columns = {
        ReportColumn("餐台号", "餐台号", px(60)).summary("合计："),
        ReportColumn("押金金额", "押金金额", px(70)).total().format("0.00"),
        ReportColumn("消费金额", "消费金额", px(70)).total().format("0.00"),
        ReportColumn("进店时间", "进店时间", px(125)).summary("--------"),
        ReportColumn("离店时间", "离店时间", px(125)).summary("--------"),
        ReportColumn("当前状态", "当前状态", px(70)).summary("--------"),
        ReportColumn("结帐单号", "结帐单号", px(110)).summary("--------"),
        ReportColumn("开单员工", "开单员工", px(70)).summary("--------"),
    };
    LayOutQueryList(*QuickRep1, "来 宾 信 息", columns, {"QRLabel2", left, "QRLabel3", right});
}

void TlbxxreportForm::QuickRep1Preview() {
    ShowReportPreview(*QuickRep1);
}
