/*
 * Shows a folder tree and hands the chosen folder to the backup window. The constructor puts a
 * folders-only file system model behind the tree, FormFill picks the starting folder, and
 * confirming writes the current one into the backup form's box. The model loads in the background,
 * so the current row is scrolled into view again whenever a folder has loaded and when the window
 * is shown.
 */
#include "core/selctdirectory.h"

#include "core/backup.h"
#include "platform/ui/guard.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QCoreApplication>

TselctdirectoryForm *selctdirectoryForm = nullptr;

TselctdirectoryForm::TselctdirectoryForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("selctdirectoryForm");
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString()); // every drive
    ShellTreeView1->setModel(m_model);
    // Leaves only the name column; size, type and date are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        ShellTreeView1->hideColumn(c);
    // The model lists folders in the background: the chosen one moves as its neighbours arrive.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { showCurrent(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TselctdirectoryForm::FormFill(const QString &folder) {
    // A folder that does not exist yet opens the tree where the program lives, not at the top.
    const QString start = !folder.isEmpty() && QFileInfo(QDir::fromNativeSeparators(folder)).isDir()
                              ? folder
                              : QCoreApplication::applicationDirPath();
    selectFolder(start);
}

// A path the model cannot resolve leaves the current choice as it was.
void TselctdirectoryForm::selectFolder(const QString &folder) {
    const QModelIndex index = m_model->index(QDir::fromNativeSeparators(folder));
    if (!index.isValid()) return;
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index);
    ShellTreeView1->expand(index);
}

void TselctdirectoryForm::showCurrent() {
    const QModelIndex index = ShellTreeView1->currentIndex();
    if (index.isValid()) ShellTreeView1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TselctdirectoryForm::showEvent(QShowEvent *e) {
    // FormFill may have scrolled before the tree had its final size, so the position is set once
    // more here.
    QDialog::showEvent(e);
    showCurrent();
}

// Returns an empty string when no row is current, which BitBtn1Click takes as nothing to hand
// over.
QString TselctdirectoryForm::selectedFolder() const {
    const QModelIndex index = ShellTreeView1->currentIndex();
    return index.isValid() ? QDir::toNativeSeparators(m_model->filePath(index)) : QString();
}

void TselctdirectoryForm::BitBtn1Click() {
    const QString folder = selectedFolder();
    // Without a choice the box keeps its old folder and the window still closes. backupForm must
    // exist by now.
    if (!folder.isEmpty()) backupForm->Edit1->setText(folder);
    close();
}

void TselctdirectoryForm::BitBtn2Click() {
    close();
}
