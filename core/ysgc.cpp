/*
 * Shows a one-line progress box that does not block its caller, who must close it when the job
 * ends.
 */
#include "core/ysgc.h"

#include <QApplication>

TysgcForm *ysgcForm = nullptr;

TysgcForm::TysgcForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("ysgcForm");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QFont f = Panel1->font();
    f.setPointSize(f.pointSize() + 2);
    Panel1->setFont(f);
    setFixedSize(300, 70);
}

void TysgcForm::ShowProgress(const QString &caption, const QString &text) {
    setWindowTitle(caption);
    Panel1->setText(text);
    show();
    raise();
    repaint();
    // Handles pending window events but holds back clicks and keys, so no other command starts
    // before the job.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
