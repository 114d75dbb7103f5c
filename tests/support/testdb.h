#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

class Connection;
struct sqlite3;
struct sqlite3_stmt;

// A fresh encrypted database with the schema and the required rows in a temporary folder,
// opened as the data module's connection.
class TestDatabase {
public:
    static constexpr const char *kKey = "mq47zp93kdxs";
    static constexpr const char *kAdminPassword = VELMO_ADMIN_PASSWORD;

    TestDatabase();
    ~TestDatabase();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    Connection *connection() const;
    // Runs SQL straight on the connection, for fixtures and checks.
    int exec(const QString &sql, const QVariantMap &params = {}) const;
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const;

    // Rows of a statement, each as its columns joined by "|" (numbers in shortest form).
    QStringList rows(const QString &sql) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Another program reading the database file: while it holds its shared lock no commit completes.
class FileReader {
public:
    explicit FileReader(const QString &path);
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;
    bool holdsLock(); // reads one row, taking the lock

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
};
