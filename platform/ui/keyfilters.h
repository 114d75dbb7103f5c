#pragma once

class QLineEdit;
class QWidget;

// Amount, quantity and rate boxes: digits, one decimal point, Backspace and the editing and
// navigation keys. Pasted or dropped text is held to the same characters.
void InstallAmountKeyFilter(QLineEdit *edit);
// Amount boxes that take a negative amount: as InstallAmountKeyFilter, and a minus typed at the
// start of the box.
void InstallSignedAmountKeyFilter(QLineEdit *edit);
// Whole-number boxes: digits, Backspace and the editing and navigation keys.
void InstallWholeNumberKeyFilter(QLineEdit *edit);

// Enter or Return in an input control of the dialog moves the focus to the next control, as Tab
// does. Buttons keep Enter (a focused button is pressed by it). A control whose property
// kEnterAsTabProperty is false keeps its Enter, so the dialog's default button answers it.
// Call after the dialog's controls exist.
inline constexpr const char *kEnterAsTabProperty = "enterAsTab";
void InstallEnterAsTab(QWidget *dialog);
