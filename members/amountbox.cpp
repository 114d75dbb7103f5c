/*
 * Selects the whole text of a line edit whenever it gains focus, through an event filter that puts
 * the selection off to the next pass of the event loop.
 */
#include "members/amountbox.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QLineEdit> edit = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, edit, [edit] {
                if (edit) edit->selectAll();
            });
        }
        return false;
    }
};
} // namespace

void SelectAllOnFocus(QLineEdit *edit) {
    // The edit is the filter's parent, so Qt deletes both together.
    edit->installEventFilter(new SelectOnFocus(edit));
}
