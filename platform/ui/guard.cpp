/*
 * Runs commands and turns a DbError into a rollback, a cursor reset and a dialog; other exceptions
 * pass through.
 */
#include "platform/ui/guard.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

#include <QApplication>

namespace {
Connection *g_conn = nullptr;
}

void SetGuardConnection(Connection *conn) {
    g_conn = conn;
}

void RunGuarded(const std::function<void()> &command) {
    try {
        command();
    } catch (const DbError &e) {
        if (g_conn) g_conn->rollbackAll();
        // Override cursors stack, so nested ones need one restore each.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ShowDbError(e.message());
    }
}
