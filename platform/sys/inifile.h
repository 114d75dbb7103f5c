#pragma once
#include <QString>
#include <QStringList>

// A plain INI file: [section] and key=value lines. Values are kept as written (commas and
// semicolons included) but for the blanks around them; sections and keys are matched without case.
class IniFile {
public:
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Writes the file at once; false when it cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value);
    QString path() const { return m_path; }

private:
    QStringList load() const;
    QString m_path;
};

// The program's own INI file: its file name with ".INI", beside it.
QString programIniPath();
