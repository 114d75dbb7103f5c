#pragma once
#include "ui_hydj.h"

#include <QDialog>

class Dataset;

// The member-level editor: the level's name, the points a new member starts with, the discount
// factors on goods and on the room fee, and the daily-use limit of its cards.
class ThydjForm : public QDialog, public Ui::ThydjForm {
    Q_OBJECT
public:
    explicit ThydjForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding; false: changing the level named in Edit1

    void prepareAdd();
    void prepareChange(Dataset *row); // the selected row of the member-level grid

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern ThydjForm *hydjForm;

// The commands of the settings window's member page ("添加类型", "修改类型" or a double click on
// the member-level grid, "删除类型"); they work on the data module's ADODS_hydj.
void AddMemberLevel();
void ChangeMemberLevel();
void DeleteMemberLevel();
