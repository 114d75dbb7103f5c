#include "core/exitbackup.h"

#include "core/dbmaint.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/sys/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString ExitBackupFolder() {
#ifdef Q_OS_WIN
    const QString fallback = QStringLiteral("D:\\qzbak");
#else
    const QString fallback = QCoreApplication::applicationDirPath() + "/qzbak";
#endif
    // A BackupDir of nothing but spaces counts as unset and gives the fallback.
    const QString set = IniFile(programIniPath()).readString("norvi", "BackupDir").trimmed();
    return set.isEmpty() ? fallback : set;
}

QString ExitBackupFileName(const QDate &day) {
    // 15 March 2024 gives vrn240315.wvb.
    return "vrn" + FormatDateTime("yymmdd", QDateTime(day, QTime(0, 0))) + ".wvb";
}

bool IsExitBackupFileName(const QString &name) {
    static const QRegularExpression pattern(QStringLiteral("^vrn(\\d\\d)(\\d\\d)(\\d\\d)\\.wvb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() &&
           QDate::isValid(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void PruneExitBackups(const QString &folder, const QDate &today, int keepDays, const QString &keep) {
    const QDate oldest = today.addDays(-keepDays);
    const QFileInfoList files = QDir(folder).entryInfoList(
        {"*.wvb"}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : files) {
        // the folder may also hold the operator's own copies (a "vrn.wvb", a month-end archive)
        if (!IsExitBackupFileName(f.fileName())) continue;
        if (!keep.isEmpty() && f.fileName().compare(keep, Qt::CaseInsensitive) == 0) continue;
        // a copy is written once, so its last write is when it was made
        if (f.lastModified().toUTC().date() < oldest)
            QFile::remove(f.absoluteFilePath()); // a file that cannot go is left for the next exit
    }
}

bool BackupDatabaseOnExit(const QString &folder) {
    const QString db = MaintainedDatabasePath();
    // Closed before the folder is checked, so the connection is down on every return, false ones
    // included.
    norviDMForm->mainADOC->close();
    if (folder.trimmed().isEmpty() || !QDir().mkpath(folder)) return false;
    const QDateTime now = Now();
    const QString name = ExitBackupFileName(now.date());
    const QString target = QDir(folder).filePath(name);
    const QString temp = target + ".tmp";
    // QFile::copy refuses to overwrite, so a leftover from an interrupted run would block the
    // copy.
    QFile::remove(temp);
    // a copy under a temporary name first, so a failed copy never replaces yesterday's good one
    bool copied = QFile::copy(db, temp);
    if (copied) {
        QFile copy(temp);
        if (copy.open(QIODevice::ReadWrite)) {
            // A file copy can keep the source's modification time, which would make a long
            // unchanged database look old to the pruning.
            copy.setFileTime(now, QFileDevice::FileModificationTime);
            copy.close();
        }
        copied = ReplaceFile(temp, target);
    }
    // The pruning looks for *.wvb and would not pick up this .tmp file.
    if (!copied) QFile::remove(temp);
    PruneExitBackups(folder, now.date(), 30, copied ? name : QString());
    return copied;
}

void RunExitBackup() {
    BackupDatabaseOnExit(ExitBackupFolder());
}
