/*
 * Checks the stock alarm window against five goods that init() writes anew for each test, chosen
 * to lie at, above and below their alarm level, with one untracked. OpenStockAlarm() loads the
 * list into a dataset on norviDMForm, and the tests then work the window's controls and read the
 * goods codes back from that dataset. The windows are created once and kept, while database and
 * clock are replaced around each test, so cleanup closes the window before the database goes.
 */
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "stock/kcbj.h"
#include "stock/kcbjreport.h"
#include "stock/stockquery.h"
#include "tests/stock/stockquery_fixture.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The stock alarm: the tracked goods, those at or below their alarm level in red and on request
// alone, the filters and the report.
class TestStockAlarm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Writes through the current database, so init() builds it again straight after making a new
    // one.
    std::unique_ptr<StockRows> rows;
    Dataset *alarms() { return norviDMForm->ADODS_kcbj; }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        kcbjForm = new TkcbjForm;
        kcbjreportForm = new TkcbjreportForm;
    }
    void init() {
        clock_control::setFixed(QDateTime(QDate(2026, 3, 10), QTime(8, 30)));
        db = std::make_unique<TestDatabase>();
        rows = std::make_unique<StockRows>(StockRows{*db});
        db->exec("insert into [商品类别] ([类别编号],[类别名称]) values ('01','饮料'), ('02','小吃')");
        // The numbers are stock, unit cost and alarm level. A1 has 5 in stock at cost 2, a value
        // of 10, and sits exactly at its level of 5.
        rows->goods("A1", "橙汁", 5, 2, 5);                 // at the level
        rows->goods("A2", "苹果汁", 20, 3, 5);              // above
        rows->goods("A3", "薯片", -2, 1, 0, "小吃");        // negative, level 0
        rows->goods("A4", "花生", 3, 1, 2, "小吃");         // above
        rows->goods("A5", "纸巾", 0, 1, 10, "小吃", false); // not tracked
    }
    void cleanup() {
        // One test leaves the window showing, so it is closed while its database still exists.
        kcbjForm->reject();
        db.reset();
        clock_control::release();
    }

    void inAlarm_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("alarm");
        QTest::addColumn<bool>("red");
        QTest::newRow("equal") << 5.0 << 5.0 << true;
        QTest::newRow("below") << 4.5 << 5.0 << true;
        QTest::newRow("above") << 5.01 << 5.0 << false;
        QTest::newRow("negative, level 0") << -2.0 << 0.0 << true;
        QTest::newRow("zero, level 0") << 0.0 << 0.0 << true;
    }
    // The rule is stock at or below the level, with no tolerance: 5.01 against 5 is not an alarm.
    // A level of 0 does not switch the alarm off, since stock 0 and stock -2 both count.
    void inAlarm() {
        QFETCH(double, stock);
        QFETCH(double, alarm);
        QFETCH(bool, red);
        QCOMPARE(StockInAlarm(stock, alarm), red);
    }

    void listsTrackedGoodsAndColoursTheAlarms() {
        TestUiScript ui;
        OpenStockAlarm();
        QCOMPARE(ui.modals, QStringList{"kcbjForm"});
        // A5 has 0 in stock against a level of 10 but is missing, because tracking is decided
        // before the alarm.
        QCOMPARE(columnTexts(alarms(), "项目编码"), QStringList({"A1", "A2", "A3", "A4"}));
        QCOMPARE(kcbjForm->DBGrid1->columnByField("报警库存").width, 100);
        QVERIFY(!kcbjForm->DBGrid1->columnByField("项目类别").visible);
        showUnblended(kcbjForm->DBGrid1);
        kcbjForm->resize(900, 600);
        kcbjForm->show();
        alarms()->locate("项目编码", "A4"); // the current row has the selection's colours
        const QColor red(255, 0, 0), black(0, 0, 0);
        // Rows 0 to 2 are A1 (5 at level 5), A2 (20 over 5) and A3 (-2 under 0). The selection
        // sits on A4 in row 3, which is not examined.
        QVERIFY(rowHasColour(kcbjForm->DBGrid1, 0, red));
        QVERIFY(!rowHasColour(kcbjForm->DBGrid1, 1, red));
        QVERIFY(rowHasColour(kcbjForm->DBGrid1, 1, black));
        QVERIFY(rowHasColour(kcbjForm->DBGrid1, 2, red));
    }

    void alarmsOnlyReadsAfreshAndDropsTheName() {
        TestUiScript ui;
        OpenStockAlarm();
        {
            // A change of this box reads the list by itself, as the step back to index 0 below
            // shows. With its signals blocked, the button is what applies category and name
            // together.
            const QSignalBlocker b(kcbjForm->ComboBox1);
            kcbjForm->ComboBox1->setCurrentText("小吃");
        }
        kcbjForm->Edit1->setText("花");
        kcbjForm->BitBtn1->click();
        QCOMPARE(columnTexts(alarms(), "项目编码"), QStringList{"A4"});
        // stock changed meanwhile: the tick reads the list again
        db->exec("update [商品信息] set [当前库存]=1 where [项目编码]='A4'");
        // The tick clears the name but keeps the category: A3 was in alarm already, and A4 joins
        // it with stock 1 against level 2.
        kcbjForm->CheckBox1->click();
        QVERIFY(kcbjForm->Edit1->text().isEmpty());
        QCOMPARE(columnTexts(alarms(), "项目编码"), QStringList({"A3", "A4"}));
        kcbjForm->ComboBox1->setCurrentIndex(0);
        QCOMPARE(columnTexts(alarms(), "项目编码"), QStringList({"A1", "A3", "A4"}));
        kcbjForm->CheckBox1->click();
        QCOMPARE(columnTexts(alarms(), "项目编码"), QStringList({"A1", "A2", "A3", "A4"}));
    }

    void filters_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("category") << "饮料"
                                  << "" << QStringList{"A1", "A2"};
        // The blanks around the name are dropped, and the rest may stand anywhere in it, here at
        // the end of both juices.
        QTest::newRow("name") << "所有项目"
                              << " 汁 " << QStringList{"A1", "A2"};
        QTest::newRow("both") << "小吃"
                              << "薯" << QStringList{"A3"};
        // Without the quote this would find A3. With it the list is empty and no message appears,
        // so the quote reached the query as part of the text.
        QTest::newRow("quote is literal") << "所有项目"
                                          << "薯'" << QStringList{};
        QTest::newRow("untracked never") << "所有项目"
                                         << "纸巾" << QStringList{};
    }
    void filters() {
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        TestUiScript ui;
        OpenStockAlarm();
        {
            const QSignalBlocker b(kcbjForm->ComboBox1);
            kcbjForm->ComboBox1->setCurrentText(category);
        }
        kcbjForm->Edit1->setText(name);
        kcbjForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(columnTexts(alarms(), "项目编码"), listed);
    }

    void reportPrintsTheRowsAsShown() {
        TestUiScript ui;
        OpenStockAlarm();
        // Leaves A1 and A3 in the list, the two rows that the sums below are made of.
        kcbjForm->CheckBox1->click();
        kcbjForm->BitBtn3->click();
        const QStringList t = kcbjreportForm->Prepare().texts(0);
        QVERIFY(t.contains("库存报警商品"));
        // The list's contains() compares whole entries, so the trailing blanks belong to the
        // expected text, and the "3" and "8" below must be entries of their own.
        QVERIFY(t.contains("打印时间：2026-03-10 08:30:00    "));
        QVERIFY(t.contains("橙汁"));
        QVERIFY(t.contains("薯片"));
        QVERIFY(!t.contains("苹果汁"));
        QVERIFY(t.contains("合计栏："));
        QVERIFY(t.contains("3")); // stock 5 + -2
        QVERIFY(t.contains("8")); // value 10 + -2
    }
};

QTEST_MAIN(TestStockAlarm)
#include "tst_stockalarm.moc"
