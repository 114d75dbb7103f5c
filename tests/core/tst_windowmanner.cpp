#include "app/appsetup.h"
#include "app/forms.h"
#include "config/bjjflx.h"
#include "config/bjlx.h"
#include "config/bjxx.h"
#include "config/hydj.h"
#include "config/plzjbj.h"
#include "config/splb.h"
#include "config/xtsz.h"
#include "core/hbdl.h"
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/relogin.h"
#include "platform/report/reportlayout.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/windowbehaviour.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QPointer>
#include <QtTest>

#include <memory>

// How every window behaves on screen: captions, Esc, where the focus starts, the font.
class TestWindowManner : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void initTestCase() {
        SetUpApplication();
        m_db = std::make_unique<TestDatabase>();
        CreateForms();
    }

    // Qt appends a set display name to every caption ("提示信息 — Velmo…"); captions are the
    // system's texts, so the program sets its name only.
    void captionsAreLeftAlone() {
        const QString name = QGuiApplication::applicationName();
        QCOMPARE(name, QString("Velmo咖啡厅管理系统"));
        QGuiApplication::setApplicationName("marker");
        const QString display = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationName(name);
        QCOMPARE(display, QString("marker")); // no display name of its own
        QCOMPARE(LoginForm->windowTitle(), QString("欢迎使用Velmo咖啡厅管理系统"));
    }

    // Esc does what the close box does. The login's close box ends the program; a preview's
    // frees it. Hiding either (the dialog's own Esc) left a splash with no way out, or a
    // preview nobody could reach.
    void escapeOnTheLogin() {
        LoginForm->show();
        QVERIFY(norviDMForm->mainADOC->isOpen());
        QTest::keyClick(LoginForm->Edit1, Qt::Key_Escape);
        QVERIFY(!LoginForm->isVisible());
        QVERIFY(!norviDMForm->mainADOC->isOpen()); // closed as by "关闭系统"
        // The end of the program is queued to the application; this test program goes on.
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
        norviDMForm->mainADOC->open(m_db->path(), TestDatabase::kKey);
    }

    void escapeOnAPreviewFreesIt() {
        ReportLayout r("结帐单");
        r.setPaper(ReportPaper::slip58(60));
        r.titleBand(20).label("QRLabel1", "结帐单").centeredInBand();
        QPointer<TVaskPreview> p = ShowReportPreview(r);
        QTest::keyClick(p->QRPreview1, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(p.isNull());
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // No window of the creation list is left on screen by Esc.
    void escapeLeavesNoWindowOpen() {
        TestUiScript ui;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || dialog == LoginForm || dialog->metaObject()->className()[0] == 'Q') continue;
            dialog->show();
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY2(!dialog->isVisible(), dialog->metaObject()->className());
        }
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
    }

    // In an editor Esc still is "取消": the window closes and nothing is saved.
    void escapeInAnEditorCancels() {
        TestUiScript ui;
        ShowSystemSettings("系统设置", 0);
        bjlxForm->prepareAdd();
        bjlxForm->show();
        bjlxForm->Edit1->setText("大包");
        QTest::keyClick(bjlxForm->Edit1, Qt::Key_Escape);
        QVERIFY(!bjlxForm->isVisible());
        QCOMPARE(m_db->scalar("select count(*) from [包间类型]").toInt(), 0); // nothing saved
    }

    // Each time an editor is shown the focus is in its first box, also after the last opening
    // ended on a button (typed text would go nowhere).
    void focusStartsInTheFirstBox_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("添加类型 (rooms)") << "BitBtn1"
                                          << "bjlxForm"
                                          << "Edit1";
        QTest::newRow("单个添加") << "BitBtn5"
                                  << "bjxxForm"
                                  << "Edit1";
        QTest::newRow("批量添加") << "BitBtn6"
                                  << "plzjbjForm"
                                  << "Edit1";
        QTest::newRow("添加类型 (goods)") << "BitBtn9"
                                          << "splbForm"
                                          << "Edit1";
        QTest::newRow("添加类型 (members)") << "BitBtn23"
                                            << "hydjForm"
                                            << "Edit1";
        QTest::newRow("添加计费类型") << "BitBtn28"
                                      << "bjjflxForm"
                                      << "Edit1";
        QTest::newRow("re-login") << "hbdl:BitBtn1"
                                  << "reloginForm"
                                  << "Edit1";
    }
    void focusStartsInTheFirstBox() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, box);
        TestUiScript ui;
        ShowSystemSettings("系统设置", 0);
        QStringList focused;
        ui.onModal[window] = [&](QDialog *d) {
            QWidget *f = d->focusWidget();
            focused << (f ? f->objectName() : QString("<none>"));
            // The operator ends on a button: OK, or Cancel.
            if (auto *button = d->findChild<QWidget *>("BitBtn2")) button->setFocus();
            return int(QDialog::Rejected);
        };
        auto run = [&] {
            if (command.startsWith("hbdl:")) {
                hbdlForm->FormFill();
                QMetaObject::invokeMethod(hbdlForm, qPrintable(command.mid(5) + "Click"));
            } else {
                QMetaObject::invokeMethod(xtszForm, qPrintable(command + "Click"));
            }
        };
        run();
        run();
        QCOMPARE(focused, QStringList({box, box}));
    }

    // A box the opener focuses before showing the window is kept; where the operator left the
    // focus when the window went away (here the second box) is not.
    void aBoxTheOpenerChoseIsKept() {
        TestUiScript ui;
        QString focused;
        ui.onModal["bjlxForm"] = [&](QDialog *d) {
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            return int(QDialog::Rejected);
        };
        bjlxForm->prepareAdd();
        bjlxForm->Edit2->setFocus();
        ShowModal(bjlxForm);
        QCOMPARE(focused, QString("Edit2"));

        bjlxForm->show();
        bjlxForm->Edit2->setFocus();
        bjlxForm->hide();
        ShowModal(bjlxForm);
        QCOMPARE(focused, QString("Edit1"));

        // A window that names its first box gets it every time.
        SetFirstBox(bjlxForm, bjlxForm->Edit2);
        bjlxForm->Edit1->setFocus();
        ShowModal(bjlxForm);
        QCOMPARE(focused, QString("Edit2"));
        SetFirstBox(bjlxForm, nullptr);
    }

    // One face throughout, the one that stands for "宋体", at 9 points: the main window's panel
    // and every dialog alike.
    void oneFontThroughout() {
        const QFontInfo panel(mainForm->Label11->font());
        const QFontInfo dialog(hbdlForm->Label16->font());
        const QFontInfo grid(xtszForm->DBGrid8->font());
        QCOMPARE(panel.family(), QString("Noto Serif CJK SC"));
        QCOMPARE(dialog.family(), panel.family());
        QCOMPARE(grid.family(), panel.family());
        QCOMPARE(dialog.pointSize(), 9);
        QCOMPARE(grid.pointSize(), 9);
    }

    // The windows' column widths were laid out for that face: a hand-over time fills its 120
    // pixels without being cut (the cell's text sits 2 pixels in on each side).
    void columnWidthsHoldTheirTexts() {
        TestUiScript ui;
        m_db->exec("insert into [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],"
                   "[上交营业款],[下放营业款],[签单金额]) values ('2026-12-28 23:58:59','超级用户',"
                   "'超级用户',1288.5,1288.5,0,0,0)");
        hbdlForm->FormFill();
        DBGrid *grid = hbdlForm->DBGrid1;
        const int column = grid->columnIndex("交班时间");
        const QString text = grid->cellText(0, column);
        QCOMPARE(text, QString("2026-12-28 23:58:59"));
        QCOMPARE(grid->columnWidth(column), 120);
        QVERIFY2(grid->fontMetrics().horizontalAdvance(text) <= grid->columnWidth(column) - 5,
                 qPrintable(QString::number(grid->fontMetrics().horizontalAdvance(text))));
        hbdlForm->BitBtn3Click();
        m_db->exec("delete from [交班信息]");
    }
};

QTEST_MAIN(TestWindowManner)
#include "tst_windowmanner.moc"
