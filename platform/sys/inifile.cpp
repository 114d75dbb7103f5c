/*
 * Reads and updates an INI text file by rescanning it on each call; the object keeps only the
 * path, so an outside edit is seen at the next read. load() turns the file into lines, and
 * isSection() and keyOf() classify one line each for both readString() and writeString(). Writing
 * changes or adds a single line, keeps the other lines in order, and replaces the whole file.
 */
#include "platform/sys/inifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniFile::IniFile(const QString &path) : m_path(path) {}

QStringList IniFile::load() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    // A byte-order mark left in front would keep the first line from starting with "[", and its
    // section would not be found.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    // A file ending in a newline splits into one extra empty piece. Kept, it would add a blank
    // line on every write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

static bool isSection(const QString &line, QString *name) {
    const QString t = line.trimmed();
    if (t.startsWith('[') && t.endsWith(']')) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

static bool keyOf(const QString &line, QString *key, QString *value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) return false;
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
    const int eq = line.indexOf('=');
    if (eq < 0) return false;
    *key = line.left(eq).trimmed();
    // Blanks around the "=" are layout, not part of the value, as the platform's own reader has it.
    if (value) *value = line.mid(eq + 1).trimmed();
    return true;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
    QString current;
    for (const QString &line : load()) {
        QString name, k, v;
        if (isSection(line, &name)) {
            current = name;
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) == 0 && keyOf(line, &k, &v) &&
            k.compare(key, Qt::CaseInsensitive) == 0) {
            // The first match wins, and a key with nothing after its "=" gives an empty string,
            // not the default.
            return v;
        }
    }
    return defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    QStringList lines = load();
    QString current;
    // -1 means the section was not found, -2 that the key's line was replaced, and 0 or more is
    // the index where a new key goes.
    int sectionEnd = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k;
        if (isSection(lines[i], &name)) {
            if (inSection) break;
            current = name;
            inSection = current.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        // Only non-blank lines move the insertion point. For "[A]", "x=1", "", "[B]" it ends at 2,
        // so a new key of A lands before the blank line.
        if (!lines[i].trimmed().isEmpty()) sectionEnd = i + 1;
        if (keyOf(lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = key + '=' + value;
            sectionEnd = -2;
            break;
        }
    }
    if (sectionEnd == -1) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << '[' + section + ']' << key + '=' + value;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, key + '=' + value);
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the old file whole and returns false.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    return f.commit();
}

QString programIniPath() {
    // completeBaseName() drops only the last suffix: "a.b.exe" gives "a.b.INI".
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + '/' + exe.completeBaseName() + ".INI";
}
