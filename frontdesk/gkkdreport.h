#pragma once
#include "platform/report/reportlayout.h"
#include "platform/report/reportrenderer.h"

#include <QDateTime>
#include <QObject>

// The open-bill slip: one title band of caption and value pairs, filled label by label.
class TgkkdreportForm : public QObject {
    Q_OBJECT
public:
    explicit TgkkdreportForm(QObject *parent = nullptr);

    ReportLayout QuickRep1;

    void Fill(const QString &roomType, const QString &tableNo, const QString &minimumText, double deposit,
              const QString &operatorName, const QDateTime &printed);
    RenderedReport Prepare() const { return QuickRep1.render(); }
    void QuickRep1Preview();
};

extern TgkkdreportForm *gkkdreportForm;
