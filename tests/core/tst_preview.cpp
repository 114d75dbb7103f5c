#include "core/hbdl.h"
#include "core/jbxxhzreport.h"
#include "core/jbxxreport.h"
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/relogin.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreviewarea.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// A receipt-sized slip filled label by label.
RenderedReport slip() {
    ReportLayout r("结帐单");
    r.setPaper(ReportPaper::slip58(104));
    ReportBand &t = r.titleBand(26.5);
    t.label("QRLabel1", "Velmo咖啡厅").centeredInBand().font(15, true);
    t.label("QRLabel2", "结帐单号：ZD202403090001").at(0, 9);
    return r.render();
}

// A label-only A4 report whose detail band is taller than half a page: one page per band.
RenderedReport pages(int n) {
    ReportLayout r("多页");
    r.setPaper(ReportPaper::a4Portrait(10));
    for (int i = 0; i < n; ++i) {
        ReportBand &b = i == 0 ? r.titleBand(200) : i == 1 ? r.detail(200) : r.summary(200);
        b.text(QString("第%1段").arg(i + 1)).at(0, 0);
    }
    return r.render();
}

// Page sizes of a PDF file in whole millimetres, from its media boxes.
QList<QSizeF> pdfPageSizes(const QString &path) {
    QFile f(path);
    QList<QSizeF> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto mm = [](const QString &pt) { return double(qRound(pt.toDouble() * 25.4 / 72)); };
        out << QSizeF(mm(m.captured(1)), mm(m.captured(2)));
    }
    return out;
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click as the window system delivers it: a window that a modal window blocks never gets it.
void clickAsOperator(QWidget *control) {
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// What the hand-over window needs to fill and print its slip.
void makeHandoverWindows() {
    delete hbdlForm;
    delete reloginForm;
    delete jbxxreportForm;
    delete jbxxhzreportForm;
    delete mainForm;
    delete LoginForm;
    LoginForm = new TLoginForm;
    LoginForm->czry = "超级用户";
    mainForm = new TmainForm;
    hbdlForm = new ThbdlForm;
    reloginForm = new TreloginForm;
    jbxxreportForm = new TjbxxreportForm;
    jbxxhzreportForm = new TjbxxhzreportForm;
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        for (TVaskPreview *p : OpenReportPreviews())
            p->close();
        flushDeletes();
    }

    void opensMaximisedAt66Percent() {
        QPointer<TVaskPreview> p = ShowReportPreview(slip());
        QCOMPARE(p->windowTitle(), QString("打印预览"));
        QVERIFY(p->isVisible());
        QVERIFY(!p->isModal());
        QVERIFY(p->windowState() & Qt::WindowMaximized);
        QVERIFY(p->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(p->TrackBar1->minimum(), 0);
        QCOMPARE(p->TrackBar1->maximum(), 100);
        QCOMPARE(p->TrackBar1->value(), 33);
        QCOMPARE(p->QRPreview1->zoom(), 66);
        QCOMPARE(p->QRPreview1->pageCount(), 1);
        QCOMPARE(p->QRPreview1->pageNumber(), 1);
        QCOMPARE(p->BitBtn1->text(), QString("关闭"));
        QVERIFY(p->report().findText(0, "结帐单号：ZD202403090001"));
    }

    void hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("1") << "ToolButton1"
                           << "按页面高度显示";
        QTest::newRow("2") << "ToolButton2"
                           << "按页面宽度显示";
        QTest::newRow("3") << "ToolButton3"
                           << "按实际大小显示";
        QTest::newRow("slider") << "TrackBar1"
                                << "任意比例调节";
        QTest::newRow("5") << "ToolButton5"
                           << "第一页";
        QTest::newRow("6") << "ToolButton6"
                           << "前一页";
        QTest::newRow("7") << "ToolButton7"
                           << "后一页";
        QTest::newRow("8") << "ToolButton8"
                           << "最后一页";
        QTest::newRow("10") << "ToolButton10"
                            << "打印机和页面设置";
        QTest::newRow("11") << "ToolButton11"
                            << "打印";
    }
    void hints() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        TVaskPreview p;
        auto *w = p.findChild<QWidget *>(control);
        QVERIFY(w);
        QCOMPARE(w->toolTip(), hint);
        if (auto *b = qobject_cast<QToolButton *>(w)) QVERIFY(!b->icon().isNull());
    }

    // zoom = 2 x position; a position of 0 (zoom 0) is refused and the zoom stays.
    void sliderZoom_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("zoom");
        QTest::newRow("0 keeps the zoom") << 0 << 66;
        QTest::newRow("1 is 2 percent") << 1 << 2;
        QTest::newRow("50 is actual size") << 50 << 100;
        QTest::newRow("100 is 200 percent") << 100 << 200;
    }
    void sliderZoom() {
        QFETCH(int, position);
        QFETCH(int, zoom);
        TVaskPreview p;
        p.setReport(slip());
        p.TrackBar1->setValue(position);
        QCOMPARE(p.QRPreview1->zoom(), zoom);
    }

    void zoomLimits_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("zoom");
        QTest::newRow("1 refused") << 1 << 66;
        QTest::newRow("2 taken") << 2 << 2;
        QTest::newRow("2000 taken") << 2000 << 2000;
        QTest::newRow("2001 refused") << 2001 << 66;
        QTest::newRow("negative refused") << -50 << 66;
    }
    void zoomLimits() {
        QFETCH(int, asked);
        QFETCH(int, zoom);
        TVaskPreview p;
        p.setReport(slip());
        p.QRPreview1->setZoom(asked);
        QCOMPARE(p.QRPreview1->zoom(), zoom);
    }

    void zoomButtons() {
        QPointer<TVaskPreview> p = ShowReportPreview(pages(1));
        p->resize(1000, 800);
        QApplication::processEvents();
        p->ToolButton3->click();
        QCOMPARE(p->QRPreview1->zoom(), 100);
        QCOMPARE(p->TrackBar1->value(), 50); // the slider follows

        const QSize area = p->QRPreview1->maximumViewportSize();
        p->ToolButton1->click();
        const double k = p->QRPreview1->pixelsPerMm();
        QVERIFY(297 * k <= area.height() && 210 * k <= area.width());
        QVERIFY(297 * (k * 1.05) > area.height() - 40); // and not much smaller than the area

        p->ToolButton2->click();
        const double kw = p->QRPreview1->pixelsPerMm();
        QVERIFY(210 * kw <= area.width());
        QVERIFY(210 * kw > area.width() * 0.85);
        QVERIFY(kw > k);
    }

    // Paging accepts pages 1 to the count only: next on the last and prior on the first do nothing.
    void paging() {
        TVaskPreview p;
        p.setReport(pages(3));
        QCOMPARE(p.QRPreview1->pageCount(), 3);
        QSignalSpy moved(p.QRPreview1, &ReportPreviewArea::pageChanged);
        p.ToolButton6->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 1);
        p.ToolButton7->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 2);
        p.ToolButton8->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 3);
        p.ToolButton7->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 3);
        p.QRPreview1->setPageNumber(0);
        p.QRPreview1->setPageNumber(4);
        QCOMPARE(p.QRPreview1->pageNumber(), 3);
        p.ToolButton6->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 2);
        p.ToolButton5->click();
        QCOMPARE(p.QRPreview1->pageNumber(), 1);
        QCOMPARE(moved.count(), 4);
        QCOMPARE(p.PageInfo->text(), QString("第 1 页 / 共 3 页"));
    }

    // Each preview is a window of its own, freed when it is closed.
    void twoPreviewsOfOneSlip() {
        const RenderedReport r = slip();
        QPointer<TVaskPreview> a = ShowReportPreview(r);
        QPointer<TVaskPreview> b = ShowReportPreview(r);
        QVERIFY(a != b);
        QCOMPARE(OpenReportPreviews(), (QList<TVaskPreview *>{a, b}));
        QVERIFY(a->isVisible() && b->isVisible());
        a->QRPreview1->setZoom(150);
        QCOMPARE(b->QRPreview1->zoom(), 66);

        a->BitBtn1->click();
        flushDeletes();
        QVERIFY(a.isNull());
        QCOMPARE(OpenReportPreviews(), QList<TVaskPreview *>{b});
        QVERIFY(b->isVisible());
        b->close();
        flushDeletes();
        QVERIFY(b.isNull());
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // Receipts and slips are printed from modal windows. The preview opened there is in front of
    // the still open caller and takes the operator's clicks; the caller went on at once.
    void previewFromAModalWindowTakesClicks() {
        QDialog caller;
        caller.setWindowModality(Qt::ApplicationModal);
        caller.show();
        QCOMPARE(QApplication::activeModalWidget(), &caller);
        QPointer<TVaskPreview> p = ShowReportPreview(pages(3));
        QVERIFY(p->isVisible());
        QVERIFY(!p->isModal());
        QCOMPARE(p->windowHandle()->transientParent(), caller.windowHandle()); // kept in front of it
        QApplication::processEvents();
        clickAsOperator(p->ToolButton7);
        QCOMPARE(p->QRPreview1->pageNumber(), 2);
        clickAsOperator(p->ToolButton3);
        QCOMPARE(p->QRPreview1->zoom(), 100);
        QVERIFY(caller.isVisible());

        // A second print from the same caller opens a second preview beside the first.
        QPointer<TVaskPreview> q = ShowReportPreview(slip());
        QVERIFY(q != p && q->isVisible() && p->isVisible());

        // The caller closes; its previews stay and still take clicks.
        caller.hide();
        QVERIFY(p && p->isVisible());
        clickAsOperator(p->ToolButton8);
        QCOMPARE(p->QRPreview1->pageNumber(), 3);
    }

    // A slip is shown just before its window closes (the receipt, then the checkout closes) or just
    // before another modal window opens over it (the opening slip, then ordering). The preview
    // follows whichever modal window runs, so it is never left behind one that takes every click.
    void previewFollowsTheRunningModalWindow() {
        QDialog underneath; // the cart, or the members window
        underneath.setWindowModality(Qt::ApplicationModal);
        underneath.show();
        QDialog slipWindow(&underneath); // the counter checkout, or the bill window
        slipWindow.setWindowModality(Qt::ApplicationModal);
        slipWindow.show();
        QPointer<TVaskPreview> p = ShowReportPreview(pages(3));
        auto inFrontOf = [&](QWidget *w) {
            return p->windowHandle()->transientParent() == w->windowHandle();
        };
        QVERIFY(inFrontOf(&slipWindow));

        QDialog over(&slipWindow); // ordering opens over the opening slip
        over.setWindowModality(Qt::ApplicationModal);
        over.show();
        QTRY_VERIFY(inFrontOf(&over));
        clickAsOperator(p->ToolButton7);
        QCOMPARE(p->QRPreview1->pageNumber(), 2);
        over.hide();
        QTRY_VERIFY(inFrontOf(&slipWindow));

        slipWindow.hide(); // the window that printed closes
        QTRY_VERIFY(inFrontOf(&underneath));
        QVERIFY(p->isVisible() && p->isMaximized());
        clickAsOperator(p->ToolButton8);
        QCOMPARE(p->QRPreview1->pageNumber(), 3);

        underneath.hide(); // no modal window left: the preview stands alone
        QTRY_VERIFY(p->windowHandle()->transientParent() == nullptr);
        QVERIFY(p->isVisible());
        p->close();
        flushDeletes();
        QVERIFY(!p);
    }

    // The hand-over slip, printed while the hand-over window is modal on screen.
    void handoverSlipPreviewTakesClicks() {
        TestDatabase db;
        makeHandoverWindows();
        hbdlForm->FormFill();
        hbdlForm->setWindowModality(Qt::ApplicationModal);
        hbdlForm->show();
        QApplication::processEvents();
        clickAsOperator(hbdlForm->BitBtn2);
        QCOMPARE(OpenReportPreviews().size(), 1);
        QPointer<TVaskPreview> p = OpenReportPreviews().first();
        QVERIFY(p->isVisible());
        QVERIFY(p->report().findText(0, "交班信息"));
        QApplication::processEvents();
        clickAsOperator(p->ToolButton2);
        QVERIFY(p->QRPreview1->zoom() > 66);
        clickAsOperator(p->ToolButton3);
        QCOMPARE(p->QRPreview1->zoom(), 100);
        QVERIFY(hbdlForm->isVisible());
        clickAsOperator(p->BitBtn1);
        flushDeletes();
        QVERIFY(p.isNull());
        QVERIFY(hbdlForm->isVisible());
        hbdlForm->hide();
        hbdlForm->setWindowModality(Qt::NonModal);
    }

    void printsEveryPage() {
        QTemporaryDir dir;
        TestUiScript ui;
        TVaskPreview p;
        p.setReport(pages(3));
        p.printer()->setOutputFormat(QPrinter::PdfFormat);
        p.printer()->setOutputFileName(dir.path() + "/printed.pdf");
        p.ToolButton11->click();
        QVERIFY(ui.messages.isEmpty());
        QFile f(dir.path() + "/printed.pdf");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")), 3);
        const QRectF paper = p.printer()->pageLayout().fullRect(QPageLayout::Millimeter);
        QVERIFY(qAbs(paper.width() - 210) < 0.5 && qAbs(paper.height() - 297) < 0.5);
    }

    // A printer that cannot be opened says so instead of passing for a printed slip.
    void printerThatFailsIsReported() {
        TestUiScript ui;
        TVaskPreview p;
        p.setReport(slip());
        p.printer()->setOutputFormat(QPrinter::PdfFormat);
        p.printer()->setOutputFileName("/nonexistent-folder/x/printed.pdf");
        p.ToolButton11->click();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
    }

    // A failed print leaves nothing behind: the next print, to a file chosen then, goes through.
    void printsToAFileAfterAFailedPrint() {
        QTemporaryDir dir;
        TestUiScript ui;
        TVaskPreview p;
        p.setReport(slip());
        p.ToolButton11->click(); // no printer here, and no file chosen
        QCOMPARE(ui.texts(), QStringList{"打印机不能使用，没有打印！"});
        ui.clear();
        p.printer()->setOutputFormat(QPrinter::PdfFormat);
        p.printer()->setOutputFileName(dir.path() + "/again.pdf");
        QCOMPARE(p.printer()->outputFileName(), dir.path() + "/again.pdf");
        p.ToolButton11->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(pdfPageSizes(dir.path() + "/again.pdf"), QList<QSizeF>{QSizeF(58, 104)});
    }

    // Whatever paper the printer set-up shows for a printer or a file, the slip prints on its own.
    void printsOnTheReportsPaper_data() {
        QTest::addColumn<bool>("slipReport");
        QTest::addColumn<int>("setupPaper");
        QTest::newRow("slip, Letter chosen") << true << int(QPageSize::Letter);
        QTest::newRow("A4 report, Letter chosen") << false << int(QPageSize::Letter);
        QTest::newRow("slip, A4 chosen") << true << int(QPageSize::A4);
    }
    void printsOnTheReportsPaper() {
        QFETCH(bool, slipReport);
        QFETCH(int, setupPaper);
        QTemporaryDir dir;
        const QString file = dir.path() + "/slip.pdf";
        TestUiScript ui;
        // "Print to File (PDF)" in the set-up: a PDF file, and the dialog's own default paper.
        ui.onModal["PrinterSetupDialog"] = [&](QDialog *d) {
            QPrinter *printer = static_cast<QPrintDialog *>(d)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            printer->setPageSize(QPageSize(QPageSize::PageSizeId(setupPaper)));
            return int(QDialog::Accepted);
        };
        QPointer<TVaskPreview> p = ShowReportPreview(slipReport ? slip() : pages(2));
        p->ToolButton10->click();
        p->ToolButton11->click();
        QVERIFY(ui.messages.isEmpty());
        const QList<QSizeF> want =
            slipReport ? QList<QSizeF>{QSizeF(58, 104)} : QList<QSizeF>{QSizeF(210, 297), QSizeF(210, 297)};
        QCOMPARE(pdfPageSizes(file), want);
    }

    void printerSetupOpensTheReportsPrinter() {
        TestUiScript ui;
        QSizeF shown;
        ui.onModal["PrinterSetupDialog"] = [&](QDialog *d) {
            shown = static_cast<QPrintDialog *>(d)
                        ->printer()
                        ->pageLayout()
                        .fullRect(QPageLayout::Millimeter)
                        .size();
            return int(QDialog::Rejected);
        };
        TVaskPreview p;
        p.setReport(slip());
        p.ToolButton10->click();
        QCOMPARE(ui.modals, QStringList{"PrinterSetupDialog"});
        QVERIFY(qAbs(shown.width() - 58) < 0.5 && qAbs(shown.height() - 104) < 0.5);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
