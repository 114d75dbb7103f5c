/*
 * Clicks through the goods window with a scripted user interface and a fresh database for each
 * test, then checks what opens, what is refused and what is stored. The operator is named in
 * LoginForm->czry before a click, because the rights are judged for that name. Openings show up in
 * one of two places: windows run modally are listed by TestUiScript, while six others are replaced
 * by registered openers that note their key in a list held by the fixture. That list has to be
 * empty before a click whose result is compared with it.
 */
#include "app/forms.h"
#include "core/main.h"
#include "core/windowopeners.h"
#include "tests/stock/tst_stockfixture.h"

// The goods window: reached from the main window, and each of its eleven buttons checking its right
// once before its window opens.
class TestSpgl : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    QStringList opened; // keys of the windows the registry opened

    // Copies the full set of rights for the new operator with the value 0, then raises the named
    // ones to 1. A name in rights that is missing from the set table matches no row, so the
    // operator simply stays without it.
    void addOperator(const QString &name, const QStringList &rights) {
        db->exec("insert into [操作人员] ([操作人员],[操作密码]) values (:n,'')", {{"n", name}});
        db->exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                 "select :n, [系统功能类别], [系统功能名称], 0 from [操作权限集合表]",
                 {{"n", name}});
        for (const QString &r : rights)
            db->exec("update [工作人员操作权限] set [操作权限]=1 where [操作人员]=:n and [系统功能名称]=:r",
                     {{"n", name}, {"r", r}});
    }
    QAbstractButton *button(const QString &name) { return spglForm->findChild<QAbstractButton *>(name); }

private Q_SLOTS:
    void initTestCase() {
        // This database and script last only while the windows are created; init() gives each test
        // a database of its own.
        TestDatabase open;
        TestUiScript ui;
        CreateForms();
        // the windows of the query side stand in here; their own openers prepare them
        for (const QString key :
             {"TdjcxForm", "TdqkccxForm", "TcbfxForm", "TkcbjForm", "TghsxxForm", "TckszForm"})
            RegisterWindowOpener(key, [this, key] { opened << key; });
    }
    void init() {
        clock_control::setFixed(kStockNow);
        db = std::make_unique<TestDatabase>();
        FillStockCatalogue(*db);
        opened.clear();
    }
    void cleanup() {
        db.reset();
        clock_control::release();
    }

    // The operator has no rights at all, yet the goods window opens without a message: the
    // refusals come from its buttons, not from the way in.
    void mainWindowOpensIt() {
        addOperator("王五", {});
        LoginForm->czry = "王五";
        TestUiScript ui;
        mainForm->ToolButton9Click();
        QCOMPARE(ui.modals, QStringList{"spglForm"});
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(spglForm->windowTitle(), QString("商品管理"));
        QCOMPARE(spglForm->size(), QSize(518, 356));
    }

    // The right is also the caption of its button, and the target decides where the opening is
    // looked for. Six targets are registry keys starting with T; the other five are the names of
    // modal windows.
    void rights_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("target"); // a window shown modally, or a registry key
        QTest::newRow("purchase") << "BitBtn1"
                                  << "采购进货"
                                  << "cgjhForm";
        QTest::newRow("return") << "BitBtn2"
                                << "采购退货"
                                << "cgthForm";
        QTest::newRow("transfer") << "BitBtn3"
                                  << "库存调拨"
                                  << "kcdbForm";
        QTest::newRow("loss and overflow") << "BitBtn4"
                                           << "报损报溢"
                                           << "bsbyForm";
        QTest::newRow("document query") << "BitBtn5"
                                        << "单据查询"
                                        << "TdjcxForm";
        QTest::newRow("current stock") << "BitBtn6"
                                       << "库存查询"
                                       << "TdqkccxForm";
        QTest::newRow("cost analysis") << "BitBtn7"
                                       << "成本分析"
                                       << "TcbfxForm";
        QTest::newRow("stock alarm") << "BitBtn8"
                                     << "库存报警"
                                     << "TkcbjForm";
        QTest::newRow("goods settings") << "SpeedButton1"
                                        << "商品设置"
                                        << "xtszForm";
        QTest::newRow("suppliers") << "SpeedButton2"
                                   << "供货商信息"
                                   << "TghsxxForm";
        QTest::newRow("warehouses") << "SpeedButton3"
                                    << "仓库设置"
                                    << "TckszForm";
    }
    void rights() {
        QFETCH(QString, control);
        QFETCH(QString, right);
        QFETCH(QString, target);
        QCOMPARE(button(control)->text(), right);
        // The capital T is the only mark of a registry key, so a modal window whose name began
        // with it would be looked for in the wrong list.
        const bool registered = target.startsWith('T');
        const QStringList none;
        // without the right: one refusal and nothing opens
        addOperator("王五", {});
        LoginForm->czry = "王五";
        {
            // The block ends this script's life before the loop below creates its own.
            TestUiScript ui;
            button(control)->click();
            QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行" + right + "操作！"});
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QCOMPARE(ui.modals, none);
            QCOMPARE(opened, none);
        }
        // with it, and for the super user: the window opens with no message
        addOperator("赵六", {right});
        // The first operator holds just the one right, which shows that it is enough by itself;
        // for the super user this test grants nothing.
        for (const QString op : {"赵六", "超级用户"}) {
            LoginForm->czry = op;
            TestUiScript ui;
            opened.clear();
            button(control)->click();
            QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
            QCOMPARE(registered ? opened : ui.modals, QStringList{target});
            if (registered) QCOMPARE(ui.modals, none);
        }
    }

    // Each opening of a document window starts a new document with today's date and no lines.
    void purchaseTwice() {
        LoginForm->czry = "超级用户";
        TestUiScript ui;
        // The handler runs at both openings and leaves by Rejected, so nothing is posted in
        // between.
        ui.onModal["cgjhForm"] = modal(
            [&] {
                // Trivial at the first opening; at the second it shows that the line picked before
                // is gone.
                QVERIFY(norviDMForm->ADODS_tmphd->isEmpty());
                QCOMPARE(cgjhForm->DateEdit1->date(), Today());
                QCOMPARE(cgjhForm->Label3->text(), "JH" + Today().toString("yyyyMMdd") + "0001");
                PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "1"}});
                // Moves the date away, so that the second opening has something to put back to
                // today.
                cgjhForm->DateEdit1->setDate(Today().addDays(-3));
            },
            QDialog::Rejected);
        spglForm->BitBtn1->click();
        // Cancelling leaves the scratch line in the table; it is the next opening that empties it.
        QCOMPARE(db->scalar("select count(*) from [临时货单]").toInt(), 1);
        clock_control::advance(86400);
        spglForm->BitBtn1->click();
        QCOMPARE(ui.modals.count("cgjhForm"), 2);
        QCOMPARE(db->scalar("select count(*) from [单据汇总]").toInt(), 0);
    }
};

QTEST_MAIN(TestSpgl)
#include "tst_spgl.moc"
