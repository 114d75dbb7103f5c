/*
 * Sets the application's style, font and window behaviour in one call, with the font family shared
 * with the reports.
 */
#include "platform/ui/appstyle.h"

#include "platform/report/reportlayout.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/windowbehaviour.h"

#include <QApplication>
#include <QProxyStyle>

namespace {
class VenueStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override {
        // Only this hint is overridden; the others fall through to the underlying style.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

QFont AppFont() {
    ensureReportFonts();
    QFont f(kReportFontFamily);
    f.setPointSize(9);
    return f;
}

void InstallAppStyle() {
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new VenueStyle);
    QApplication::setFont(AppFont());
    InstallWindowBehaviour();
}
