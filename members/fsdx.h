#pragma once
#include "ui_fsdx.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

// The lines of a number box: split at its line breaks; a last empty line after a trailing break is
// no line, an empty line anywhere else is one.
QStringList NumberBoxLines(const QString &text);
// A mobile number as the gateway takes it: exactly 11 characters, each a digit 0 to 9.
bool IsMobileNumber(const QString &line);
// The index of the first line that is no mobile number, or -1.
int FirstBadNumberLine(const QStringList &lines);
// Where line `index` starts in the box's text (each earlier line and its line break).
int NumberLineStart(const QStringList &lines, int index);

// "发送短信": log in to the gateway, the two automatic-text switches and the signature, and one text
// to a list of numbers typed, taken from the member grid, or handed over by the birthday reminder.
class TfsdxForm : public QDialog, public Ui::TfsdxForm {
    Q_OBJECT
public:
    explicit TfsdxForm(QWidget *parent = nullptr);

    QStatusBar *StatusBar1;
    QMenu *PopupMenu1; // 高级查询
    QAction *N1, *N2, *N3, *N4;

    // Fills the window as its openers do and shows `page`; `numbers` become the number box's lines.
    void prepare(int page, const QStringList &numbers = {});
    QString statusPanel(int index) const;

public Q_SLOTS:
    void BitBtn3Click(); // 查询
    void BitBtn4Click(); // 高级查询: the pop-up menu
    void N1Click();
    void N2Click();
    void N4Click();       // 综合查询
    void BitBtn5Click();  // the members' numbers into the number box
    void Label3Click();   // 检查手机号
    void BitBtn2Click();  // 发送短信
    void BitBtn19Click(); // 登录
    void BitBtn20Click(); // 注销
    void BitBtn1Click();  // 保存

protected:
    void done(int r) override;

private:
    void showLoginState();
    QLabel *m_panels[4];
};

extern TfsdxForm *fsdxForm;

// The main window's 短信群发.
void OpenSmsWindow();
