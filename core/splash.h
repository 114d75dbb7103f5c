/*
 * Declares the frameless picture window and its single image label.
 */
#pragma once
#include <QWidget>

class QLabel;

class TsplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TsplashForm(QWidget *parent = nullptr);
    QLabel *Image1;
};

extern TsplashForm *splashForm;
