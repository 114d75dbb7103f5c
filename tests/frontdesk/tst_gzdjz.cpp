/*
 * Drives the credit-bill list, the checkout window and the mixed-payment window against a database
 * made anew for each test, then checks what the widgets show and what the bill and member rows
 * hold. The forms are created once and reached through globals, so widget state, datasets,
 * operator and clock are shared, and init and cleanup bring them back between tests. A test
 * usually seeds rows through v, opens the list, prepares a settlement there and posts it from
 * checkout. The onModal handlers return at once in most tests, so the windows' buttons are clicked
 * from the test body after the modal call is over.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "core/windowopeners.h"
#include "frontdesk/gzdjz.h"
#include "frontdesk/gzdreport.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/lhjz.h"
#include "frontdesk/syjz.h"
#include "members/hymm.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/clock.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/adjust_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QPdfWriter>
#include <QtTest>
#include <memory>

// The credit bills: the list and its lines, the search, the report, the settlement prepared in
// the checkout window and posted there (singly or mixed), and the right it needs.
class TestCreditBills : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Built on *db, so init replaces it right after making a new database; a test must not keep
    // anything from the previous one.
    std::unique_ptr<CheckoutVenue> v;
    // Short names for the global gzdjzForm and syjzForm, set once in initTestCase. The forms
    // outlive each test, so what one test leaves in a widget is still there in the next unless
    // init, cleanup or the window itself resets it.
    TgzdjzForm *g = nullptr;
    TsyjzForm *f = nullptr;

    // The datasets belong to the shared norviDMForm, not to the window, so they can still be asked
    // about after the window's modal call has returned.
    Dataset *bills() { return norviDMForm->ADODS_gzd; }
    Dataset *lines() { return norviDMForm->ADOQ_jzqdcx; }
    // Reads column 0, which listAndLines pins as 会员编号, in list order. A member with two bills
    // appears twice, so the result checks the sorting as well as the selection.
    QStringList shownMembers() {
        QStringList out;
        for (int r = 0; r < bills()->recordCount(); ++r)
            out << bills()->value(r, 0).toString();
        return out;
    }
    // Opens the window as the main window's 已挂帐单结帐 does; the script only records it.
    void openList(TestUiScript &ui, const QString &key = "TgzdjzForm") {
        // Rejected comes back without anything being clicked, yet the list stays loaded; that lets
        // the tests go on using the window's buttons. The key has to be one registered in
        // initTestCase.
        ui.onModal["gzdjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        QVERIFY(OpenRegisteredWindow(key));
    }
    // Two credit bills of M001 and one of M002, with their lines.
    void threeBills() {
        // Members are seeded with balance, total spent and points: M001 starts at 500, 1000 and
        // 10, M002 at 0, 0 and 7. Later expectations are computed from these, so changing one here
        // shifts the results in several tests.
        v->level("金卡", 0.9, 1);
        v->member("M001", "王小明", "储值卡", 500, 1000, 10, "金卡");
        v->member("M002", "李四", "折扣卡", 0, 0, 7);
        // M002's bill goes in first although M001 sorts before it, so a list in insertion order
        // would fail listAndLines.
        v->creditBill("ZD202612200001", "M002", "李四", 120, 0);
        v->creditLine("ZD202612200001", "T1", "茶", "40.00", "3", 120);
        // The bill amount is before discount: 50.00 x 4 = 200 plus the room fee of 100 gives 300.
        // The coffee line is stored at 180, and the 20 taken off is the bill's discount, so the
        // lines add up to the 280 that is due.
        v->creditBill("ZD202612200002", "M001", "王小明", 300, 20);
        v->creditLine("ZD202612200002", "C1", "咖啡", "50.00", "4", 180);
        v->creditLine("ZD202612200002", "cde345", "房间费", "---", "---", 100);
        v->creditBill("ZD202612200003", "M001", "王小明", 88, 0);
        v->creditLine("ZD202612200003", "C1", "咖啡", "44.00", "2", 88);
        // An already settled bill of a listed member. It must stay out of the list, and it counts
        // as the fourth row of 结帐单 in creditBillSettledLater.
        v->exec("insert into [结帐单] ([帐单号],[会员编号],[结帐状态]) values "
                "('ZD202612190001','M001','已结帐')");
    }

private Q_SLOTS:
    void initTestCase() {
        // QtTest runs this once before the first test. The database made here is replaced by init
        // before any test uses it, while the forms stay for the whole run.
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>();
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        syjzForm = new TsyjzForm;
        jzdreportForm = new TjzdreportForm;
        hymmForm = new ThymmForm;
        lhjzForm = new TlhjzForm;
        gzdjzForm = new TgzdjzForm;
        gzdreportForm = new TgzdreportForm;
        g = gzdjzForm;
        f = syjzForm;
        // openList finds the window by these keys. The plain key and the .query key open the same
        // form, under the titles 挂帐单结帐 and 挂帐单查询.
        RegisterWindowOpener("TgzdjzForm", OpenCreditBills);
        RegisterWindowOpener("TgzdjzForm.query", OpenCreditBillsFromQueries);
        RegisterWindowOpener("TgzdjzForm.refresh", RefreshCreditBills);
        RegisterWindowOpener("TlhjzForm", OpenMixedPayment);
    }
    // Runs before each test function and also before each data row, so a row never sees bills left
    // by the row before it.
    void init() {
        // The old database is destroyed before the new one is constructed; a plain assignment
        // would build the second while the first still existed.
        db.reset();
        db = std::make_unique<TestDatabase>();
        v = std::make_unique<CheckoutVenue>(CheckoutVenue{*db});
        // The clock stands still, so stored times can be compared exactly. The fixed moment is
        // 2026-12-21 20:15:00, as the settlement one day later in creditBillSettledLater shows.
        clock_control::setFixed(CheckoutVenue::now());
        // settlingNeedsItsRight switches to another operator, so the name is set again here, along
        // with the rights the other tests rely on.
        LoginForm->czry = "收银员甲";
        v->right("收银员甲", "已挂帐单结帐");
        v->right("收银员甲", "宾客结帐");
        v->roomType("包间", 200);
        v->table("A1", "包间", "可供");
        // Whole-yuan rounding is off by default, so amounts keep their cents; the tests that need
        // rounding turn it on themselves.
        v->wholeHouse(false);
        f->CheckBox5->setChecked(false);
    }
    // QtTest calls this after a failed test too. A failing check returns from the test at once, so
    // clean-up that later tests depend on belongs here and not at the end of a test body.
    void cleanup() {
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        // The form is not destroyed between tests; closing it ends a search that is still active
        // and closes both lists, as the closing test checks.
        g->FormClose();
        norviDMForm->ADODS_tmpjzd->close();
        clock_control::release();
    }

    void emptyList() {
        TestUiScript ui;
        // Goes through the main window's own handler instead of openList, so the path from the
        // main window to the list is covered as well.
        mainForm->N24Click();
        QCOMPARE(ui.modals, QStringList{"gzdjzForm"});
        QCOMPARE(g->windowTitle(), QString("挂帐单结帐"));
        QVERIFY(bills()->isActive() && bills()->isEmpty());
        QVERIFY(lines()->isActive() && lines()->isEmpty());
        // With no current bill the lines query still runs, with a bill number that matches
        // nothing. The lines dataset is therefore open and empty, not closed.
        QCOMPARE(lines()->param("zdh").toString(), QString("XXXYYYZZZ"));
        QCOMPARE(g->DBGrid2->columnCount(), 12);
        QCOMPARE(g->DBGrid1->columnCount(), 10);
        // Settling with no bill selected does nothing: the list of modals does not grow and no
        // message appears.
        g->SpeedButton2->click();
        QCOMPARE(ui.modals, QStringList{"gzdjzForm"});
        QVERIFY(ui.messages.isEmpty());
    }

    // Only bills on credit are listed, by member; the lines follow the current bill.
    void listAndLines() {
        threeBills();
        TestUiScript ui;
        openList(ui);
        // The settled bill of M001 would make a third M001 here; two show that only bills on
        // credit are selected.
        QCOMPARE(shownMembers(), (QStringList{"M001", "M001", "M002"}));
        QCOMPARE(bills()->fieldNames(),
                 (QStringList{"会员编号", "会员姓名", "帐单号", "餐台号", "已收押金", "消费金额", "优惠金额",
                              "实收金额", "挂帐日期", "结算状态"}));
        // Nothing has been clicked yet: the first bill, ZD202612200002, is current on opening and
        // its two lines are already loaded.
        QCOMPARE(lines()->recordCount(), 2);
        QCOMPARE(g->DBGrid1->column(2).width, 103);
        QCOMPARE(g->DBGrid1->column(8).width, 67);
        QVERIFY(!g->DBGrid2->column(0).visible && !g->DBGrid2->column(2).visible);
        QCOMPARE(g->DBGrid2->column(3).width, 90);
        QCOMPARE(g->DBGrid2->column(9).width, 120);
        // Record 3 is M002's bill with the single tea line. Going back one step lands on record 2,
        // M001's second bill, so the lines are seen to follow a move in either direction.
        bills()->setRecNo(3); // as a click or the arrow keys move the grid
        QCOMPARE(lines()->recordCount(), 1);
        QCOMPARE(lines()->fieldByName("消费项目").asString(), QString("茶"));
        bills()->prior();
        QCOMPARE(lines()->fieldByName("帐单号").asString(), QString("ZD202612200003"));
    }

    // The bill numbers show whole in the grid's font, also a larger one than the program's.
    void billNumbersShowWhole_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("program's font") << 9;
        QTest::newRow("larger font") << 12;
    }
    void billNumbersShowWhole() {
        QFETCH(int, pointSize);
        threeBills();
        QFont font = AppFont();
        font.setPointSize(pointSize);
        // Set before the list is opened, so the widths are worked out with this font from the
        // start.
        g->DBGrid1->setFont(font);
        TestUiScript ui;
        openList(ui);
        const QFontMetrics fm(font);
        // columnWidth is the width in use and may grow with the font, while column(2).width is the
        // set value and has to stay at 103. The 4 leaves some room beside the text.
        QVERIFY(g->DBGrid1->columnWidth(2) >= fm.horizontalAdvance("ZD202612200003") + 4);
        QVERIFY(g->DBGrid1->columnWidth(2) >= 103);
        QCOMPARE(g->DBGrid1->column(2).width, 103);
        // The grid is shared with the later tests, so the default font goes back.
        g->DBGrid1->setFont(QFont());
    }

    // The search keeps the bills whose member number or name holds the text, literally.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("members");
        // M120 matches by its number and M201 by its name, 李12; one search text covers both
        // fields.
        QTest::newRow("12 in a number or a name") << "12" << QStringList{"M120", "M201"};
        QTest::newRow("a quote") << "'" << QStringList{"M300"};
        // Had the star worked as a wildcard, all five members would come back instead of just 王*五.
        // In the same way the percent row expects no match at all.
        QTest::newRow("a star is a star") << "*" << QStringList{"M400"};
        QTest::newRow("a percent sign") << "%" << QStringList{};
        QTest::newRow("trimmed") << "  王  " << QStringList{"M400", "M500"};
        QTest::newRow("empty shows all") << "" << QStringList{"M120", "M201", "M300", "M400", "M500"};
    }
    void search() {
        v->creditBill("ZD1", "M120", "张三", 10, 0);
        v->creditBill("ZD2", "M201", "李12", 20, 0);
        v->creditBill("ZD3", "M300", "O'Brien", 30, 0);
        v->creditBill("ZD4", "M400", "王*五", 40, 0);
        v->creditBill("ZD5", "M500", "王五", 50, 0);
        v->creditLine("ZD5", "T1", "茶", "50", "1", 50);
        TestUiScript ui;
        openList(ui);
        QFETCH(QString, text);
        g->Edit1->setText(text);
        g->SpeedButton1->click();
        // QTEST compares with the data column named in the string; the separate fetch below is
        // needed because the list is also used in an expression.
        QTEST(shownMembers(), "members");
        QFETCH(QStringList, members);
        // A search that leaves no bill has to reset the lines to the number that matches nothing,
        // otherwise the lines of the bill shown before would stay on screen.
        QCOMPARE(lines()->param("zdh").toString(),
                 members.isEmpty() ? QString("XXXYYYZZZ") : bills()->fieldByName("帐单号").asString());
        // 刷新 shows every bill again
        g->SpeedButton3->click();
        // Holds for each row, including the percent row, where the list was empty just before the
        // refresh.
        QCOMPARE(bills()->recordCount(), 5);
        QVERIFY(ui.messages.isEmpty());
    }

    // The list printed after a search holds the filtered bills and their sums.
    void report() {
        threeBills();
        TestUiScript ui;
        openList(ui);
        // Matches the two bills of M001, so 李四's ZD202612200001 must be missing from the printed
        // page.
        g->Edit1->setText("王小明");
        g->SpeedButton1->click();
        g->SpeedButton4->click();
        // Previews stay open until cleanup deletes them, which is why the newest one is taken with
        // last() here and below.
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport r = OpenReportPreviews().last()->report();
        QCOMPARE(r.title, QString("宾客挂帐表"));
        QCOMPARE(r.paper.width, 210.0);
        QCOMPARE(r.paper.left, 11.5);
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("挂  帐  单"));
        QVERIFY(texts.contains("ZD202612200002") && texts.contains("ZD202612200003"));
        QVERIFY(!texts.contains("ZD202612200001"));
        QVERIFY(texts.contains("合计："));
        QVERIFY(texts.contains("388")); // 300 + 88
        QVERIFY(texts.contains("20"));
        QVERIFY(r.findText(0, "2026-12-20 21:00:00"));
        const RenderedItem *bill = r.findText(0, "ZD202612200002");
        // The null check comes first because findText returns a pointer; the width is a
        // floating-point number, hence the small tolerance.
        QVERIFY(bill && qAbs(bill->rect.width() - 26.5) < 0.01);
        // a page to look at
        QPdfWriter pdf(QDir::temp().filePath("credit-bills-report.pdf"));
        QVERIFY(printReport(r, &pdf));
        // printed also when empty
        g->Edit1->setText("nobody");
        g->SpeedButton1->click();
        g->SpeedButton4->click();
        const RenderedReport empty = OpenReportPreviews().last()->report();
        // A search without hits still gives one page with the totals line, so printing an empty
        // list is not an error.
        QCOMPARE(empty.pageCount(), 1);
        QVERIFY(empty.texts(0).contains("合计："));
    }

    // 结帐 fills the checkout window in its settlement mode from the bill, its member and its lines.
    void settlementPreparation_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QString>("memberNo");
        QTest::addColumn<QString>("collect");
        QTest::newRow("300.00 less 20.00, stored value") << 300.0 << false << "M001"
                                                         << "280.00";
        // 300.50 less 20.00 is 280.50, collected as 281.00. Rounding touches the amount to collect
        // only; Label25 is still expected to show 280.50.
        QTest::newRow("280.50 in whole yuan") << 300.5 << true << "M001"
                                              << "281.00";
        QTest::newRow("discount card") << 300.0 << false << "M002"
                                       << "280.00";
        // M404 gets a bill but no member record, which is the state left behind when a member is
        // deleted.
        QTest::newRow("member deleted") << 300.0 << false << "M404"
                                        << "280.00";
    }
    void settlementPreparation() {
        QFETCH(double, amount);
        QFETCH(bool, round);
        QFETCH(QString, memberNo);
        v->wholeHouse(round);
        v->level("金卡", 0.9, 1);
        v->member("M001", "王小明", "储值卡", 500, 0, 10, "金卡");
        v->member("M002", "李四", "折扣卡", 0, 0, 7);
        // The bill carries the name 王小明 in each row, even for M002, whose member record says 李四.
        // The expectations below can thus tell what is taken from the bill and what from the
        // member.
        v->creditBill("ZD9", memberNo, "王小明", amount, 20);
        v->creditLine("ZD9", "C1", "咖啡", "50.00", "4", 180);
        // The coffee is 200 before discount, so the fee makes up the rest of the bill amount: 100
        // for a bill of 300, 100.50 for one of 300.50.
        v->creditLine("ZD9", "cde345", "房间费", "---", "---", amount - 200);
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        // Preparing the settlement must clear this; if the tick survived, the bill would open with
        // an adjustment nobody asked for. The loop further down checks that the four boxes are
        // off.
        f->CheckBox3->setChecked(true); // left over from an earlier checkout
        g->SpeedButton2->click();
        QCOMPARE(ui.modals, (QStringList{"gzdjzForm", "syjzForm"}));
        QVERIFY(ui.messages.isEmpty());
        QFETCH(QString, collect);
        QCOMPARE(f->CurrencyEdit1->text(), collect);
        QCOMPARE(f->windowTitle(), QString("挂帐单结帐"));
        QVERIFY(f->gzjz);
        QCOMPARE(f->Label17->text(), QString("ZD9"));
        QCOMPARE(f->Label18->text(), QString("A1"));
        QCOMPARE(f->Label19->text(), QString("200.00"));
        QCOMPARE(f->Label20->text(), QString::number(amount, 'f', 2));
        QCOMPARE(f->Label25->text(), QString::number(amount - 20, 'f', 2));
        QCOMPARE(f->Label26->text(), QString("0.00"));
        QCOMPARE(f->Label27->text(), QString("20.00"));
        QCOMPARE(f->Edit1->text(), memberNo);
        // The bill already names its member, so the number cannot be edited, and a bill that is on
        // credit cannot be put on credit again.
        QVERIFY(!f->Edit1->isEnabled());
        QVERIFY(!f->CheckBox2->isEnabled());
        for (QCheckBox *b : {f->CheckBox1, f->CheckBox2, f->CheckBox3, f->CheckBox4})
            QVERIFY(!b->isChecked());
        QVERIFY(f->CurrencyEdit1->isEnabled() && f->CurrencyEdit2->isEnabled());
        QCOMPARE(f->Panel9->text(), "结帐区餐台  消费清单  合计：" + QString::number(amount, 'f', 2));
        if (memberNo == "M001") {
            // The name comes from the bill and the card type in brackets from the member record,
            // so M002 shows as 王小明(折扣卡) and a deleted member as 王小明().
            QCOMPARE(f->Label21->text(), QString("王小明(储值卡)"));
            QCOMPARE(f->Label22->text(), QString("金卡"));
            QCOMPARE(f->Label24->text(), QString("0.9"));
            QCOMPARE(f->Label14->text(), QString("扣除储值："));
            QCOMPARE(f->Label23->text(), QString("500.00"));
            // With a stored-value card the payment is filled in with the full amount and locked,
            // as the card pays exactly what is due.
            QCOMPARE(f->CurrencyEdit2->text(), collect);
            QVERIFY(f->CurrencyEdit2->isReadOnly());
        } else if (memberNo == "M002") {
            QCOMPARE(f->Label21->text(), QString("王小明(折扣卡)"));
            QCOMPARE(f->Label24->text(), QString("无"));
            QCOMPARE(f->Label14->text(), QString("宾客支付："));
            QCOMPARE(f->Label23->text(), QString("7"));
            // Nothing has been paid yet, so the difference is the whole amount with a minus sign:
            // 0 less 280.00 shows as -280.00.
            QCOMPARE(f->Label28->text(), "-" + collect);
            QVERIFY(!f->CurrencyEdit2->isReadOnly());
        } else {
            // a member who is gone pays without a card
            QCOMPARE(f->Label21->text(), QString("王小明()"));
            QCOMPARE(f->Label14->text(), QString("宾客支付："));
            QCOMPARE(f->Label8->text(), QString("当前积分："));
            QCOMPARE(f->Label23->text(), QString("无"));
            QCOMPARE(f->CurrencyEdit2->text(), QString("0.00"));
            QCOMPARE(f->Label28->text(), "-" + collect);
            QVERIFY(!f->CurrencyEdit2->isReadOnly());
        }
        // Checkout works on its own list of the bill's lines, read here by column position, so a
        // change in the column order breaks these checks. The room fee keeps its --- as text where
        // the coffee has a number.
        Dataset *w = norviDMForm->ADODS_tmpjzd;
        QCOMPARE(w->recordCount(), 2);
        QCOMPARE(w->value(0, 3).toString(), QString("咖啡"));
        QCOMPARE(w->value(0, 7).toDouble(), 180.0);
        QCOMPARE(w->value(1, 6).toString(), QString("---"));
        QCOMPARE(w->value(0, 9).toString(), QString("2026-12-20 19:10:00"));
    }

    // A stored-value member with a credit bill is deleted (the bill is kept): the bill is settled
    // in cash or mixed, nothing is booked to the missing card and no top-up is offered.
    void memberGoneSettlesWithoutACard_data() {
        QTest::addColumn<bool>("mixed");
        QTest::newRow("cash") << false;
        QTest::newRow("mixed") << true;
    }
    void memberGoneSettlesWithoutACard() {
        QFETCH(bool, mixed);
        v->member("M001", "王小明", "储值卡", 500);
        v->creditBill("ZD9", "M001", "王小明", 90, 0);
        v->creditLine("ZD9", "C1", "咖啡", "45.00", "2", 90);
        // Deleted before the settlement is prepared, so checkout opens without a card;
        // missingCardIsNeverBooked deletes the member afterwards.
        v->exec("delete from [会员信息] where [会员编号]='M001'");
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        ui.onModal["lhjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        QCOMPARE(f->Label14->text(), QString("宾客支付："));
        if (mixed) {
            f->BitBtn2->click();
            QVERIFY(!lhjzForm->CheckBox4->isEnabled());
            // Ticking cash is enough: no amount is typed, yet the bill ends with 90 in cash, so
            // the box takes over the whole remainder.
            lhjzForm->CheckBox1->setChecked(true);
            lhjzForm->BitBtn3->click();
        } else {
            f->CurrencyEdit2->setText("90");
            f->BitBtn1->click();
        }
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill("ZD9");
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        // The same in both rows: a mixed payment with a single means is stored under that means,
        // not as 联合.
        QCOMPARE(b["收款方式"].toString(), QString("现金"));
        QCOMPARE(b["现金"].toDouble(), 90.0);
        QCOMPARE(b["储值卡"].toDouble(), 0.0);
        // No member row is created again and no top-up is written, and the single row in 结帐单 shows
        // that the credit bill was updated in place.
        QCOMPARE(v->count("会员信息"), 0);
        QCOMPARE(v->count("会员充值"), 0);
        QCOMPARE(v->count("结帐单"), 1);
    }

    // A card that went while the window was open pays nothing: refused, nothing written, no
    // top-up for a member who does not exist.
    void missingCardIsNeverBooked() {
        v->member("M001", "王小明", "储值卡", 500);
        v->creditBill("ZD9", "M001", "王小明", 90, 0);
        v->creditLine("ZD9", "C1", "咖啡", "45.00", "2", 90);
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        // Confirms that the settlement was prepared against the card while the member still
        // existed; otherwise the deletion below would test nothing.
        QCOMPARE(f->Label14->text(), QString("扣除储值："));
        v->exec("delete from [会员信息] where [会员编号]='M001'");
        // Taken after the deletion, so the comparison covers only what the click on 结帐 writes.
        const QString before = DatabaseDump(db->connection());
        f->BitBtn1->click();
        // The refusal comes after the confirmation: the member is looked up again when posting,
        // not just when the window is filled.
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "此会员已经不存在，不能用储值卡结帐！"}));
        QCOMPARE(DatabaseDump(db->connection()), before);
        QVERIFY(f->isVisible() || ui.modals.contains("syjzForm"));
    }

    // A bill put on credit at checkout, settled the next day by stored value: the stored bill is
    // updated, the member credited, the list and the lines follow.
    void creditBillSettledLater() {
        threeBills();
        // One point for each full 10 yuan, as the expected points further down show.
        v->points(true, 10);
        v->openBill("KD7", "A1", 0);
        v->exec("update [包间信息] set [餐台状态]='占用'");
        v->line("KD7", "A1", "C1", "咖啡", "20.00", "1.00", "3", 60);
        // 60 for the coffee and 140 to make up the difference give 200, the figure set for the
        // room type in init.
        v->line("KD7", "A1", "abc123", "最低消费补差", "140.00", "1.00", "1", 140);
        TestUiScript ui;
        v->openCheckout("A1");
        v->enterMember("M001");
        // Puts the bill on credit. The balance is still 500 afterwards, because a credit bill
        // takes nothing from the card until it is settled.
        f->CheckBox2->setChecked(true);
        f->BitBtn1->click();
        const QString no = v->bill()["帐单号"].toString();
        QCOMPARE(v->bill()["结帐状态"].toString(), QString("挂帐"));
        QCOMPARE(v->memberValue("储值卡余额"), 500.0);

        // One day on, so that the time of payment can be told from the time the bill was put on
        // credit.
        clock_control::setFixed(CheckoutVenue::now().addDays(1));
        LoginForm->czry = "收银员甲";
        // Drops the messages of the first checkout, so the text check below sees only those of the
        // settlement.
        ui.clear();
        openList(ui);
        QCOMPARE(bills()->recordCount(), 4);
        QVERIFY(bills()->locate("帐单号", no));
        QCOMPARE(lines()->recordCount(), 2);
        // Here the work is done inside the modal call, as a cashier would do it. Returning
        // f->result() hands the list window the outcome the click produced.
        ui.onModal["syjzForm"] = [&](QDialog *) {
            f->Edit2->setText("次日结清");
            f->BitBtn1->click();
            return f->result();
        };
        g->SpeedButton2->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill(no);
        // Worked out from the stored bill and not written as a number; the balance, the total
        // spent and the points are all checked against it.
        const double due = b["消费金额"].toDouble() - b["优惠金额"].toDouble();
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["收款方式"].toString(), QString("储值卡"));
        QCOMPARE(b["储值卡"].toDouble(), due);
        QCOMPARE(b["实收金额"].toDouble(), 0.0);
        QCOMPARE(b["现金"].toDouble(), 0.0);
        QCOMPARE(b["收款时间"].toString(), QString("2026-12-22 20:15:00"));
        QCOMPARE(b["收款人"].toString(), QString("收银员甲"));
        QCOMPARE(b["结帐备注"].toString(), QString("次日结清"));
        QCOMPARE(v->memberValue("储值卡余额"), 500 - due);
        QCOMPARE(v->memberValue("累计消费金额"), 1000 + due);
        // The conversion to int drops the fraction, so a remainder under 10 yuan earns no point.
        QCOMPARE(v->memberValue("当前积分"), 10.0 + int(due / 10));
        // Three credit bills, the settled one from threeBills and the new one. A sixth would mean
        // that settling had inserted a bill instead of updating it; the two lines below must
        // likewise not be doubled.
        QCOMPARE(v->count("结帐单"), 5);
        QCOMPARE(v->scalar("select count(*) from [结帐清单] where [帐单号]=:z", {{"z", no}}).toInt(), 2);
        // the settled bill leaves the list; the lines show the new current bill
        QCOMPARE(bills()->recordCount(), 3);
        QVERIFY(!bills()->locate("帐单号", no));
        QCOMPARE(lines()->param("zdh").toString(), bills()->fieldByName("帐单号").asString());
    }

    // Each statement of a settlement failing in turn leaves everything as it was.
    void settlementIsAllOrNothing() {
        threeBills();
        v->points(true, 10);
        TestUiScript ui;
        openList(ui);
        QVERIFY(bills()->locate("帐单号", "ZD202612200002"));
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        QCOMPARE(f->CurrencyEdit2->text(), QString("280.00"));
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            // Checked at the start of each attempt: a failed posting has to leave the amount in
            // the window, so that the cashier can simply try again.
            QCOMPARE(f->CurrencyEdit2->text(), QString("280.00"));
            f->BitBtn1->click();
        });
        const QVariantMap b = v->bill("ZD202612200002");
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["储值卡"].toDouble(), 280.0);
        // 280 is due: 500 - 280 = 220 in balance, 1000 + 280 = 1280 spent, and 10 + 28 = 38
        // points.
        QCOMPARE(v->memberValue("储值卡余额"), 220.0);
        QCOMPARE(v->memberValue("累计消费金额"), 1280.0);
        QCOMPARE(v->memberValue("当前积分"), 38.0);
        QCOMPARE(bills()->recordCount(), 2);
    }

    // A settlement split over cash and a credit card through 联合结帐.
    void mixedSettlement() {
        threeBills();
        TestUiScript ui;
        openList(ui);
        QVERIFY(bills()->locate("帐单号", "ZD202612200001")); // 李四, a discount card, 120.00
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        ui.onModal["lhjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        f->BitBtn2->click();
        // The settlement mode has to travel from checkout to the mixed window, as either of them
        // can post the bill.
        QVERIFY(lhjzForm->gzjz);
        // 李四 has a discount card, so there is no stored value to pay with.
        QVERIFY(!lhjzForm->CheckBox4->isEnabled());
        lhjzForm->CheckBox1->setChecked(true);
        lhjzForm->CurrencyEdit2->setText("20");
        lhjzForm->CheckBox3->setChecked(true);
        // The box ticked last takes what is still open: 120 less 20 in cash leaves 100.
        QCOMPARE(lhjzForm->CurrencyEdit4->value(), 100.0);
        lhjzForm->Edit1->setText("6222 9");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { lhjzForm->BitBtn3->click(); });
        const QVariantMap b = v->bill("ZD202612200001");
        QCOMPARE(b["结帐状态"].toString(), QString("已结帐"));
        QCOMPARE(b["收款方式"].toString(), QString("联合"));
        QCOMPARE(b["现金"].toDouble(), 20.0);
        // Counts the cash only; the 100 on the credit card is kept in its own column.
        QCOMPARE(b["实收金额"].toDouble(), 20.0);
        QCOMPARE(b["信用卡"].toDouble(), 100.0);
        QCOMPARE(b["信用卡号"].toString(), QString("6222 9"));
        QCOMPARE(b["代金券"].toDouble(), 0.0);
        QCOMPARE(b["储值卡"].toDouble(), 0.0);
        QCOMPARE(b["结帐备注"].toString(), QString("*"));
        // The total spent grows from 0 to 120 by the whole bill, even though no part was paid from
        // a card balance.
        QCOMPARE(v->memberValue("累计消费金额", "M002"), 120.0);
        QVERIFY(!bills()->locate("帐单号", "ZD202612200001"));
    }

    // The adjustments in a settlement: the amount to collect comes from the bill less its deposit
    // and discount once, whatever is ticked and unticked; 挂帐 stays out of reach.
    void adjustmentsInASettlement() {
        threeBills();
        // With a deposit the amount to collect is 300 - 30 - 20 = 250.
        v->exec("update [结帐单] set [押金]=30 where [帐单号]='ZD202612200002'");
        v->operatorWith("收银员甲", "1234");
        TestUiScript ui;
        openList(ui);
        QVERIFY(bills()->locate("帐单号", "ZD202612200002"));
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        QCOMPARE(f->CurrencyEdit1->text(), QString("250.00"));
        f->CheckBox3->setChecked(true);
        QCOMPARE(f->CurrencyEdit1->text(), QString("0.00"));
        // Unticking computes the amount anew from the bill. Deriving it from the 0.00 on screen
        // would lose it or take the deposit off a second time.
        f->CheckBox3->setChecked(false);
        QCOMPARE(f->CurrencyEdit1->text(), QString("250.00"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("250.00"));
        f->CheckBox1->setChecked(true);
        // Has to be the text given to operatorWith above; the bill then names that operator in
        // 签单人.
        f->Edit3->setText("1234");
        f->CurrencyEdit3->setText("5");
        f->BitBtn5->click();
        QCOMPARE(f->CurrencyEdit1->text(), QString("245.00"));
        QVERIFY(!f->CheckBox2->isEnabled());
        f->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        const QVariantMap b = v->bill("ZD202612200002");
        QCOMPARE(b["储值卡"].toDouble(), 245.0);
        QCOMPARE(b["签单/抹零"].toDouble(), 5.0);
        QCOMPARE(b["签单人"].toString(), QString("收银员甲"));
        // The 5.00 signed off is added to the discount the bill already had, 20 + 5 = 25, and is
        // also kept by itself in 签单/抹零.
        QCOMPARE(b["优惠金额"].toDouble(), 25.0);
        QCOMPARE(v->memberValue("储值卡余额"), 255.0);
    }

    // Whatever statement fails, a settlement is either not stored (the error shown, the window
    // open) or stored and done (the window closed); a failure after the commit, in the refresh of
    // the list, says that the bill is stored and what could not be shown.
    void storedSettlementIsNeverAnError_data() {
        QTest::addColumn<bool>("mixed");
        QTest::newRow("直接结帐") << false;
        QTest::newRow("联合结帐") << true;
    }
    void storedSettlementIsNeverAnError() {
        QFETCH(bool, mixed);
        threeBills();
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        ui.onModal["lhjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        // Brings the windows back to the point just before posting. It runs once here and is
        // handed to the runner for use between attempts; the refresh comes first because an
        // attempt may have left the list out of step with the database.
        const auto prepare = [&] {
            g->refreshLists();
            QVERIFY(bills()->locate("帐单号", "ZD202612200001"));
            g->SpeedButton2->click();
            f->CurrencyEdit2->setText("120");
            if (mixed) {
                f->BitBtn2->click();
                lhjzForm->CheckBox1->setChecked(true);
            }
        };
        prepare();
        int accepted = 0, told = 0;
        const AllOrNothingResult r = RunFailingEachStatement(
            db->connection(),
            [&] {
                ui.clear();
                // Neither Accepted nor Rejected, so an Accepted left from an earlier attempt
                // cannot pass for success in this one.
                f->setResult(-1);
                (mixed ? lhjzForm->BitBtn3 : f->BitBtn1)->click();
                bool dbError = false;
                for (const TestUiScript::Message &m : ui.messages)
                    dbError = dbError || m.dbError;
                const bool done = f->result() == QDialog::Accepted;
                // Exactly one of the two must hold: a window that closed and also showed a
                // database error fails, and so does one that did neither.
                QVERIFY2(done != dbError, qPrintable(ui.texts().join(" / ")));
                if (done && ui.lastText().startsWith("结帐已完成，帐单已保存；以下内容未能显示：")) ++told;
                if (done) ++accepted;
            },
            prepare);
        QVERIFY2(r.ok, qPrintable(r.failure));
        // Without a statement after the commit the counts below would agree at zero and the
        // message would go untested.
        QVERIFY(r.afterCommit > 0);
        QCOMPARE(told, r.afterCommit);
        // The extra one is the run in which nothing fails. With three statements after the commit,
        // for example, told is 3 and accepted is 4.
        QCOMPARE(accepted, r.afterCommit + 1);
        QCOMPARE(v->bill("ZD202612200001")["结帐状态"].toString(), QString("已结帐"));
    }

    // With whole-yuan rounding on, a stored-value settlement of 67.50 opens as 68.00; a sign-off of
    // 20.00 takes exactly 20.00 off 67.50.
    void signOffInASettlementIsExact() {
        v->wholeHouse(true);
        v->operatorWith("收银员甲", "1234");
        v->member("M001", "王小明", "储值卡", 500);
        v->creditBill("ZD9", "M001", "王小明", 67.5, 0);
        v->creditLine("ZD9", "C1", "咖啡", "67.50", "1", 67.5);
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        QCOMPARE(f->CurrencyEdit1->text(), QString("68.00"));
        f->CheckBox1->setChecked(true);
        // Ticking the sign-off returns to the unrounded amount. Taken from 68.00, the 20.00 would
        // leave 48.00 instead of 47.50.
        QCOMPARE(f->CurrencyEdit1->text(), QString("67.50"));
        f->Edit3->setText("1234");
        f->CurrencyEdit3->setText("20");
        f->BitBtn5->click();
        QCOMPARE(f->CurrencyEdit1->text(), QString("47.50"));
        QCOMPARE(f->CurrencyEdit2->text(), QString("47.50"));
        f->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        QCOMPARE(v->bill("ZD9")["储值卡"].toDouble(), 47.5);
        QCOMPARE(v->memberValue("储值卡余额"), 452.5);
    }

    // Settling needs 已挂帐单结帐 wherever the window was opened from.
    void settlingNeedsItsRight_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("caption");
        QTest::newRow("from the queries, without the right") << "TgzdjzForm.query" << false << "挂帐单查询";
        QTest::newRow("from the queries, with the right") << "TgzdjzForm.query" << true << "挂帐单查询";
        // The list still opens under the settlement key; the right is asked for when a bill is to
        // be settled, not just on opening.
        QTest::newRow("right withdrawn meanwhile") << "TgzdjzForm" << false << "挂帐单结帐";
    }
    void settlingNeedsItsRight() {
        QFETCH(QString, key);
        QFETCH(bool, granted);
        threeBills();
        v->right("收银员乙", "挂帐单查询");
        if (granted) v->right("收银员乙", "已挂帐单结帐");
        LoginForm->czry = "收银员乙";
        TestUiScript ui;
        openList(ui, key);
        QTEST(g->windowTitle(), "caption");
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        const QString before = DatabaseDump(db->connection());
        // A double click on a bill is a second way into checkout, beside SpeedButton2, and has to
        // ask for the same right.
        g->DBGrid1DblClick();
        if (granted) {
            QCOMPARE(ui.modals, (QStringList{"gzdjzForm", "syjzForm"}));
            QVERIFY(ui.messages.isEmpty());
        } else {
            QCOMPARE(ui.modals, QStringList{"gzdjzForm"});
            QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行已挂帐单结帐操作！"});
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QCOMPARE(DatabaseDump(db->connection()), before);
        }
    }

    // A bill settled meanwhile (another cashier) is not settled twice.
    void settledMeanwhileIsRefused() {
        threeBills();
        TestUiScript ui;
        openList(ui);
        ui.onModal["syjzForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        g->SpeedButton2->click();
        // Stands for the other cashier: the row changes behind the prepared window, which still
        // shows the bill as open. The first bill in the list is ZD202612200002, the one just
        // prepared.
        v->exec("update [结帐单] set [结帐状态]='已结帐' where [帐单号]='ZD202612200002'");
        const QString before = DatabaseDump(db->connection());
        f->BitBtn1->click();
        // The state is checked again after the confirmation, when posting, so the card is not
        // charged for a bill that is already paid.
        QCOMPARE(ui.texts(), (QStringList{"确定要结帐吗？", "该挂帐单已经结帐，不能再次结帐！"}));
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // Closing by any way ends the search and closes both lists.
    void closing() {
        threeBills();
        TestUiScript ui;
        openList(ui);
        g->Edit1->setText("李");
        g->SpeedButton1->click();
        // Makes sure that a filter is really active, as the check after closing would otherwise
        // prove nothing.
        QVERIFY(bills()->filtered());
        g->SpeedButton5->click();
        QVERIFY(!bills()->filtered());
        QVERIFY(!bills()->isActive() && !lines()->isActive());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below
// the class for the test to link.
QTEST_MAIN(TestCreditBills)
#include "tst_gzdjz.moc"
