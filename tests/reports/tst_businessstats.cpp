/*
 * Checks the statistics builds by running them on a fresh database and comparing the result tables
 * with rows worked out by hand. Each build reads bills, lines or commission rows for a period and
 * replaces the contents of its own result table, which the tests then select. Data-driven tests
 * pair a _data slot with the slot of the same name, and the arithmetic helpers are tested directly
 * without stored rows. Between tests the database is replaced, but the data module and its queries
 * live on, so a filter left on a query could reach the next test.
 */
#include "platform/db/dberror.h"
#include "reports/businessstats.h"
#include "stock/costanalysis.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/allornothing.h"

#include <QtTest>

using namespace reportfixture;

// The statistics of the business queries: commission, the monthly takings, goods sales and the cost
// analysis, over a day of business and over small fixtures of the rules' own cases.
class TestBusinessStats : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    const QDateTime dayStart{kToday, QTime(0, 0, 0)};
    // The end is the last whole second of the day and is itself included.
    const QDateTime dayEnd{kToday, QTime(23, 59, 59)};

private Q_SLOTS:
    void init() {
        // The database has to be there before makeForms, which creates the data module on the
        // first call. Later calls find the windows already made.
        db = std::make_unique<TestDatabase>();
        makeForms();
        clock_control::setFixed(QDateTime(kToday, QTime(20, 0)));
    }
    void cleanup() {
        db.reset();
        // Gives up the fixed time that init set, so it does not outlast the test.
        clock_control::release();
    }

    void averagePrice_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        // The price is rounded to thousandths: 1000 × 32 / 3 = 10666.67, which becomes 10667 and
        // then 10.667.
        QTest::newRow("32 over 3") << 32.0 << 3.0 << 10.667;
        QTest::newRow("10 over 8") << 10.0 << 8.0 << 1.25;
        // 2.5 goes down to 2 and, in the next row, 3.5 goes up to 4: a half goes to the even
        // neighbour. Rounding halves up would give 0.003 here.
        QTest::newRow("2.5 thousandths to even") << 2.5 << 1000.0 << 0.002;
        QTest::newRow("3.5 thousandths to even") << 3.5 << 1000.0 << 0.004;
        QTest::newRow("a return") << -10.0 << -1.0 << 10.0;
        // With a quantity of 0 there is nothing to divide by, and the amount itself comes back as
        // the price.
        QTest::newRow("quantities add up to 0") << 7.0 << 0.0 << 7.0;
        // 1000 × amount first: 0.1 × 3 would be 0.30000000000000004 the other way round.
        QTest::newRow("thousand times first") << 0.3 << 1.0 << 0.3;
    }
    void averagePrice() {
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QCOMPARE(GoodsAveragePrice(amount, quantity), price);
    }

    void commissionOfRow_data() {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("commission");
        QTest::addColumn<double>("consumption");
        // Consumption is 10 × 2 × 0.9 = 18, and 5 percent of it is 0.9.
        QTest::newRow("percent") << qint64(1) << 10.0 << 2.0 << 0.9 << 5.0 << 0.9 << 18.0;
        // Commission is 3 units × 2 = 6; the ratio of 0.9 lowers the consumption to 27 but not the
        // commission.
        QTest::newRow("amount per unit") << qint64(2) << 10.0 << 3.0 << 0.9 << 2.0 << 6.0 << 27.0;
        QTest::newRow("any other kind is per unit") << qint64(0) << 10.0 << 2.0 << 1.0 << 1.5 << 3.0 << 20.0;
    }
    void commissionOfRow() {
        QFETCH(qint64, kind);
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, ratio);
        QFETCH(double, rate);
        QFETCH(double, commission);
        QFETCH(double, consumption);
        // qFuzzyCompare is relative and does not work against 0, so a data row expecting 0 would
        // need a different check.
        QVERIFY(qFuzzyCompare(CommissionOfRow(kind, amount, quantity, ratio, rate), commission));
        QVERIFY(qFuzzyCompare(ConsumptionOfRow(amount, quantity, ratio), consumption));
    }

    void commissionSummaryRoundsEveryStep() {
        fillDay(*db);
        BuildCommissionSummary(dayStart, dayEnd);
        // three rows of 0.004 stay 0.00; 6.00 + 0.90; a single 0.125 is 0.12; yesterday's row left out
        QCOMPARE(rows(*db, "select * from [员工提成汇总] order by rowid"),
                 QStringList({"小红|0", "小明|6.9", "小兰|0.12"}));
        // Building the same period again must replace the rows; appending would leave 6 here.
        BuildCommissionSummary(dayStart, dayEnd);
        QCOMPARE(rows(*db, "select count(*) from [员工提成汇总]"), QStringList{"3"});
        // A period without commission rows still clears the table, so old names do not linger.
        BuildCommissionSummary(QDateTime(kToday.addDays(5), QTime(0, 0)),
                               QDateTime(kToday.addDays(5), QTime(23, 0)));
        QCOMPARE(rows(*db, "select count(*) from [员工提成汇总]"), QStringList{"0"});
    }

    // Amy and AMY fall into one group of 1 + 2 = 3, listed under the spelling of the first row.
    void commissionNamesCompareWithoutCase() {
        addCommission(*db, "Amy", "咖啡", 2, 1, 1, 10, 1, "2024-03-15 09:00:00");
        addCommission(*db, "AMY", "咖啡", 2, 2, 1, 10, 1, "2024-03-15 09:10:00");
        BuildCommissionSummary(dayStart, dayEnd);
        QCOMPARE(rows(*db, "select * from [员工提成汇总]"), QStringList{"Amy|3"});
    }

    void commissionDetail() {
        fillDay(*db);
        // The columns are time, item, kind, consumption, rate and commission. The rate is shown
        // only for percentage rows: the per-unit row has a rate of 2 but shows 0, with 2 × 3 = 6
        // as its commission.
        BuildCommissionDetail("小明", dayStart, dayEnd);
        QCOMPARE(rows(*db, "select * from [员工提成明细] order by rowid"),
                 QStringList({"2024-03-15 09:00:00|咖啡|按金额提成|27|0|6",
                              "2024-03-15 09:20:00|咖啡|按比例提成|18|5|0.9"}));
        // A name without any rows empties the table instead of keeping the previous person's
        // detail.
        BuildCommissionDetail("XXXYYYZZZ", dayStart, dayEnd);
        QCOMPARE(rows(*db, "select count(*) from [员工提成明细]"), QStringList{"0"});
    }

    void monthlyTakings_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("days");
        // After the date come amount, discount, paid, signed-off, cash, card, voucher and credit.
        // For the 15th the ten bills add up to 1504, and the credit column is 80 from the combined
        // payment plus 90 from the last bill, 170.
        QTest::newRow("all bills, top-ups and cancelled ones too")
            << QString()
            << QStringList({"2024-03-14|45|0|45|0|45|0|0|0", "2024-03-15|1504|10|1014|0|924|80|60|170",
                            "2024-03-16|33|0|33|0|33|0|0|0"});
        // The status drops the credit bill, the free one, the cancelled one and the top-up: 1504 -
        // 300 - 50 - 20 - 500 = 634. The top-up's 500 also leaves paid and cash.
        QTest::newRow("settled bills")
            << "已结帐"
            << QStringList({"2024-03-14|45|0|45|0|45|0|0|0", "2024-03-15|634|10|514|0|424|80|60|170",
                            "2024-03-16|33|0|33|0|33|0|0|0"});
        // Days without a matching bill get no row at all, so only the 15th appears.
        QTest::newRow("credit bills") << "挂帐" << QStringList{"2024-03-15|300|0|0|0|0|0|0|0"};
        QTest::newRow("free bills") << "免费" << QStringList{"2024-03-15|50|0|0|0|0|0|0|0"};
    }
    void monthlyTakings() {
        QFETCH(QString, status);
        QFETCH(QStringList, days);
        fillDay(*db);
        BuildMonthlyTakings(kToday.addDays(-1), kToday.addDays(1), status);
        QCOMPARE(rows(*db, "select * from [月营业报表] order by [结算日期]"), days);
        // the same range again gives the same rows
        BuildMonthlyTakings(kToday.addDays(-1), kToday.addDays(1), status);
        QCOMPARE(rows(*db, "select * from [月营业报表] order by [结算日期]"), days);
    }

    void monthlyTakingsCountsTheLastSecond() {
        fillDay(*db);
        // Both ends are the same date, which must still cover that whole day. Without the bill at
        // 23:59:59 the credit column would be 80.
        BuildMonthlyTakings(kToday, kToday);
        // the bill at 23:59:59 counts; the one at 00:00:00 of the next day does not
        QCOMPARE(rows(*db, "select [结算日期],[信用卡] from [月营业报表]"), QStringList{"2024-03-15|170"});
    }

    void goodsSales() {
        fillDay(*db);
        // Items are grouped by name, with the columns name, quantity, average price and amount. 咖啡
        // is 2 for 18 plus 1 for 10, so 28 / 3 = 9.333. 可乐 reaches 4 because the line of the
        // cancelled bill counts too.
        BuildGoodsSalesSummary(dayStart, dayEnd);
        // returns and gifts are items of their own; room-fee and minimum-spend lines never count
        QCOMPARE(rows(*db, "select * from [商品消费汇总] order by [消费项目]"),
                 QStringList({"可乐|4|6|24", "咖啡|3|9.333|28", "咖啡(退)|-1|10|-10", "旧货|2|5|10",
                              "蛋糕|2|12|24", "蛋糕(赠)|1|0|0"}));
    }

    void goodsSalesByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        // The spaces around the search text are ignored, and the rest may match anywhere in the
        // name, so the return is found as well.
        QTest::newRow("a part of the name")
            << " 咖啡 " << QStringList({"咖啡|3|9.333|28", "咖啡(退)|-1|10|-10"});
        QTest::newRow("the return mark") << "(退)" << QStringList{"咖啡(退)|-1|10|-10"};
        // As a wildcard the star would list every item; taken literally it matches none of the
        // names.
        QTest::newRow("a star is a star") << "*" << QStringList{};
        QTest::newRow("a quote") << "O'B" << QStringList{};
        QTest::newRow("room fee is never counted") << "房间费" << QStringList{};
    }
    void goodsSalesByName() {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        fillDay(*db);
        BuildGoodsSalesSummary(dayStart, dayEnd, name);
        QCOMPARE(rows(*db, "select * from [商品消费汇总] order by [消费项目]"), items);
        // The query belongs to the shared data module, so a filter still switched on after the
        // build would hide lines from its next user.
        QVERIFY(!norviDMForm->ADOQ_jzqdmx->filtered());
    }

    void goodsSalesCoffeeExample() {
        // The same item at two prices gives one row whose average is weighted by quantity: (20 +
        // 12) / 3 = 10.667, not the 11 halfway between 10 and 12.
        addLine(*db, "ZD1", "A01", "K01", "咖啡", "10.00", "2.00", 20, "2024-03-15 09:00:00",
                "2024-03-15 10:00:00");
        addLine(*db, "ZD1", "A01", "K01", "咖啡", "12.00", "1.00", 12, "2024-03-15 09:05:00",
                "2024-03-15 10:00:00");
        BuildGoodsSalesSummary(dayStart, dayEnd);
        QCOMPARE(rows(*db, "select * from [商品消费汇总]"), QStringList{"咖啡|3|10.667|32"});
    }

    // A quantity that is not a number ends the build; the previous complete build stays.
    void goodsSalesBadQuantityKeepsTheLastBuild() {
        fillDay(*db);
        BuildGoodsSalesSummary(dayStart, dayEnd);
        const QStringList before = rows(*db, "select * from [商品消费汇总] order by rowid");
        addLine(*db, "ZD9", "A01", "K01", "咖啡", "10.00", "两杯", 20, "2024-03-15 21:00:00",
                "2024-03-15 22:00:00");
        QVERIFY_THROWS_EXCEPTION(DbError, BuildGoodsSalesSummary(dayStart, dayEnd));
        QCOMPARE(rows(*db, "select * from [商品消费汇总] order by rowid"), before);
        // Depth 0 shows that the failed build left no transaction open, which would otherwise
        // swallow the writes that follow.
        QCOMPARE(db->connection()->transactionDepth(), 0);
    }

    void costAnalysisBadNumberKeepsTheLastBuild() {
        fillDay(*db);
        BuildCostAnalysis(dayStart, dayEnd);
        const QStringList before = rows(*db, "select * from [成本分析] order by rowid");
        // The two bad lines put words in different columns, 八折 as the ratio here and 六元 as the
        // price below. K09 is also added to the goods, since lines whose code is not a goods item
        // do not enter the analysis.
        addLine(*db, "ZD9", "A01", "K02", "可乐", "6.00", "1.00", 6, "2024-03-15 21:00:00",
                "2024-03-15 22:00:00", "八折");
        addLine(*db, "ZD9", "A01", "K09", "新品", "六元", "1.00", 6, "2024-03-15 21:00:00",
                "2024-03-15 22:00:00");
        addGoods(*db, "K09", "新品", "饮品", 3, true);
        QVERIFY_THROWS_EXCEPTION(DbError, BuildCostAnalysis(dayStart, dayEnd));
        QCOMPARE(rows(*db, "select * from [成本分析] order by rowid"), before);
    }

    void costAnalysisOfTheDay() {
        fillDay(*db);
        // Lines are grouped by code, so K01 nets the return: quantity 2 + 1 - 1 = 2, sales 18 + 10
        // - 10 = 18, average 9, cost 2 × 6 = 12 and margin 6. For K03 the gift adds a unit but no
        // money: 24 / 3 = 8, with a cost of 15.
        BuildCostAnalysis(dayStart, dayEnd);
        // the return joins its item's code; the gift's 0 price enters the sums; K99 is no longer a goods item
        QCOMPARE(rows(*db, "select * from [成本分析] order by [项目编码]"),
                 QStringList({"饮品|K01|咖啡|杯|6|9|2|12|18|6|True", "饮品|K02|可乐|瓶|2|6|4|8|24|16|False",
                              "甜品|K03|蛋糕|块|5|8|3|15|24|9|True"}));
    }

    void costAnalysisSteps_data() {
        QTest::addColumn<QStringList>("lines"); // price|ratio|quantity|amount
        QTest::addColumn<QString>("row");       // 平均售价|销售数量|销售成本|销售金额|毛利
        QTest::newRow("one line") << QStringList{"10.00|0.90|2.00|18"} << "9|2|12|18|6";
        // The average here has two decimals, 28 / 3 = 9.33, where the goods sales keep three.
        QTest::newRow("a second line")
            << QStringList({"10.00|0.90|2.00|18", "10.00|1.00|1.00|10"}) << "9.33|3|18|28|10";
        // When sales and returns cancel out, the item keeps its row and the average is 0, with no
        // division by the zero quantity.
        QTest::newRow("a return to nothing")
            << QStringList({"10.00|1.00|1.00|10", "10.00|1.00|-1.00|-10"}) << "0|0|0|0|0";
    }
    void costAnalysisSteps() {
        QFETCH(QStringList, lines);
        QFETCH(QString, row);
        addGoods(*db, "K01", "咖啡", "饮品", 6, true);
        int minute = 0;
        for (const QString &l : lines) {
            const QStringList p = l.split('|');
            // The fields of a data row are price, ratio, quantity and amount, while addLine takes
            // the ratio near the end, hence p[1] last. Counting the minutes up gives every line
            // its own entry time in the order listed.
            addLine(*db, "ZD1", "A01", "K01", "咖啡", p[0], p[2], p[3].toDouble(),
                    QDateTime(kToday, QTime(9, minute++)).toString("yyyy-MM-dd HH:mm:ss"),
                    "2024-03-15 10:00:00", p[1]);
        }
        BuildCostAnalysis(dayStart, dayEnd);
        QCOMPARE(rows(*db, "select [平均售价],[销售数量],[销售成本],[销售金额],[毛利] from [成本分析]"),
                 QStringList{row});
    }

    // The goods statistics may leave a name filter on the shared lines query; the cost analysis
    // counts every line all the same.
    void costAnalysisIgnoresAFilterLeftOnTheLines() {
        fillDay(*db);
        // If the filter applied, only K02 would be left and the count would be 1 instead of 3.
        norviDMForm->ADOQ_jzqdmx->setFilter(Filter::contains("消费项目", "可乐"));
        norviDMForm->ADOQ_jzqdmx->setFiltered(true);
        BuildCostAnalysis(dayStart, dayEnd);
        QCOMPARE(rows(*db, "select count(*) from [成本分析]"), QStringList{"3"});
    }

    void buildsAreAllOrNothing_data() {
        QTest::addColumn<int>("which");
        // The number selects a case in the switch below. A new row needs its own case, because any
        // unknown number runs the cost analysis.
        QTest::newRow("commission summary") << 0;
        QTest::newRow("commission detail") << 1;
        QTest::newRow("monthly takings") << 2;
        QTest::newRow("goods sales") << 3;
        QTest::newRow("cost analysis") << 4;
    }
    void buildsAreAllOrNothing() {
        QFETCH(int, which);
        fillDay(*db);
        // Takes the period as parameters so that the same build can run for two different days;
        // the monthly takings use only the dates.
        const auto build = [&](const QDateTime &b, const QDateTime &e) {
            switch (which) {
            case 0:
                BuildCommissionSummary(b, e);
                break;
            case 1:
                BuildCommissionDetail("小明", b, e);
                break;
            case 2:
                BuildMonthlyTakings(b.date(), e.date());
                break;
            case 3:
                BuildGoodsSalesSummary(b, e);
                break;
            default:
                BuildCostAnalysis(b, e);
                break;
            }
        };
        // a complete build of the day before stands until another completes
        build(QDateTime(kToday.addDays(-1), QTime(0, 0)), QDateTime(kToday.addDays(-1), QTime(23, 59, 59)));
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { build(dayStart, dayEnd); });
    }
};

// Supplies main and creates the application object before any test runs. The include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestBusinessStats)
#include "tst_businessstats.moc"
