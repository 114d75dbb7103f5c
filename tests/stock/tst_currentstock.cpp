/*
 * Drives the current-stock window through its own widgets against a small known stock, then
 * compares label texts, grid columns and report texts with figures worked out by hand. The three
 * forms are created once and shared, while the database and the fixed clock are set up afresh
 * before each test and dropped after it. Most tests open the window with OpenCurrentStockQuery
 * while a TestUiScript is alive, set the filters, click the query button and read the results
 * back.
 */
#include "core/norviDM.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/dbgrid.h"
#include "platform/sys/clock.h"
#include "stock/dqkccx.h"
#include "stock/dqkcreport.h"
#include "stock/stockquery.h"
#include "tests/stock/stockquery_fixture.h"
#include "tests/support/uiscript.h"

#include <QScrollBar>
#include <QtTest>
#include <memory>

// The current-stock query: all warehouses or one, the filters, the period figures of the selected
// item and the report.
class TestCurrentStock : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<StockRows> rows;
    const QDate today{2026, 3, 10};

    // Ask the form again after every query: it shows a different dataset for one warehouse than
    // for all of them, so a kept pointer could be the wrong one.
    Dataset *shown() { return dqkccxForm->shown(); }
    // In order: name and stock of the selected item, then its purchases, returns, transfers,
    // losses and overflows in the period.
    QStringList figures() {
        return {dqkccxForm->Label14->text(), dqkccxForm->Label15->text(), dqkccxForm->Label16->text(),
                dqkccxForm->Label17->text(), dqkccxForm->Label18->text(), dqkccxForm->Label19->text(),
                dqkccxForm->Label20->text()};
    }
    // Both combo boxes stay blocked until this returns, so changing them notifies nobody and the
    // button click runs the query with all three filters in place.
    void choose(const QString &warehouse, const QString &category, const QString &name) {
        dqkccxForm->Edit1->setText(name);
        const QSignalBlocker b1(dqkccxForm->ComboBox1), b2(dqkccxForm->ComboBox2);
        dqkccxForm->ComboBox1->setCurrentText(warehouse);
        dqkccxForm->ComboBox2->setCurrentText(category);
        dqkccxForm->BitBtn1->click();
    }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        dqkccxForm = new TdqkccxForm;
        dqkcreportForm = new TdqkcreportForm;
    }
    void init() {
        // The clock must be fixed before a test opens the window, because the expected period and
        // the report's print time both depend on this day.
        clock_control::setFixed(QDateTime(today, QTime(16, 0)));
        db = std::make_unique<TestDatabase>();
        rows = std::make_unique<StockRows>(StockRows{*db});
        // The doubled quote is SQL escaping; the stored category is O'Brien茶.
        db->exec("insert into [商品类别] ([类别编号],[类别名称]) values ('01','饮料'), ('02','O''Brien茶')");
        db->exec("insert into [仓库信息] values ('001','冷库')");
        rows->goods("G1", "橙汁", 12, 2.5);
        rows->goods("G2", "苹果汁", 4, 3);
        rows->goods("G3", "奶茶", -1, 4, 0, "O'Brien茶");
        // The last argument makes 纸巾 untracked: it is left out of the list for all warehouses but
        // still appears under 冷库.
        rows->goods("S1", "纸巾", 7, 1, 0, "饮料", false);
        // The two rows of G1 add up to its total, 9 + 3 = 12. G3 gets no warehouse row, so only
        // the query over all warehouses can list it.
        rows->stock("G1", "主仓库", 9);
        rows->stock("G1", "冷库", 3);
        rows->stock("S1", "冷库", 7);
        rows->stock("G2", "主仓库", 4);
        const QDateTime morning(today, QTime(9, 0));
        rows->line("JH1", "进货", "G1", "橙汁", 10, 2.5, morning, "鲜果行");
        // Lies in the last second of the day, to show whether a period's end takes it in: 10 + 5 =
        // 15 with it, 10 without.
        rows->line("JH2", "进货", "G1", "橙汁", 5, 2.5, QDateTime(today, QTime(23, 59, 59)), "鲜果行");
        rows->line("TH1", "退货", "G1", "橙汁", 1.5, 2.5, morning, "鲜果行");
        rows->line("DB1", "调拨", "G1", "橙汁", 3, 2.5, morning, "本单位");
        rows->line("SY1", "报损", "G1", "橙汁", 0.25, 2.5, morning, "本单位");
        // Dated yesterday at 23:00, so it counts only once the period is widened backwards.
        rows->line("SY2", "报溢", "G1", "橙汁", 2, 2.5, QDateTime(today.addDays(-1), QTime(23, 0)), "本单位");
        rows->line("JH3", "进货", "G2", "苹果汁", 4, 3, morning, "鲜果行");
    }
    void cleanup() {
        // The window is closed while the database it reads from still exists.
        dqkccxForm->reject();
        db.reset();
        clock_control::release();
    }

    void opensWithTrackedGoodsAndTheFirstItemsFigures() {
        TestUiScript ui;
        OpenCurrentStockQuery();
        QCOMPARE(ui.modals, QStringList{"dqkccxForm"});
        QCOMPARE(dqkccxForm->ComboBox1->count(), 3);
        QCOMPARE(dqkccxForm->ComboBox1->itemText(0), QString("所有仓库"));
        QCOMPARE(dqkccxForm->ComboBox2->itemText(0), QString("所有项目"));
        QCOMPARE(dqkccxForm->MaskEdit1->time(), QTime(0, 0));
        QCOMPARE(columnTexts(shown(), "项目编码"), QStringList({"G1", "G2", "G3"}));
        // Stock times unit cost: 12 × 2.5 = 30, 4 × 3 = 12 and -1 × 4 = -4, so negative stock
        // gives a negative total.
        QCOMPARE(columnTexts(shown(), "库存总额"), QStringList({"30", "12", "-4"}));
        QVERIFY(!dqkccxForm->DBGrid1->columnByField("项目类别").visible);
        QCOMPARE(dqkccxForm->DBGrid1->columnByField("项目名称").width, 200);
        // today's documents of 橙汁, the one entered at 23:59:59 included, yesterday's overflow not
        QCOMPARE(figures(), QStringList({"橙汁", "12", "15.00", "1.50", "3.00", "0.25", "0.00"}));
    }

    // At the window's own size, in the program's font and with a list long enough to scroll, the
    // grid shows every column whole: the stock figures sit at the right of their cells.
    void stockFiguresInView() {
        // Seven-digit stocks make the figures wide as well as the list long; the codes run from
        // X00 to X39.
        for (int i = 0; i < 40; ++i)
            rows->goods(QString("X%1").arg(i, 2, 10, QChar('0')), "矿泉水", 1000000 + i, 1.25);
        dqkccxForm->setFont(AppFont());
        dqkccxForm->prepare();
        dqkccxForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(dqkccxForm));
        QCOMPARE(dqkccxForm->size(), QSize(752, 526));
        DBGrid *g = dqkccxForm->DBGrid1;
        // The vertical scroll bar takes width from the viewport, so the column check below means
        // something only while it is visible.
        QVERIFY(g->verticalScrollBar()->isVisible());
        for (const QString &field : QStringList{"项目编码", "项目名称", "单位", "当前库存", "单位成本", "库存总额"}) {
            const int c = g->columnIndex(field);
            const int right = g->columnViewportPosition(c) + g->columnWidth(c);
            QVERIFY2(right <= g->viewport()->width(),
                     qPrintable(QString("%1: %2 > %3").arg(field).arg(right).arg(g->viewport()->width())));
        }
        QVERIFY(!g->horizontalScrollBar()->isVisible());
        // The form is shared with the other tests, so the font set above is taken off again.
        dqkccxForm->setFont(QFont());
    }

    void figuresFollowTheSelectedItemByKeyboard() {
        TestUiScript ui;
        OpenCurrentStockQuery();
        dqkccxForm->DBGrid1->setFocus();
        QTest::keyClick(dqkccxForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(figures(), QStringList({"苹果汁", "4", "4.00", "0.00", "0.00", "0.00", "0.00"}));
        QTest::keyClick(dqkccxForm->DBGrid1, Qt::Key_Down);
        // an item without documents in the period
        QCOMPARE(figures(), QStringList({"奶茶", "-1", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    void warehousesCategoriesAndNames_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("stockShown");
        // The last value is the first listed item's stock in the chosen warehouse, here 3 for G1
        // and not its total of 12.
        QTest::newRow("one warehouse, untracked too") << "冷库"
                                                      << "所有项目"
                                                      << "" << QStringList{"G1", "S1"} << "3";
        QTest::newRow("main warehouse") << "主仓库"
                                        << "所有项目"
                                        << "" << QStringList{"G1", "G2"} << "9";
        QTest::newRow("category with a quote") << "所有仓库"
                                               << "O'Brien茶"
                                               << "" << QStringList{"G3"} << "-1";
        // The spaces around the name must be ignored for 苹果汁 to match.
        QTest::newRow("name part") << "所有仓库"
                                   << "所有项目"
                                   << " 果 " << QStringList{"G2"} << "4";
        // A quote in the name has to reach the query as plain text: the result is an empty list,
        // with no message shown.
        QTest::newRow("name with a quote") << "所有仓库"
                                           << "所有项目"
                                           << "橙'" << QStringList{} << "";
        QTest::newRow("name and warehouse") << "冷库"
                                            << "饮料"
                                            << "纸" << QStringList{"S1"} << "7";
    }
    void warehousesCategoriesAndNames() {
        QFETCH(QString, warehouse);
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        QFETCH(QString, stockShown);
        TestUiScript ui;
        OpenCurrentStockQuery();
        choose(warehouse, category, name);
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(columnTexts(shown(), "项目编码"), listed);
        QCOMPARE(shown() == norviDMForm->ADOQ_spkcck, warehouse != "所有仓库");
        QCOMPARE(dqkccxForm->Label15->text(), stockShown);
        // With nothing selected the name and stock are blank, yet the movements read 0.00.
        if (listed.isEmpty())
            QCOMPARE(figures(), QStringList({"", "", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    void oneWarehouseStillCountsEveryWarehousesDocuments() {
        TestUiScript ui;
        OpenCurrentStockQuery();
        choose("冷库", "所有项目", "");
        // Stock is that of 冷库 alone, 3, while the purchases are still 10 + 5 over all warehouses.
        QCOMPARE(figures(), QStringList({"橙汁", "3", "15.00", "1.50", "3.00", "0.25", "0.00"}));
        // a wider period takes yesterday's overflow in; the times bound it to the second
        dqkccxForm->DateEdit1->setDate(today.addDays(-1));
        dqkccxForm->MaskEdit1->setTime(QTime(23, 0));
        // One second before the late purchase, which drops out: 15 - 5 = 10. The overflow at
        // exactly 23:00 yesterday counts, so the start is inclusive.
        dqkccxForm->MaskEdit2->setTime(QTime(23, 59, 58));
        dqkccxForm->BitBtn1->click();
        QCOMPARE(figures(), QStringList({"橙汁", "3", "10.00", "1.50", "3.00", "0.25", "2.00"}));
    }

    void periodMovementsOverTheLines() {
        // The end is inclusive too: the 9:00 documents fall exactly on it and are counted, while
        // the later purchase is not.
        const auto m = PeriodMovements("G1", QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(9, 0)));
        QCOMPARE(m[0], 10.0);
        QCOMPARE(m[1], 1.5);
        QCOMPARE(m[2], 3.0);
        QCOMPARE(m[3], 0.25);
        QCOMPARE(m[4], 0.0);
        // G9 is not among the goods; an unknown code gives zeros.
        const auto none =
            PeriodMovements("G9", QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 0)));
        for (double v : none)
            QCOMPARE(v, 0.0);
    }

    void reportPrintsTheFilteredRowsWithTheWarehouse() {
        TestUiScript ui;
        OpenCurrentStockQuery();
        choose("冷库", "所有项目", "");
        dqkccxForm->BitBtn3->click();
        const RenderedReport r = dqkcreportForm->Prepare();
        const QStringList t = r.texts(0);
        // The list is searched for whole texts, not parts of them, so the trailing spaces of the
        // print time below matter and "10" must stand alone.
        QVERIFY(t.contains("当前库存报表"));
        QVERIFY(t.contains("仓库名称：冷库"));
        QVERIFY(t.contains("打印时间：2026-03-10 16:00:00    "));
        QVERIFY(t.contains("纸巾"));
        QVERIFY(!t.contains("苹果汁"));
        QVERIFY(t.contains("10"));   // 3 + 7
        QVERIFY(t.contains("14.5")); // 3 × 2.5 + 7 × 1
        // A second query and print on the same forms must replace the first report's rows and
        // warehouse name.
        choose("所有仓库", "所有项目", "苹果");
        dqkccxForm->BitBtn3->click();
        const QStringList t2 = dqkcreportForm->Prepare().texts(0);
        QVERIFY(t2.contains("仓库名称：所有仓库"));
        QVERIFY(t2.contains("苹果汁"));
        QVERIFY(!t2.contains("橙汁"));
    }
};

// The class is declared in this source file with Q_OBJECT, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestCurrentStock)
#include "tst_currentstock.moc"
