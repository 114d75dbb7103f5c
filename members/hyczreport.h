#pragma once
#include "platform/report/reportlayout.h"

#include <QDateTime>
#include <QObject>

// The 58 mm slip of a stored-value top-up, filled label by label.
class ThyczreportForm : public QObject {
    Q_OBJECT
public:
    explicit ThyczreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(const QString &memberNo, const QString &memberName, const QDateTime &when, double paid,
              double credited, double balance, const QString &operatorName);
    void QuickRep1Preview();
};

extern ThyczreportForm *hyczreportForm;
