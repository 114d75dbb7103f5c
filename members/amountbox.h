#pragma once

class QLineEdit;

// An amount box that starts at "0.00" selects its text when it gets the focus, so that the typed
// amount replaces the zero instead of being appended to it ("0.00100").
void SelectAllOnFocus(QLineEdit *edit);
