/*
 * Puts raw bytes on disk and reads them back through IniFile, so that spacing and line ends are
 * exactly those of the test row. Two tests work in a temporary directory. The last one uses the
 * program's real INI path, because DatabasePassword takes no path, and has to clean up after
 * itself.
 */
#include "core/norviDM.h"
#include "platform/sys/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Reading INI files written by hand, as operators edit them.
class TestIniFile : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &text) {
        // Opened without the Text flag, so line ends reach the disk as given. The file is closed
        // on return, before an IniFile reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private Q_SLOTS:
    void blanksAroundKeysAndValues_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("none") << QByteArray("DbPassword=abc") << "abc";
        QTest::newRow("around the equals sign") << QByteArray("DbPassword = abc") << "abc";
        QTest::newRow("before the key") << QByteArray("  DbPassword=abc") << "abc";
        QTest::newRow("after the value") << QByteArray("DbPassword=abc  ") << "abc";
        QTest::newRow("tabs") << QByteArray("\tDbPassword\t=\tabc\t") << "abc";
        QTest::newRow("inner blanks kept") << QByteArray("DbPassword = a b c ") << "a b c";
        QTest::newRow("commas and semicolons kept") << QByteArray("DbPassword = A,B;C ") << "A,B;C";
        QTest::newRow("only blanks") << QByteArray("DbPassword =   ") << "";
    }
    void blanksAroundKeysAndValues() {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.path() + "/velmo.INI";
        // With CR LF the carriage return sits behind any trailing blanks and must not end up in
        // the value.
        for (const QByteArray &eol : {QByteArray("\n"), QByteArray("\r\n")}) {
            writeFile(path, "[norvi]" + eol + line + eol + "Input=x" + eol);
            const IniFile ini(path);
            // The "only blanks" row expects an empty string here, not "default", since the key is
            // there.
            QCOMPARE(ini.readString("norvi", "DbPassword", "default"), value);
            QCOMPARE(ini.readString("norvi", "Input"), QString("x"));
        }
    }

    // A value written back keeps its neighbours readable, blanks or not.
    void writingNextToHandWrittenLines() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/velmo.INI";
        writeFile(path, "[norvi]\r\n sign = A,B \r\nurl = http://x/smsgbk.aspx\r\n");
        IniFile ini(path);
        QVERIFY(ini.writeString("norvi", "Input", "拼音"));
        QCOMPARE(ini.readString("norvi", "sign"), QString("A,B"));
        QCOMPARE(ini.readString("norvi", "url"), QString("http://x/smsgbk.aspx"));
        QCOMPARE(ini.readString("norvi", "Input"), QString("拼音"));
    }

    // The program's database password from its own INI file, as typed there with blanks.
    void databasePasswordWithBlanks() {
        const QString path = programIniPath();
        // Stops before overwriting, and later deleting, an INI file that already exists there.
        QVERIFY(!QFile::exists(path));
        writeFile(path, "[norvi]\r\nDbPassword = s3cret \r\n");
        const QString read = DatabasePassword();
        // Removed before the comparison: a failing QCOMPARE returns at once, and a file left
        // behind would stop the next run at the check above.
        QFile::remove(path);
        QCOMPARE(read, QString("s3cret"));
    }
};

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
