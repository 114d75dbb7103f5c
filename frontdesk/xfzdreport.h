#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QDateTime>
#include <QObject>

// The move slip: one line handed from one table to another, 58 × 58 mm, filled label by label.
class TxfzdreportForm : public QObject {
    Q_OBJECT
public:
    explicit TxfzdreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(const QString &sourceTable, const QString &targetTable, const QString &item,
              const QString &quantity, const QString &amount, const QDateTime &printed);
    RenderedReport Render() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TxfzdreportForm *xfzdreportForm;
