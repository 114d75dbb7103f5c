/*
 * Builds the common page of the list reports in one pass: paper, title band with its optional
 * labels and note, header, detail and summary bands, then the table. Callers keep the element
 * names they pass in to change label texts later.
 */
#include "reports/reportlist.h"

void LayOutQueryList(ReportLayout &rep, const QString &title, QList<ReportColumn> columns,
                     const QueryListLabels &labels, bool landscape) {
    rep.setPaper(landscape ? ReportPaper::a4Landscape(10) : ReportPaper::a4Portrait(10));
    const bool sub = !labels.left.isEmpty() || !labels.right.isEmpty();
    const bool note = !labels.note.isEmpty();
    // Height grows by 6 per extra row: 14 for the title alone, 20 with labels, 26 with labels and
    // a note.
    ReportBand &head = rep.titleBand(14 + (sub ? 6 : 0) + (note ? 6 : 0));
    head.label("QRLabel1", title).at(0, 3).centeredInBand().font(16, true);
    const double content = rep.paper().contentWidth();
    double y = 14;
    if (sub) {
        if (!labels.left.isEmpty())
            head.label(labels.left, labels.leftText).geometry(0, y, content * 0.6, 5).font(9);
        if (!labels.right.isEmpty())
            head.label(labels.right, labels.rightText)
                .geometry(content * 0.4, y, content * 0.6, 5)
                .font(9)
                .alignRight();
        y += 6;
    }
    if (note) head.text(labels.note).geometry(0, y, content, 5).font(9);
    rep.columnHeader(7);
    rep.detail(6);
    rep.summary(6);

    double width = 0;
    for (const ReportColumn &c : columns)
        width += c.width;
    // Works on the function's own copy of the columns. Widths adding up to 200 on a content width
    // of 190 are each multiplied by 0.95, and the table then starts at 0.
    if (width > content) {
        for (ReportColumn &c : columns)
            c.width *= content / width;
        width = content;
    }
    rep.table((content - width) / 2, columns);
    for (const auto &e : rep.band(BandKind::Detail)->elements())
        if (e->kind() == ReportElement::DataField && labels.dates.contains(e->fieldName()))
            e->dateFormat("yyyy-mm-dd");
}
