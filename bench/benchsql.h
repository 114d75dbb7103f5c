#pragma once
// Bare SQLCipher statements for the benchmarks' fixtures and floors: the SQL a command must run,
// without any of the program's own layers.
#include <sqlite3.h>

#include <stdexcept>

struct Stmt {
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const char *sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    void text(int i, const char *t) { sqlite3_bind_text(s, i, t, -1, SQLITE_TRANSIENT); }
    void real(int i, double v) { sqlite3_bind_double(s, i, v); }
    bool row() { return sqlite3_step(s) == SQLITE_ROW; }
    void run() {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    const char *col(int i) { return reinterpret_cast<const char *>(sqlite3_column_text(s, i)); }
    double num(int i) { return sqlite3_column_double(s, i); }
};

inline void exec(sqlite3 *db, const char *sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}
