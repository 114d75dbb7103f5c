/*
 * Checks how DeductSaleStock, AdjustCurrentStock and AdjustWarehouseStock change 当前库存 and 销售总数 on
 * the goods row and 数量 on the row of one warehouse. A test starts from a fresh database, usually
 * seeds goods with addGoods, makes its calls inside a transaction and reads the figures back
 * through goods and warehouse. The open transaction is a precondition: without one the calls must
 * throw DbError. Where nothing may change, whole database dumps are compared, so a stray write in
 * another table is caught too.
 */
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "stock/stockmove.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"

#include <QtTest>
#include <memory>

// Stock figures after sales, redemptions and document movements.
class TestStockMove : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Writes no row to 商品库存, so the first movement of a tracked item has to create it. Stock and
    // sold are QVariant so that a test can store NULL.
    void addGoods(const QString &code, bool tracked, const QVariant &stock = 0.0,
                  const QVariant &sold = 0.0) {
        db->exec("insert into [商品信息] "
                 "([项目编码],[项目名称],[预售单价],[是否参与库存计算],[当前库存],[销售总数]) "
                 "values (:c,:c,10,:t,:s,:x)",
                 {{"c", code}, {"t", tracked ? 1 : 0}, {"s", stock}, {"x", sold}});
    }
    // The column goes into the SQL text because a column name cannot be a bound parameter. An
    // invalid result turns into 0, so a 0 from here does not prove that the goods exist.
    double goods(const QString &code, const QString &col) {
        return db
            ->scalar(QStringLiteral("select [%1] from [商品信息] where [项目编码]=:c").arg(col),
                     {{"c", code}})
            .toDouble();
    }
    // Stays a QVariant so that a missing row (invalid) can be told from a quantity of 0; saleLines
    // relies on this.
    QVariant warehouse(const QString &code, const QString &wh = kMainWarehouse) {
        return db->scalar("select [数量] from [商品库存] where [项目编码]=:c and [仓库名称]=:w",
                          {{"c", code}, {"w", wh}});
    }
    // The commit is reached only when f returns normally; if f throws, t is destroyed uncommitted.
    template <class F> void inTransaction(F f) {
        Transaction t(db->connection());
        f();
        t.commit();
    }

private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void saleLines_data() {
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<bool>("sale");
        QTest::addColumn<double>("stock");     // [当前库存] after, from 10
        QTest::addColumn<double>("sold");      // [销售总数] after, from 5
        QTest::addColumn<QVariant>("mainRow"); // "主仓库" row after, none before
        // Stock 10 - 2 = 8 and sold 5 + 2 = 7. The warehouse row starts from 0, not from 当前库存, and
        // so ends at -2.
        QTest::newRow("first sale of a tracked item")
            << true << QVariant("2") << true << 8.0 << 7.0 << QVariant(-2.0);
        QTest::newRow("return line raises stock")
            << true << QVariant("-1") << true << 11.0 << 4.0 << QVariant(1.0);
        // An untracked item still counts as sold, 5 + 3 = 8, but its stock stays and no warehouse
        // row may appear; the invalid QVariant stands for that.
        QTest::newRow("untracked sale") << false << QVariant("3") << true << 10.0 << 8.0 << QVariant();
        QTest::newRow("redemption is no sale")
            << true << QVariant(3.0) << false << 7.0 << 5.0 << QVariant(-3.0);
        QTest::newRow("untracked redemption") << false << QVariant(3) << false << 10.0 << 5.0 << QVariant();
        // "---" is accepted and moves nothing, unlike "abc", which is refused as a bad quantity
        // further down.
        QTest::newRow("room-fee quantity") << true << QVariant("---") << true << 10.0 << 5.0 << QVariant();
        QTest::newRow("fraction") << true << QVariant(" 0.5 ") << true << 9.5 << 5.5 << QVariant(-0.5);
    }
    void saleLines() {
        QFETCH(bool, tracked);
        QFETCH(QVariant, quantity);
        QFETCH(bool, sale);
        addGoods("G1", tracked, 10.0, 5.0);
        inTransaction([&] { DeductSaleStock("G1", quantity, sale); });
        QFETCH(double, stock);
        QFETCH(double, sold);
        QFETCH(QVariant, mainRow);
        QCOMPARE(goods("G1", "当前库存"), stock);
        QCOMPARE(goods("G1", "销售总数"), sold);
        QCOMPARE(warehouse("G1").isValid(), mainRow.isValid());
        if (mainRow.isValid()) QCOMPARE(warehouse("G1").toDouble(), mainRow.toDouble());
    }

    void secondSaleUpdatesTheSameRow() {
        addGoods("G1", true, 10.0);
        inTransaction([&] {
            DeductSaleStock("G1", "2", true);
            DeductSaleStock("G1", 1.0, true);
        });
        QCOMPARE(warehouse("G1").toDouble(), -3.0);
        // The second call must update the row from -2 to -3; an insert would leave two rows.
        QCOMPARE(db->scalar("select count(*) from [商品库存]").toInt(), 1);
        QCOMPARE(goods("G1", "当前库存"), 7.0);
    }

    void nullFiguresCountAsZero() {
        // In SQL NULL - 2 is NULL, which goods would read as 0, so the expected -2 and 2 show that
        // the NULLs were taken as 0.
        addGoods("G1", true, QVariant(), QVariant());
        db->exec("insert into [商品库存] values ('G1','主仓库',NULL)");
        inTransaction([&] { DeductSaleStock("G1", "2", true); });
        QCOMPARE(goods("G1", "当前库存"), -2.0);
        QCOMPARE(goods("G1", "销售总数"), 2.0);
        QCOMPARE(warehouse("G1").toDouble(), -2.0);
    }

    void codesThatAreNoGoodsMoveNothing() {
        const QString before = DatabaseDump(db->connection());
        inTransaction([&] {
            DeductSaleStock("cde345", "---", true);
            DeductSaleStock("abc123", "1", true);
            DeductSaleStock("gone", "1", false);
        });
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void badQuantityIsRefusedBeforeAnyWrite() {
        addGoods("G1", true, 10.0, 5.0);
        const QString before = DatabaseDump(db->connection());
        for (const char *bad : {"abc", "", "1,5"}) {
            Transaction t(db->connection());
            QVERIFY_THROWS_EXCEPTION(DbError, DeductSaleStock("G1", QString::fromLatin1(bad), true));
            // Committing after the refusal is deliberate: a write made before the throw would be
            // kept and show up in the dump.
            t.commit();
            QCOMPARE(DatabaseDump(db->connection()), before);
        }
    }

    void outsideATransactionIsRefused() {
        addGoods("G1", true, 10.0);
        QVERIFY_THROWS_EXCEPTION(DbError, DeductSaleStock("G1", "1", true));
        QVERIFY_THROWS_EXCEPTION(DbError, AdjustWarehouseStock("G1", "主仓库", 1));
        QCOMPARE(goods("G1", "当前库存"), 10.0);
    }

    void documentMovements() {
        addGoods("G1", true, 0.0, 4.0);
        inTransaction([&] { // a purchase of 5 into 二号库, then a transfer of 2 to 主仓库
            AdjustCurrentStock("G1", 5);
            AdjustWarehouseStock("G1", "二号库", 5);
            AdjustWarehouseStock("G1", kMainWarehouse, 2);
            // The transfer leaves 当前库存 alone: 二号库 has 5 - 2 = 3 and 主仓库 2, together the 5
            // purchased.
            AdjustWarehouseStock("G1", "二号库", -2);
        });
        QCOMPARE(goods("G1", "当前库存"), 5.0);
        QCOMPARE(goods("G1", "销售总数"), 4.0);
        QCOMPARE(warehouse("G1", "二号库").toDouble(), 3.0);
        QCOMPARE(warehouse("G1").toDouble(), 2.0);
        inTransaction([&] { AdjustCurrentStock("none", 3); });
        QCOMPARE(db->scalar("select count(*) from [商品信息] where [项目编码]='none'").toInt(), 0);
    }

    void linesOfAPostingLandTogether() {
        addGoods("G1", true, 10.0);
        addGoods("G2", false, 0.0);
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            Transaction t(db->connection());
            DeductSaleStock("G1", "2", true);
            DeductSaleStock("G2", "1", true);
            DeductSaleStock("G1", "-1", true);
            t.commit();
        });
        // One run of the three lines gives 10 - 2 + 1 = 9 in stock and -2 + 1 = -1 in 主仓库; a
        // partial or repeated posting would give other figures.
        QCOMPARE(goods("G1", "当前库存"), 9.0);
        QCOMPARE(goods("G2", "销售总数"), 1.0);
        QCOMPARE(warehouse("G1").toDouble(), -1.0);
    }
};

QTEST_MAIN(TestStockMove)
#include "tst_stockmove.moc"
