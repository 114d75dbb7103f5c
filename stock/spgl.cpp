/*
 * Opens the stock windows from one goods window whose picture is drawn in code. A document button
 * passes a right check, then the document window is emptied for new input and run modally; a query
 * button passes its check and hands a key to the window opener. The settings button has no check
 * here. Stored documents take a separate path, in which the type text of the header row picks the
 * window and the row fills it before it is shown. The document windows are reached through global
 * pointers, which must be set before any of these calls.
 */
#include "stock/spgl.h"

#include "config/xtsz.h"
#include "core/norviDM.h"
#include "core/rights.h"
#include "core/windowopeners.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "stock/bsby.h"
#include "stock/cgjh.h"
#include "stock/cgth.h"
#include "stock/kcdb.h"

#include <QPainter>
#include <QPainterPath>

TspglForm *spglForm = nullptr;

namespace {
// Boxes stacked on a shelf.
QPixmap stockPicture(const QSize &size) {
    QPixmap pm(size);
    pm.fill(QColor(236, 242, 250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    p.setPen(QPen(QColor(90, 70, 50), 3));
    p.drawLine(12, h - 30, w - 12, h - 30);
    const QColor colours[] = {QColor(214, 150, 72), QColor(196, 120, 52), QColor(226, 170, 96)};
    // Leaves its own pen and brush set on the shared painter, so whatever is drawn after a box
    // must choose its pen again, as the caption does.
    auto box = [&](int x, int y, int bw, int bh, const QColor &c) {
        p.setPen(QPen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRect(x, y, bw, bh);
        p.setPen(QPen(c.darker(170), 1));
        p.drawLine(x + bw / 2, y, x + bw / 2, y + bh / 3);
    };
    // Three boxes, two gaps of 4 and a margin of 16 at each side make up the 40. With w = 184 a
    // box is 48 wide, and the boxes start at 16, 68 and 120, the last ending at 168.
    const int bw = (w - 40) / 3, bh = 46;
    for (int i = 0; i < 3; ++i)
        box(16 + i * (bw + 4), h - 30 - bh, bw, bh, colours[i]);
    // Shifted by half a box so that each box lies over a joint: with w = 184 they start at 40 and
    // 92.
    for (int i = 0; i < 2; ++i)
        box(16 + bw / 2 + i * (bw + 4), h - 30 - 2 * bh, bw, bh, colours[(i + 1) % 3]);
    box(16 + bw + 4, h - 30 - 3 * bh, bw, bh, colours[2]);
    p.setPen(QColor(40, 60, 110));
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, h - 28, w, 26), Qt::AlignCenter, "商品管理");
    return pm;
}
} // namespace

TspglForm::TspglForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("spglForm");
    setFixedSize(size());
    // Drawn once, which is enough because the window's size has just been fixed.
    Image1->setPixmap(stockPicture(Image1->size() - QSize(4, 4)));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, Guarded([this] { BitBtn7Click(); }));
    connect(BitBtn8, &QPushButton::clicked, this, Guarded([this] { BitBtn8Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
}

void TspglForm::openDocument(const QString &right, TStockDocForm *form) {
    // Checked before anything is prepared, because prepareNew deletes the scratch lines; a refused
    // operator leaves them untouched.
    if (!CheckOperatorRight(right)) return;
    form->prepareNew();
    ShowModal(form);
}

// The windows of the query side are prepared by their own openers; the right is checked here only.
void TspglForm::openRegistered(const QString &right, const QString &key) {
    if (!CheckOperatorRight(right)) return;
    OpenRegisteredWindow(key);
}

void TspglForm::BitBtn1Click() {
    openDocument("采购进货", cgjhForm);
}
void TspglForm::BitBtn2Click() {
    openDocument("采购退货", cgthForm);
}
void TspglForm::BitBtn3Click() {
    openDocument("库存调拨", kcdbForm);
}
void TspglForm::BitBtn4Click() {
    openDocument("报损报溢", bsbyForm);
}
void TspglForm::BitBtn5Click() {
    openRegistered("单据查询", "TdjcxForm");
}
void TspglForm::BitBtn6Click() {
    openRegistered("库存查询", "TdqkccxForm");
}
void TspglForm::BitBtn7Click() {
    openRegistered("成本分析", "TcbfxForm");
}
void TspglForm::BitBtn8Click() {
    openRegistered("库存报警", "TkcbjForm");
}
void TspglForm::SpeedButton1Click() {
    // The settings window checks "商品设置" itself: one check for the command.
    ShowSystemSettings("商品设置", 1);
}
void TspglForm::SpeedButton2Click() {
    openRegistered("供货商信息", "TghsxxForm");
}
void TspglForm::SpeedButton3Click() {
    openRegistered("仓库设置", "TckszForm");
}

void OpenGoodsWindow() {
    ShowModal(spglForm);
}

// Also false for a null, closed or empty header. It checks no right itself, and it returns true
// only after the modal window has closed.
bool ShowStoredStockDocument(Dataset *header) {
    if (!header || !header->isActive() || header->isEmpty()) return false;
    StockDocKind kind;
    // The kind is written only on success, so the switch below never reads it unset.
    if (!StockDocKindOf(header->fieldByName("类型").asString(), &kind)) return false;
    TStockDocForm *form = nullptr;
    switch (kind) {
    case StockDocKind::Purchase:
        form = cgjhForm;
        break;
    case StockDocKind::Return:
        form = cgthForm;
        break;
    case StockDocKind::Transfer:
        form = kcdbForm;
        break;
    // Loss and overflow share one window; prepareView passes it the stored type to tell them
    // apart.
    case StockDocKind::Loss:
    case StockDocKind::Overflow:
        form = bsbyForm;
        break;
    }
    form->prepareView(header);
    ShowModal(form);
    return true;
}
