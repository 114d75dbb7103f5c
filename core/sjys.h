#pragma once
#include "ui_sjys.h"

#include <QDialog>

// Compaction of the database file.
class TsjysForm : public QDialog, public Ui::TsjysForm {
    Q_OBJECT
public:
    explicit TsjysForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click(); // 开始压缩
};

extern TsjysForm *sjysForm;

// Colours a maintenance window's note as an information panel.
void StyleMaintenanceNote(QWidget *note);

// Menu "数据压缩".
void OpenCompactWindow();
