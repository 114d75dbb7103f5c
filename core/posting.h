#pragma once
#include <functional>

// Runs a posting and then `show` (reopening the lists that show its rows) in one transaction, so
// that nothing after the commit can fail and a failure anywhere leaves the database as it was. On
// a database error `show` runs once more, after the rollback, to show what is stored, and the
// posting's error goes on to the command's guard.
void PostAndShow(const std::function<void()> &post, const std::function<void()> &show);

// After a command failed and was rolled back: a grid read again to show what is stored; a second
// failure there is swallowed, the first one is reported.
void RefreshAfterFailure(const std::function<void()> &refresh);
