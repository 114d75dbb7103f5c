#pragma once
#include "ui_userinfo.h"

#include <QDialog>

// The venue's name and contact data, the single row of [用户信息].
class TuserinfoForm : public QDialog, public Ui::TuserinfoForm {
    Q_OBJECT
public:
    explicit TuserinfoForm(QWidget *parent = nullptr);

    // Puts the stored row into the boxes.
    void FormFill();

    // The venue's name as read at login or last saved here.
    QString companyName() const { return CompanyName; }
    void setCompanyName(const QString &name) { CompanyName = name; }

public Q_SLOTS:
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

private:
    QString CompanyName;
};

extern TuserinfoForm *userinfoForm;

// The main window's caption and status-bar text for the venue's name.
QString MainCaptionFor(const QString &companyName);
QString CompanyPanelFor(const QString &companyName);

// Menu "您的公司名称、地址及电话设置": the window filled from [用户信息].
void OpenCompanyInfoWindow();
