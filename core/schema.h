#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class Connection;

// The stored column types of the database.
enum class ColType { Text, Long, Double, YesNo, DateTime, AutoNumber };

struct ColumnDef {
    QString name;
    ColType type;
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    bool work = false; // a scratch table that windows empty and refill
};

const QVector<TableDef> &DatabaseTables();
const TableDef *FindTableDef(const QString &name);
QString ColumnDeclaration(ColType type);

// The rights catalogue in its order: group and right name.
const QVector<QPair<QString, QString>> &RightsCatalogue();

// Every table and index; the connection must be open on an empty database.
void CreateSchema(Connection *conn);
// The rows the program relies on: the super user, the rights catalogue, the single settings rows,
// the categories, the main warehouse and the default supplier.
void InsertRequiredRows(Connection *conn, const QString &superUserPassword);
// Makes a new database file with the schema and the required rows, encrypted with `key`.
void CreateDatabaseFile(const QString &path, const QString &key, const QString &superUserPassword);

// Tables emptied by the data clean-up, in the order they are emptied.
const QStringList &CleanupTables();
