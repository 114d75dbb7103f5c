#pragma once
#include "ui_restore.h"

#include <QDialog>

class QFileDialog;

// Puts a backup copy back in place of the database file.
class TrestoreForm : public QDialog, public Ui::TrestoreForm {
    Q_OBJECT
public:
    explicit TrestoreForm(QWidget *parent = nullptr);

    QFileDialog *OpenDialog1;

public Q_SLOTS:
    void BitBtn1Click(); // 恢复
    void BitBtn2Click(); // 选择文件
    void BitBtn3Click(); // 取消
};

extern TrestoreForm *restoreForm;

// Menu "数据恢复": the restore window, its box preset to the default backup folder.
void OpenRestoreWindow();
