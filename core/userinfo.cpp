/*
 * Edits the venue's name and contact data and carries a new name into the main window.
 * OpenCompanyInfoWindow reloads the boxes each time, so edits that were cancelled do not reappear.
 * On saving, the row is written first, then the copy of the name held here, then the title and
 * status bar.
 */
#include "core/userinfo.h"

#include "core/main.h"
#include "core/norviDM.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyfilters.h"
#include "platform/ui/messages.h"

TuserinfoForm *userinfoForm = nullptr;

QString MainCaptionFor(const QString &companyName) {
    return "Velmo咖啡厅管理系统5.7版     用户名称：" + companyName;
}
QString CompanyPanelFor(const QString &companyName) {
    return " 本软件使用单位：" + companyName;
}

TuserinfoForm::TuserinfoForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("userinfoForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    InstallEnterAsTab(this);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TuserinfoForm::FormFill() {
    Dataset *list = norviDMForm->ADODS_list;
    list->close();
    list->setCommandText("select * from [用户信息]");
    list->open();
    // Boxes and columns are paired by index, so both arrays must keep the same order and length.
    QLineEdit *boxes[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    const char *columns[] = {"用户名称", "联系电话", "电子邮箱", "公司网址", "联系地址"};
    // Without a stored row the boxes are emptied rather than left with old text.
    for (int i = 0; i < 5; ++i)
        boxes[i]->setText(list->isEmpty() ? QString()
                                          : list->fieldByName(QString::fromUtf8(columns[i])).asString());
    list->close();
}

void TuserinfoForm::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    // The name is trimmed first, so one made of blanks is refused too.
    if (name.isEmpty()) {
        ShowMessage("公司名称不能为空！", MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    Dataset *q = norviDMForm->ADOQ_change;
    q->close();
    // There is no where clause: the statement relies on the table holding a single row.
    q->setSql("update [用户信息] set "
              "[用户名称]=:yhmc,[联系电话]=:lxdh,[电子邮箱]=:dzyx,[公司网址]=:gswz,[联系地址]=:lxdz");
    q->clearParams();
    q->setParam("yhmc", name);
    q->setParam("lxdh", Edit2->text().trimmed());
    q->setParam("dzyx", Edit3->text().trimmed());
    q->setParam("gswz", Edit4->text().trimmed());
    q->setParam("lxdz", Edit5->text().trimmed());
    q->execSql();
    // Set only after the update has run, so a failing statement leaves the old name in memory and
    // on screen.
    CompanyName = name;
    if (mainForm) {
        mainForm->setWindowTitle(MainCaptionFor(CompanyName));
        mainForm->setStatusPanel(2, CompanyPanelFor(CompanyName));
    }
    close();
}

void TuserinfoForm::BitBtn2Click() {
    close();
}

void OpenCompanyInfoWindow() {
    userinfoForm->FormFill();
    ShowModal(userinfoForm);
}
