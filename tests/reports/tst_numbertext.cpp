#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "reports/businessstats.h"
#include "stock/costanalysis.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace reportfixture;

// Numbers stored as text on settled lines, read by the goods-sales and cost builds: a text that is
// no number ("nan", "inf" and their kin among them) ends the build with the conversion error, and
// the previous complete build stays, in the work table and in the window's grid.
class TestNumberText : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    const QDateTime dayStart{kToday, QTime(0, 0, 0)};
    const QDateTime dayEnd{kToday, QTime(23, 59, 59)};

    // One more line after the day of business, with the texts given: the first of a new item, so
    // that every one of its numbers is read.
    void addBadLine(const QString &price, const QString &qty, const QString &ratio) {
        addGoods(*db, "K09", "新品", "饮品", 3, true);
        addLine(*db, "ZD9", "A01", "K09", "新品", price, qty, 6, "2024-03-15 21:00:00", "2024-03-15 22:00:00",
                ratio);
    }
    static QString conversionError(const QString &text) { return "“" + text + "”不是有效的数值。"; }
    static void noNumberTexts() {
        QTest::addColumn<QString>("text");
        QTest::newRow("nan") << "nan";
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("inf") << "inf";
        QTest::newRow("-inf") << "-inf";
        QTest::newRow("Infinity") << "Infinity";
        QTest::newRow("too large") << "1e999";
        QTest::newRow("lone point") << ".";
        QTest::newRow("lone minus") << "-";
    }

private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        clock_control::setFixed(QDateTime(kToday, QTime(23, 0)));
        fillDay(*db);
    }
    void cleanup() {
        spxftjForm->reject();
        cbfxForm->reject();
        db.reset();
        clock_control::release();
    }

    void goodsSalesQuantity_data() { noNumberTexts(); }
    void goodsSalesQuantity() {
        QFETCH(QString, text);
        BuildGoodsSalesSummary(dayStart, dayEnd);
        const QStringList before = rows(*db, "select * from [商品消费汇总] order by rowid");
        addBadLine("6.00", text, "1.00");
        try {
            BuildGoodsSalesSummary(dayStart, dayEnd);
            QFAIL("the build went through");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), conversionError(text));
        }
        QCOMPARE(rows(*db, "select * from [商品消费汇总] order by rowid"), before);
        QCOMPARE(db->connection()->transactionDepth(), 0);
    }

    // The same through the window: the error dialog, and the grid still lists the last build.
    void goodsSalesWindow() {
        TestUiScript ui;
        spxftjForm->DateEdit1->setDate(kToday);
        spxftjForm->DateEdit2->setDate(kToday);
        spxftjForm->MaskEdit1->setTime(QTime(0, 0, 0));
        spxftjForm->MaskEdit2->setTime(QTime(23, 59, 59));
        spxftjForm->Edit1->clear();
        spxftjForm->SpeedButton1->click();
        QVERIFY(ui.messages.isEmpty());
        Dataset *ds = norviDMForm->ADODS_spxfhz;
        const QStringList shownBefore = shown(ds, "消费项目");
        QVERIFY(!shownBefore.isEmpty());
        const QStringList before = rows(*db, "select * from [商品消费汇总] order by rowid");
        addBadLine("6.00", "inf", "1.00");
        spxftjForm->SpeedButton1->click();
        QCOMPARE(ui.texts(), QStringList{conversionError("inf")});
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(rows(*db, "select * from [商品消费汇总] order by rowid"), before);
        QCOMPARE(shown(ds, "消费项目"), shownBefore);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Quantity, price and discount ratio are each read as numbers by the cost build.
    void costAnalysis_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        for (const QString column : {"price", "quantity", "ratio"})
            for (const QString text : {"nan", "inf", "-inf", "1e999", "."})
                QTest::newRow(qPrintable(column + " " + text)) << column << text;
    }
    void costAnalysis() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        BuildCostAnalysis(dayStart, dayEnd);
        const QStringList before = rows(*db, "select * from [成本分析] order by rowid");
        QVERIFY(!before.isEmpty());
        addBadLine(column == "price" ? text : "6.00", column == "quantity" ? text : "1.00",
                   column == "ratio" ? text : "1.00");
        try {
            BuildCostAnalysis(dayStart, dayEnd);
            QFAIL("the build went through");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), conversionError(text));
        }
        QCOMPARE(rows(*db, "select * from [成本分析] order by rowid"), before);
        QCOMPARE(db->connection()->transactionDepth(), 0);
    }

    void costAnalysisWindow() {
        TestUiScript ui;
        cbfxForm->DateEdit1->setDate(kToday);
        cbfxForm->DateEdit2->setDate(kToday);
        cbfxForm->MaskEdit1->setTime(QTime(0, 0, 0));
        cbfxForm->MaskEdit2->setTime(QTime(23, 59, 59));
        cbfxForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        Dataset *ds = norviDMForm->ADODS_cbfx;
        const QStringList shownBefore = shown(ds, "项目编码");
        QVERIFY(!shownBefore.isEmpty());
        const QStringList before = rows(*db, "select * from [成本分析] order by rowid");
        addBadLine("nan", "1.00", "1.00");
        cbfxForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{conversionError("nan")});
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(rows(*db, "select * from [成本分析] order by rowid"), before);
        QCOMPARE(shown(ds, "项目编码"), shownBefore);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestNumberText)
#include "tst_numbertext.moc"
