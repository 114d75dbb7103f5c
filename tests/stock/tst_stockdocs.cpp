#include "platform/db/faulthook.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/format.h"
#include "stock/stockdoc.h"
#include "tests/stock/tst_stockfixture.h"
#include "tests/support/allornothing.h"

#include <QDir>
#include <QPdfWriter>

// The four document windows and the posting behind them: numbers, the header, the lines, the stock
// of each warehouse, the amounts, the refusals, the read-only view and the printed document.
class TestStockDocs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Every name other than the first three ends at the loss window, so a misspelt name in a data
    // row would test that window instead of failing.
    static TStockDocForm *window(const QString &name) {
        if (name == "cgjh") return cgjhForm;
        if (name == "cgth") return cgthForm;
        if (name == "kcdb") return kcdbForm;
        return bsbyForm;
    }
    // The windows use the same object names for the same tasks, BitBtn1 to add a line and BitBtn5
    // to save, which lets one test body serve all four through their base class.
    static QPushButton *addButton(TStockDocForm *w) { return w->findChild<QPushButton *>("BitBtn1"); }
    static QPushButton *saveButton(TStockDocForm *w) { return w->findChild<QPushButton *>("BitBtn5"); }
    // Ordered by rowid, so the expected lists also fix the order in which new stock rows are
    // written.
    QStringList stock() {
        return StockRows(*db, "select [项目编码],[仓库名称],[数量] from [商品库存] order by rowid");
    }
    QStringList totals() {
        return StockRows(*db, "select [项目编码],[当前库存],[销售总数] from [商品信息] order by [项目编码]");
    }
    // Tests cut fields out of these texts by position, counted from 0: 1 is the number, 2 the
    // type, 3 the partner, 5 the payable and 6 the paid amount. A column added in the middle would
    // shift them.
    QStringList headers() {
        return StockRows(*db,
                         "select [日期],[单号],[类型],[单位名称],[经手员工],[应付帐款],[已付帐款],[应收帐款],"
                         "[已收帐款],[记录人],[登记时间],[备注] from [单据汇总] order by rowid");
    }
    // The partner's name is field 9 here, not 3 as in headers().
    QStringList lines() {
        return StockRows(*db,
                         "select [货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],[金额],"
                         "[时间],[单位名称] from [单据明细] order by rowid");
    }
    // A table name cannot be bound as a parameter, so it is put into the statement as text; the
    // callers pass fixed names. Loss and overflow share one table, while each other kind has its
    // own.
    QStringList counters(const QString &table) {
        return StockRows(*db,
                         QStringLiteral("select [开单日期],[单据号] from [%1] order by rowid").arg(table));
    }
    // A purchase window opened as the goods window opens it, with A 10 and B 5 at their costs.
    void purchaseWithTwoLines(TestUiScript &ui) {
        // The lines come to 10 x 2.5 + 5 x 4 = 45, the payable amount that later checks expect. A
        // failed comparison in here leaves only this helper, and the calling test carries on.
        cgjhForm->prepareNew();
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "10"}, {"B", "5"}});
        QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 2);
    }

private Q_SLOTS:
    void initTestCase() { MakeStockForms(); }
    void init() {
        clock_control::setFixed(kStockNow);
        db = std::make_unique<TestDatabase>();
        FillStockCatalogue(*db);
        LoginForm->czry = "超级用户";
    }
    // Closes the windows while their database still exists, because a test that fails halfway
    // leaves its window as it was.
    void cleanup() {
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (TStockDocForm *w : {(TStockDocForm *)cgjhForm, (TStockDocForm *)cgthForm,
                                 (TStockDocForm *)kcdbForm, (TStockDocForm *)bsbyForm})
            w->reject();
        // An armed fault would otherwise strike in the next test, which does not expect it.
        faulthook::disarm();
        db.reset();
        clock_control::release();
    }

    // Amounts are rounded to cents with ties going to the even digit. 0.125 and 0.375 are exact in
    // binary and therefore real ties, giving 0.12 and 0.38. 1.15 has no exact binary form and must
    // still come out as 1.15.
    void lineAmount_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::newRow("3.35 x 3") << 3.35 << 3.0 << 10.05;
        QTest::newRow("tie to even, down") << 0.125 << 1.0 << 0.12;
        QTest::newRow("tie to even, up") << 0.375 << 1.0 << 0.38;
        QTest::newRow("fraction of a unit") << 2.5 << 0.5 << 1.25;
        QTest::newRow("negative quantity") << 5.0 << -2.0 << -10.0;
        QTest::newRow("zero price") << 0.0 << 7.0 << 0.0;
        QTest::newRow("1.15 x 1") << 1.15 << 1.0 << 1.15;
    }
    void lineAmount() {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        // Compared as text with two decimals and again through Cents, not as raw doubles, whose
        // last bits may differ for the same amount.
        QCOMPARE(FormatFloat("0.00", LineAmount(price, quantity)), FormatFloat("0.00", amount));
        QCOMPARE(Cents(LineAmount(price, quantity)), Cents(amount));
    }

    // Each kind posted from its window: the counter row, the header, the lines and the stock.
    void postEachKind_data() {
        QTest::addColumn<QString>("form");
        // For the transfer this is the index of the receiving warehouse; the purchase does not use
        // it.
        QTest::addColumn<int>("choice"); // warehouse box index (return), type index (loss window)
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<QStringList>("totals");
        // The parts that the expected headers share. The tail holds the recorder, the time of
        // saving and the start of the remark, to which each kind adds its warehouse after a
        // semicolon.
        const QString day = "2026-03-10 00:00:00|";
        const QString tail = "|超级用户|2026-03-10 10:00:00|月初";
        // A rises from 50 to 60 in the main warehouse and from 100 to 110 in total. B had no stock
        // row, so posting creates one with 5.
        QTest::newRow("purchase into the main warehouse")
            << "cgjh" << 0 << "进货单号"
            << day + "JH202603100001|进货|普通供货商|超级用户|45|45|0|0" + tail + ";进货仓库:主仓库"
            << QStringList{"A|主仓库|60", "A|二号仓|50", "B|主仓库|5"}
            << QStringList{"A|110|0", "B|5|0", "C|0|0"};
        // The 45 stands in the two receivable fields instead of the payable ones. B has nothing in
        // the second warehouse and the return still goes through, leaving a new row with -5.
        QTest::newRow("return from the second warehouse")
            << "cgth" << 1 << "退货单号"
            << day + "TH202603100001|退货|普通供货商|超级用户|0|0|45|45" + tail + ";退货仓库:二号仓"
            << QStringList{"A|主仓库|50", "A|二号仓|40", "B|二号仓|-5"}
            << QStringList{"A|90|0", "B|-5|0", "C|0|0"};
        // Both warehouses change but the totals do not: A moves 10 from one to the other, and B
        // ends with 5 and -5, which add up to 0.
        QTest::newRow("transfer from main into second")
            << "kcdb" << 1 << "调拨单号"
            << day + "DB202603100001|调拨|本单位|超级用户|0|0|0|0" + tail + ";从主仓库调入二号仓"
            // the receiving row is written before the giving row
            << QStringList{"A|主仓库|40", "A|二号仓|60", "B|二号仓|5", "B|主仓库|-5"}
            << QStringList{"A|100|0", "B|0|0", "C|0|0"};
        // The type index alone decides the sign: loss takes the quantities off the main warehouse,
        // and overflow in the next row adds the same quantities to it.
        QTest::newRow("loss") << "bsby" << 0 << "损溢单号"
                              << day + "SY202603100001|报损|本单位|超级用户|0|0|0|0" + tail +
                                     ";报损仓库:主仓库"
                              << QStringList{"A|主仓库|40", "A|二号仓|50", "B|主仓库|-5"}
                              << QStringList{"A|90|0", "B|-5|0", "C|0|0"};
        QTest::newRow("overflow") << "bsby" << 1 << "损溢单号"
                                  << day + "SY202603100001|报溢|本单位|超级用户|0|0|0|0" + tail +
                                         ";报溢仓库:主仓库"
                                  << QStringList{"A|主仓库|60", "A|二号仓|50", "B|主仓库|5"}
                                  << QStringList{"A|110|0", "B|5|0", "C|0|0"};
    }
    void postEachKind() {
        QFETCH(QString, form);
        QFETCH(int, choice);
        QFETCH(QString, counter);
        QFETCH(QString, header);
        QFETCH(QStringList, stock);
        QFETCH(QStringList, totals);
        TestUiScript ui;
        TStockDocForm *w = window(form);
        w->prepareNew();
        if (form == "cgth") cgthForm->ComboBox1->setCurrentIndex(choice);
        if (form == "kcdb") kcdbForm->ComboBox1->setCurrentIndex(choice);
        if (form == "bsby") bsbyForm->ComboBox1->setCurrentIndex(choice);
        // The blanks around the remark must be gone in the stored header.
        w->findChild<QLineEdit *>("Edit2")->setText(" 月初 ");
        // The lines are picked at 09:59 and the document is saved at 10:00, so the two stored
        // times can be told apart.
        clock_control::advance(-60);
        PickLines(ui, w, addButton(w), {{"A", "10"}, {"B", "5"}});
        clock_control::advance(60);
        // Forgets the messages from picking, so that the question asked on saving is the only one
        // left to compare.
        ui.clear();
        saveButton(w)->click();

        const QString number = header.section('|', 1, 1);
        QCOMPARE(ui.texts(), QStringList{StockDocInfo(w->kind()).question});
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(counters(counter), QStringList{"2026-03-10 00:00:00|" + number});
        QCOMPARE(headers(), QStringList{header});
        const QString type = header.section('|', 2, 2), partner = header.section('|', 3, 3);
        // each line keeps the moment it was chosen, not the document's date
        QCOMPARE(lines(),
                 QStringList({number + "|" + type + "|A|矿泉水|瓶|2.5|10|25|2026-03-10 09:59:00|" + partner,
                              number + "|" + type + "|B|咖啡豆|瓶|4|5|20|2026-03-10 09:59:00|" + partner}));
        // The fetched variable hides the method of the same name, hence this->.
        QCOMPARE(this->stock(), stock);
        QCOMPARE(this->totals(), totals);
        // the scratch lines stay for the next opening to empty
        QCOMPARE(db->scalar("select count(*) from [临时货单]").toInt(), 2);
        // Saving closes the dataset although its rows remain in the table.
        QVERIFY(!norviDMForm->ADODS_tmphd->isActive());
    }

    // The same item twice and a negative line: each line moves the stock once, with its own sign.
    void repeatedAndNegativeLines() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "3"}, {"A", "4"}, {"B", "-2"}});
        cgjhForm->BitBtn5->click();
        QCOMPARE(cgjhForm->result(), int(QDialog::Accepted));
        QCOMPARE(lines().size(), 3);
        // A goes from 50 to 57 through two separate lines of 3 and 4, and the -2 of B is taken off
        // even though this is a purchase.
        QCOMPARE(stock(), QStringList({"A|主仓库|57", "A|二号仓|50", "B|主仓库|-2"}));
        QCOMPARE(totals(), QStringList({"A|107|0", "B|-2|0", "C|0|0"}));
        // 3 x 2.5 + 4 x 2.5 - 2 x 4 = 9.5, so a negative line lowers the payable as well.
        QCOMPARE(headers().value(0).section('|', 5, 6), QString("9.5|9.5"));
    }

    // The window's amounts: the paid amount follows the payable until the operator types another,
    // and both are stored at cents.
    void payableAndPaid() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "5"}, {"B", "1.875"}}); // 12.50 and 7.50
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("20.00"));
        QCOMPARE(cgjhForm->CurrencyEdit2->text(), QString("20.00"));
        // Stands for an amount typed by the operator, which breaks the tie to the payable of
        // 20.00.
        cgjhForm->CurrencyEdit2->setValue(15);

        // deleting the 7.50 line lowers the payable and puts the paid amount back to it
        norviDMForm->ADODS_tmphd->last();
        // Refuses the first deletion, which must keep both lines. The second click finds no
        // scripted answer left and goes through.
        ui.answers = {false};
        cgjhForm->BitBtn3->click();
        QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 2);
        QCOMPARE(ui.messages.last().text, QString("确定删除本记录吗？"));
        QCOMPARE(ui.messages.last().caption, QString("删除"));
        cgjhForm->BitBtn3->click();
        QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 1);
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("12.50"));
        QCOMPARE(cgjhForm->CurrencyEdit2->text(), QString("12.50"));

        // amounts whose binary sum carries noise land at cents
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "1", 0.1}, {"A", "1", 0.2}});
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("12.80"));
        cgjhForm->CurrencyEdit2->setValue(0.3);
        cgjhForm->BitBtn5->click();
        QCOMPARE(cgjhForm->result(), int(QDialog::Accepted));
        // The comparison is made inside the database on the stored numbers, so even a tiny
        // remainder would give 0 instead of 1.
        QCOMPARE(db->scalar("select [应付帐款]=12.8 and [已付帐款]=0.3 from [单据汇总]").toInt(), 1);
    }

    // A paid amount typed with its minus is stored as typed.
    void negativePaidIsStoredAsTyped() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "2"}});
        cgjhForm->CurrencyEdit2->selectAll();
        QTest::keyClicks(cgjhForm->CurrencyEdit2, "-5");
        QCOMPARE(cgjhForm->CurrencyEdit2->text(), QString("-5"));
        cgjhForm->BitBtn5->click();
        QCOMPARE(cgjhForm->result(), int(QDialog::Accepted));
        QCOMPARE(db->scalar("select [应付帐款]||'|'||[已付帐款] from [单据汇总]").toString(),
                 QString("5.0|-5.0"));
    }

    // The transfer row has a line but no receiving warehouse, since a new transfer opens with that
    // box blank. The other two rows have an empty document.
    void refusals_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("message");
        QTest::newRow("transfer without a receiving warehouse") << "kcdb" << true << "调入仓库不能为空！";
        QTest::newRow("purchase without lines") << "cgjh" << false << "货单内容不能为空！";
        QTest::newRow("loss without lines") << "bsby" << false << "货单内容不能为空！";
    }
    void refusals() {
        QFETCH(QString, form);
        QFETCH(bool, withLines);
        QFETCH(QString, message);
        TestUiScript ui;
        TStockDocForm *w = window(form);
        w->prepareNew();
        // The window must be showing beforehand, or the later check that the refusal left it open
        // would mean nothing.
        w->show();
        if (withLines) PickLines(ui, w, addButton(w), {{"A", "1"}});
        ui.clear();
        const QString before = DatabaseDump(db->connection());
        saveButton(w)->click();
        // The refusal is the only message, so the checks come before the question whether to save.
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(w->isVisible());
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The focus lands on the box that has to be filled in. focusWidget() can tell this even
        // when the window is not the active one.
        if (form == "kcdb") QCOMPARE(kcdbForm->focusWidget(), (QWidget *)kcdbForm->ComboBox1);
        w->hide();
    }

    void cancelledQuestionWritesNothing() {
        TestUiScript ui;
        purchaseWithTwoLines(ui);
        cgjhForm->show();
        // A dump of the database, taken after the lines were picked, so that any write made by the
        // declined save would show.
        const QString before = DatabaseDump(db->connection());
        ui.clear();
        ui.answers = {false};
        cgjhForm->BitBtn5->click();
        QCOMPARE(ui.texts(), QStringList{"确定保存进货单吗？"});
        QVERIFY(cgjhForm->isVisible());
        QCOMPARE(DatabaseDump(db->connection()), before);
        cgjhForm->hide();
    }

    // A back-dated document counts among its own day's numbers and carries that day's digits, so it
    // never repeats a number issued today; loss and overflow share one sequence.
    void numbersFollowTheDocumentDate() {
        // One number is already used for the 10th and two for the 9th, so the next ones are 0002
        // and 0003 respectively.
        db->exec("insert into [进货单号] values ('2026-03-10 00:00:00','JH202603100001'),"
                 "('2026-03-09 00:00:00','JH202603090001'),('2026-03-09 00:00:00','JH202603090002')");
        TestUiScript ui;
        purchaseWithTwoLines(ui);
        QCOMPARE(cgjhForm->Label3->text(), QString("JH202603100002"));
        cgjhForm->DateEdit1->setDate(QDate(2026, 3, 9));
        cgjhForm->BitBtn5->click();
        QCOMPARE(headers().value(0).section('|', 0, 1), QString("2026-03-09 00:00:00|JH202603090003"));
        QCOMPARE(counters("进货单号").last(), QString("2026-03-09 00:00:00|JH202603090003"));

        purchaseWithTwoLines(ui);
        // Still 0002: the back-dated purchase took its number from the 9th and used none of
        // today's.
        QCOMPARE(cgjhForm->Label3->text(), QString("JH202603100002"));
        cgjhForm->BitBtn5->click();
        QCOMPARE(headers().value(1).section('|', 0, 1), QString("2026-03-10 00:00:00|JH202603100002"));

        for (int type : {0, 1}) {
            bsbyForm->prepareNew();
            bsbyForm->ComboBox1->setCurrentIndex(type);
            PickLines(ui, bsbyForm, bsbyForm->BitBtn1, {{"A", "1"}});
            bsbyForm->BitBtn5->click();
        }
        QCOMPARE(counters("损溢单号"),
                 QStringList({"2026-03-10 00:00:00|SY202603100001", "2026-03-10 00:00:00|SY202603100002"}));
        // Index 3 is the fourth header, after two purchases and the loss, and carries the second
        // number of the shared sequence.
        QCOMPARE(headers().value(3).section('|', 1, 2), QString("SY202603100002|报溢"));
    }

    void numbersUsedUp() {
        // 9999 is the last number that four digits can hold for a day.
        db->exec("insert into [调拨单号] values ('2026-03-10 00:00:00','DB202603109999')");
        TestUiScript ui;
        kcdbForm->prepareNew();
        // With no number left the window still opens, only its number label stays blank.
        QCOMPARE(kcdbForm->Label3->text(), QString());
        kcdbForm->ComboBox1->setCurrentIndex(1);
        PickLines(ui, kcdbForm, kcdbForm->BitBtn1, {{"A", "1"}});
        ui.clear();
        const QString before = DatabaseDump(db->connection());
        kcdbForm->BitBtn5->click();
        // First the question, then the error: the missing number stops the save only after the
        // operator has agreed to it.
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY(ui.messages.last().text.contains("单据号已用完"));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // Reported as a refusal of the program's own and not as a database error.
        QVERIFY(!ui.messages.last().dbError);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QVERIFY(kcdbForm->result() != QDialog::Accepted);
        QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 1);
        // another day still has numbers
        kcdbForm->DateEdit1->setDate(QDate(2026, 3, 11));
        kcdbForm->BitBtn5->click();
        QCOMPARE(headers().value(0).section('|', 1, 1), QString("DB202603110001"));
    }

    // Header, lines, counter row and stock land together or not at all; the window keeps its lines.
    void purchaseAllOrNothing() {
        TestUiScript ui;
        purchaseWithTwoLines(ui);
        cgjhForm->Edit2->setText("补货");
        // Differs from the payable of 45, so a failed run that put the paid amount back would be
        // noticed.
        cgjhForm->CurrencyEdit2->setValue(30);
        int failures = 0;
        // The block runs repeatedly, with failed runs before the one that completes. Each run
        // presses save on the same window, which works only if a failure leaves window and lines
        // ready for another attempt.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            ui.clear();
            cgjhForm->BitBtn5->click();
            if (cgjhForm->result() != QDialog::Accepted) {
                ++failures;
                // what the operator typed is still there for saving again
                QVERIFY(norviDMForm->ADODS_tmphd->isActive());
                QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 2);
                QCOMPARE(cgjhForm->Edit2->text(), QString("补货"));
                QCOMPARE(cgjhForm->CurrencyEdit2->text(), QString("30.00"));
            }
        });
        // Several separate points of the posting must have failed, otherwise the test would have
        // proved little.
        QVERIFY(failures > 5);
        // the completed run got the number a failed run would have had
        QCOMPARE(headers(),
                 QStringList{"2026-03-10 00:00:00|JH202603100001|进货|普通供货商|超级用户|45|30|0|0|超级用户|"
                             "2026-03-10 10:00:00|补货;进货仓库:主仓库"});
        QCOMPARE(lines().size(), 2);
        // The stock moved once, by the completed run, however many runs failed before it.
        QCOMPARE(stock(), QStringList({"A|主仓库|60", "A|二号仓|50", "B|主仓库|5"}));
    }

    void transferAllOrNothing() {
        TestUiScript ui;
        kcdbForm->prepareNew();
        kcdbForm->ComboBox1->setCurrentIndex(1);
        PickLines(ui, kcdbForm, kcdbForm->BitBtn1, {{"A", "10"}, {"B", "5"}});
        // The block tells a failed run by result(), so the window starts from Rejected and cannot
        // pass on an acceptance from earlier.
        kcdbForm->setResult(QDialog::Rejected);
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            kcdbForm->BitBtn5->click();
            if (kcdbForm->result() != QDialog::Accepted) {
                QCOMPARE(norviDMForm->ADODS_tmphd->recordCount(), 2);
                QCOMPARE(kcdbForm->ComboBox1->currentText(), QString("二号仓"));
            }
        });
        QCOMPARE(stock(), QStringList({"A|主仓库|40", "A|二号仓|60", "B|二号仓|5", "B|主仓库|-5"}));
        QCOMPARE(totals(), QStringList({"A|100|0", "B|0|0", "C|0|0"}));
    }

    // A stored document shown again read-only, from the header row the document query selected.
    void viewStored_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("title");
        // The overflow row also shows that the title follows the stored type, as a new window of
        // that kind starts out as a loss.
        QTest::newRow("purchase") << "cgjh" << 0 << "采购进货";
        QTest::newRow("return") << "cgth" << 0 << "采购退货";
        QTest::newRow("transfer") << "kcdb" << 1 << "库存调拨";
        QTest::newRow("overflow") << "bsby" << 1 << "商品报溢";
    }
    void viewStored() {
        QFETCH(QString, form);
        QFETCH(int, choice);
        QFETCH(QString, title);
        TestUiScript ui;
        TStockDocForm *w = window(form);
        w->prepareNew();
        if (form == "kcdb") kcdbForm->ComboBox1->setCurrentIndex(choice);
        if (form == "bsby") bsbyForm->ComboBox1->setCurrentIndex(choice);
        // Picked with B first, so that the order A, B in the view can only come from sorting by
        // goods code.
        PickLines(ui, w, addButton(w), {{"B", "5"}, {"A", "10"}});
        // The paid amounts differ from the total of 45, which shows that the view reads them from
        // the header and does not work them out again.
        if (form == "cgjh") cgjhForm->CurrencyEdit2->setValue(15);
        if (form == "cgth") cgthForm->CurrencyEdit2->setValue(12.5);
        w->findChild<QLineEdit *>("Edit2")->setText("备注");
        // The box for the handling employee is ComboBox2 in the purchase and return windows and
        // ComboBox3 in the other two. It is emptied here, so the name seen later must come from
        // the stored header.
        w->findChild<QComboBox *>(form == "cgjh" || form == "cgth" ? "ComboBox2" : "ComboBox3")
            ->setCurrentIndex(-1);
        saveButton(w)->click();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // Sets a handler and a date that the window never held, so leftovers on the window cannot
        // pass for stored values.
        db->exec("update [单据汇总] set [经手员工]='超级用户', [日期]='2026-03-08 00:00:00'");
        // the next new document of any window empties the scratch lines
        cgjhForm->prepareNew();
        cgjhForm->reject();

        Dataset header(db->connection());
        header.setSql("select * from [单据汇总]");
        header.open();
        const QString number = header.fieldByName("单号").asString();
        const QString remark = header.fieldByName("备注").asString();
        ui.clear();
        // These checks run while the view is open, the moment at which its fields and lines are
        // filled.
        ui.onModal[w->objectName()] = modal([&] {
            QCOMPARE(w->findChild<QLabel *>("Label1")->text(), title);
            QCOMPARE(w->findChild<QLabel *>("Label3")->text(), number);
            QCOMPARE(w->findChild<QLineEdit *>("Edit2")->text(), remark);
            QCOMPARE(w->findChild<DateEdit *>("DateEdit1")->date(), QDate(2026, 3, 8));
            for (const char *b : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"})
                QVERIFY2(!w->findChild<QPushButton *>(b)->isEnabled(), b);
            QVERIFY(w->findChild<QPushButton *>("BitBtn6")->isEnabled());
            const QString handlerBox = form == "cgjh" || form == "cgth" ? "ComboBox2" : "ComboBox3";
            QCOMPARE(w->findChild<QComboBox *>(handlerBox)->currentText(), QString("超级用户"));
            if (form == "cgjh") {
                QCOMPARE(cgjhForm->Edit1->text(), QString("普通供货商"));
                QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("45.00"));
                QCOMPARE(cgjhForm->CurrencyEdit2->text(), QString("15.00"));
            }
            if (form == "cgth") {
                QCOMPARE(cgthForm->CurrencyEdit1->text(), QString("45.00"));
                QCOMPARE(cgthForm->CurrencyEdit2->text(), QString("12.50"));
            }
            if (form == "bsby") QCOMPARE(bsbyForm->ComboBox1->currentText(), QString("报溢"));
            // the stored lines, by goods code
            Dataset *l = norviDMForm->ADODS_tmphd;
            QCOMPARE(l->recordCount(), 2);
            QCOMPARE(l->value(0, 0).toString(), QString("A"));
            // Column 4 is the quantity and column 5 the amount: 10 of A, and 5 x 4 = 20 for B.
            QCOMPARE(l->value(0, 4).toDouble(), 10.0);
            QCOMPARE(l->value(1, 0).toString(), QString("B"));
            QCOMPARE(l->value(1, 5).toDouble(), 20.0);
            // a double click or a pressed button changes nothing in a stored document
            const QString before = DatabaseDump(db->connection());
            emit w->findChild<DBGrid *>("DBGrid1")->dblClick();
            // The slots are called directly because click() does nothing on a disabled button, so
            // they have to hold back by themselves.
            w->BitBtn5Click();
            w->BitBtn3Click();
            QCOMPARE(DatabaseDump(db->connection()), before);
        });
        QVERIFY(ShowStoredStockDocument(&header));
        QCOMPARE(ui.modals, QStringList{w->objectName()});
        QVERIFY(ui.messages.isEmpty());
    }

    // The view's lines replace the scratch lines together or not at all.
    void viewAllOrNothing() {
        TestUiScript ui;
        purchaseWithTwoLines(ui);
        cgjhForm->BitBtn5->click();
        bsbyForm->prepareNew();
        // Puts a line of another document into the scratch table, which a failed view must leave
        // in place.
        PickLines(ui, bsbyForm, bsbyForm->BitBtn1, {{"B", "7"}});
        Dataset header(db->connection());
        header.setSql("select * from [单据汇总]");
        header.open();
        // The header stays on the same row through all runs; the completed one replaces B 7 with
        // the purchase's lines.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { ShowStoredStockDocument(&header); });
        QCOMPARE(StockRows(*db, "select [项目编码],[数量] from [临时货单] order by rowid"),
                 QStringList({"A|10", "B|5"}));
    }

    // Two ways of having nothing to show: a type that belongs to none of the four windows, and a
    // header query without rows. Both return false and open no window.
    void viewUnknownTypeShowsNothing() {
        TestUiScript ui;
        db->exec("insert into [单据汇总] ([单号],[类型]) values ('X1','盘点')");
        Dataset header(db->connection());
        header.setSql("select * from [单据汇总]");
        header.open();
        QVERIFY(!ShowStoredStockDocument(&header));
        header.setSql("select * from [单据汇总] where 0");
        header.open();
        QVERIFY(!ShowStoredStockDocument(&header));
        QVERIFY(ui.modals.isEmpty());
    }

    // Opening a new document resets the window completely.
    void openingResets() {
        TestUiScript ui;
        db->exec("insert into [操作人员] ([操作人员],[操作密码]) values ('李四','')");
        // With another operator logged in, the handler box must follow the login and not keep its
        // earlier name.
        LoginForm->czry = "李四";
        bsbyForm->prepareNew();
        bsbyForm->ComboBox1->setCurrentIndex(1);
        bsbyForm->Edit2->setText("x");
        PickLines(ui, bsbyForm, bsbyForm->BitBtn1, {{"A", "1"}});
        // A day later, so both the date and the number, which starts again at 0001, have to change
        // on reopening.
        clock_control::setFixed(kStockNow.addDays(1));
        bsbyForm->prepareNew();
        QCOMPARE(bsbyForm->ComboBox1->currentText(), QString("报损"));
        QCOMPARE(bsbyForm->Label1->text(), QString("商品报损"));
        QCOMPARE(bsbyForm->ComboBox2->currentText(), QString("主仓库"));
        QCOMPARE(bsbyForm->ComboBox3->currentText(), QString("李四"));
        QCOMPARE(bsbyForm->Edit2->text(), QString());
        QCOMPARE(bsbyForm->DateEdit1->date(), QDate(2026, 3, 11));
        QCOMPARE(bsbyForm->Label3->text(), QString("SY202603110001"));
        QVERIFY(norviDMForm->ADODS_tmphd->isEmpty());
        QVERIFY(bsbyForm->BitBtn5->isEnabled());

        kcdbForm->prepareNew();
        // No receiving warehouse is preselected; saving is refused until the operator chooses one.
        QCOMPARE(kcdbForm->ComboBox1->currentIndex(), -1);
        QCOMPARE(kcdbForm->ComboBox2->currentText(), QString("主仓库"));
        QCOMPARE(kcdbForm->ComboBox2->count(), 2);
        cgthForm->prepareNew();
        QCOMPARE(cgthForm->Edit1->text(), QString("普通供货商"));
        QCOMPARE(cgthForm->CurrencyEdit1->text(), QString("0.00"));
        QVERIFY(!cgthForm->Panel5->isVisible());
        DBGrid *g = cgthForm->DBGrid1;
        QCOMPARE(g->column(1).width, 140);
        QVERIFY(!g->column(6).visible);
    }

    // The supplier panel of the purchase window.
    void supplierPanel() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        // A child widget counts as visible only while its window is, so the panel checks need the
        // window shown.
        cgjhForm->show();
        QTest::mouseClick(cgjhForm->Edit1, Qt::LeftButton);
        QVERIFY(cgjhForm->Panel5->isVisible());
        QCOMPARE(norviDMForm->ADODS_ghs->recordCount(), 2);
        QVERIFY(!cgjhForm->DBGrid2->column(2).visible); // 联系人
        // BitBtn7 takes the supplier on the current row, then hides the panel and closes the
        // supplier list.
        norviDMForm->ADODS_ghs->locate("单位编号", "001");
        cgjhForm->BitBtn7->click();
        QCOMPARE(cgjhForm->Edit1->text(), QString("鲜品供应"));
        QVERIFY(!cgjhForm->Panel5->isVisible());
        QVERIFY(!norviDMForm->ADODS_ghs->isActive());
        // Opens the panel a second time, by its button instead of the field; BitBtn8 then leaves
        // it with the supplier unchanged.
        cgjhForm->SpeedButton1->click();
        cgjhForm->BitBtn8->click();
        QCOMPARE(cgjhForm->Edit1->text(), QString("鲜品供应"));
        QVERIFY(!cgjhForm->Panel5->isVisible());
        // a purchase stores the chosen supplier on its header and lines
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "1"}});
        cgjhForm->BitBtn5->click();
        QCOMPARE(headers().value(0).section('|', 3, 3), QString("鲜品供应"));
        QCOMPARE(lines().value(0).section('|', 9, 9), QString("鲜品供应"));
        cgjhForm->hide();
    }

    // The printed document: the window's title, date, number and lines with their sums.
    void printedDocument() {
        TestUiScript ui;
        bsbyForm->prepareNew();
        bsbyForm->ComboBox1->setCurrentIndex(1);
        PickLines(ui, bsbyForm, bsbyForm->BitBtn1, {{"A", "10"}, {"B", "2.5"}});
        // The loss window prints through the same report form as the purchase below, so Prepare()
        // returns whichever document was sent to it last.
        bsbyForm->BitBtn4Click();
        const RenderedReport r = cgjhreportForm->Prepare();
        QCOMPARE(r.pageCount(), 1);
        const QStringList t = r.texts(0);
        // The sums are 10 + 2.5 = 12.5 pieces and 25 + 10 = 35 in value. Entries are compared
        // whole, trailing blanks included.
        for (const QString &want :
             {QString("商品报溢单据"), QString("填单日期：2026-03-10"),
              QString("货单编号：SY202603100001    "), QString("项目编码"), QString("矿泉水"),
              QString("合计栏："), QString("12.5"), QString("35"), QString("制 表 人：超级用户"),
              QString("制表时间：2026-03-10 10:00:00    ")})
            QVERIFY2(t.contains(want), qPrintable(want + " in " + t.join(",")));
        QVERIFY(r.findText(0, "商品报溢单据")->font.bold);
        QCOMPARE(r.paper.left, 18.0);

        cgjhForm->prepareNew();
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "10"}, {"B", "5"}, {"A", "0.5", 2.75}});
        cgjhForm->Edit2->setText("月初补货");
        cgjhForm->BitBtn4->click();
        const RenderedReport p = cgjhreportForm->Prepare();
        QVERIFY(p.texts(0).contains("采购进货单据"));
        // The third line is 0.5 x 2.75 = 1.375, rounded to 1.38 before it is added: 25 + 20 + 1.38
        // = 46.38.
        QVERIFY(p.texts(0).contains("46.38"));
        const QString shots = "/tmp/shots/stock-docs";
        QDir().mkpath(shots);
        QPdfWriter pdf(shots + "/cgjh-report.pdf");
        // Sends the prepared pages through a real PDF device, which covers the drawing that the
        // text checks above do not reach.
        QVERIFY(printReport(p, &pdf));
        // Closes the previews still open, so that none outlives this test.
        for (TVaskPreview *v : OpenReportPreviews())
            v->close();
    }
};

QTEST_MAIN(TestStockDocs)
#include "tst_stockdocs.moc"
