#pragma once
#include "ui_main.h"

#include <QMainWindow>
#include <QVector>

class QLabel;
class QListWidget;
class QMenu;
class QTimer;

class TmainForm : public QMainWindow, public Ui::TmainForm {
    Q_OBJECT
public:
    explicit TmainForm(QWidget *parent = nullptr);

    void setStatusPanel(int index, const QString &text);
    QString statusPanel(int index) const;

    // The board (see core/tableboard.h): one list view a room type, in page order.
    QVector<QListWidget *> ctlb;
    int ctlbsl = 0;
    QString xzct; // the selected table's number; empty when none

    QMenu *PopupMenu1;
    QMenu *PopupMenu2;
    QTimer *Timer1;

    // The text-message gateway state, loaded at creation.
    QString dlzt, yhzh, yhmm, syts, wgdz, dxqm;
    bool xfdx = false;
    bool czdx = false;

    // Makes a list view for a new board page, wired to the board's handlers.
    QListWidget *newBoardList();

public Q_SLOTS:
    void FormCreate();
    void Timer1Timer();
    // commands
    void ToolButton1Click();
    void ToolButton4Click();
    void ToolButton3Click();
    void ToolButton12Click();
    void ToolButton2Click();
    void N45Click();
    void N18Click();
    void N19Click();
    void N20Click();
    void N23Click();
    void N24Click();
    void N25Click();
    void ToolButton5Click();
    void ToolButton8Click();
    void ToolButton6Click();
    void ToolButton9Click();
    void ToolButton10Click();
    void ToolButton7Click();
    void ToolButton11Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N15Click();
    void N27Click();
    void N28Click();
    void N8Click();
    void N10Click();
    void N5Click();
    void N6Click();
    void N7Click();
    // board
    void NewListViewClick(QListWidget *list);
    void NewListViewDblClick(QListWidget *list);
    void Edit1KeyPress();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void N29Click();
    void N30Click();
    void N31Click();
    void N32Click();
    void N33Click();
    void N35Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks "您确定退出本系统吗？"; on OK makes the exit backup and ends the program.
    bool confirmLeave();
    // The board precondition: a table is selected (else `noSelection`), and, when `occupied`,
    // its stored status is "占用". Gives the table's room type and status.
    bool requireTable(const QString &noSelection, bool occupied, QString *roomType = nullptr,
                      QString *status = nullptr);
    void readTable(const QString &tableNo, QString *roomType, QString *status);
    // Fills the arrival picker's work table with the table's pending reservations.
    void fillReservationPicker(const QString &roomType, const QString &tableNo);
    void openBill(const QString &roomType, const QString &status);
    void wire(QAction *action, void (TmainForm::*handler)());
    // The board's right click: the table under the mouse, or none, as a left click picks it.
    void pickTableAt(QListWidget *list, const QPoint &at);
    void unhighlight(QListWidget *list);

    QLabel *m_panels[3];
    bool m_leaving = false;
    bool m_ticking = false;
};

extern TmainForm *mainForm;

// The manual (readme.htm beside the program) in a window of the program's own, for systems
// without a program for .htm files.
void ShowManualWindow(const QString &path);
