/*
 * Builds a frameless picture window, centred on the primary screen.
 */
#include "core/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TsplashForm *splashForm = nullptr;

// The pictures live in a static library; this keeps them linked in.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

TsplashForm::TsplashForm(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint) {
    // The image path below resolves only once the resources are registered.
    initResources();
    setObjectName("splashForm");
    setFixedSize(500, 228);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 500, 228);
    Image1->setPixmap(QPixmap(":/images/splash.jpg"));
    Image1->setScaledContents(true);
    // For a 1920 by 1040 area at the origin, the corner lands at 959-249 and 519-113, so 710, 406.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
