#pragma once
#include "ui_hyxx.h"

#include <QDialog>
#include <functional>

class Dataset;
class QAction;
class QMenu;

// "会员信息": adds a member or changes the one selected in the members list; with the photo.
class ThyxxForm : public QDialog, public Ui::ThyxxForm {
    Q_OBJECT
public:
    explicit ThyxxForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the member selected in the members list
    QString zplj;      // the photo's path

    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3; // 选择照片, 清除照片, 放大照片

    // Asks the operator for a picture file; empty when none was chosen. Tests put their own here.
    std::function<QString()> choosePhotoFile;

    void prepareAdd();
    void prepareChange(Dataset *row);

public Q_SLOTS:
    void ComboBox3Change();
    void ComboBox4Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void Image1DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLevels();
    void setPasswordBoxesEnabled(bool on);
    void showPhoto();
};

extern ThyxxForm *hyxxForm;

// 添加会员 and 修改 of the members window (after their rights).
void AddMember();
void ChangeMember();
