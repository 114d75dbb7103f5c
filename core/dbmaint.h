#pragma once
#include <QString>

// Keeping the database file: backup copies, restore, compaction and the clean-up. The file is the
// one the data module's connection has open (data/vrn.wvd beside the program), under its key.

QString MaintainedDatabasePath();
QString MaintainedDatabaseKey();

// Closes the connection and keeps every statement (the minute timer's included) off it while
// the file is being replaced.
void SuspendDatabase();
// Opens the connection again on the database file and lifts the suspension; throws DbError.
void ReopenDatabase();

// Moves `from` over `to` in one step, replacing it; `to` is untouched when it fails.
bool ReplaceFile(const QString &from, const QString &to, QString *error = nullptr);

// Copies the open database into `target` through the engine's online backup: the copy is the same
// encrypted file, complete and checked before it takes the target's name. An existing target is
// replaced only by a good copy.
bool BackupDatabaseTo(const QString &target, QString *error = nullptr);

// A database of this program: it opens with the key, every table with its columns is there and
// the engine's integrity check passes.
bool CheckDatabaseFile(const QString &path, const QString &key, QString *error = nullptr);

enum class RestoreOutcome { Restored, NoSuchFile, NotOurDatabase, FileInUse, Failed };
// Puts a backup copy in place of the database file. The copy is checked first; the database file
// is replaced in one step, and only while no other program holds it, so a failure anywhere leaves
// the old file and an open connection.
RestoreOutcome RestoreDatabaseFile(const QString &backupFile, QString *error = nullptr);

// The compaction with its progress box: holds the database file alone (another program reading it
// makes the compaction fail), compacts it into data/vrn1.wvd, which then replaces the database file,
// and leaves the connection closed for the caller to reopen. On failure the operator is told, the
// connection is opened again on the unchanged file and false is returned.
bool CompactDatabaseFile();

// Empties the business tables (CleanupTables(), in order) and frees every table, in one
// transaction.
void CleanupDatabase();
