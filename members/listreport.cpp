/*
 * Builds the common page of the member lists: title, optional labels below it, bands and a centred
 * table. It returns the left edges of the columns so that callers can place further labels under
 * them.
 */
#include "members/listreport.h"

QList<double> LayOutMemberList(ReportLayout &rep, const QString &title, QList<ReportColumn> columns,
                               const MemberListNames &names, bool withSummary) {
    rep.setPaper(ReportPaper::a4Portrait(10));
    const bool subtitle = !names.period.isEmpty() || !names.author.isEmpty();
    ReportBand &head = rep.titleBand(subtitle ? 20 : 14);
    head.label("QRLabel1", title).at(0, 3).centeredInBand().font(16, true);
    const double content = rep.paper().contentWidth();
    if (!names.period.isEmpty()) head.label(names.period).geometry(0, 14, content * 0.65, 5).font(9);
    if (!names.author.isEmpty())
        head.label(names.author).geometry(content * 0.65, 14, content * 0.35, 5).font(9).alignRight();
    rep.columnHeader(7);
    rep.detail(6);
    if (withSummary) rep.summary(6);

    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    if (width > content) {
        // With 200 mm of content, columns of 100 and 300 shrink to 50 and 150 and the table starts
        // at 0; a total of 160 would stay and start at 20.
        for (ReportColumn &c : columns)
            c.width *= content / width;
        width = content;
    }
    double x = (content - width) / 2;
    QList<double> xs;
    for (const ReportColumn &c : columns) {
        xs << x;
        x += c.width;
    }
    rep.table(xs.value(0), columns);
    // Runs after table(), which puts the data fields into the detail band.
    for (const auto &e : rep.band(BandKind::Detail)->elements())
        if (e->kind() == ReportElement::DataField && names.dates.contains(e->fieldName()))
            e->dateFormat("yyyy-mm-dd");
    return xs;
}
