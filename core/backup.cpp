/*
 * Copies the database into a folder the operator picks. OpenBackupWindow makes the default folder,
 * presets it in Edit1 and shows the window; the buttons then work on whatever text Edit1 holds.
 * The copy is always named vrn.wvb, so a second backup into the same folder replaces the first,
 * but only once BackupDatabaseTo has checked the new copy.
 */
#include "core/backup.h"

#include "core/dbmaint.h"
#include "core/selctdirectory.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDir>

TbackupForm *backupForm = nullptr;

QString DefaultBackupFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/backup");
}

bool EnsureDefaultBackupFolder() {
    // The preset target must work on a fresh installation, where nobody has made the folder yet.
    return QDir().mkpath(QDir::fromNativeSeparators(DefaultBackupFolder()));
}

TbackupForm::TbackupForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("backupForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
}

void TbackupForm::BitBtn1Click() {
    const QString folder = Edit1->text().trimmed();
    // Made again because the folder may have gone since the window opened. The two are compared as
    // directories, not as text, so a trailing slash still counts as the default. Another missing
    // folder is not created, and the backup fails.
    if (QDir(QDir::fromNativeSeparators(folder)) == QDir(QDir::fromNativeSeparators(DefaultBackupFolder())))
        EnsureDefaultBackupFolder();
    // A copy that did not land is never reported as a backup.
    if (folder.isEmpty() || !BackupDatabaseTo(QDir(QDir::fromNativeSeparators(folder)).filePath("vrn.wvb"))) {
        ShowMessage("对不起，备份数据失败！请检查备份路径是否存在、磁盘空间是否足够。", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    ShowMessage("恭喜，您已经备份数据成功！", MsgIcon::Warning);
    close();
}

void TbackupForm::BitBtn2Click() {
    selctdirectoryForm->FormFill(Edit1->text().trimmed());
    ShowModal(selctdirectoryForm);
}

void TbackupForm::BitBtn3Click() {
    close();
}

void OpenBackupWindow() {
    EnsureDefaultBackupFolder();
    backupForm->Edit1->setText(DefaultBackupFolder());
    ShowModal(backupForm);
}
