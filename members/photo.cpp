/*
 * Builds the photo window from its form; it sets no picture itself.
 */
#include "members/photo.h"

TphotoForm *photoForm = nullptr;

TphotoForm::TphotoForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("photoForm");
}
