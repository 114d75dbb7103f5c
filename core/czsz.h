#pragma once
#include "ui_czsz.h"

#include <QDialog>

// The rights editor: the editable operators on the left, the picked one's rights on the right.
// Ticks are held in the rights dataset's batch until the grid is closed or reopened.
class TczszForm : public QDialog, public Ui::TczszForm {
    Q_OBJECT
public:
    explicit TczszForm(QWidget *parent = nullptr);

    // The state the window opens in: the operator list from the top and the first one's rights.
    void OpenState();
    // Sends the pending ticks, then shows the rights of the operator now current in the list (or
    // an empty grid when the list is empty).
    void ReopenRights();
    // Sends the pending ticks of the rights shown, if any.
    void SendRights();
    // The operator whose rights the grid shows ("XXXYYYZZZ" for none).
    QString ShownOperator() const { return m_shown; }

public Q_SLOTS:
    void DBGrid1CellClick();
    void DBGrid2CellClick(int column);
    void DBGrid2ColEnter(int column);
    void DBGrid2ColExit(int column);
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

protected:
    void done(int r) override;

private:
    void openRightsFor(const QString &czry);
    void applyOperatorLayout();
    void applyRightsLayout();
    QString currentOperator() const;
    int rightColumn() const;
    void listMoved();

    QString m_shown;
    bool m_gridEditing = true; // the rights grid's options while the yes/no column is not current
    bool m_busy = false;       // the window itself is moving the operator list
};

extern TczszForm *czszForm;

// The main window's "操作权限" command: the right 操作权限, then the editor in its opening state.
void OpenRightsEditor();
// The editor in its opening state, for a caller that has checked the right already.
void ShowRightsEditor();
