/*
 * Lets the user pick an installed input method and stores its name in the program's ini file, and
 * separately applies a given name to the text boxes that take Chinese. The two halves meet only
 * through the ini file: saving here changes neither g_inputMethodName nor the open windows.
 * ApplyInputMethod finds its targets through a table of class and box names, so a renamed form or
 * box drops out without an error.
 */
#include "core/srf.h"

#include "platform/sys/inifile.h"
#include "platform/sys/inputmethod.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QApplication>

TsrfForm *srfForm = nullptr;
QString g_inputMethodName;

TsrfForm::TsrfForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("srfForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    FormCreate();
}

void TsrfForm::FormCreate() {
    // Clearing first keeps a repeated call from doubling the entries.
    ComboBox1->clear();
    ComboBox1->addItems(InstalledInputMethods());
    // Nothing is preselected, not even the name stored earlier.
    ComboBox1->setCurrentIndex(-1);
}

void TsrfForm::BitBtn1Click() {
    // A setting that did not reach the file must not look saved: the window stays for another try.
    if (!IniFile(programIniPath()).writeString("norvi", "Input", ComboBox1->currentText().trimmed())) {
        ShowMessage("输入法设置保存失败，请检查配置文件是否可以写入！", MsgIcon::Error);
        // Returning before close() keeps the choice on screen.
        return;
    }
    close();
}

void TsrfForm::BitBtn2Click() {
    close();
}

namespace {
// The form is the exact class name; the boxes are object names separated by single spaces, since
// they are split on that character.
struct Boxes {
    const char *form;
    const char *boxes;
};
// The text boxes of each window that take Chinese input.
const Boxes kInputBoxes[] = {
    {"TbjjflxForm", "Edit1"},
    {"TbjlxForm", "Edit1"},
    {"TbjxxForm", "Edit1 Edit2"},
    {"TbkxfmxForm", "Edit1 Edit2"},
    {"TffdjqForm", "Edit3"},
    {"TfwsdjForm", "Edit1 Edit2"},
    {"TfwsszForm", "Edit1 Memo1"},
    {"TfwstccxForm", "Edit1"},
    {"TgkkdForm", "Memo1"},
    {"TgzdjzForm", "Edit1"},
    {"TgzrysingleForm", "Edit1"},
    {"ThydjForm", "Edit1"},
    {"ThyglForm", "Edit1 Edit2 Edit3 Edit4 Edit5"},
    {"ThyxxForm", "Edit1 Edit2 Memo1"},
    {"TkcwmForm", "Edit2"},
    {"TlhjzForm", "Edit2"},
    {"TplzjbjForm", "Edit4"},
    {"TsplbForm", "Edit1 Edit2"},
    {"TspszForm", "Edit1 Edit2"},
    {"TspxftjForm", "Edit1 Edit2"},
    {"TsyjzForm", "Edit2"},
    {"TuserinfoForm", "Edit1 Edit2 Edit3 Edit4 Edit5"},
    {"TxtszForm", "Edit5"},
    {"TyddjlrForm", "Edit1 Edit2 Edit3 Edit4 Edit5 Memo1"},
    {"TydglForm", "Edit1"},
    {"TzjxfForm", "Edit1"},
    {"TcgjhForm", "Edit2"},
    {"TcgthForm", "Edit2"},
    {"TkcdbForm", "Edit2"},
    {"TbsbyForm", "Edit2"},
    {"TdqkccxForm", "Edit1"},
    {"TcbfxForm", "Edit1"},
    {"TkcbjForm", "Edit1"},
    {"TdjcxForm", "Edit1 Edit2"},
    {"TghsxxForm", "Edit1"},
    {"TghsxxsForm", "Edit1 Edit2 Edit3 Edit4 Edit5 Memo1"},
    {"TckszsForm", "Edit1 Edit2"},
    {"TlbxxcxForm", "Edit1"},
    {"TsrszForm", "Edit1"},
    {"TfyszForm", "Edit1"},
    {"TfyxmForm", "Edit1 Edit2"},
    {"TtpszForm", "Edit1 Edit2 Edit3"},
    {"TfsdxForm", "Edit1 Edit2 Edit3 Edit4 Memo1 Memo2"},
};
} // namespace

void ApplyInputMethod(const QString &name) {
    // Covers just the windows that exist at this moment, so it has to run after they are created.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const Boxes &b : kInputBoxes) {
        for (QWidget *w : windows) {
            // Compares the class's own name, so a subclass of a listed form is not matched;
            // several instances of one form each get the name.
            if (qstrcmp(w->metaObject()->className(), b.form) != 0) continue;
            // The search goes through nested children as well, and a name that is not found is
            // skipped.
            for (const QString &box : QString::fromLatin1(b.boxes).split(' '))
                if (QWidget *edit = w->findChild<QWidget *>(box)) SetInputMethodName(edit, name);
        }
    }
}
