#include "core/srf.h"
#include "platform/sys/inifile.h"
#include "tests/support/uiscript.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The input-method window when its setting cannot be written.
class TestSrf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failedWriteIsReported() {
        TestUiScript ui;
        delete srfForm;
        srfForm = new TsrfForm;
        const QString ini = programIniPath();
        QFile::remove(ini);
        // a folder where the file should be: the write fails
        QVERIFY(QDir().mkpath(ini));
        srfForm->ComboBox1->addItem("拼音");
        srfForm->ComboBox1->setCurrentIndex(srfForm->ComboBox1->count() - 1);
        srfForm->show();
        srfForm->BitBtn1Click();
        QDir().rmdir(ini);
        QCOMPARE(ui.texts(), QStringList{"输入法设置保存失败，请检查配置文件是否可以写入！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(srfForm->isVisible()); // not closed as if saved
        QCOMPARE(srfForm->ComboBox1->currentText(), QString("拼音"));

        // once the file can be written, the same choice is saved and the window closes
        srfForm->BitBtn1Click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(!srfForm->isVisible());
        QCOMPARE(IniFile(ini).readString("norvi", "Input"), QString("拼音"));
        QFile::remove(ini);
    }
};

QTEST_MAIN(TestSrf)
#include "tst_srf.moc"
