#pragma once
#include <QDate>
#include <QString>

// Leaving through the main window: closes the connection, then copies the database file into the
// exit-backup folder.
void RunExitBackup();

// The exit-backup folder: INI key BackupDir of section norvi; by default D:\qzbak on Windows and
// the folder qzbak beside the program elsewhere.
QString ExitBackupFolder();
// "vrn" + the day as yymmdd + ".wvb".
QString ExitBackupFileName(const QDate &day);
// Closes the connection and copies the database file into `folder` (made when missing) as the
// copy of today, replacing a same-day copy; then deletes every *.wvb there dated more than 30 days
// back. Reports nothing; true when today's copy was written.
bool BackupDatabaseOnExit(const QString &folder);
// Deletes the *.wvb files of `folder` whose date (of their last write, in UTC) is earlier than
// today - keepDays, except the file named `keep`.
void PruneExitBackups(const QString &folder, const QDate &today, int keepDays = 30, const QString &keep = {});
