#pragma once
#include "platform/report/reportlayout.h"

#include <QStringList>

// The A4 lists of the members window: the title, optionally the period at the left and the author
// at the right below it, and a boxed table centred on the page, its columns narrowed in proportion
// when they would not fit.
struct MemberListNames {
    QString period;         // name of the period label, empty for none
    QString author;         // name of the author label, empty for none
    QStringList dates = {}; // fields that hold a date alone, shown without the time
};
// Returns the x (mm) of each column's left edge.
QList<double> LayOutMemberList(ReportLayout &rep, const QString &title, QList<ReportColumn> columns,
                               const MemberListNames &names = {}, bool withSummary = true);
