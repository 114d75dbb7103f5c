#pragma once

// For tests of all-or-nothing commands: every statement run on any connection (the first step of each
// run of a prepared statement, also of one the connection keeps for reuse, and BEGIN, SAVEPOINT,
// COMMIT and RELEASE) is counted; the k-th one can be made to fail with a DbError, or to end the
// process abruptly before it runs. Rollbacks are never counted or failed, so a failed command can
// always be undone.
namespace faulthook {

enum class Mode { Off, Fail, Crash };

// Starts counting from 0; with Fail or Crash the k-th statement (1-based) fails or ends the process.
void arm(Mode mode, int k);
inline void failAt(int k) {
    arm(Mode::Fail, k);
}
inline void crashAt(int k) {
    arm(Mode::Crash, k);
}
// Starts counting from 0 with nothing armed, so a test can learn how many statements a command runs.
inline void count() {
    arm(Mode::Off, 0);
}
void disarm();
// Statements counted since the last arm() or count().
int statements();
// Exit code of a process ended by Crash.
constexpr int CrashExitCode = 86;

// Called by the data layer before each statement; throws DbError or ends the process when armed.
void beforeStatement();

} // namespace faulthook
