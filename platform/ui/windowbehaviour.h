#pragma once

class QWidget;

// The program's own windows (not Qt's standard dialogs): Esc does what the close box does, so a
// window's closing steps run and a freed-on-close window is freed, instead of the dialog merely
// being hidden. Installed once on the application.
void InstallWindowBehaviour();

// Puts the focus of a window about to be shown into the box the operator types into first: the
// box the window names (SetFirstBox), else a box its opener focused since it was last hidden,
// else the first enabled, shown line edit, spin or date box, text box or editable list in tab
// order. A window without such a box, and Qt's standard dialogs, keep their focus.
void FocusFirstBox(QWidget *window);
// Names the box FocusFirstBox chooses for this window; nullptr goes back to the tab order.
void SetFirstBox(QWidget *window, QWidget *box);
