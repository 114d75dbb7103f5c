#pragma once
#include "ui_backup.h"

#include <QDialog>

// A copy of the database file, vrn.wvb, into a chosen folder.
class TbackupForm : public QDialog, public Ui::TbackupForm {
    Q_OBJECT
public:
    explicit TbackupForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click(); // 备份
    void BitBtn2Click(); // 选择路径
    void BitBtn3Click(); // 取消
};

extern TbackupForm *backupForm;

// The folder beside the program where backups go unless another is chosen.
QString DefaultBackupFolder();
// Makes that folder when it is missing; false when it cannot be made.
bool EnsureDefaultBackupFolder();

// Menu "数据备份": the backup window with the default folder.
void OpenBackupWindow();
