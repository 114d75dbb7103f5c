#pragma once
#include <QString>
#include <functional>

class Connection;

// Every table's rows (sqlite_sequence too), in table order, with their types: equal dumps mean an
// equal database.
QString DatabaseDump(Connection *conn);

struct AllOrNothingResult {
    bool ok = true;
    int statements = 0;  // statements of the run that completed
    QString failure;     // which run left the database changed, and how
    int afterCommit = 0; // failed runs whose failing statement came after the command's last commit
};

// Runs `command` once for each of its statements with that statement failing (1st, 2nd, ...), until a
// run meets no failure because it ran fewer statements than the armed one: that last run is the
// command done. After each failed run the database must be exactly as before it, or, when the failing
// statement came after the run's last commit (a refresh after the writes), exactly as the completed
// run leaves it. `beforeEachRun`
// puts back what the operator had typed when a failed run changed the window (optional).
AllOrNothingResult RunFailingEachStatement(Connection *conn, const std::function<void()> &command,
                                           const std::function<void()> &beforeEachRun = {});

// In a test: QVERIFY_ALL_OR_NOTHING(conn, [&] { ... }) checks, and yields nothing.
#define QVERIFY_ALL_OR_NOTHING(conn, ...)                                                                    \
    do {                                                                                                     \
        const AllOrNothingResult aon_ = RunFailingEachStatement(conn, __VA_ARGS__);                          \
        QVERIFY2(aon_.ok, qPrintable(aon_.failure));                                                         \
    } while (0)
