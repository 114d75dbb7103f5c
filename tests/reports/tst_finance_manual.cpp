/*
 * Checks an HTML page and its pictures on disk, then the window that displays the page. The first
 * two tests read the page as text and match patterns in it, so they depend on the exact markup of
 * headings and table cells. The last one passes the same path to ShowManualWindow() and looks for
 * the result among the open windows. The page and its pictures must already be in place when the
 * tests start.
 */
#include "core/main.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

// The operator's manual the build puts beside the program: one section a command of the main
// window, with its right and its window, and every picture it shows present.
class TestFinanceManual : public QObject {
    Q_OBJECT

    // The program is built in the folder above the tests.
    QString programDir() const { return QDir(QCoreApplication::applicationDirPath() + "/..").absolutePath(); }
    // Gives an empty string when the file cannot be opened. Both readers turn that into a failure:
    // one checks for it directly, the other finds no pictures.
    QString manualText() const {
        QFile f(programDir() + "/readme.htm");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }

private Q_SLOTS:
    void sectionPerCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("right");
        for (const auto &[command, right] :
             QList<QPair<QString, QString>>{{"顾客开单", "顾客开单"},
                                            {"增加消费", "无"},
                                            {"宾客结帐", "宾客结帐"},
                                            {"吧台销售", "吧台销售"},
                                            {"预订管理", "预订管理"},
                                            {"更换餐台", "更换餐台"},
                                            {"修改登记", "修改登记"},
                                            {"餐台状态", "餐台状态"},
                                            {"合并帐单", "合并帐单"},
                                            {"已挂帐单结帐", "已挂帐单结帐"},
                                            {"代金券管理", "代金券管理"},
                                            {"会员管理", "无"},
                                            {"短信群发", "无"},
                                            {"营业查询", "无"},
                                            {"商品管理", "无"},
                                            {"财务管理", "财务管理"},
                                            {"系统设置", "系统设置"},
                                            {"交班管理", "无"},
                                            {"操作权限", "操作权限"},
                                            {"数据备份", "数据备份"},
                                            {"数据恢复", "数据恢复"},
                                            {"数据压缩", "数据压缩"},
                                            {"数据清理", "数据清理"},
                                            {"您的公司名称、地址及电话设置", "无"},
                                            {"更改当前用户操作密码", "无"},
                                            {"版权信息", "无"},
                                            {"系统介绍", "无"},
                                            {"设置输入法", "无"},
                                            {"操作手册", "无"},
                                            {"退出系统", "无"}})
            QTest::newRow(qPrintable(command)) << command << right;
    }
    void sectionPerCommand() {
        QFETCH(QString, command);
        QFETCH(QString, right);
        const QString text = manualText();
        QVERIFY2(!text.isEmpty(), "readme.htm is not beside the program");
        // The heading may continue after the command but must be followed at once by a paragraph
        // that starts with text. The lazy gaps then lead to the right, which is captured, and to a
        // window cell that must not be empty. The dot option lets those gaps run across line ends,
        // and escape() makes the command match literally.
        const QRegularExpression section("<h2 id=\"[a-z0-9-]+\">" + QRegularExpression::escape(command) +
                                             "[^<]*</h2>\\s*<p>[^<].*?<th>所需权限</th><td>([^<]*)</td>.*?"
                                             "<th>打开的窗口</th><td>[^<]+</td>",
                                         QRegularExpression::DotMatchesEverythingOption);
        const auto m = section.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(command));
        // Only the start is compared, so the page may add a remark after the name of the right or
        // after 无.
        QVERIFY2(m.captured(1).startsWith(right), qPrintable(m.captured(1)));
    }

    void picturesBesideIt() {
        const QString text = manualText();
        const QRegularExpression img("<img src=\"([^\"]+)\"");
        int pictures = 0;
        // The count goes up after each picture found, and the first missing one ends the test with
        // its path. A page without pictures would pass the loop, hence the check on the count
        // below.
        for (auto it = img.globalMatch(text); it.hasNext(); ++pictures) {
            const QString src = it.next().captured(1);
            QVERIFY2(QFile::exists(programDir() + "/" + src), qPrintable(src));
        }
        QVERIFY(pictures > 0);
        QVERIFY(text.contains("manual/cwzhgl-2.png"));
    }

    // Where no program opens .htm files the manual shows in a window of the program's own.
    void ownWindow() {
        ShowManualWindow(programDir() + "/readme.htm");
        // The window is searched for after the call has returned, so the manual must stay open
        // without blocking its caller. A match that is no QDialog leaves the pointer null and
        // fails.
        QDialog *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "manualWindow" && w->isVisible()) window = qobject_cast<QDialog *>(w);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("操作手册"));
        auto *view = window->findChild<QTextBrowser *>("manualView");
        QVERIFY(view);
        QVERIFY(view->toPlainText().contains("经营情况统计表"));
        window->close();
    }
};

// The windows need an application object, which this main() creates before it runs the tests.
QTEST_MAIN(TestFinanceManual)
#include "tst_finance_manual.moc"
