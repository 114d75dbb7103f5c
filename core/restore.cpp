/*
 * Lets the operator choose a backup copy and put it back in place of the database file.
 * OpenRestoreWindow presets the path box and runs the window modally. Browsing only rewrites that
 * box and confirming reads it again, so a typed path and a picked one take the same route.
 * RestoreDatabaseFile does the replacing and reports an outcome; only success refreshes the table
 * board and closes the window.
 */
#include "core/restore.h"

#include "core/backup.h"
#include "core/dbmaint.h"
#include "core/tableboard.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileDialog>

TrestoreForm *restoreForm = nullptr;

TrestoreForm::TrestoreForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("restoreForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilter("*.wvb");
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
}

void TrestoreForm::BitBtn1Click() {
    // A box holding only blanks counts as empty.
    const QString file = Edit1->text().trimmed();
    if (file.isEmpty()) {
        ShowMessage("还原文件名称不能为空！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    }
    // The chosen file is checked before anything is closed or replaced; a refusal changes nothing.
    switch (RestoreDatabaseFile(QDir::fromNativeSeparators(file))) {
    case RestoreOutcome::NoSuchFile:
        ShowMessage("还原文件不存在，请重新选择！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    case RestoreOutcome::NotOurDatabase:
        ShowMessage("所选文件不是本系统的有效备份数据，不能恢复！", MsgIcon::Error);
        Edit1->setFocus();
        return;
    // In this case and the next the path is not what needs correcting, so the focus is not sent
    // back to the box. The window stays open for another try.
    case RestoreOutcome::FileInUse:
        ShowMessage("恢复失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。", MsgIcon::Warning);
        return;
    case RestoreOutcome::Failed:
        ShowMessage("恢复数据失败，原有数据没有改变！", MsgIcon::Error);
        return;
    case RestoreOutcome::Restored:
        break;
    }
    // What the board shows was read from the replaced database, so it is renewed before success is
    // reported.
    RebuildTableBoard();
    ClearTableInfo();
    ShowMessage("恭喜，您已经恢复数据成功！", MsgIcon::Warning);
    close();
}

void TrestoreForm::BitBtn2Click() {
    OpenDialog1->setDirectory(DefaultBackupFolder());
    OpenDialog1->selectFile(QString());
    if (ShowModal(OpenDialog1) != QDialog::Accepted) return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    // Cancelling or choosing nothing leaves the path already in the box untouched.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return;
    Edit1->setText(QDir::toNativeSeparators(chosen.first()));
}

void TrestoreForm::BitBtn3Click() {
    close();
}

void OpenRestoreWindow() {
    EnsureDefaultBackupFolder();
    // The preset is a folder, so a file must still be picked or its name typed. restoreForm has to
    // be constructed before this runs.
    restoreForm->Edit1->setText(DefaultBackupFolder());
    ShowModal(restoreForm);
}
