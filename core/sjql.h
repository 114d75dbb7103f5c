#pragma once
#include "ui_sjql.h"

#include <QDialog>

// The clean-up of the business records, before the system is taken into use.
class TsjqlForm : public QDialog, public Ui::TsjqlForm {
    Q_OBJECT
public:
    explicit TsjqlForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click(); // 开始清理
};

extern TsjqlForm *sjqlForm;

// Menu "数据清理".
void OpenCleanupWindow();
