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
// copy of today, replacing a same-day copy; then deletes the daily copies there dated more than 30
// days back. Reports nothing; true when today's copy was written.
bool BackupDatabaseOnExit(const QString &folder);
// A daily copy of the exit backup: "vrn" + a day as yymmdd + ".wvb".
bool IsExitBackupFileName(const QString &name);
// Deletes the daily copies of `folder` whose date (of their last write, in UTC) is earlier than
// today - keepDays, except the file named `keep`; every other file stays.
void PruneExitBackups(const QString &folder, const QDate &today, int keepDays = 30, const QString &keep = {});
