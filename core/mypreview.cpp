/*
 * Shows a paged report in a window with zoom, paging, printer set-up and print buttons, and keeps
 * such windows usable while modal windows come and go. ShowReportPreview creates a TVaskPreview,
 * gives it the report and shows it maximized without waiting for it to close. Inside the window,
 * the buttons and the slider drive QRPreview1, whose page and zoom signals update the page label
 * and the slider in turn. The set-up button only changes m_printer; the print button copies its
 * settings to a fresh printer. Open previews are listed in g_previews, and an application-wide
 * event filter uses that list to attach them to whichever modal window is active.
 */
#include "core/mypreview.h"

#include "platform/report/reportlayout.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Holds the previews that exist now, without owning them: the constructor adds each one and the
// destructor removes it, so no pointer here dangles.
QList<TVaskPreview *> g_previews;

enum class Glyph { FitPage, FitWidth, ActualSize, First, Prior, Next, Last, PrinterSetup, Print };

void drawPage(QPainter &p, const QRectF &r) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// `dir` must be a unit vector; the head is 4 long and 6 wide at its base. Tip (12, 4) with
// direction (0, -1) gives n = (1, 0) and base corners (15, 8) and (9, 8). The fill takes the
// painter's current pen colour, so set the pen first.
void drawArrowHead(QPainter &p, QPointF tip, QPointF dir) {
    const QPointF n(-dir.y(), dir.x());
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip - dir * 4 + n * 3);
    path.lineTo(tip - dir * 4 - n * 3);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

void drawPrinter(QPainter &p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 3.5, 9, 7)); // paper going in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 1.5, 1.5); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 15.5, 9, 5)); // paper coming out
    p.fillRect(QRectF(17, 11, 2, 1.5), QColor(40, 200, 40));
}

// Coordinates refer to the 24 by 24 pixmap. Outlines sit on half units so that a pen of width 1
// covers whole pixels and stays sharp under antialiasing.
QIcon glyphIcon(Glyph g) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 80, 160);
    switch (g) {
    case Glyph::FitPage:
        drawPage(p, QRectF(6.5, 2.5, 11, 19));
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        drawArrowHead(p, QPointF(12, 4), QPointF(0, -1));
        drawArrowHead(p, QPointF(12, 20), QPointF(0, 1));
        break;
    case Glyph::FitWidth:
        drawPage(p, QRectF(2.5, 4.5, 19, 15));
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        drawArrowHead(p, QPointF(4, 12), QPointF(-1, 0));
        drawArrowHead(p, QPointF(20, 12), QPointF(1, 0));
        break;
    case Glyph::ActualSize: {
        drawPage(p, QRectF(3.5, 3.5, 17, 17));
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case Glyph::First:
    case Glyph::Prior:
    case Glyph::Next:
    case Glyph::Last: {
        // The four paging icons share one triangle, mirrored about x = 12: the tip is at 6 or 18
        // and the base at 17 or 7. First and Last add a bar on the side the tip points to.
        const bool left = g == Glyph::First || g == Glyph::Prior;
        const bool bar = g == Glyph::First || g == Glyph::Last;
        QPainterPath tri;
        const double tipX = left ? 6 : 18, baseX = left ? 17 : 7;
        tri.moveTo(tipX, 12);
        tri.lineTo(baseX, 5);
        tri.lineTo(baseX, 19);
        tri.closeSubpath();
        p.fillPath(tri, ink);
        if (bar) p.fillRect(left ? QRectF(3, 5, 2.5, 14) : QRectF(18.5, 5, 2.5, 14), ink);
        break;
    }
    case Glyph::PrinterSetup:
        drawPrinter(p);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(18, 18), 4.5, 4.5);
        p.drawEllipse(QPointF(18, 18), 1.5, 1.5);
        break;
    case Glyph::Print:
        drawPrinter(p);
        break;
    }
    return QIcon(pm);
}

} // namespace

TVaskPreview::TVaskPreview(QWidget *parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setupUi(this);
    setObjectName("VaskPreview");
    g_previews << this;
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Closing the window deletes it, so a pointer obtained from ShowReportPreview or
    // OpenReportPreviews must not be used after the user closes the preview.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);

    const struct {
        QToolButton *button;
        Glyph glyph;
    } glyphs[] = {
        {ToolButton1, Glyph::FitPage}, {ToolButton2, Glyph::FitWidth},      {ToolButton3, Glyph::ActualSize},
        {ToolButton5, Glyph::First},   {ToolButton6, Glyph::Prior},         {ToolButton7, Glyph::Next},
        {ToolButton8, Glyph::Last},    {ToolButton10, Glyph::PrinterSetup}, {ToolButton11, Glyph::Print}};
    for (const auto &g : glyphs) {
        g.button->setIcon(glyphIcon(g.glyph));
        g.button->setIconSize(QSize(24, 24));
    }

    connect(ToolButton1, &QToolButton::clicked, this, Guarded([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, Guarded([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded([this] { ToolButton3Click(); }));
    connect(TrackBar1, &QSlider::valueChanged, this, Guarded([this] { TrackBar1Change(); }));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded([this] { ToolButton5Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, Guarded([this] { ToolButton6Click(); }));
    connect(ToolButton7, &QToolButton::clicked, this, Guarded([this] { ToolButton7Click(); }));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded([this] { ToolButton8Click(); }));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded([this] { ToolButton10Click(); }));
    connect(ToolButton11, &QToolButton::clicked, this, Guarded([this] { ToolButton11Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(QRPreview1, &ReportPreviewArea::pageChanged, this, [this] { showPageInfo(); });
    connect(QRPreview1, &ReportPreviewArea::zoomChanged, this, [this](int z) { followZoom(z); });
    // Runs after the connections are made, so that moving the slider in it already reaches
    // TrackBar1Change and sets the zoom.
    FormCreate();
}

TVaskPreview::~TVaskPreview() {
    g_previews.removeOne(this);
}

void TVaskPreview::FormCreate() {
    // A slider step is two percent, so 33 stands for a zoom of 66 percent.
    TrackBar1->setValue(33);
    showPageInfo();
    QRPreview1->setFocus();
}

void TVaskPreview::setReport(const RenderedReport &report) {
    setReport(PagedReport(report));
}

void TVaskPreview::setReport(const PagedReport &report) {
    // Drops the pages rendered for the previous report; otherwise report() would go on returning
    // them.
    m_allPages.reset();
    QRPreview1->setReport(report);
    m_printer->setDocName(report.title().isEmpty() ? windowTitle() : report.title());
    m_printer->setPageLayout(reportPageLayout(report.paper()));
    // Set after the page layout, because a layout carries its own full-page mode and could replace
    // this one.
    m_printer->setFullPage(true);
    showPageInfo();
}

// Renders all pages on the first call and keeps them until setReport is called again. The returned
// reference therefore ends with the next setReport or with the window itself.
const RenderedReport &TVaskPreview::report() const {
    if (!m_allPages) m_allPages = QRPreview1->report().renderAll();
    return *m_allPages;
}

void TVaskPreview::ToolButton1Click() {
    QRPreview1->zoomToFit();
}

void TVaskPreview::ToolButton2Click() {
    QRPreview1->zoomToWidth();
}

void TVaskPreview::ToolButton3Click() {
    QRPreview1->setZoom(100);
}

void TVaskPreview::TrackBar1Change() {
    QRPreview1->setZoom(2 * TrackBar1->value());
}

void TVaskPreview::ToolButton5Click() {
    QRPreview1->setPageNumber(1);
}

void TVaskPreview::ToolButton6Click() {
    const int page = QRPreview1->pageNumber() - 1;
    // Pages count from 1, so stepping back from page 1 gives 0 and is turned into 1 again.
    QRPreview1->setPageNumber(page == 0 ? 1 : page);
}

void TVaskPreview::ToolButton7Click() {
    QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1);
}

void TVaskPreview::ToolButton8Click() {
    QRPreview1->setPageNumber(QRPreview1->pageCount());
}

void TVaskPreview::ToolButton10Click() {
    // The dialog works directly on m_printer, which keeps the choices for later prints from this
    // window.
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setObjectName("PrinterSetupDialog");
    dialog.setWindowTitle(ToolButton10->toolTip());
    // An empty report has a page count of 0; the lower bound of 1 keeps the dialog's range from
    // running backwards.
    dialog.setMinMax(1, std::max(1, QRPreview1->pageCount()));
    // Only the settings are taken here; printing is the other button's.
    if (auto *box = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
    // The result is not needed: on acceptance the dialog itself writes the settings into
    // m_printer.
    ShowModal(&dialog);
}

void TVaskPreview::ToolButton11Click() {
    // The pair 1 and 0 is passed on unchanged unless the set-up chose a page range or the current
    // page. The current page is the one shown when printing starts, not when the set-up was made:
    // on page 4 the pair becomes 4 and 4.
    int from = 1;
    int to = 0;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = m_printer->fromPage();
        to = m_printer->toPage();
    } else if (m_printer->printRange() == QPrinter::CurrentPage) {
        from = to = QRPreview1->pageNumber();
    }
    // What the set-up chose, on a printer that no earlier print has touched, and on the paper the
    // preview shows (a printer's or a PDF file's default paper would cut a slip or an A4 report).
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(m_printer->outputFormat());
    // Setting an empty file name would make Qt switch the output format back to native, so it is
    // copied only when there is one.
    if (!m_printer->outputFileName().isEmpty()) printer.setOutputFileName(m_printer->outputFileName());
    // Naming a valid printer switches a QPrinter to native output, which would undo a PDF format
    // copied above.
    if (printer.outputFormat() == QPrinter::NativeFormat) printer.setPrinterName(m_printer->printerName());
    printer.setDocName(m_printer->docName());
    printer.setCopyCount(m_printer->copyCount());
    printer.setCollateCopies(m_printer->collateCopies());
    printer.setDuplex(m_printer->duplex());
    printer.setColorMode(m_printer->colorMode());
    printer.setPageOrder(m_printer->pageOrder());
    printer.setFullPage(true);
    WaitCursor wait;
    const bool printed = printReport(QRPreview1->report(), &printer, true, from, to);
    // Restored before the message box can open, so that the box does not appear under the wait
    // cursor.
    wait.restore();
    // A printer that cannot be opened must not look like a printed slip.
    if (!printed) ShowMessage(QStringLiteral("打印机不能使用，没有打印！"), MsgIcon::Error);
}

void TVaskPreview::BitBtn1Click() {
    close();
}

void TVaskPreview::showPageInfo() {
    // Without pages the label reads 第 0 页 / 共 0 页, whatever page number the preview area reports.
    PageInfo->setText(QStringLiteral("第 %1 页 / 共 %2 页")
                          .arg(QRPreview1->pageCount() ? QRPreview1->pageNumber() : 0)
                          .arg(QRPreview1->pageCount()));
}

void TVaskPreview::followZoom(int percent) {
    // The slider shows the zoom the buttons chose, without zooming again.
    const QSignalBlocker block(TrackBar1);
    // Halving drops the odd percent: a zoom of 75 puts the slider at 37. With signals unblocked,
    // TrackBar1Change would answer with 74 and alter the zoom just chosen. Zooms beyond the
    // slider's range leave it at its end.
    TrackBar1->setValue(std::min(TrackBar1->maximum(), percent / 2));
}

namespace {

// Tests the widget itself and then its parents; null gives false.
bool insidePreview(const QWidget *w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const TVaskPreview *>(w)) return true;
    return false;
}

// Only a child of the running modal window takes input. A slip is often shown just before its
// window closes (the receipt, then the checkout closes) or just before another modal window opens
// over it (the opening slip, then ordering): each open preview moves to whatever modal window runs
// then, so it stays in front and usable.
void rehomePreviews() {
    // Null when no modal window is running; the previews are then detached from any transient
    // parent and stand alone.
    QWidget *home = QApplication::activeModalWidget();
    if (insidePreview(home)) return; // a message box of a preview itself
    QWindow *homeWindow = home ? home->windowHandle() : nullptr;
    for (TVaskPreview *p : std::as_const(g_previews)) {
        QWindow *w = p->windowHandle();
        // Skips previews that have no native window yet, are hidden, or are already attached to
        // the right window. Without the last test, each modal change would raise them again and
        // take the focus.
        if (!w || !p->isVisible() || w->transientParent() == homeWindow) continue;
        // A transient of the modal window is not blocked by it and stays in front of it; the
        // native window is kept, and with it its place and size.
        w->setTransientParent(homeWindow);
        p->raise();
        p->activateWindow();
    }
}

class PreviewHomeKeeper : public QObject {
public:
    using QObject::QObject;
    // Sees the events of the whole application, so the cheap type test comes first and the list
    // test ends the work when no preview is open. It returns false throughout, so no event is held
    // back from its receiver.
    bool eventFilter(QObject *obj, QEvent *ev) override {
        if ((ev->type() == QEvent::Show || ev->type() == QEvent::Hide) && obj->isWidgetType() &&
            !g_previews.isEmpty()) {
            auto *w = static_cast<QWidget *>(obj);
            if (w->isWindow() && w->isModal() && !insidePreview(w))
                QTimer::singleShot(0, qApp, rehomePreviews); // once the modal stack has settled
        }
        return false;
    }
};

// Installs the filter once, on the first preview. The keeper belongs to qApp, and the QPointer
// turns null if that application object is destroyed, so a later one would get its own filter.
void keepPreviewsAtHome() {
    static QPointer<PreviewHomeKeeper> keeper;
    if (keeper) return;
    keeper = new PreviewHomeKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace

TVaskPreview *ShowReportPreview(const RenderedReport &report) {
    return ShowReportPreview(PagedReport(report));
}

TVaskPreview *ShowReportPreview(const PagedReport &report) {
    // The caller goes on at once; the preview is a child of the running modal window (see above).
    keepPreviewsAtHome();
    // The parent given here also owns the preview and deletes it along with itself; rehomePreviews
    // changes only the native transient parent, not this ownership.
    auto *preview = new TVaskPreview(QApplication::activeModalWidget());
    preview->setReport(report);
    preview->showMaximized();
    return preview;
}

TVaskPreview *ShowReportPreview(const ReportLayout &layout) {
    return ShowReportPreview(layout.paginate());
}

QList<TVaskPreview *> OpenReportPreviews() {
    // Returns a copy of the list, so a caller may close previews while looping over it, though the
    // pointers of closed ones go stale.
    return g_previews;
}
