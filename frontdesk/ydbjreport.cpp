/*
 * Builds the reservation list as a table with a title band on A4 and previews it; the rows'
 * dataset has to be set on QuickRep1 beforehand.
 */
#include "frontdesk/ydbjreport.h"

#include "core/mypreview.h"

TydbjreportForm *ydbjreportForm = nullptr;

TydbjreportForm::TydbjreportForm(QObject *parent) : QObject(parent), QuickRep1("宾客预订信息表") {
    setObjectName("ydbjreportForm");
    QuickRep1.setPaper(ReportPaper{210, 297, 10, 12, 12, 10});
    QuickRep1.titleBand(14).label("QRLabel1", "宾客预订信息表").at(0, 2).centeredInBand().font(16, true);
    QuickRep1.columnHeader(7);
    QuickRep1.detail(6.5);
    // Heading, field and width in mm. The widths add up to 188, which leaves 22 of the 210 mm
    // sheet for the side margins.
    QList<ReportColumn> columns{
        ReportColumn("宾客姓名", "宾客姓名", 22), ReportColumn("联系电话", "联系电话", 26),
        ReportColumn("预订规格", "房间类型", 20), ReportColumn("预订餐台", "餐台编号", 18),
        ReportColumn("预抵时间", "预抵时间", 34), ReportColumn("保留时间", "保留时间", 34),
        ReportColumn("预订时间", "预订时间", 34)};
    QuickRep1.table(0, columns);
}

void TydbjreportForm::QuickRep1Preview() {
    ShowReportPreview(QuickRep1);
}
