#pragma once
#include "platform/report/reportlayout.h"

// The A4 lists of the business queries: the title centred in bold, below it a label at the left
// and a right-aligned one at the right (each optional), an optional note, and a boxed table centred
// on the page, its columns narrowed in proportion when they would not fit.
struct QueryListLabels {
    QString left;           // element name, empty for none
    QString leftText;       // its default text
    QString right;          // element name, empty for none
    QString rightText;      // its default text
    QString note = {};      // a fixed line under the labels
    QStringList dates = {}; // fields holding a date alone
};
void LayOutQueryList(ReportLayout &rep, const QString &title, QList<ReportColumn> columns,
                     const QueryListLabels &labels, bool landscape = false);
