// Makes the shipped database beside the program when it is missing.
#include "core/schema.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Exit codes are 2 for a missing path, 1 when creation throws DbError, and 0 when the file was
// made or already existed.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mkdb DATABASE-FILE [KEY] [SUPER-USER-PASSWORD]\n");
        return 2;
    }
    const QString path = args[1];
    // An existing file is left as it is, and its key is not checked.
    if (QFileInfo::exists(path)) return 0;
    // args[0] is the program name, so a size of 3 means path and key were given but no password.
    const QString key = args.size() > 2 ? args[2] : QStringLiteral(VELMO_DEFAULT_DB_PASSWORD);
    const QString password = args.size() > 3 ? args[3] : QStringLiteral(VELMO_ADMIN_PASSWORD);
    try {
        CreateDatabaseFile(path, key, password);
    } catch (const DbError &e) {
        std::fprintf(stderr, "mkdb: %s\n", e.what());
        // A half-made file left here would pass the exists check on the next run and be reported
        // as success.
        QFile::remove(path);
        return 1;
    }
    std::printf("made %s\n", qPrintable(path));
    return 0;
}
