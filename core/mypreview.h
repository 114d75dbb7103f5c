#pragma once
#include "platform/report/reportrenderer.h"
#include "ui_mypreview.h"

#include <QDialog>

#include <memory>
#include <optional>

class QPrinter;
class ReportLayout;

// The print preview. Not made at start-up: every preview is a window of its own, shown without
// waiting and freed when it closes.
class TVaskPreview : public QDialog, public Ui::TVaskPreview {
    Q_OBJECT
public:
    explicit TVaskPreview(QWidget *parent = nullptr);
    ~TVaskPreview() override;

    // The prepared pages; the report's printer gets their paper.
    void setReport(const RenderedReport &report);
    void setReport(const PagedReport &report);
    // Every page laid out at once (for a look at what a command showed).
    const RenderedReport &report() const;
    // The printer the set-up dialog works on. A print goes to a fresh printer with its settings
    // and the report's own paper, so a print that fails leaves nothing behind.
    QPrinter *printer() const { return m_printer.get(); }

public Q_SLOTS:
    void FormCreate();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void TrackBar1Change();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void BitBtn1Click();

private:
    void showPageInfo();
    void followZoom(int percent);

    std::unique_ptr<QPrinter> m_printer;
    mutable std::optional<RenderedReport> m_allPages;
};

// Opens a new preview of the pages (or of the layout, paged now) and returns at once. Opened
// while a modal window runs, it is that window's child: in front of it and taking input.
TVaskPreview *ShowReportPreview(const RenderedReport &report);
TVaskPreview *ShowReportPreview(const PagedReport &report);
TVaskPreview *ShowReportPreview(const ReportLayout &layout);
// The previews not yet freed, oldest first (tests read what a command showed).
QList<TVaskPreview *> OpenReportPreviews();
