/*
 * Drives the finance window through its own buttons and grids and compares the datasets behind
 * them, as text rows, with figures worked out from a fixed set of bookings. The forms are globals
 * created once, while the database and the modal-window script are renewed for each test and each
 * data row. A typical test sets a pair of date boxes, starts the query of that page, then reads
 * the datasets of norviDMForm. The expected sums are tied together, so changing one booking can
 * shift the summary, the statement, the drill-downs and the prints at once.
 */
#include "core/login.h"
#include "core/norviDM.h"
#include "core/windowopeners.h"
#include "core/mypreview.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/guard.h"
#include "reports/cwzhgl.h"
#include "reports/financebook.h"
#include "reports/fysrhzreport.h"
#include "reports/fysrmxreport.h"
#include "reports/fysz.h"
#include "reports/fyxm.h"
#include "reports/jyqkreport.h"
#include "reports/srsz.h"
#include "reports/ysyfhzreport.h"
#include "tests/reports/tst_finance_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QApplication>
#include <QPdfWriter>
#include <QtTest>
#include <memory>

// The finance window over a month of bills, entries and stock documents: the entry summary, the
// business statement with its drill-downs, the receivables and payables, and the prints.
class TestFinance : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Holds scripted reactions to modal windows, keyed by window name, so that a test can act
    // inside a window that would otherwise wait for a user.
    std::unique_ptr<TestUiScript> ui;
    // Reads the global at each call, because the form does not exist until initTestCase has run.
    TcwzhglForm *w() { return cwzhglForm; }

    // Only fills the two boxes; callers start the query themselves afterwards. Both ends are
    // inclusive: a December period counts entries of the 1st and of the 31st.
    void setPeriod(DateEdit *a, DateEdit *b, const QDate &from, const QDate &to) {
        a->setDate(from);
        b->setDate(to);
    }
    // Gives one string per line, for example "  销售收入|200.00|330.00": name, amount in the period,
    // cumulative amount. The leading spaces belong to the name and have to match in comparisons.
    QStringList statement() {
        return rowTexts(norviDMForm->ADODS_jyqk, {"项目名称", "发生金额(元)", "累计金额(元)"});
    }
    // An item without a description ends in a bare '|', as in "水电|-35.50|费用|".
    QStringList summary() {
        return rowTexts(norviDMForm->ADODS_fysrhz, {"项目名称", "总金额", "项目类型", "附加说明"});
    }
    // Moves the dataset to the line and then calls the grid's click handler directly, since moving
    // the row in code is not a click. The name has to include its indentation. If no line matches,
    // the failure is recorded and the handler is not called.
    void clickStatementLine(const QString &name) {
        Dataset *st = norviDMForm->ADODS_jyqk;
        QVERIFY2(st->locate("项目名称", name), qPrintable(name));
        w()->DBGrid3CellClick();
    }

private Q_SLOTS:
    // The forms made here serve the whole run, so a value left in one of their boxes reaches the
    // next test unless FormCreate or that test sets it again. The opener is registered because two
    // tests open the window by name instead of calling the form.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>(); // the login window reads the operators as it is made
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        fysrhzreportForm = new TfysrhzreportForm;
        fysrmxreportForm = new TfysrmxreportForm;
        jyqkreportForm = new TjyqkreportForm;
        ysyfhzreportForm = new TysyfhzreportForm;
        cwzhglForm = new TcwzhglForm;
        srszForm = new TsrszForm;
        fyszForm = new TfyszForm;
        fyxmForm = new TfyxmForm;
        RegisterWindowOpener("TcwzhglForm", OpenFinanceWindow);
    }
    // The clock is fixed before the window asks for today's date, and the bookings are inserted
    // before FormCreate so that its opening queries find them. The odd time 14:05:09 shows up
    // again in the print test.
    void init() {
        clock_control::setFixed(QDateTime(kToday, QTime(14, 5, 9)));
        // Destroys the old database first; the assignment alone would construct the new one while
        // the old one still existed.
        db.reset();
        db = std::make_unique<TestDatabase>();
        ui = std::make_unique<TestUiScript>();
        FinanceRows{*db}.month();
        w()->FormCreate();
    }
    // The window closes while its database still exists. Previews are deleted because the print
    // test expects exactly four open ones and leftovers would raise that count.
    void cleanup() {
        w()->FormClose();
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        ui.reset();
        db.reset();
        clock_control::release();
    }

    // The main window's hourglass is gone when the window shows; today's entries only, every
    // other list empty even where the old fixed day 2010-01-01 has rows.
    void opening() {
        FinanceRows rows{*db};
        rows.entry(kToday, "工资", "费用", -12.5);
        rows.entry(QDate(2010, 1, 1), "工资", "费用", -99);
        rows.bill("ZD201001010001", 66, QDateTime(QDate(2010, 1, 1), QTime(12, 0)));
        StockRows{*db}.header("JH201001010001", QDate(2010, 1, 1), "进货", "甲供货商", 10, 0);
        StockRows{*db}.line("JH201001010001", "进货", "G1", "橙汁", 1, 10,
                            QDateTime(QDate(2010, 1, 1), QTime(9, 0)), "甲供货商");
        // Starts away from the first page, so that finding index 0 later proves the opening resets
        // it.
        w()->PageControl1->setCurrentIndex(2);
        // Starts as true so that the check below fails if the window is never shown and the
        // callback never runs.
        bool cursorAtShow = true;
        ui->onModal["cwzhglForm"] = [&](QDialog *) {
            cursorAtShow = QApplication::overrideCursor() != nullptr;
            return QDialog::Rejected;
        };
        QApplication::setOverrideCursor(Qt::WaitCursor); // as the main window's command sets it
        QVERIFY(OpenRegisteredWindow("TcwzhglForm"));
        QVERIFY(!cursorAtShow);
        QVERIFY(!QApplication::overrideCursor());
        w()->FormCreate(); // the modal stand-in closed it; look at the opening state again
        QCOMPARE(w()->PageControl1->currentIndex(), 0);
        QCOMPARE(w()->ComboBox1->currentText(), QString("全部项目"));
        QCOMPARE(w()->DateEdit5->date(), kToday);
        QCOMPARE(summary(), QStringList{"工资|-12.50|费用|员工工资"});
        QCOMPARE(w()->Panel3->text(), QString());
        // Being open and having no rows are checked separately: a closed dataset would also show
        // nothing, but here the query must have run and found nothing.
        QVERIFY(norviDMForm->ADOQ_fysrmx->isActive());
        QCOMPARE(norviDMForm->ADOQ_fysrmx->recordCount(), 0);
        QCOMPARE(norviDMForm->ADODS_jyqk->recordCount(), 0);
        QCOMPARE(w()->statementDetail()->recordCount(), 0);
        QCOMPARE(w()->DBGrid4->dataSource()->fieldNames(),
                 (QStringList{"日期", "项目名称", "金额", "经办人"}));
        QCOMPARE(norviDMForm->ADOQ_ysyfhz->recordCount(), 0);
        QVERIFY(norviDMForm->ADOQ_ysyfmx->isActive());
        QCOMPARE(norviDMForm->ADOQ_ysyfmx->recordCount(), 0);
    }

    // The opening empties the statement and builds today's summary together, or leaves both.
    void openingAllOrNothing() {
        FinanceRows{*db}.entry(kToday, "工资", "费用", -12.5);
        // Fills the statement and the summary with December first, so that a failed opening has
        // earlier contents to keep and a finished one visibly replaces them.
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        setPeriod(w()->DateEdit1, w()->DateEdit2, kMonthStart, kMonthEnd);
        w()->BitBtn5->click();
        ui->onModal["cwzhglForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        QVERIFY_ALL_OR_NOTHING(db->connection(),
                               [&] { RunGuarded([] { OpenRegisteredWindow("TcwzhglForm"); }); });
        // After the completed opening the December statement is gone and the summary holds today's
        // -12.50 alone; the month's own 工资 entry of -50.00 is dated the 15th and stays out.
        QCOMPARE(db->scalar("select count(*) from [经营情况]").toInt(), 0);
        QCOMPARE(summary(), QStringList{"工资|-12.50|费用|员工工资"});
        QVERIFY(!QApplication::overrideCursor());
    }

    // December holds 场地租金 80.00 on the 1st, 废品回收 15.00 on the 10th, 工资 -50.00 on the 15th and 水电
    // -35.50 on the 31st, which gives the reversed order below. The caption and the detail belong
    // to the first summary row, so filtering by 收入 moves them from 水电 to 废品回收.
    void entrySummary_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("detail");
        // newest entry first; a name's row keeps the type of its newest entry
        QTest::newRow("all") << "全部项目"
                             << QStringList{"水电|-35.50|费用|", "工资|-50.00|费用|员工工资",
                                            "废品回收|15.00|收入|", "场地租金|80.00|收入|外租"}
                             << "[水电]明细" << QStringList{"2026-12-31 00:00:00|-35.50|张三|超级用户|"};
        QTest::newRow("expenses") << "费用" << QStringList{"水电|-35.50|费用|", "工资|-50.00|费用|员工工资"}
                                  << "[水电]明细" << QStringList{"2026-12-31 00:00:00|-35.50|张三|超级用户|"};
        QTest::newRow("income") << "收入" << QStringList{"废品回收|15.00|收入|", "场地租金|80.00|收入|外租"}
                                << "[废品回收]明细"
                                << QStringList{"2026-12-10 00:00:00|15.00|张三|超级用户|"};
    }
    void entrySummary() {
        QFETCH(QString, type);
        QFETCH(QStringList, rows);
        // The dates go in first, because choosing a type queries with whatever period the boxes
        // hold at that moment.
        setPeriod(w()->DateEdit1, w()->DateEdit2, kMonthStart, kMonthEnd);
        // choosing a type runs the query at once
        w()->ComboBox1->setCurrentText(type);
        // The box already shows 全部项目 after opening, so setting the same text again changes nothing
        // and the button has to start the query.
        if (type == "全部项目") w()->BitBtn5->click();
        QCOMPARE(summary(), rows);
        QTEST(w()->Panel3->text(), "panel");
        QTEST(rowTexts(norviDMForm->ADOQ_fysrmx, {"日期", "金额", "经办人", "操作员", "备注"}), "detail");
        QVERIFY(!QApplication::overrideCursor());
    }

    // The detail follows the summary's current row; the last day of the period counts whole.
    void entryDetailFollowsRow() {
        setPeriod(w()->DateEdit1, w()->DateEdit2, kMonthStart, kMonthEnd);
        w()->BitBtn5->click();
        // No click handler is called here: moving the current row is enough to refill the caption
        // and the detail.
        QVERIFY(norviDMForm->ADODS_fysrhz->locate("项目名称", "工资"));
        QCOMPARE(w()->Panel3->text(), QString("[工资]明细"));
        QCOMPARE(rowTexts(norviDMForm->ADOQ_fysrmx, {"日期", "金额", "经办人"}),
                 QStringList{"2026-12-15 00:00:00|-50.00|李四"});
        // a period that holds nothing: empty summary, empty detail, no caption
        setPeriod(w()->DateEdit1, w()->DateEdit2, QDate(2026, 12, 2), QDate(2026, 12, 9));
        // The 2nd to the 9th falls between the entries of the 1st and the 10th, so nothing
        // matches.
        w()->BitBtn5->click();
        QCOMPARE(summary(), QStringList());
        QCOMPARE(w()->Panel3->text(), QString());
        QCOMPARE(norviDMForm->ADOQ_fysrmx->recordCount(), 0);
    }

    // Item names are told apart as the table compares them: ASCII letters without case, every
    // other character (full-width letters included) as it is.
    void entrySummaryNamesCompareAsStored_data() {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("firstDetail");
        QTest::addColumn<QStringList>("lastDetail");
        // The full-width letters differ, so 20.00 and 30.00 stay in separate rows and each row's
        // detail lists only its own entry.
        QTest::newRow("full-width") << "Ａ区租金"
                                    << "ａ区租金"
                                    << QStringList{"ａ区租金|20.00|收入|", "Ａ区租金|30.00|收入|"}
                                    << QStringList{"2026-12-21 00:00:00|20.00"}
                                    << QStringList{"2026-12-20 00:00:00|30.00"};
        // The two ASCII spellings are one name: 30 + 20 = 50.00 in a single row, shown under the
        // newer spelling. That row is both first and last, so both details list the same two
        // entries.
        QTest::newRow("ascii") << "A区租金"
                               << "a区租金" << QStringList{"a区租金|50.00|收入|"}
                               << QStringList{"2026-12-21 00:00:00|20.00", "2026-12-20 00:00:00|30.00"}
                               << QStringList{"2026-12-21 00:00:00|20.00", "2026-12-20 00:00:00|30.00"};
    }
    void entrySummaryNamesCompareAsStored() {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        FinanceRows rows{*db};
        rows.entry(QDate(2026, 12, 20), older, "收入", 30);
        rows.entry(QDate(2026, 12, 21), newer, "收入", 20);
        // These two days exclude the month's own entries, the nearest being on the 15th and the
        // 31st.
        setPeriod(w()->DateEdit1, w()->DateEdit2, QDate(2026, 12, 20), QDate(2026, 12, 21));
        w()->BitBtn5->click();
        QTEST(summary(), "rows");
        QTEST(rowTexts(norviDMForm->ADOQ_fysrmx, {"日期", "金额"}), "firstDetail");
        // Goes to the last row and calls the click handler, the other way to refresh the detail.
        // The older entry's name is last because the newest comes first.
        norviDMForm->ADODS_fysrhz->last();
        w()->DBGrid1CellClick();
        QTEST(rowTexts(norviDMForm->ADOQ_fysrmx, {"日期", "金额"}), "lastDetail");
    }

    // Every figure of the month's statement.
    void businessStatement() {
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        // In the period column, income is 200.00 + 95.00 = 295.00, costs are 22.00 + 85.50 =
        // 107.50, profit is 187.50 and the margin 187.50 / 295.00 = 63.56%. The cumulative column
        // works the same way: 610.00 - 150.50 = 459.50, or 75.33%. 废品回收 has no line of its own,
        // yet its 15.00 is part of the 95.00; its cumulative sum is 0.00, since 场地租金 alone
        // accounts for the 280.00.
        const QStringList expected{
            "[收入类]|295.00|610.00",    "  销售收入|200.00|330.00", "  其它收入|95.00|280.00",
            "    场地租金|80.00|280.00", "[支出类]|107.50|150.50",   "  销售成本|22.00|45.00",
            "  其它支出|85.50|105.50",   "    工资|50.00|70.00",     "    水电|35.50|35.50",
            "[总利润]|187.50|459.50",    "  利润率|63.56%|75.33%",
        };
        QCOMPARE(statement(), expected);
        QCOMPARE(w()->Label1->text(), QString("统计日期：2026-12-01 至 2026-12-31"));
        QCOMPARE(w()->statementDetail()->recordCount(), 0);
        QVERIFY(!QApplication::overrideCursor());
        // the scratch table holds the lines as text, in order
        QCOMPARE(
            db->scalar(
                  "select group_concat([发生金额(元)],',') from (select * from [经营情况] order by rowid)")
                .toString(),
            QString("295.00,200.00,95.00,80.00,107.50,22.00,85.50,50.00,35.50,187.50,63.56%"));
    }

    // A period with nothing in it: no margin, no "-0.00", expense items at 0.00.
    void emptyPeriodStatement() {
        setPeriod(w()->DateEdit3, w()->DateEdit4, QDate(2026, 12, 2), QDate(2026, 12, 9));
        w()->SpeedButton7->click();
        // The cumulative column equals that of the December statement although this period ends on
        // the 9th, so it does not depend on the chosen dates. Only the period column drops to
        // zero, and with no income to divide by, its margin becomes a text.
        const QStringList expected{
            "[收入类]|0.00|610.00",     "  销售收入|0.00|330.00",       "  其它收入|0.00|280.00",
            "    场地租金|0.00|280.00", "[支出类]|0.00|150.50",         "  销售成本|0.00|45.00",
            "  其它支出|0.00|105.50",   "    工资|0.00|70.00",          "    水电|0.00|35.50",
            "[总利润]|0.00|459.50",     "  利润率|暂时无法统计|75.33%",
        };
        QCOMPARE(statement(), expected);
        // Expenses are booked as negative amounts and shown as positive ones, and negating a zero
        // sum can print as "-0.00". The amounts are stored as text, so a pattern match finds a
        // stray minus sign.
        QVERIFY(!db->scalar("select count(*) from [经营情况] where [发生金额(元)] like '-%'").toInt());
    }

    // Each list adds up to its statement line: 120.50 + 79.50 = 200.00, 80.00 + 15.00 = 95.00,
    // 10.00 + 12.00 = 22.00 and 50.00 + 35.50 = 85.50. Rows run oldest first, unlike the entry
    // summary. The bill at 23:59:59 on the 31st checks that the last day counts to its end.
    void drillDown_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("sales") << "  销售收入"
                               << QStringList{"2026-12-01 00:00:00|ZD202612010001|120.50|小王",
                                              "2026-12-31 23:59:59|ZD202612310001|79.50|小王"};
        QTest::newRow("other income") << "  其它收入"
                                      << QStringList{"2026-12-01 00:00:00|场地租金|80.00|张三",
                                                     "2026-12-10 00:00:00|废品回收|15.00|张三"};
        QTest::newRow("cost of sales")
            << "  销售成本"
            << QStringList{"2026-12-01 00:00:00|橙汁|10.00|小王", "2026-12-31 23:59:59|咖啡|12.00|小王"};
        QTest::newRow("other expenses")
            << "  其它支出"
            << QStringList{"2026-12-15 00:00:00|工资|50.00|李四", "2026-12-31 00:00:00|水电|35.50|张三"};
        QTest::newRow("income item") << "    场地租金"
                                     << QStringList{"2026-12-01 00:00:00|场地租金|80.00|张三"};
        QTest::newRow("expense item, positive")
            << "    工资" << QStringList{"2026-12-15 00:00:00|工资|50.00|李四"};
        // Headings and the computed lines have no bookings of their own, so clicking them has to
        // empty the list.
        QTest::newRow("income heading") << "[收入类]" << QStringList{};
        QTest::newRow("expense heading") << "[支出类]" << QStringList{};
        QTest::newRow("profit") << "[总利润]" << QStringList{};
        QTest::newRow("margin") << "  利润率" << QStringList{};
    }
    void drillDown() {
        QFETCH(QString, line);
        QFETCH(QStringList, rows);
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        clickStatementLine("  销售收入"); // something listed first, so an empty list is a change
        clickStatementLine(line);
        // Different kinds of line can use different detail datasets, so the grid must be attached
        // to the one the last click selected.
        QCOMPARE(w()->DBGrid4->dataSource(), w()->statementDetail());
        QCOMPARE(rowTexts(w()->statementDetail(), {"日期", "项目名称", "金额", "经办人"}), rows);
    }

    // A deleted type keeps its entries and their amounts; its own line goes; a click on a line
    // of a name in neither list leaves the detail as it was.
    void deletedItemType() {
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        // Puts the single 工资 entry of the period into the detail, so that the click after the
        // deletion has something to leave alone.
        clickStatementLine("    工资");
        db->exec("delete from [费用项目] where [类型名称]='工资'");
        // The statement has not been rebuilt, so the line can still be clicked although its type
        // no longer exists.
        clickStatementLine("    工资");
        QCOMPARE(w()->statementDetail(), norviDMForm->ADOQ_jyqkdxzc);
        QCOMPARE(w()->statementDetail()->recordCount(), 1);
        // The rebuild drops the 工资 line but not its money: 其它支出 still includes the 50.00.
        w()->SpeedButton7->click();
        QVERIFY(!statement().contains("    工资|50.00|70.00"));
        QVERIFY(statement().contains("  其它支出|85.50|105.50"));
        // Both bookings remain, the 50.00 of December and the earlier 20.00 that make up the
        // cumulative 70.00.
        QCOMPARE(db->scalar("select count(*) from [费用收入] where [项目名称]='工资'").toInt(), 2);
    }

    void margin_data() {
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("income");
        QTest::addColumn<QString>("text");
        // Income is the divisor, so without it there is no percentage, whether the profit is zero
        // or a loss.
        QTest::newRow("no income") << 0.0 << 0.0 << "暂时无法统计";
        QTest::newRow("loss, no income") << -50.0 << 0.0 << "暂时无法统计";
        QTest::newRow("200 income, 50 costs") << 150.0 << 200.0 << "75.00%";
        QTest::newRow("a third") << 100.0 << 300.0 << "33.33%";
        QTest::newRow("two thirds") << 200.0 << 300.0 << "66.67%";
        // 1 / 800 is 0.125% and 3 / 800 is 0.375%, both halfway between two printable values. The
        // even last digit wins, giving 0.12 and 0.38; rounding halves up would give 0.13 for the
        // first.
        QTest::newRow("tie to even, down") << 1.0 << 800.0 << "0.12%";
        QTest::newRow("tie to even, up") << 3.0 << 800.0 << "0.38%";
        QTest::newRow("loss") << -50.0 << 200.0 << "-25.00%";
        QTest::newRow("all profit") << 95.0 << 95.0 << "100.00%";
    }
    void margin() {
        QFETCH(double, profit);
        QFETCH(double, income);
        QTEST(MarginText(profit, income), "text");
    }

    // Documents of the period, newest first; the lines of the first, then of the one clicked.
    void receivablesAndPayables() {
        setPeriod(w()->DateEdit5, w()->DateEdit6, kMonthStart, kMonthEnd);
        w()->SpeedButton10->click();
        Dataset *docs = norviDMForm->ADOQ_ysyfhz;
        QCOMPARE(rowTexts(docs, {"单号", "单位名称", "类型", "应付帐款", "已付帐款", "应收帐款", "已收帐款"}),
                 (QStringList{"JH202612310001|乙供货商|进货|100.00|100.00|0.00|0.00",
                              "JH202612010001|甲供货商|进货|100.00|60.00|0.00|0.00"}));
        // The number is hidden in the grid but must stay in the dataset, where the document is
        // looked up by it.
        QVERIFY(!w()->DBGrid5->columnByField("单号").visible);
        QCOMPARE(rowTexts(norviDMForm->ADOQ_ysyfmx, {"项目编码", "数量", "金额"}),
                 (QStringList{"G1|5.00|12.50", "G2|20.00|80.00"}));
        // Making another document current is enough to reload the lines, without calling a click
        // handler.
        QVERIFY(docs->locate("单号", "JH202612010001"));
        QCOMPARE(rowTexts(norviDMForm->ADOQ_ysyfmx, {"货单编号", "项目编码", "金额"}),
                 QStringList{"JH202612010001|G1|25.00"});
        // the return of the day before the period is not listed
        setPeriod(w()->DateEdit5, w()->DateEdit6, QDate(2026, 11, 30), QDate(2026, 11, 30));
        // Start and end are the same day, which still covers that whole day.
        w()->SpeedButton10->click();
        QCOMPARE(rowTexts(docs, {"单号"}), QStringList{"TH202611300001"});
    }

    // Statement lines by their kind; a document not yet settled in red, black once paid.
    void rowColours() {
        // The colours are checked on the grid as drawn, so the window needs to be visible and
        // large enough to hold the rows.
        w()->resize(1000, 760);
        w()->show();
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        w()->PageControl1->setCurrentIndex(1);
        showUnblended(w()->DBGrid3);
        const QColor red(255, 0, 0), navy(0, 0, 128), black(0, 0, 0);
        // That is row 10, the margin line, which is not among the rows checked below.
        norviDMForm->ADODS_jyqk->last(); // the current row is drawn as selected
        // Row numbers follow the statement's order: 0 and 4 are the headings, 1 is 销售收入, 3 is the
        // item 场地租金 and 9 is the total profit. Inserting a line into the statement shifts these
        // numbers.
        for (const auto &[row, colour] :
             QList<QPair<int, QColor>>{{0, red}, {1, navy}, {3, black}, {4, red}, {9, red}})
            QVERIFY2(rowHasColour(w()->DBGrid3, row, colour), qPrintable(QString::number(row)));
        QVERIFY(!rowHasColour(w()->DBGrid3, 3, red));

        setPeriod(w()->DateEdit5, w()->DateEdit6, kMonthStart, kMonthEnd);
        w()->SpeedButton10->click();
        w()->PageControl1->setCurrentIndex(2);
        showUnblended(w()->DBGrid5);
        // Row 1 is JH202612010001, with 60.00 paid of 100.00 and therefore red. Selecting row 0
        // keeps the selection colours off it.
        norviDMForm->ADOQ_ysyfhz->first(); // row 1 (part paid) shows its own colour
        QVERIFY(rowHasColour(w()->DBGrid5, 1, red));
        QVERIFY(!rowHasColour(w()->DBGrid5, 1, black));
        // Raises the paid amount to the full 100.00. The grid shows the change only after the
        // query runs again, and the current row then has to be put back on row 0.
        db->exec("update [单据汇总] set [已付帐款]=100 where [单号]='JH202612010001'");
        w()->SpeedButton10->click();
        norviDMForm->ADOQ_ysyfhz->first();
        QVERIFY(rowHasColour(w()->DBGrid5, 1, black));
        QVERIFY(!rowHasColour(w()->DBGrid5, 1, red));
        w()->hide();
    }

    // A failed build leaves the previous complete statement and summary.
    void buildsAllOrNothing() {
        // Builds November first, so that the statement a failed December build must preserve
        // differs from the one it was about to write.
        setPeriod(w()->DateEdit3, w()->DateEdit4, QDate(2026, 11, 1), QDate(2026, 11, 30));
        w()->SpeedButton7->click();
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { w()->SpeedButton7->click(); });
        QCOMPARE(statement().first(), QString("[收入类]|295.00|610.00"));
        QVERIFY(!QApplication::overrideCursor());

        setPeriod(w()->DateEdit1, w()->DateEdit2, kMonthStart, kMonthEnd);
        // The summary here is still the one for today, which has no entries, so the four rows
        // counted next can only come from the December build.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { w()->BitBtn5->click(); });
        QCOMPARE(summary().size(), 4);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Each print shows its rows, its period and the print time; the detail print needs a row.
    void prints() {
        setPeriod(w()->DateEdit1, w()->DateEdit2, kMonthStart, kMonthEnd);
        w()->BitBtn5->click();
        setPeriod(w()->DateEdit3, w()->DateEdit4, kMonthStart, kMonthEnd);
        w()->SpeedButton7->click();
        setPeriod(w()->DateEdit5, w()->DateEdit6, kMonthStart, kMonthEnd);
        w()->SpeedButton10->click();
        // Flattens a report into its non-empty texts, page by page, so the checks depend on the
        // wording and not on positions.
        const auto texts = [](const RenderedReport &r) {
            QStringList out;
            for (const RenderedPage &p : r.pages)
                for (const RenderedItem &i : p.items)
                    if (!i.text.isEmpty()) out << i.text;
            return out;
        };
        // The order of these four commands fixes the indexes used below: summary, detail,
        // statement, documents.
        w()->N1->trigger();
        w()->N2->trigger();
        w()->SpeedButton3->click();
        w()->SpeedButton8->click();
        const QList<TVaskPreview *> previews = OpenReportPreviews();
        QCOMPARE(previews.size(), 4);
        const QStringList summaryPage = texts(previews[0]->report());
        QVERIFY(summaryPage.contains("费用及收入统计表"));
        QVERIFY(summaryPage.contains("统计日期：2026-12-01 至 2026-12-31"));
        QVERIFY(summaryPage.contains("打印时间：2026-12-22 14:05:09    "));
        QVERIFY(summaryPage.contains("金额合计："));
        QVERIFY(summaryPage.contains("9.50")); // -35.50 - 50 + 15 + 80
        const QStringList detailPage = texts(previews[1]->report());
        QVERIFY(detailPage.contains("费用及收入明细表（水电）"));
        QVERIFY(detailPage.contains("-35.50"));
        const QStringList statementPage = texts(previews[2]->report());
        QVERIFY(statementPage.contains("经营情况统计表"));
        // Accepts the label with or without its indentation, so the print may drop the leading
        // spaces.
        QVERIFY(statementPage.contains("  利润率") || statementPage.contains("利润率"));
        QVERIFY(statementPage.contains("63.56%"));
        const QStringList documentPage = texts(previews[3]->report());
        QVERIFY(documentPage.contains("应收应付汇总表"));
        // The two purchases owe 100.00 each, and 100.00 + 60.00 of that is paid.
        QVERIFY(documentPage.contains("200.00")); // payable
        QVERIFY(documentPage.contains("160.00")); // paid
        // each as a PDF page, to look at
        const char *files[] = {"finance-summary.pdf", "finance-detail.pdf", "finance-statement.pdf",
                               "finance-documents.pdf"};
        for (int i = 0; i < 4; ++i) {
            // The writer lives for one pass of the loop, so each file is finished before the next
            // begins.
            QPdfWriter pdf(QDir::temp().filePath(files[i]));
            QVERIFY(printReport(previews[i]->report(), &pdf));
        }

        // no summary row: the detail print ends silently
        setPeriod(w()->DateEdit1, w()->DateEdit2, QDate(2026, 12, 2), QDate(2026, 12, 3));
        w()->BitBtn5->click();
        w()->N2->trigger();
        // The four earlier previews are still open, so an unchanged count means that no fifth one
        // appeared.
        QCOMPARE(OpenReportPreviews().size(), 4);
    }
};

QTEST_MAIN(TestFinance)
#include "tst_finance.moc"
