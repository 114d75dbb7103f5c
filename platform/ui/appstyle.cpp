#include "platform/ui/appstyle.h"

#include <QApplication>
#include <QProxyStyle>

namespace {
class VenueStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

void InstallAppStyle() {
    QApplication::setStyle(new VenueStyle);
}
