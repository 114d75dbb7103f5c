/*
 * Builds the about window once, in its constructor, and shows it on demand. The artwork is stamped
 * with the version and scaled, the constants fill the labels, and the web and mail addresses
 * become links that Qt opens itself. Nothing is refilled later, so OpenAboutWindow only shows the
 * existing bqxxForm.
 */
#include "core/bqxx.h"

#include "platform/ui/messages.h"

#include <QPainter>
#include <QPixmap>

TbqxxForm *bqxxForm = nullptr;

namespace {
// The maker's contact data; the reseller who installs the program puts in their own.
const QString kMaker = QStringLiteral("Velmo 软件");
const QString kAddress = QStringLiteral("请向您的软件供应商索取");
const QString kPhone = QStringLiteral("请向您的软件供应商索取");
const QString kWebSite = QStringLiteral("https://www.example.com/velmo");
const QString kSupportMail = QStringLiteral("support@example.com");
const QString kSalesMail = QStringLiteral("sales@example.com");

// The product's artwork with the version where the splash says that it is starting.
QPixmap aboutPicture() {
    QPixmap pm(":/images/splash.jpg");
    if (pm.isNull()) return pm;
    QPainter p(&pm);
    // Leaves 60 pixels free on either side: artwork 600 wide gets a strip 480 wide. The strip is
    // filled with the colour of the pixel at (64, 156), just inside its corner, so that it blends
    // into the background there.
    const QRect line(60, 152, pm.width() - 120, 30);
    p.fillRect(line, pm.toImage().pixelColor(line.left() + 4, line.top() + 4));
    QFont f = p.font();
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(225, 200, 160));
    p.drawText(line, Qt::AlignCenter, QStringLiteral("版本 5.7"));
    return pm;
}

QString link(const QString &href, const QString &text) {
    // Both values go into one arg() call, so a %2 inside the address stays text instead of being
    // taken for the placeholder.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

TbqxxForm::TbqxxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("bqxxForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Scaled after the drawing, so the strip's coordinates count in the artwork's own pixels and
    // the version text changes size with the picture.
    Image1->setPixmap(aboutPicture().scaledToWidth(480, Qt::SmoothTransformation));
    Label8->setText(kMaker);
    Label9->setText(kAddress);
    Label10->setText(kPhone);
    // web site in the browser, mail addresses in the mail program
    Label5->setText(link(kWebSite, kWebSite));
    Label6->setText(link("mailto:" + kSupportMail, kSupportMail));
    Label7->setText(link("mailto:" + kSalesMail, kSalesMail));
    for (QLabel *l : {Label5, Label6, Label7}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::TextBrowserInteraction);
        l->setOpenExternalLinks(true);
        l->setCursor(Qt::PointingHandCursor);
    }
    Label13->setText(QStringLiteral(
        "本软件受著作权法保护。未经许可，不得复制、修改、出租或转售本软件及其任何部分。"
        "使用本软件即表示您同意在许可范围内使用；因使用不当造成的数据损失，请通过定期备份加以防范。"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void OpenAboutWindow() {
    ShowModal(bqxxForm);
}
