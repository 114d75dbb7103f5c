/*
 * Drives the document query window through its buttons, boxes and keys, then checks its data sets,
 * the database and the printed reports. The forms are made once and live through the run, while
 * init gives each test a fresh database with the same six documents and a fixed clock. A test
 * opens the window with OpenDocumentQuery, which returns under a TestUiScript with the lists
 * loaded, and then queries, books or moves the current row. On the first page a header leads to
 * its lines, on the second a goods line leads back to its header. Handlers for inner windows must
 * be set before the click that opens them.
 */
#include "core/norviDM.h"
#include "core/windowopeners.h"
#include "platform/db/faulthook.h"
#include "platform/sys/clock.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/dbgrid.h"
#include "stock/djcx.h"
#include "stock/djhzreport.h"
#include "stock/djmxreport.h"
#include "stock/stockquery.h"
#include "stock/yfys.h"
#include "tests/stock/stockquery_fixture.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The document query: headers of a period with their lines, payments and receipts, the goods
// page, the viewer of a document and both reports.
class TestDocQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Writes through *db, so it can be used only while that database exists; init makes it anew
    // right after the database.
    std::unique_ptr<StockRows> rows;

    // The document numbers and report texts expected below spell this date out, so moving the day
    // means changing them as well.
    const QDate today{2026, 3, 10};
    // The data sets belong to the shared data module, not to the window. headers() and lines()
    // feed the first page, goods() and document() the second, where document() holds the header of
    // the current goods line.
    Dataset *headers() { return norviDMForm->ADOQ_djhz; }
    Dataset *lines() { return norviDMForm->ADOQ_djhzmx; }
    Dataset *goods() { return norviDMForm->ADOQ_djmx; }
    Dataset *document() { return norviDMForm->ADOQ_djhzdh; }
    QDateTime at(int daysFromToday, int hour) {
        return QDateTime(today.addDays(daysFromToday), QTime(hour, 0));
    }
    // Reads the figure from the table itself, so a test can tell a booked amount from one that
    // only changed in the window's data set. The column name goes into the text because a name
    // cannot be a bound value; the number is bound.
    double stored(const QString &number, const QString &column) {
        return db
            ->scalar(QString("select [%1] from [单据汇总] where [单号]=:dh").arg(column), {{"dh", number}})
            .toDouble();
    }
    // 付款 or 收款 on the document, answering the payment window with the amount.
    void book(TestUiScript &ui, const QString &number, bool payment, double amount) {
        // The buttons work on the current header, so the document must be listed. When it is not,
        // QVERIFY leaves only this helper, and the calling test runs on with the failure recorded.
        QVERIFY(headers()->locate("单号", number));
        // Set before the click, because the click does not return until the payment window is
        // answered. If the document is refused, the window never opens and this handler is not
        // run.
        ui.onModal["yfysForm"] = [amount](QDialog *) {
            yfysForm->CurrencyEdit1->setValue(amount);
            yfysForm->BitBtn1->click();
            return yfysForm->result();
        };
        (payment ? djcxForm->BitBtn3 : djcxForm->BitBtn4)->click();
    }
    // Fills the first page and runs it once. Dates are whole days, an empty number means no
    // restriction by number, and the default type lists every type.
    void query(const QDate &from, const QDate &to, const QString &type = "全部", const QString &number = {}) {
        djcxForm->DateEdit1->setDate(from);
        djcxForm->DateEdit2->setDate(to);
        djcxForm->Edit1->setText(number);
        // A change of the type runs the query by itself, as theTypeBoxRunsTheQuery shows. With the
        // signals blocked the button below starts the one query, after all the boxes are filled.
        const QSignalBlocker b(djcxForm->ComboBox1);
        djcxForm->ComboBox1->setCurrentText(type);
        djcxForm->BitBtn1->click();
    }

private Q_SLOTS:
    // The data module comes first, since the windows and the accessors above work on its data
    // sets. The forms are kept for the whole run, so a setting a test leaves on them is still
    // there for the next one.
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        djcxForm = new TdjcxForm;
        djmxreportForm = new TdjmxreportForm;
        djhzreportForm = new TdjhzreportForm;
        yfysForm = new TyfysForm;
    }
    void init() {
        // The clock is fixed before anything is opened, because the window takes its opening
        // period from today. The seconds are there to be seen again in the print time of the
        // report.
        clock_control::setFixed(QDateTime(today, QTime(15, 30, 5)));
        db = std::make_unique<TestDatabase>();
        rows = std::make_unique<StockRows>(StockRows{*db});
        rows->goods("G1", "橙汁", 0, 2);
        rows->goods("G2", "苹果汁", 0, 3);
        // The figures after the partner are payable and paid, then receivable and received. This
        // purchase has 100 due and 30 paid, so 70 is open at the start of each test.
        rows->header("JH202603100001", today, "进货", "鲜果行", 100, 30);
        // G2 is stored before G1, while opensOnTodaysDocumentsAndLines expects G1 first: the lines
        // are listed by goods code and not in the order they were stored.
        rows->line("JH202603100001", "进货", "G2", "苹果汁", 4, 10, at(0, 9), "鲜果行");
        rows->line("JH202603100001", "进货", "G1", "橙汁", 6, 10, at(0, 9), "鲜果行");
        rows->header("TH202603100001", today, "退货", "鲜果行", 0, 0, 40, 0);
        rows->line("TH202603100001", "退货", "G1", "橙汁", 2, 20, at(0, 10), "鲜果行");
        rows->header("SY202603100001", today, "报损", "本单位");
        // The header is dated today but the line was entered at 20:00 yesterday. The first page
        // therefore lists this loss under today and the goods page under yesterday, which keeps
        // the two kinds of period apart.
        rows->line("SY202603100001", "报损", "G2", "苹果汁", 1, 3, at(-1, 20), "本单位");
        rows->header("SY202603100002", today, "报溢", "本单位");
        rows->line("SY202603100002", "报溢", "G1", "橙汁", 1, 2, at(0, 11), "本单位");
        rows->header("DB202603090001", today.addDays(-1), "调拨", "本单位");
        rows->line("DB202603090001", "调拨", "G1", "橙汁", 5, 2, at(-1, 8), "本单位");
        // A document of tomorrow without lines. It lies outside the opening period, and its 0.3
        // due is paid in parts of 0.1 and 0.2 in partsThatAddUpSettleAtCents.
        rows->header("JH202603110001", today.addDays(1), "进货", "乳业公司", 0.3, 0);
    }
    void cleanup() {
        // The window is closed while the database behind its lists still exists; the database and
        // the fixed clock go after it.
        djcxForm->reject();
        db.reset();
        clock_control::release();
    }

    void opensOnTodaysDocumentsAndLines() {
        TestUiScript ui;
        OpenDocumentQuery();
        QCOMPARE(ui.modals, QStringList{"djcxForm"});
        QCOMPARE(djcxForm->PageControl1->currentIndex(), 0);
        QCOMPARE(djcxForm->ComboBox1->currentText(), QString("全部"));
        // The end time is the last second of the day, so the goods page opens on the whole of
        // today and not just on the hours up to now.
        QCOMPARE(djcxForm->MaskEdit2->time(), QTime(23, 59, 59));
        // The four documents dated today, by number: the transfer of yesterday and the purchase of
        // tomorrow are left out. The first of them is current, so the lines below are those of the
        // purchase.
        QCOMPARE(columnTexts(headers(), "单号"),
                 QStringList({"JH202603100001", "SY202603100001", "SY202603100002", "TH202603100001"}));
        QCOMPARE(columnTexts(lines(), "项目编码"), QStringList({"G1", "G2"}));
        QVERIFY(!djcxForm->DBGrid2->columns()[djcxForm->DBGrid2->columnIndex("时间")].visible);
        QCOMPARE(djcxForm->DBGrid1->columnByField("备注").width, 200);
        // today's lines by the moment they were entered: the loss of yesterday evening is not among them
        QCOMPARE(columnTexts(goods(), "货单编号"),
                 QStringList({"JH202603100001", "JH202603100001", "SY202603100002", "TH202603100001"}));
        // The first goods line belongs to the purchase, and its header is fetched without any
        // click.
        QCOMPARE(columnTexts(document(), "单号"), QStringList{"JH202603100001"});
    }

    // Document numbers of one day differ only in their last digits: every grid of the window shows
    // them whole in the program's font, never narrower than its given width.
    void documentNumbersShowWhole() {
        // Each entry holds a grid, its column with the document number and the width that column
        // was given. The last grid shows one header, that of the current goods line.
        const QList<std::tuple<DBGrid *, QString, int>> grids = {{djcxForm->DBGrid1, "单号", 95},
                                                                 {djcxForm->DBGrid2, "货单编号", 110},
                                                                 {djcxForm->DBGrid3, "货单编号", 95},
                                                                 {djcxForm->DBGrid4, "单号", 95}};
        // The font is set before the window opens, so the widths checked below come from opening
        // with that font and not from a later change.
        for (const auto &[grid, field, width] : grids)
            grid->setFont(AppFont());
        TestUiScript ui;
        OpenDocumentQuery();
        for (const auto &[grid, field, width] : grids) {
            const int c = grid->columnIndex(field);
            QVERIFY(c >= 0 && grid->dataSource()->recordCount() > 0);
            const QFontMetrics fm(grid->font());
            // The shown width must hold the text and 4 pixels more, measured in the grid's own
            // font. The grid's name is given as the message, since the same check runs for four
            // grids.
            QVERIFY2(grid->columnWidth(c) >= fm.horizontalAdvance("JH202603100001") + 4,
                     grid->objectName().toUtf8());
            QVERIFY(grid->columnWidth(c) >= width);
            // The shown width may grow with the font, but the width kept in the column definition
            // stays as given. A column that is wide enough already is therefore not made wider for
            // good.
            QCOMPARE(grid->column(c).width, width);
            // The grids outlive this test, so they get the default font back.
            grid->setFont(QFont());
        }
    }

    void queryByPeriodTypeAndNumber_data() {
        // Both ends are counted in days from today: -1 is 9 March, 0 is 10 March and 1 is 11
        // March.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("listed");
        // From yesterday to today: documents dated on the last day belong to the period, while the
        // purchase of 11 March does not.
        QTest::newRow("period end included")
            << -1 << 0 << "全部"
            << ""
            << QStringList{"DB202603090001", "JH202603100001", "SY202603100001", "SY202603100002",
                           "TH202603100001"};
        QTest::newRow("losses only") << -1 << 1 << "报损"
                                     << "" << QStringList{"SY202603100001"};
        // The blanks around the text are dropped and the rest may stand anywhere in the number:
        // 0311 is found inside JH202603110001 and in no other document.
        QTest::newRow("part of a number") << -1 << 1 << "全部"
                                          << " 0311 " << QStringList{"JH202603110001"};
        // Four documents contain 0310, and the type leaves one of them. Both conditions must hold.
        QTest::newRow("type and number") << -1 << 1 << "进货"
                                         << "0310" << QStringList{"JH202603100001"};
        // No number contains a star, so the list is empty. Taken as a wildcard, JH* would have
        // listed both purchases.
        QTest::newRow("wildcards are literal") << -1 << 1 << "全部"
                                               << "JH*" << QStringList{};
        QTest::newRow("a quote is literal") << -1 << 1 << "全部"
                                            << "JH'" << QStringList{};
        // A period that ends before it starts gives an empty list and no message; the ends are not
        // swapped.
        QTest::newRow("reversed period") << 1 << -1 << "全部"
                                         << "" << QStringList{};
    }
    void queryByPeriodTypeAndNumber() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QStringList, listed);
        TestUiScript ui;
        OpenDocumentQuery();
        query(today.addDays(from), today.addDays(to), type, number);
        // An empty result is no error: cases that find nothing must stay silent too.
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(columnTexts(headers(), "单号"), listed);
        // the lines are those of the first listed document, or none
        QVERIFY(lines()->isActive());
        // The lines stay open with their eight fields even when no header is listed, so the grid
        // keeps its columns.
        QCOMPARE(lines()->fieldCount(), 8);
        // Reading listed.first() is fine for an empty list of headers as long as there are no
        // lines, for then the loop does not run. The purchase of 11 March has no lines either, so
        // that case passes here without a comparison.
        for (const QString &n : columnTexts(lines(), "货单编号"))
            QCOMPARE(n, listed.first());
        if (listed.isEmpty()) QCOMPARE(lines()->recordCount(), 0);
    }

    void theTypeBoxRunsTheQuery() {
        TestUiScript ui;
        OpenDocumentQuery();
        // No button is clicked here: the change of the type alone must refresh the headers and,
        // with them, the lines of the new first header.
        djcxForm->ComboBox1->setCurrentText("报溢");
        QCOMPARE(columnTexts(headers(), "单号"), QStringList{"SY202603100002"});
        QCOMPARE(columnTexts(lines(), "项目编码"), QStringList{"G1"});
    }

    void linesFollowTheCurrentHeaderByKeyboard() {
        TestUiScript ui;
        OpenDocumentQuery();
        djcxForm->DBGrid1->setFocus();
        // Down goes from the purchase to the second row, the loss, and Ctrl+End to the last, the
        // return. The lines must follow each move made by key as they would a click.
        QTest::keyClick(djcxForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(headers()->fieldByName("单号").asString(), QString("SY202603100001"));
        QCOMPARE(columnTexts(lines(), "货单编号"), QStringList{"SY202603100001"});
        QTest::keyClick(djcxForm->DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(columnTexts(lines(), "货单编号"), QStringList{"TH202603100001"});
    }

    void paymentsChangeTheDocumentAndItsColour() {
        TestUiScript ui;
        OpenDocumentQuery();
        // The colour is judged from the painted grid, so the window has to be really shown and
        // large enough for its rows.
        showUnblended(djcxForm->DBGrid1);
        djcxForm->resize(1000, 700);
        djcxForm->show();
        const QColor red(255, 0, 0), black(0, 0, 0);
        // row 0 is the purchase; another row is current so row 0 shows its own colour
        const auto purchaseColour = [&](const QColor &c) {
            // This moves the current row away from the purchase. The book() calls below find the
            // purchase again by number, so the order of checks and payments does not matter to
            // them.
            headers()->locate("单号", "SY202603100001");
            return rowHasColour(djcxForm->DBGrid1, 0, c);
        };
        // 30 of 100 is paid, so the document is open and its row red.
        QVERIFY(purchaseColour(red));

        book(ui, "JH202603100001", true, 50);
        QCOMPARE(yfysForm->Label4->text(), QString("JH202603100001"));
        // What is still open before this payment, 100 - 30 = 70. The labels keep their text after
        // the window has closed and can be read here.
        QCOMPARE(yfysForm->Label5->text(), QString("70.00"));
        QCOMPARE(yfysForm->Label2->text(), QString("应付帐款："));
        QCOMPARE(yfysForm->Label3->text(), QString("本次付款："));
        QCOMPARE(yfysForm->windowTitle(), QString("应付帐款"));
        // 30 + 50 = 80. The table and the listed row must agree, and the purchase must still be
        // the current row after the booking.
        QCOMPARE(stored("JH202603100001", "已付帐款"), 80.0);
        QCOMPARE(headers()->fieldByName("已付帐款").asFloat(), 80.0);
        QCOMPARE(headers()->fieldByName("单号").asString(), QString("JH202603100001"));
        QVERIFY(purchaseColour(red));

        book(ui, "JH202603100001", true, 20);
        // 80 + 20 = 100 equals what is due, so the row turns black. Red is checked as well,
        // because finding black alone would not show that the red is gone.
        QCOMPARE(stored("JH202603100001", "已付帐款"), 100.0);
        QVERIFY(purchaseColour(black));
        QVERIFY(!purchaseColour(red));

        // more than is open is booked as typed, and the row is red again
        book(ui, "JH202603100001", true, 150);
        QCOMPARE(stored("JH202603100001", "已付帐款"), 250.0);
        QVERIFY(purchaseColour(red));
        QVERIFY(ui.messages.isEmpty());
    }

    // A negative payment or receipt, typed with its minus, is booked as typed: the way to take one back.
    void negativeAmountsAreBookedAsTyped_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("want");
        // The figure is added to what is booked already: 30 - 50 = -20 for the purchase and 0 - 50
        // = -50 for the return. Neither is cut off at zero.
        QTest::newRow("payment") << "JH202603100001" << true << "已付帐款" << -20.0;
        QTest::newRow("receipt") << "TH202603100001" << false << "已收帐款" << -50.0;
    }
    void negativeAmountsAreBookedAsTyped() {
        QFETCH(QString, number);
        QFETCH(bool, payment);
        QFETCH(QString, column);
        QFETCH(double, want);
        TestUiScript ui;
        OpenDocumentQuery();
        QVERIFY(headers()->locate("单号", number));
        // QCOMPARE leaves a function by a plain return, which a lambda that returns a result
        // cannot take. modal() accepts one without a result and makes the handler from it.
        ui.onModal["yfysForm"] = modal([] {
            // The typed text replaces what the box holds; without the selection it would be added
            // to it.
            yfysForm->CurrencyEdit1->selectAll();
            QTest::keyClicks(yfysForm->CurrencyEdit1, "-50");
            QCOMPARE(yfysForm->CurrencyEdit1->text(), QString("-50"));
            yfysForm->BitBtn1->click();
        });
        (payment ? djcxForm->BitBtn3 : djcxForm->BitBtn4)->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(stored(number, column), want);
        QCOMPARE(headers()->fieldByName(column).asFloat(), want);
    }

    void partsThatAddUpSettleAtCents() {
        TestUiScript ui;
        OpenDocumentQuery();
        // The opening period covers today only, so tomorrow's purchase must be listed before
        // book() can find it.
        query(today.addDays(1), today.addDays(1));
        book(ui, "JH202603110001", true, 0.1);
        book(ui, "JH202603110001", true, 0.2);
        // stored at cents: exactly what was due, no binary remainder
        QCOMPARE(
            db->scalar("select [已付帐款]=[应付帐款] from [单据汇总] where [单号]='JH202603110001'").toInt(),
            1);
        QVERIFY(DocumentSettled(headers()->fieldByName("应付帐款").asFloat(),
                                headers()->fieldByName("已付帐款").asFloat(), 0, 0));
    }

    void settledAndBooked_data() {
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("settled");
        QTest::newRow("open") << 100.0 << 80.0 << false;
        QTest::newRow("paid") << 100.0 << 100.0 << true;
        // In binary 0.1 + 0.2 gives slightly more than 0.3. Compared at cents both are 0.30, so
        // the document counts as settled.
        QTest::newRow("parts") << 0.3 << 0.1 + 0.2 << true;
        // 10.006 comes to 10.01 at cents, one cent away from 10.00. Paying too much leaves a
        // document unsettled just as paying too little does.
        QTest::newRow("half a cent over") << 10.0 << 10.006 << false;
        QTest::newRow("overpaid") << 100.0 << 250.0 << false;
    }
    void settledAndBooked() {
        QFETCH(double, due);
        QFETCH(double, paid);
        QFETCH(bool, settled);
        QCOMPARE(DocumentSettled(due, paid, 0, 0), settled);
        // The same figures as receivable and received, with nothing payable: the two pairs follow
        // one rule, and a pair of zeros does not stand in the way.
        QCOMPARE(DocumentSettled(0, 0, due, paid), settled);
        QCOMPARE(BookedAmount(0.1, 0.2), 0.3);
        // 1 + 0.125 = 1.125 is exact in binary, so it is a true tie between 1.12 and 1.13, and the
        // even last digit wins.
        QCOMPARE(BookedAmount(1, 0.125), 1.12); // half to even at cents
    }

    void nothingToPayOrReceive_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("message");
        QTest::newRow("pay a transfer") << "DB202603090001" << true << "本项目无需付款！";
        QTest::newRow("pay a loss") << "SY202603100001" << true << "本项目无需付款！";
        // A return is money to receive, so it takes no payment, just as a purchase takes no
        // receipt. Transfers and losses have nothing to pay.
        QTest::newRow("pay a return") << "TH202603100001" << true << "本项目无需付款！";
        QTest::newRow("receive on a purchase") << "JH202603100001" << false << "本项目无需收款！";
    }
    void nothingToPayOrReceive() {
        QFETCH(QString, number);
        QFETCH(bool, payment);
        QFETCH(QString, message);
        TestUiScript ui;
        OpenDocumentQuery();
        // The transfer is dated yesterday and would not be found in the opening period.
        query(today.addDays(-1), today);
        book(ui, number, payment, 5);
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // The refusal comes before the payment window opens, so the 5 prepared by book() is never
        // put in.
        QCOMPARE(ui.modals, QStringList{"djcxForm"});
    }

    void receiptOnAReturn() {
        TestUiScript ui;
        OpenDocumentQuery();
        book(ui, "TH202603100001", false, 15.5);
        QCOMPARE(yfysForm->Label5->text(), QString("40.00"));
        QCOMPARE(yfysForm->Label2->text(), QString("应收帐款："));
        QCOMPARE(yfysForm->windowTitle(), QString("应收账款"));
        QCOMPARE(stored("TH202603100001", "已收帐款"), 15.5);
        // A receipt goes to its own column and leaves the paid figure alone.
        QCOMPARE(stored("TH202603100001", "已付帐款"), 0.0);
        // cancelling books nothing
        ui.onModal["yfysForm"] = [](QDialog *) {
            yfysForm->CurrencyEdit1->setValue(9);
            // The return is still the current row after the first receipt, so the second can start
            // from the button directly. Were the 9 booked in spite of the cancel, the stored
            // figure would be 24.5.
            yfysForm->BitBtn2->click();
            return yfysForm->result();
        };
        djcxForm->BitBtn4->click();
        QCOMPARE(stored("TH202603100001", "已收帐款"), 15.5);
    }

    void aFailedPaymentChangesNothing() {
        TestUiScript ui;
        OpenDocumentQuery();
        QVERIFY(headers()->locate("单号", "JH202603100001"));
        ui.onModal["yfysForm"] = [](QDialog *) {
            yfysForm->CurrencyEdit1->setValue(50);
            // Armed after the amount is set and disarmed right after the click, so the count
            // covers just the statements of the booking and the fault cannot hit the reads that
            // follow.
            faulthook::failAt(2); // the update, after the figure is read again
            yfysForm->BitBtn1->click();
            faulthook::disarm();
            return yfysForm->result();
        };
        djcxForm->BitBtn3->click();
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(stored("JH202603100001", "已付帐款"), 30.0);
        // The transaction that the failed booking opened is closed again; left open, it would take
        // in whatever is written next.
        QCOMPARE(db->connection()->transactionDepth(), 0);
        // The typed amount stays in the box, so the operator can try again without typing it anew.
        QCOMPARE(yfysForm->CurrencyEdit1->value(), 50.0);
    }

    void detailOpensTheViewerOfTheSelectedDocument() {
        TestUiScript ui;
        QString seen;
        // The opener reads the data sets at the moment it is called. What it notes down shows that
        // the header and its own lines are already in place when the viewer opens.
        RegisterWindowOpener("TbsbyForm.view", [&] {
            seen =
                headers()->fieldByName("类型").asString() + ":" + columnTexts(lines(), "货单编号").join(",");
        });
        OpenDocumentQuery();
        QVERIFY(headers()->locate("单号", "SY202603100002"));
        djcxForm->BitBtn2->click();
        // Surplus and loss share one viewer: this surplus is opened under the same key that 报损
        // gives below.
        QCOMPARE(seen, QString("报溢:SY202603100002"));
        QCOMPARE(DocumentViewerKey("进货"), QString("TcgjhForm.view"));
        QCOMPARE(DocumentViewerKey("退货"), QString("TcgthForm.view"));
        QCOMPARE(DocumentViewerKey("调拨"), QString("TkcdbForm.view"));
        QCOMPARE(DocumentViewerKey("报损"), QString("TbsbyForm.view"));
        // A type without a viewer gives an empty key, not an error.
        QCOMPARE(DocumentViewerKey("其它"), QString());
        // no viewer registered for purchases here: nothing happens
        QVERIFY(headers()->locate("单号", "JH202603100001"));
        djcxForm->BitBtn2->click();
        QVERIFY(ui.messages.isEmpty());
        // The registered opener refers to the local variable seen, so it has to be replaced before
        // this test returns.
        RegisterWindowOpener("TbsbyForm.view", {});
        // an empty list does nothing
        query(today.addDays(5), today.addDays(5));
        djcxForm->BitBtn2->click();
        djcxForm->BitBtn3->click();
        QVERIFY(ui.messages.isEmpty());
    }

    void goodsPageByTheMomentLinesWereEntered_data() {
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<QTime>("fromTime");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QTime>("toTime");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("yesterday") << -1 << QTime(0, 0) << -1 << QTime(23, 59, 59) << "全部"
                                   << "" << QStringList{"DB202603090001", "SY202603100001"};
        // Both ends count: the purchase lines of 9:00 and the return of 10:00 are in, the surplus
        // of 11:00 is out.
        QTest::newRow("morning hours")
            << 0 << QTime(9, 0) << 0 << QTime(10, 0) << "全部"
            << "" << QStringList{"JH202603100001", "JH202603100001", "TH202603100001"};
        QTest::newRow("by type") << -1 << QTime(0, 0) << 0 << QTime(23, 59, 59) << "调拨"
                                 << "" << QStringList{"DB202603090001"};
        // The name is trimmed and matched in part, so 苹果 finds 苹果汁: one line of the purchase and
        // the one of the loss.
        QTest::newRow("by name") << -1 << QTime(0, 0) << 0 << QTime(23, 59, 59) << "全部"
                                 << " 苹果 " << QStringList{"JH202603100001", "SY202603100001"};
        // The one loss is of 苹果汁, so asking for 橙 as well leaves nothing.
        QTest::newRow("type and name") << -1 << QTime(0, 0) << 0 << QTime(23, 59, 59) << "报损"
                                       << "橙" << QStringList{};
    }
    void goodsPageByTheMomentLinesWereEntered() {
        QFETCH(int, fromDay);
        QFETCH(QTime, fromTime);
        QFETCH(int, toDay);
        QFETCH(QTime, toTime);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QStringList, documents);
        TestUiScript ui;
        OpenDocumentQuery();
        djcxForm->DateEdit3->setDate(today.addDays(fromDay));
        djcxForm->MaskEdit1->setTime(fromTime);
        djcxForm->DateEdit4->setDate(today.addDays(toDay));
        djcxForm->MaskEdit2->setTime(toTime);
        djcxForm->Edit2->setText(name);
        {
            // The type is set with the signals blocked, so that setting it cannot start anything;
            // the block ends before the button runs the query.
            const QSignalBlocker b(djcxForm->ComboBox2);
            djcxForm->ComboBox2->setCurrentText(type);
        }
        djcxForm->BitBtn7->click();
        QCOMPARE(columnTexts(goods(), "货单编号"), documents);
        // The header shown is that of the first line found, and with no lines it is empty rather
        // than left over from the query before.
        QCOMPARE(columnTexts(document(), "单号"),
                 documents.isEmpty() ? QStringList{} : QStringList{documents.first()});
        QCOMPARE(document()->fieldCount(), 12);
    }

    void documentFollowsTheCurrentLineByKeyboard() {
        TestUiScript ui;
        OpenDocumentQuery();
        djcxForm->PageControl1->setCurrentIndex(1);
        djcxForm->DBGrid3->setFocus();
        // Today's lines run by document number: purchase, purchase, surplus, return. The surplus
        // of 11:00 stands before the return of 10:00, so the last row is the return and Up leads
        // to the surplus.
        QTest::keyClick(djcxForm->DBGrid3, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(columnTexts(document(), "单号"), QStringList{"TH202603100001"});
        QTest::keyClick(djcxForm->DBGrid3, Qt::Key_Up);
        QCOMPARE(columnTexts(document(), "单号"), QStringList{"SY202603100002"});
    }

    void reportsPrintTheListedRowsWithTheirTotals() {
        TestUiScript ui;
        OpenDocumentQuery();
        query(today.addDays(-1), today.addDays(1), "进货");
        djcxForm->BitBtn6->click();
        RenderedReport r = djhzreportForm->Prepare();
        QCOMPARE(r.title, QString("单据信息表"));
        QCOMPARE(r.paper.left, 5.0);
        // contains() on a list compares whole texts. The blanks after the print time therefore
        // belong to the expected text, and 30 is not found inside a longer one.
        QStringList t = r.texts(0);
        QVERIFY(t.contains("单据信息报表"));
        QVERIFY(t.contains("查询日期：2026-03-09 至 2026-03-11"));
        QVERIFY(t.contains("打印时间：2026-03-10 15:30:05    "));
        QVERIFY(t.contains("JH202603110001"));
        QVERIFY(!t.contains("TH202603100001"));
        // 100 + 0.3, printed without trailing zeros.
        QVERIFY(t.contains("100.3")); // payable of the two purchases
        QVERIFY(t.contains("30"));

        // The first day and the name are changed while the last day stays at today from the
        // opening. The heading of the goods report must show the period of this page, not the one
        // queried for the headers.
        djcxForm->DateEdit3->setDate(today.addDays(-1));
        djcxForm->Edit2->setText("橙");
        djcxForm->BitBtn7->click();
        djcxForm->BitBtn9->click();
        r = djmxreportForm->Prepare();
        QCOMPARE(r.paper.left, 9.0);
        t = r.texts(0);
        QVERIFY(t.contains("商品明细查询报表"));
        QVERIFY(t.contains("查询日期：2026-03-09 至 2026-03-10"));
        QVERIFY(t.contains("发生时间"));
        QVERIFY(t.contains("合计栏："));
        QVERIFY(t.contains("14")); // 6 + 2 + 1 + 5 of 橙汁
        QVERIFY(!t.contains("苹果汁"));
    }
};

// Q_OBJECT stands in a source file here, so the generated code is included below, after the class
// it refers to.
QTEST_MAIN(TestDocQuery)
#include "tst_docquery.moc"
