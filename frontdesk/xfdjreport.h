#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QDateTime>
#include <QObject>

class Dataset;

// The order slip: the lines added since the ordering window opened ([新增消费]), 58 mm wide and as
// long as its rows need.
class TxfdjreportForm : public QObject {
    Q_OBJECT
public:
    explicit TxfdjreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    // Binds the slip to the rows, fills the table and the time and sets the paper's length.
    void Prepare(Dataset *rows, const QString &tableNo, const QDateTime &printed);
    RenderedReport Render() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TxfdjreportForm *xfdjreportForm;
