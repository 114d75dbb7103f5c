#pragma once
#include "ui_photo.h"

#include <QDialog>

// "会员照片": a member's photo at its own size.
class TphotoForm : public QDialog, public Ui::TphotoForm {
    Q_OBJECT
public:
    explicit TphotoForm(QWidget *parent = nullptr);
};

extern TphotoForm *photoForm;
