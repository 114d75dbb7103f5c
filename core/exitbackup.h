#pragma once

// Leaving through the main window: closes the connection, then copies the database file into the
// exit-backup folder.
void RunExitBackup();
