#pragma once
#include "ui_xtsz.h"

#include <QDialog>
#include <QString>

class DBGrid;
class QLineEdit;

// The hub of the venue's configuration: catalogue grids with the buttons that open their
// editors, and the whole-house discount, member programme and holiday settings.
class TxtszForm : public QDialog, public Ui::TxtszForm {
    Q_OBJECT
public:
    explicit TxtszForm(QWidget *parent = nullptr);

    // Fills every page from the database and shows `page` of PageControl1 (0 rooms, 1 goods).
    // `goodsOnly` leaves only the goods page usable.
    void loadAndShow(int page, bool goodsOnly);

    // Column layouts of the grids, applied at every opening and after an editor saves.
    // layOutGrid takes any of DBGrid1 to DBGrid9.
    void layOutGrid(DBGrid *grid);
    void layOutRoomTypes() { layOutGrid(DBGrid1); }
    void layOutTables() { layOutGrid(DBGrid2); }
    void layOutCategories() { layOutGrid(DBGrid3); }
    void layOutGoods() { layOutGrid(DBGrid4); }
    void layOutWaiterLevels() { layOutGrid(DBGrid5); }
    void layOutWaiters() { layOutGrid(DBGrid6); }
    void layOutMemberLevels() { layOutGrid(DBGrid7); }
    void layOutBillingTypes() { layOutGrid(DBGrid8); }
    void layOutHolidays() { layOutGrid(DBGrid9); }

    // Reopens a grid's dataset and applies its layout again (what an editor does after saving).
    void reopenGrid(DBGrid *grid);

public Q_SLOTS:
    // filters of the lower grids
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    // boxes that enable their edit
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox5Click();
    // page "房间项目设置"
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    // page "商品项目设置"
    void BitBtn9Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn4Click();
    // page "服务生设置"
    void BitBtn16Click();
    void BitBtn17Click();
    void BitBtn18Click();
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn21Click();
    // page "会员设置"
    void BitBtn22Click();
    void BitBtn23Click();
    void BitBtn24Click();
    void BitBtn25Click();
    // page "计费设置"
    void BitBtn27Click();
    void BitBtn28Click();
    void BitBtn29Click();
    void BitBtn30Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn32Click();
    // "关闭" and the window's frame
    void FormClose();

protected:
    void done(int r) override;

private:
    void fillFilterList(QComboBox *box, const QString &first, const QString &sql);
    void applyFilter(QComboBox *box, Dataset *ds, const QString &column);
    void openGrid(DBGrid *grid);
    QCheckBox *weekdayBox(int set, int weekday) const; // set 1 or 2, weekday 1 (Monday) to 7
};

extern TxtszForm *xtszForm;

// Shows the settings window after checking `rightName` ("系统设置" from the main window with
// page 0, "商品设置" from the goods window with page 1). An operator who opens it through
// "商品设置" without holding "系统设置" gets only the goods page.
void ShowSystemSettings(const QString &rightName, int page);

// Whether the current operator holds a right, without any message; the super user holds all.
bool OperatorHasRight(const QString &rightName);

// Numbers typed into the configuration editors. Text that is no number ends the command with
// the platform's conversion error (a DbError, shown by the command guard) before anything is
// written. Empty text is `blank`.
int WholeNumberText(const QString &text, int blank = 0);
double NumberText(const QString &text, double blank = 0);
