#pragma once
#include <functional>

class Connection;

// The connection whose open transactions a failed command rolls back.
void SetGuardConnection(Connection *conn);
// Runs a command; a database error ends it: rolled back, normal cursor, the error dialog.
void RunGuarded(const std::function<void()> &command);

template <class F> auto Guarded(F f) {
    return [f](auto &&...) { RunGuarded(f); };
}
