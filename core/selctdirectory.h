#pragma once
#include "ui_selctdirectory.h"

#include <QDialog>

class QFileSystemModel;

// The folder tree of the backup window's "选择路径".
class TselctdirectoryForm : public QDialog, public Ui::TselctdirectoryForm {
    Q_OBJECT
public:
    explicit TselctdirectoryForm(QWidget *parent = nullptr);

    // Opens the tree at `folder` when it exists.
    void FormFill(const QString &folder);
    // The full path of the folder selected in the tree, empty when none is.
    QString selectedFolder() const;
    void selectFolder(const QString &folder);

public Q_SLOTS:
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showCurrent();
    QFileSystemModel *m_model;
};

extern TselctdirectoryForm *selctdirectoryForm;
