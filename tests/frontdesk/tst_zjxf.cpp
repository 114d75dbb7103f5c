/*
 * Works the ordering window zjxfForm against a small venue and compares the bill lines, the top-up
 * line, the bill total and the slip with amounts worked out by hand. init() builds the venue anew
 * for each test, with table A1 on an open bill of two lines: a top-up of 200 and a room fee of 15.
 * A test calls prepare() to load a table, picks an item from the list or the tree, types a
 * quantity and presses a button. The window keeps the pick, the bill and the last added line
 * between those steps, so their order matters.
 */
#include "app/forms.h"
#include "core/mypreview.h"
#include "core/windowopeners.h"
#include "frontdesk/billrules.h"
#include "frontdesk/xfdjreport.h"
#include "frontdesk/zjxf.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Ordering: goods and set meals added to an open bill, the discount, the top-up and the slip.
class TestOrdering : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 5, 0)};
    const QString kBill = QStringLiteral("KD202612210001");
    std::unique_ptr<TestDatabase> db;
    Venue venue() { return Venue{*db}; }

    // Table A1 of 大厅 (minimum 200) with an open bill: its top-up line and its room-fee line.
    void standardVenue() {
        // Expects db to be set, so init() creates the database first.
        Venue v = venue();
        v.roomType("大厅", 200, "标准");
        v.table("A1", "大厅", "占用");
        v.table("X1", "大厅", "占用"); // marked occupied, no open bill
        v.category("01", "饮品");
        v.category("02", "小吃");
        // Several goods carry an edge case: D02 is never discounted, D03 has a quote in its name
        // for the search, S01 has a price of three decimals, S02 does not count towards the
        // minimum, and S03 has the tree caption's own separators in its name.
        v.goods("D01", "美式咖啡", "饮品", 12.5);
        v.goods("D02", "柠檬茶", "饮品", 20, false, /*noDiscount*/ true);
        v.goods("D03", "O'K 特调", "饮品", 30);
        v.goods("S01", "薯条", "小吃", 12.345);
        v.goods("S02", "开瓶费", "服务类", 10, /*exempt*/ true);
        v.goods("S03", "果盘 ￥大:份", "小吃", 48);
        v.setMeal("T01", "双人下午茶", 88, {"D01", "D02", "S01"});
        v.openBill("A1", kBill, 0, kNow.addSecs(-3600));
        // The two lines every test starts with, which is why many checks skip them with mid(2) or
        // count from 2.
        InsertBillLine(line(kTopUpCode, kTopUpLine, "200.00", "1.00", 200));
        InsertBillLine(line(kRoomFeeCode, kRoomFeeLine, "---", "---", 15));
        // Run after the lines are in, so that the stored total includes them: 200 + 15 = 215.
        RecalcMinimumSpend(kBill, "A1", 200, false);
    }
    // Nothing is calculated here: price, quantity and amount are taken as given, so a caller can
    // also build a return with a negative quantity and amount.
    BillLine line(const QString &code, const QString &name, const QString &price, const QString &qty,
                  double amount) {
        BillLine l;
        l.zdh = kBill;
        l.cth = "A1";
        l.code = code;
        l.name = name;
        l.priceText = price;
        l.rateText = "1.00";
        l.quantityText = qty;
        l.amount = amount;
        l.time = kNow;
        l.clerk = "张三";
        return l;
    }
    void pickFromList(const QString &code) {
        QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", code));
        // locate() just moves the list's current row; the cell click turns it into the pick.
        zjxfForm->DBGrid1CellClick();
    }
    // Goes through the categories under the root and compares the code stored with each item, not
    // the caption. The tree must have been filled by prepare(), and an unknown code gives null,
    // which the callers do not expect.
    QTreeWidgetItem *leaf(const QString &code) {
        QTreeWidgetItem *root = zjxfForm->TreeView1->topLevelItem(0);
        for (int c = 0; c < root->childCount(); ++c)
            for (int g = 0; g < root->child(c)->childCount(); ++g)
                if (root->child(c)->child(g)->data(0, TzjxfForm::kCodeRole).toString() == code)
                    return root->child(c)->child(g);
        return nullptr;
    }
    void add(const QString &code, const QString &quantity) {
        pickFromList(code);
        zjxfForm->Edit2->setText(quantity);
        zjxfForm->BitBtn7->click();
    }
    // Price text and amount of the top-up line, as "100.00|100.0". The query names no bill because
    // A1 alone has one here.
    QString topUp() {
        return db->scalar("select [项目单价]||'|'||[消费金额] from [顾客消费] where [项目编码]='abc123'")
            .toString();
    }

private Q_SLOTS:
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        clock_control::setFixed(kNow);
        db = std::make_unique<TestDatabase>();
        standardVenue();
        MakeMainWindow("张三");
        // slip() expects exactly one open preview and refusals() none, so those of an earlier test
        // are removed.
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
    }
    void cleanup() {
        zjxfForm->hide();
        zjxfForm->reject();
        db.reset();
        clock_control::release();
    }

    void openingState() {
        // A row left by another bill: opening the window empties the whole table, not just the
        // rows of its own bill.
        db->exec("insert into [新增消费] ([帐单号],[消费项目]) values ('KD1','旧行')");
        TestUiScript ui;
        // Closes the window at once; ToolButton4Click() would otherwise wait for the operator.
        ui.onModal["zjxfForm"] = [](QDialog *) { return QDialog::Rejected; };
        SelectTable("A1");
        mainForm->ToolButton4Click();
        QCOMPARE(ui.modals, QStringList{"zjxfForm"});
        zjxfForm->prepare("A1"); // as the operator sees it
        QCOMPARE(zjxfForm->zdh, kBill);
        QCOMPARE(zjxfForm->cth, QString("A1"));
        QCOMPARE(zjxfForm->Edit2->text(), QString("1"));
        QCOMPARE(zjxfForm->Label5->text(), QString("A1"));
        QCOMPARE(zjxfForm->Panel4->text(), QString("A1  消费清单"));
        QCOMPARE(zjxfForm->PageControl1->currentIndex(), 0);
        QCOMPARE(venue().count("select count(*) from [新增消费]"), 0);
        // the first goods row is picked
        QCOMPARE(zjxfForm->xmbm, QString("D01"));
        QCOMPARE(zjxfForm->xmdj, 12.5);
        Dataset *list = norviDMForm->ADODS_xmqd;
        QCOMPARE(list->fieldNames(), QStringList({"项目编码", "项目名称", "单价", "当前库存", "项目类别"}));
        QCOMPARE(zjxfForm->DBGrid1->column(1).width, 90);
        QVERIFY(!zjxfForm->DBGrid1->column(4).visible);
        DBGrid *lines = zjxfForm->DBGrid2;
        // The top-up and the room fee.
        QCOMPARE(norviDMForm->ADOQ_gkxf->recordCount(), 2);
        QVERIFY(!lines->column(0).visible && !lines->column(2).visible);
        QCOMPARE(lines->column(1).width, 60);
        QCOMPARE(lines->column(3).width, 100);
        QCOMPARE(lines->column(9).width, 120);
        // the tree: every category, its goods captioned code:name ￥price, with the values as data
        QTreeWidgetItem *root = zjxfForm->TreeView1->topLevelItem(0);
        QCOMPARE(root->text(0), QString("全部商品"));
        QVERIFY(root->isExpanded());
        QStringList categories;
        for (int i = 0; i < root->childCount(); ++i)
            categories << root->child(i)->text(0);
        // The order counts: treePick() reaches 饮品 as child 2.
        QCOMPARE(categories, QStringList({"服务类", "套餐", "饮品", "小吃"}));
        // The price of 12.345 is shown rounded to two decimals.
        QCOMPARE(leaf("S01")->text(0), QString("S01:薯条 ￥12.35"));
        QCOMPARE(leaf("S03")->text(0), QString("S03:果盘 ￥大:份 ￥48.00"));
        // the double click on an occupied table opens the same window
        ui.modals.clear();
        mainForm->NewListViewDblClick(BoardItem("A1")->listWidget());
        QCOMPARE(ui.modals, QStringList{"zjxfForm"});
    }

    // The tree gives the same code, name and price as the list, whatever the name holds.
    void treePick() {
        zjxfForm->prepare("A1");
        zjxfForm->TreeView1MouseDown(leaf("S03"));
        QCOMPARE(zjxfForm->xmbm, QString("S03"));
        QCOMPARE(zjxfForm->xmmc, QString("果盘 ￥大:份"));
        QCOMPARE(zjxfForm->xmdj, 48.0);
        // Clicking a node that is no item clears the pick, so an item chosen earlier cannot be
        // added by mistake.
        zjxfForm->TreeView1MouseDown(zjxfForm->TreeView1->topLevelItem(0)->child(2)); // a category
        QVERIFY(zjxfForm->xmbm.isEmpty());
        zjxfForm->TreeView1MouseDown(leaf("S01"));
        zjxfForm->Edit2->setText("1");
        zjxfForm->BitBtn7->click();
        pickFromList("S01");
        // Edit2 still holds the 1 typed above.
        zjxfForm->BitBtn1->click(); // "加单"
        zjxfForm->TreeView1DblClick(leaf("S03"));
        // Three ways of adding, by two buttons and by a double click in the tree, each write one
        // line. For S01 the price text reads 12.35 but the amount is 12.34, so the amount does not
        // come from the rounded price text.
        QCOMPARE(venue().lines(kBill, "A1").mid(2),
                 QStringList({"S01/薯条/12.35/1.00/1.00/12.34", "S01/薯条/12.35/1.00/1.00/12.34",
                              "S03/果盘 ￥大:份/48.00/1.00/1.00/48"}));
    }

    // The pick follows the list's current row when the operator moves it by keyboard.
    void pickFollowsTheKeyboard() {
        zjxfForm->prepare("A1");
        zjxfForm->show();
        zjxfForm->activateWindow();
        zjxfForm->DBGrid1->setFocus();
        // A widget has the focus only in an active window, and activation arrives through the
        // event loop, so both are waited for before keys are sent.
        QVERIFY(QTest::qWaitForWindowActive(zjxfForm));
        QTRY_VERIFY(zjxfForm->DBGrid1->hasFocus());
        // The list starts on D01, so the first key leads to D02 and the second to D03.
        QTest::keyClick(zjxfForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(zjxfForm->xmbm, QString("D02"));
        QTest::keyClick(zjxfForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(zjxfForm->xmmc, QString("O'K 特调"));
        QCOMPARE(zjxfForm->xmdj, 30.0);
    }

    // Expected lines read code/name/price/rate/quantity/amount. With the discount on, D01 gives
    // 12.5 × 0.9 × 3 = 33.75, while D02 keeps the rate 1.00 and gives 20 × 3 = 60. An empty
    // quantity counts as 0 and still writes a line, with the amount 0.
    void lineAmounts_data() {
        QTest::addColumn<bool>("discountOn");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole-venue discount") << true << "D01"
                                              << "3"
                                              << "D01/美式咖啡/12.50/0.90/3.00/33.75";
        QTest::newRow("never discounted") << true << "D02"
                                          << "3"
                                          << "D02/柠檬茶/20.00/1.00/3.00/60";
        QTest::newRow("discount off") << false << "D01"
                                      << "3"
                                      << "D01/美式咖啡/12.50/1.00/3.00/37.5";
        QTest::newRow("empty quantity") << true << "D01"
                                        << ""
                                        << "D01/美式咖啡/12.50/0.90/0.00/0";
        QTest::newRow("fraction") << false << "D01"
                                  << "0.5"
                                  << "D01/美式咖啡/12.50/1.00/0.50/6.25";
    }
    void lineAmounts() {
        QFETCH(bool, discountOn);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, expected);
        venue().discount(discountOn, 0.9);
        TestUiScript ui;
        zjxfForm->prepare("A1");
        add(code, quantity);
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(venue().lines(kBill, "A1").last(), expected);
        // The empty field is replaced by the 0 that was used.
        if (quantity.isEmpty()) QCOMPARE(zjxfForm->Edit2->text(), QString("0"));
        // The two opening lines and the new one all have this clerk and time, and "*" as long as
        // no commission is split.
        QCOMPARE(venue().count("select count(*) from [顾客消费] where [服务生]='*' and [记帐人]='张三' and "
                               "[消费时间]='2026-12-21 20:05:00'"),
                 3);
        // the grid shows the new line
        QCOMPARE(norviDMForm->ADOQ_gkxf->recordCount(), 3);
    }

    void setMeal() {
        venue().discount(true, 0.8);
        TestUiScript ui;
        zjxfForm->prepare("A1");
        add("T01", "2");
        // The components come first with price 0 and the meal's quantity and rate, even D02, which
        // is never discounted when sold by itself. The meal line carries the whole amount: 88 ×
        // 0.8 × 2 = 140.8.
        QCOMPARE(venue().lines(kBill, "A1").mid(2),
                 QStringList({"D01/美式咖啡/0.00/0.80/2.00/0", "D02/柠檬茶/0.00/0.80/2.00/0",
                              "S01/薯条/0.00/0.80/2.00/0", "T01/双人下午茶/88.00/0.80/2.00/140.8"}));
        // only the set meal goes on the slip
        Statement st(db->connection()->handle(),
                     "select [帐单号],[餐台号],[消费项目],[单价],[数量],[金额],[服务生],"
                     "[记帐人] from [新增消费]");
        QVERIFY(st.step());
        // Columns count from 0, so 2 is the item and 5 the amount.
        QCOMPARE(st.value(2).toString(), QString("双人下午茶"));
        QCOMPARE(st.value(5).toDouble(), 140.8);
        // A second row would mean that a component had reached the slip.
        QVERIFY(!st.step());
        // 200 - 140.8 = 59.2 is still missing from the minimum.
        QCOMPARE(topUp(), QString("59.20|59.2"));
        QCOMPARE(venue().billTotal(kBill, "A1"), 215.0); // 140.8 + 59.2 + room fee 15
    }

    // The top-up follows every change: below, at and above the minimum, exempt goods, returns.
    void topUpFollowsTheBill() {
        TestUiScript ui;
        zjxfForm->prepare("A1");
        Venue v = venue();
        add("D02", "5"); // 100
        QCOMPARE(topUp(), QString("100.00|100.0"));
        QCOMPARE(v.billTotal(kBill, "A1"), 215.0);
        add("S02", "3"); // exempt: the top-up stays, the total moves
        QCOMPARE(topUp(), QString("100.00|100.0"));
        QCOMPARE(v.billTotal(kBill, "A1"), 245.0);
        add("D02", "5"); // 200: reached
        QCOMPARE(topUp(), QString("0.00|0.0"));
        // The total does not move: the new 100 replaces the top-up of 100, leaving 200 + 30 exempt
        // + 15 room fee.
        QCOMPARE(v.billTotal(kBill, "A1"), 245.0);
        add("D03", "1"); // above
        QCOMPARE(topUp(), QString("0.00|0.0"));
        // 230 that counts + 30 + 15; above the minimum each further amount raises the total.
        QCOMPARE(v.billTotal(kBill, "A1"), 275.0);
        // a return as the returns window writes it, then the same recomputation
        InsertBillLine(line("D02", "柠檬茶(退)", "20.00", "-4.00", -80));
        // Inserting the line directly does not touch the top-up, so the recalculation is called
        // here.
        RecalcMinimumSpend(kBill, "A1", TableMinimumSpend("A1"), false);
        // 230 - 80 = 150 counts, so 50 is missing again; the total is 150 + 50 + 30 + 15 = 245.
        QCOMPARE(topUp(), QString("50.00|50.0"));
        QCOMPARE(v.billTotal(kBill, "A1"), 245.0);
    }

    void noMinimumNoTopUpLine() {
        db->exec("update [包间类型] set [最低消费]=0");
        // The existing line goes as well, so that the count below shows whether adding goods
        // creates a new one.
        db->exec("delete from [顾客消费] where [项目编码]='abc123'");
        zjxfForm->prepare("A1");
        add("D03", "2");
        QCOMPARE(venue().count("select count(*) from [顾客消费] where [项目编码]='abc123'"), 0);
        // 2 × 30 and the room fee of 15.
        QCOMPARE(venue().billTotal(kBill, "A1"), 75.0);
    }

    void refusals() {
        TestUiScript ui;
        zjxfForm->prepare("X1");
        QCOMPARE(zjxfForm->zdh, kNoBill);
        // Dumped after prepare(), which itself writes by emptying [新增消费].
        const QString before = DatabaseDump(db->connection());
        add("D01", "1");
        QCOMPARE(ui.lastText(), QString("该餐台没有未结帐单！"));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(DatabaseDump(db->connection()), before);

        zjxfForm->prepare("A1");
        // The root is no item, so this clears the pick made by prepare().
        zjxfForm->TreeView1MouseDown(zjxfForm->TreeView1->topLevelItem(0)); // nothing picked
        zjxfForm->BitBtn7->click();
        QCOMPARE(ui.lastText(), QString("请点击选择消费商品！"));
        // The bill has its two opening lines, but the slip covers just what was added in this
        // window, so it counts as empty.
        zjxfForm->BitBtn4->click();
        QCOMPARE(ui.lastText(), QString("本次消费项目为空！"));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QVERIFY(OpenReportPreviews().isEmpty());
    }

    // A quantity that is no number gets the conversion error and nothing is written.
    void quantityThatIsNoNumber_data() {
        QTest::addColumn<QString>("typed");
        // Unlike an empty field, which is taken as 0, a text that cannot be converted stops the
        // whole step.
        QTest::newRow("lone point") << ".";
        QTest::newRow("two points") << "1.2.";
    }
    void quantityThatIsNoNumber() {
        QFETCH(QString, typed);
        TestUiScript ui;
        zjxfForm->prepare("A1");
        const QString before = DatabaseDump(db->connection());
        add("D01", typed);
        QCOMPARE(ui.texts(), QStringList{"“" + typed + "”不是有效的数值。"});
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The typed text stays for correction and is not replaced by 0.
        QCOMPARE(zjxfForm->Edit2->text(), typed);
        QCOMPARE(norviDMForm->ADOQ_gkxf->recordCount(), 2);
        QVERIFY(ui.modals.isEmpty()); // no commission split either
    }

    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("quote") << "O'K" << QStringList{"D03"};
        // Besides the trimming, a small "s" finds codes with a capital one.
        QTest::newRow("by code, trimmed") << "  s0 " << QStringList{"S01", "S02", "S03"};
        QTest::newRow("wildcard is literal") << "*" << QStringList{};
        QTest::newRow("empty shows all")
            << " " << QStringList{"D01", "D02", "D03", "S01", "S02", "S03", "T01"};
    }
    void search() {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        zjxfForm->prepare("A1");
        // Changing the text filters the list by itself; no button is pressed.
        zjxfForm->Edit1->setText(typed);
        Dataset *list = norviDMForm->ADODS_xmqd;
        QStringList shown;
        for (int r = 0; r < list->recordCount(); ++r)
            shown << list->value(r, 0).toString();
        QCOMPARE(shown, codes);
    }

    void slip() {
        TestUiScript ui;
        zjxfForm->prepare("A1");
        add("T01", "1");
        add("D01", "2");
        zjxfForm->BitBtn4->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport &r = OpenReportPreviews().first()->report();
        QCOMPARE(r.paper.width, 58.0);
        // Two rows, the meal and D01, although five lines went onto the bill: 44 + 2 × 6 = 56.
        QCOMPARE(r.paper.height, 56.0); // 44 + 6 a row
        const QStringList texts = r.texts(0);
        // The totals are 1 + 2 = 3 pieces and 88 + 2 × 12.5 = 113.
        for (const char *t : {"顾客新增消费单", "餐台号：", "A1", "消费项目", "数量", "金额", "双人下午茶",
                              "美式咖啡", "88", "25", "小计：", "3", "113", "消费时间：26-12-21 20:05"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        QVERIFY(!texts.contains("薯条")); // components are not on the slip
    }

    void commissionSplitFollows() {
        // Added before prepare() so that the list contains it; the last argument is the commission
        // of 10 checked below.
        venue().goods("G01", "按摩", "服务类", 100, false, false, 10);
        int opened = 0;
        // Replaces the real split window with a counter, so no dialog has to be answered.
        RegisterWindowOpener("TygtcForm", [&] { ++opened; });
        zjxfForm->prepare("A1");
        add("D01", "1");
        QCOMPARE(opened, 0);
        // The blank is trimmed from the quantity, as lastQuantityText shows.
        add("G01", " 2");
        QCOMPARE(opened, 1);
        QCOMPARE(zjxfForm->lastAdded.lineId, db->scalar("select max([编号]) from [顾客消费]").toLongLong());
        QCOMPARE(zjxfForm->lastAdded.commission, 10.0);
        QCOMPARE(zjxfForm->lastQuantityText, QString("2"));
        // The opener refers to the local `opened`, so it is taken out before the function ends.
        RegisterWindowOpener("TygtcForm", {});
    }

    void addingASetMealIsAllOrNothing() {
        venue().discount(true, 0.9);
        TestUiScript ui;
        zjxfForm->prepare("A1");
        // One ordinary line first, so that a failed set meal has earlier work in the bill and on
        // the slip that must stay as it was.
        add("D01", "1");
        pickFromList("T01");
        zjxfForm->Edit2->setText("3");
        // After each failed attempt the quantity and the pick must still be there, so that
        // pressing the button again is enough.
        QVERIFY_ALL_OR_NOTHING(
            db->connection(), [&] { zjxfForm->BitBtn7->click(); },
            [&] {
                QCOMPARE(zjxfForm->Edit2->text(), QString("3"));
                QCOMPARE(zjxfForm->xmbm, QString("T01"));
            });
        // Two opening lines and D01, then three components and the meal itself.
        QCOMPARE(venue().lines(kBill, "A1").size(), 3 + 4);
        QCOMPARE(venue().lines(kBill, "A1").last(), QString("T01/双人下午茶/88.00/0.90/3.00/237.6"));
        // One row for D01 and one for the meal; the components and the failed attempts add none.
        QCOMPARE(venue().count("select count(*) from [新增消费]"), 2);
        // 11.25 + 237.6 = 248.85 is above 200, so no top-up is left and the total is that sum plus
        // the room fee.
        QCOMPARE(topUp(), QString("0.00|0.0"));
        QCOMPARE(venue().billTotal(kBill, "A1"), 15 + 11.25 + 237.6);
    }
};

QTEST_MAIN(TestOrdering)
#include "tst_zjxf.moc"
