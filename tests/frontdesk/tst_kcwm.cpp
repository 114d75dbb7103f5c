/*
 * Plays counter sales from start to end: goods are picked into the cart, the checkout takes a
 * payment, and the sale is posted as a bill with lines, a number and stock changes before a slip
 * is previewed. The tests click the real forms and read the outcome back from the database, so
 * window and tables are checked against each other. kcwmForm holds the cart and its running total,
 * btjzForm settles it, and norviDMForm holds the datasets behind both grids. init() opens a new
 * sale with prepare(), and a settled sale prepares the next one itself.
 */
#include "app/forms.h"
#include "core/mypreview.h"
#include "frontdesk/btjz.h"
#include "frontdesk/kcwm.h"
#include "frontdesk/lsdreport.h"
#include "platform/report/reportpainter.h"
#include "platform/sys/clock.h"
#include "platform/sys/format.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QDir>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

// Counter sales: the cart, the counter checkout, its posting and the retail slip.
class TestCounterSale : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 5, 0)};
    std::unique_ptr<TestDatabase> db;
    // Refers to the current database, so it needs db to be set, as it is from init() until
    // cleanup().
    Venue venue() { return Venue{*db}; }

    // The dataset the window itself works on, with its current row; cartRows() reads the table
    // behind it instead.
    Dataset *cart() { return norviDMForm->ADODS_kcwm; }
    // Reads the stored cart with its own statement, in the order of insertion, so it shows what
    // was written even when the dataset is closed. Numbers are put in their shortest form: 15 ×
    // 0.8 × 2 gives "C1/可乐/15/0.8/2/24/收银员甲".
    QStringList cartRows() {
        QStringList out;
        Statement st(db->connection()->handle(),
                     "select [项目编码],[项目名称],[单价],[打折比例],[数量],[金额],[记帐人] from [快餐外卖] "
                     "order by rowid");
        while (st.step())
            out << QStringList{st.value(0).toString(),
                               st.value(1).toString(),
                               QString::number(st.value(2).toDouble()),
                               QString::number(st.value(3).toDouble()),
                               QString::number(st.value(4).toDouble()),
                               QString::number(st.value(5).toDouble()),
                               st.value(6).toString()}
                       .join('/');
        return out;
    }
    // The column name is put into the text because SQL cannot bind a name; the code is bound as a
    // value.
    double goods(const QString &code, const QString &column) {
        return db
            ->scalar(QString("select [%1] from [商品信息] where [项目编码]=:c").arg(column), {{"c", code}})
            .toDouble();
    }
    // Stays a QVariant so that a missing stock row (invalid) can be told from a stock of 0.
    QVariant mainStock(const QString &code) {
        return db->scalar("select [数量] from [商品库存] where [项目编码]=:c and [仓库名称]='主仓库'",
                          {{"c", code}});
    }
    // Typing, as the operator does (Chinese text, too).
    static void type(QLineEdit *edit, const QString &text) { edit->insert(text); }
    // Types into the goods search and picks the item by its code in the goods panel.
    void pick(const QString &search, const QString &code, const QString &quantity, const QString &rate) {
        kcwmForm->Edit2->clear();
        type(kcwmForm->Edit2, search);
        // The cart window is usually not shown in these tests, so isVisibleTo() asks whether the
        // panel would appear with it. A failed check leaves only pick(), and the calling test goes
        // on.
        QVERIFY(kcwmForm->Panel2->isVisibleTo(kcwmForm));
        // Makes the item the current row of the goods list, which is the row the button below adds
        // to the cart.
        QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", code));
        kcwmForm->Edit3->setText(quantity);
        kcwmForm->Edit5->setText(rate);
        kcwmForm->BitBtn7->click();
    }

private Q_SLOTS:
    // The forms are made once and kept for all tests; the database and script around their
    // creation last only for this function.
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        clock_control::setFixed(kNow);
        db = std::make_unique<TestDatabase>();
        Venue v = venue();
        v.goods("C1", "可乐", "饮料", 15);
        v.goods("T1", "绿茶", "饮料", 8);
        v.goods("P1", "爆米花", "小吃", 6.5);
        v.setMeal("S1", "双人套餐", 40, {"C1", "P1"});
        // T1 takes no part in the stock calculation, so selling it must raise its sold count and
        // leave its stock alone.
        db->exec("update [商品信息] set [是否参与库存计算]=0 where [项目编码]='T1'");
        // The name, phone and address that the slip is later searched for.
        db->exec("update [用户信息] set "
                 "[用户名称]='Velmo咖啡厅',[联系电话]='0571-88886666',[联系地址]='文三路1号'");
        db->exec(
            "insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values "
            "('收银员甲','来宾登记','吧台销售',1)");
        MakeMainWindow("收银员甲");
        // Previews stay open after a test, so those of the previous one are deleted here;
        // otherwise the checks for exactly one preview would count them.
        for (TVaskPreview *p : OpenReportPreviews())
            delete p;
        // Begins an empty sale. With no number stored for the day it shows PK202612210001, which
        // the tests below rely on.
        kcwmForm->prepare();
    }
    void cleanup() {
        // The window is closed while its database still exists, and only then is the database
        // released.
        kcwmForm->reject();
        db.reset();
        clock_control::release();
    }

    void lineAmount_data() {
        // The amount is price × rate × quantity, rounded to cents with ties going to the even
        // cent.
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::newRow("two at 15 with 0.8") << 15.0 << 0.8 << 2.0 << 24.0;
        QTest::newRow("three at 15 with 0.8") << 15.0 << 0.8 << 3.0 << 36.0;
        QTest::newRow("no rate") << 15.0 << 0.0 << 2.0 << 0.0;
        // 0.125 has an exact binary form, so this is a true tie: 12.5 cents go to the even 12. In
        // the next row 37.5 cents go to the even 38.
        QTest::newRow("a tie rounds to even") << 0.125 << 1.0 << 1.0 << 0.12;
        QTest::newRow("a tie rounds to even, up") << 0.375 << 1.0 << 1.0 << 0.38;
        // In doubles 0.1 × 3 comes out slightly above 0.3, and the rounding has to remove that.
        QTest::newRow("binary noise") << 0.1 << 1.0 << 3.0 << 0.3;
        // 100 × price first, as the rule multiplies; price × rate × quantity first gives a cent less
        // or more
        QTest::newRow("rule's order, up") << 10.05 << 0.85 << 2.0 << 17.09;
        // 267.5 × 0.9 × 2 is 481.5 cents, a tie that goes to the even 482. In the next row 335 ×
        // 0.5 × 3 is 502.5 cents, which goes down to the even 502.
        QTest::newRow("rule's order, up again") << 2.675 << 0.9 << 2.0 << 4.82;
        QTest::newRow("rule's order, down") << 3.35 << 0.5 << 3.0 << 5.02;
    }
    void lineAmount() {
        QFETCH(double, price);
        QFETCH(double, rate);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QVERIFY(SameMoney(CartLineAmount(price, rate, quantity), amount));
        QCOMPARE(Cents(CartLineAmount(price, rate, quantity)), Cents(amount));
    }

    // What the main window opens, and the cart as it fills and changes.
    void openingAndCart() {
        TestUiScript ui;
        // A row left from an earlier sale; opening the window has to empty the cart.
        db->exec("insert into [快餐外卖] ([项目编码],[项目名称]) values ('X','left over')");
        // The day's highest stored number ends in 0004, so the window must offer 0005.
        db->exec(
            "insert into [销售单号] ([开单日期],[单据号]) values ('2026-12-21 00:00:00','PK202612210004')");
        ui.onModal["kcwmForm"] = modal(
            [&] {
                QCOMPARE(kcwmForm->Edit1->text(), QString("PK202612210005"));
                QVERIFY(kcwmForm->Edit1->isReadOnly());
                QCOMPARE(kcwmForm->Edit3->text(), QString("1"));
                QCOMPARE(kcwmForm->Edit5->text(), QString("1.0"));
                QVERIFY(kcwmForm->Edit2->text().isEmpty());
                QVERIFY(!kcwmForm->Panel2->isVisibleTo(kcwmForm));
                QVERIFY(!kcwmForm->Panel3->isVisibleTo(kcwmForm));
                QCOMPARE(kcwmForm->hjje, 0.0);
                QVERIFY(cartRows().isEmpty());
                QVERIFY(!kcwmForm->DBGrid1->column(0).visible);
                QCOMPARE(kcwmForm->DBGrid1->column(1).width, 100);
                QCOMPARE(kcwmForm->DBGrid1->column(7).width, 120);
            },
            QDialog::Rejected);
        mainForm->ToolButton12Click();
        QCOMPARE(ui.modals, QStringList{"kcwmForm"});
        // nothing was stored by showing the number
        QCOMPARE(venue().count("select count(*) from [销售单号]"), 1);

        // The window was closed with Rejected above, so a new sale is begun before anything is
        // picked.
        kcwmForm->prepare();
        // One character of the name is enough to open the goods panel with C1 in it.
        pick("可", "C1", "2", "0.8");
        QVERIFY(!kcwmForm->Panel2->isVisibleTo(kcwmForm));
        // The goods list is closed together with its panel once the item is in the cart.
        QVERIFY(!norviDMForm->ADODS_xmqd->isActive());
        QCOMPARE(cartRows(), QStringList{"C1/可乐/15/0.8/2/24/收银员甲"});
        QCOMPARE(kcwmForm->hjje, 24.0);
        QVERIFY(kcwmForm->Edit2->text().isEmpty());

        // the quantity panel: 3 instead of 2 raises the total by 12
        kcwmForm->BitBtn2->click();
        QVERIFY(kcwmForm->Panel3->isVisibleTo(kcwmForm));
        QCOMPARE(kcwmForm->Label6->text(), QString("可乐"));
        QCOMPARE(kcwmForm->Edit4->text(), QString("2"));
        // Only the quantity is replaced; the row keeps its price and rate, so the amount becomes
        // 15 × 0.8 × 3 = 36.
        kcwmForm->Edit4->setText("3");
        kcwmForm->BitBtn9->click();
        QVERIFY(!kcwmForm->Panel3->isVisibleTo(kcwmForm));
        QCOMPARE(cartRows(), QStringList{"C1/可乐/15/0.8/3/36/收银员甲"});
        QCOMPARE(kcwmForm->hjje, 36.0);

        // a set meal: its components at price 0 before its own row
        pick("套餐", "S1", "1", "1.0");
        QCOMPARE(cartRows(), QStringList({"C1/可乐/15/0.8/3/36/收银员甲", "C1/可乐/0/1/1/0/收银员甲",
                                          "P1/爆米花/0/1/1/0/收银员甲", "S1/双人套餐/40/1/1/40/收银员甲"}));
        // The components carry price 0, so the meal adds just its own 40 to the 36.
        QCOMPARE(kcwmForm->hjje, 76.0);
        // The meal's own row is written last and must be the current one, since changing and
        // deleting work on the current row.
        QCOMPARE(cart()->fieldByName("项目编码").asString(), QString("S1"));

        // an emptied rate counts as 0
        pick("绿茶", "T1", "2", "");
        QCOMPARE(kcwmForm->Edit5->text(), QString("0"));
        QCOMPARE(cartRows().last(), QString("T1/绿茶/8/0/2/0/收银员甲"));
        // The line costs 8 × 0 × 2 = 0, so the total stays at 76 although a row was added.
        QCOMPARE(kcwmForm->hjje, 76.0);

        // deleting: Cancel keeps the row; a set meal's row goes without its components
        QVERIFY(cart()->locate("项目编码", "S1"));
        // Answers for the two questions in turn: the first deletion is cancelled, the second
        // confirmed.
        ui.answers = {false, true};
        kcwmForm->BitBtn3->click();
        QCOMPARE(cartRows().size(), 5);
        kcwmForm->BitBtn3->click();
        QCOMPARE(ui.texts().mid(0, 2), QStringList({"真的要删除此商品吗？", "真的要删除此商品吗？"}));
        QCOMPARE(cartRows(), QStringList({"C1/可乐/15/0.8/3/36/收银员甲", "C1/可乐/0/1/1/0/收银员甲",
                                          "P1/爆米花/0/1/1/0/收银员甲", "T1/绿茶/8/0/2/0/收银员甲"}));
        // 76 less the meal's 40. Its two components stay in the cart at amount 0 and change
        // nothing.
        QCOMPARE(kcwmForm->hjje, 36.0);

        // "取消" of the goods panel closes it and adds nothing
        type(kcwmForm->Edit2, "x");
        kcwmForm->BitBtn8->click();
        QVERIFY(!kcwmForm->Panel2->isVisibleTo(kcwmForm));
        QCOMPARE(cartRows().size(), 4);
    }

    // The typed text filters literally, by code or name; a click opens the whole list.
    void goodsSearch_data() {
        QTest::addColumn<QString>("text");
        // Counts matches among the original names. For the quote and the asterisk the test adds 1,
        // because it renames P1 to O'Neil*, which contains both.
        QTest::addColumn<int>("rows");
        QTest::newRow("by name") << "可乐" << 1;
        QTest::newRow("by code, any case") << "c1" << 1;
        QTest::newRow("a quote") << "'" << 0;
        QTest::newRow("a wildcard") << "*" << 0;
        // Blanks do not filter, so all four goods are listed.
        QTest::newRow("blanks only") << "  " << 4;
    }
    void goodsSearch() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        // Gives one item a quote and an asterisk. Taken literally each finds this item alone; an
        // asterisk read as a wildcard would find all four.
        db->exec("update [商品信息] set [项目名称]='O''Neil*' where [项目编码]='P1'");
        type(kcwmForm->Edit2, text);
        QCOMPARE(norviDMForm->ADODS_xmqd->recordCount(), rows + (text == "'" || text == "*" ? 1 : 0));
        QVERIFY(!kcwmForm->DBGrid2->column(4).visible);
        QCOMPARE(kcwmForm->DBGrid2->column(1).width, 95);
        kcwmForm->BitBtn8->click();
        // A real click on the search box, with the panel closed before, must bring the whole list
        // back whatever was searched for.
        QTest::mouseClick(kcwmForm->Edit2, Qt::LeftButton);
        QVERIFY(kcwmForm->Panel2->isVisibleTo(kcwmForm));
        QCOMPARE(norviDMForm->ADODS_xmqd->recordCount(), 4);
    }

    // Settling: refusals, the posting read back, the next sale, the slip.
    void counterCheckout() {
        TestUiScript ui;
        pick("可乐", "C1", "2", "0.8");
        pick("套餐", "S1", "1", "0.8");
        pick("绿茶", "T1", "1", "0.8");
        // 15 × 0.8 × 2 + 40 × 0.8 + 8 × 0.8 = 24 + 32 + 6.4.
        QCOMPARE(kcwmForm->hjje, 62.4);
        // nothing happens on an empty cart
        int shown = 0;
        // Kept apart from the handler because the check macros return without a value, while the
        // handler must return the dialog's result.
        auto checks = [&] {
            ++shown;
            QCOMPARE(btjzForm->Label8->text(), QString("PK202612210001"));
            for (QLabel *l : {btjzForm->Label9, btjzForm->Label10, btjzForm->Label11})
                QCOMPARE(l->text(), QString("62.40"));
            QCOMPARE(btjzForm->Label12->text(), QString("0.00"));
            // The payment starts at the amount due, which is why the change above is 0.00.
            QCOMPARE(btjzForm->CurrencyEdit1->value(), 62.4);
            // Cancel asks and stops; too little is refused
            ui.answers = {false};
            btjzForm->BitBtn1->click();
            btjzForm->CurrencyEdit1->setValue(62.39);
            // 62.39 − 62.40: the change is shown as negative while the payment falls short.
            QCOMPARE(btjzForm->Label12->text(), QString("-0.01"));
            btjzForm->BitBtn1->click();
            QCOMPARE(ui.texts(), QStringList({"确定要结帐吗？", "确定要结帐吗？", "支付金额不足！"}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QCOMPARE(venue().count("select count(*) from [结帐单]"), 0);
            btjzForm->CurrencyEdit1->setValue(100);
            QCOMPARE(btjzForm->Label12->text(), QString("37.60"));
            btjzForm->BitBtn1->click();
        };
        ui.onModal["btjzForm"] = [&](QDialog *) {
            checks();
            return btjzForm->result();
        };
        kcwmForm->BitBtn5->click();
        // Shows that the checkout opened once and its checks ran; without this a dialog that never
        // opened would leave them out unnoticed.
        QCOMPARE(shown, 1);

        // Compares the whole bill by position, so the expected list follows the column order of
        // the table, and a new or moved column has to be entered there as well.
        Statement st(db->connection()->handle(), "select * from [结帐单]");
        QVERIFY(st.step());
        const QStringList expected{"PK202612210001",
                                   "*",
                                   "0",
                                   "62.4",
                                   "0",
                                   "62.4",
                                   "0",
                                   "*",
                                   "现金",
                                   "62.4",
                                   "0",
                                   "0",
                                   "0",
                                   "*",
                                   "2026-12-21 20:05:00",
                                   "2026-12-21 20:05:00",
                                   "收银员甲",
                                   "已结帐",
                                   "已离店",
                                   "*",
                                   "*",
                                   "*"};
        // Comes before the loop so that both sides have the same length when they are compared by
        // index.
        QCOMPARE(st.columnCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(st.value(i).toString(), expected[i]);
        QVERIFY(!st.step());
        // Stored only now that the sale is settled, and under the day at midnight, not the time of
        // the sale.
        QCOMPARE(venue().count("select count(*) from [销售单号] where [单据号]='PK202612210001' and "
                               "[开单日期]='2026-12-21 00:00:00'"),
                 1);
        QStringList lines;
        Statement ls(
            db->connection()->handle(),
            "select [帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],[应收金额],"
            "[消费结束时间],[记帐人],[服务生] from [结帐清单] order by rowid");
        while (ls.step()) {
            QStringList l;
            for (int i = 0; i < 11; ++i)
                l << ls.value(i).toString();
            lines << l.join('/');
        }
        // The last three columns are the same on every line: the end time, the cashier and the
        // asterisk.
        const QString tail = "/2026-12-21 20:05:00/收银员甲/*";
        // price, rate and quantity as the cart's own numbers, not reformatted
        QCOMPARE(lines, QStringList({"PK202612210001/*/C1/可乐/15/0.8/2/24" + tail,
                                     "PK202612210001/*/C1/可乐/0/0.8/1/0" + tail,
                                     "PK202612210001/*/P1/爆米花/0/0.8/1/0" + tail,
                                     "PK202612210001/*/S1/双人套餐/40/0.8/1/32" + tail,
                                     "PK202612210001/*/T1/绿茶/8/0.8/1/6.4" + tail}));
        // stock: every row moves, components included; untracked goods only count as sold
        QCOMPARE(goods("C1", "当前库存"), 7.0);
        QCOMPARE(goods("C1", "销售总数"), 3.0);
        // The main warehouse had no row for C1, so the three sold are booked there as −3: the sale
        // is not refused for lack of stock.
        QCOMPARE(mainStock("C1").toDouble(), -3.0);
        QCOMPARE(goods("P1", "当前库存"), 9.0);
        QCOMPARE(goods("T1", "当前库存"), 10.0);
        QCOMPARE(goods("T1", "销售总数"), 1.0);
        // Goods outside the stock calculation get no warehouse row at all.
        QVERIFY(!mainStock("T1").isValid());

        // the slip, previewed on every sale
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport r = OpenReportPreviews().last()->report();
        QCOMPARE(r.paper.width, 58.0);
        // The paper grows with the cart: 68 plus 6 for each of the five rows, set meal components
        // included.
        QCOMPARE(r.paper.height, 68.0 + 6 * 5);
        QCOMPARE(r.pageCount(), 1);
        // The lone "6" equals the quantities of all five rows, 2 + 1 + 1 + 1 + 1, and 62.4 is the
        // total.
        for (const QString &t :
             {QString("Velmo咖啡厅"), QString("项目名称"), QString("双人套餐"), QString("小计："),
              QString("6"), QString("62.4"), QString("实收：100.00"), QString("找零：37.60"),
              QString("流 水 号：PK202612210001"), QString("收 款 人：收银员甲"),
              QString("收款时间：26-12-21 20:05"), QString("谢谢光临，欢迎再次惠顾！"),
              QString("电话：0571-88886666"), QString("地址：文三路1号")})
            QVERIFY2(r.findText(0, t), qPrintable(t));
        // Sends the slip through printing as well, to a file in the temporary folder, since the
        // preview alone does not run that path.
        QPdfWriter pdf(QDir::temp().filePath("counter-slip.pdf"));
        QVERIFY(printReport(r, &pdf));

        // the next sale starts at once; the rate stays
        QCOMPARE(kcwmForm->Edit1->text(), QString("PK202612210002"));
        QCOMPARE(kcwmForm->Edit3->text(), QString("1"));
        QCOMPARE(kcwmForm->Edit5->text(), QString("0.8"));
        QVERIFY(kcwmForm->Edit2->text().isEmpty());
        // The first sale's total must not carry over into the next one.
        QCOMPARE(kcwmForm->hjje, 0.0);
        QVERIFY(cartRows().isEmpty());
        QVERIFY(cart()->isActive() && cart()->isEmpty());

        // exactly the amount due gives no change; an empty cart opens no checkout
        pick("可乐", "C1", "1", "1");
        // Replaces the first handler, whose checks fit only the 62.40 sale. The payment is left as
        // preset, so it equals the 15.00 due.
        ui.onModal["btjzForm"] = [&](QDialog *) {
            btjzForm->BitBtn1->click();
            return btjzForm->result();
        };
        kcwmForm->BitBtn5->click();
        QVERIFY(OpenReportPreviews().last()->report().findText(0, "找零：0.00"));
        QCOMPARE(venue().count("select count(*) from [结帐单] where [帐单号]='PK202612210002'"), 1);
        // Forgets the checkouts recorded so far, so that any entry after the next click would come
        // from the empty cart.
        ui.modals.clear();
        kcwmForm->BitBtn5->click();
        QVERIFY(ui.modals.isEmpty());
    }

    // The checkout's answer to the counter checkout: pays generously and settles.
    void settleOnModal(TestUiScript &ui, double payment = 1000) {
        // The payment is captured by value because the handler runs after this function has
        // returned. The result is reset first since the form is shared between tests.
        ui.onModal["btjzForm"] = [payment](QDialog *) {
            btjzForm->setResult(QDialog::Rejected);
            btjzForm->CurrencyEdit1->setValue(payment);
            btjzForm->BitBtn1->click();
            return btjzForm->result();
        };
    }

    // The payment box takes a minus: a negative payment is below any amount due, even a cart worth
    // nothing, and is refused with nothing stored.
    void negativePayment_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("settled");
        // One C1 at the given rate is sold: rate 1 makes 15.00 due, rate 0 makes nothing due.
        QTest::newRow("below 15.00") << "1"
                                     << "-20" << false;
        QTest::newRow("a cart worth nothing") << "0"
                                              << "-0.01" << false;
        // Equal to the amount due, so it settles; being short starts below 0, not at it.
        QTest::newRow("nothing for nothing") << "0"
                                             << "0" << true;
    }
    void negativePayment() {
        QFETCH(QString, rate);
        QFETCH(QString, payment);
        QFETCH(bool, settled);
        TestUiScript ui;
        pick("可乐", "C1", "1", rate);
        ui.onModal["btjzForm"] = [&](QDialog *) {
            btjzForm->setResult(QDialog::Rejected);
            btjzForm->CurrencyEdit1->clear();
            // Typed as key strokes, so the minus has to get through the box's own input handling,
            // which setValue() would pass by.
            QTest::keyClicks(btjzForm->CurrencyEdit1, payment);
            btjzForm->BitBtn1->click();
            return btjzForm->result();
        };
        kcwmForm->BitBtn5->click();
        // The count is 0 for a refusal, so not even a bill of 0 may be written for the worthless
        // cart.
        QCOMPARE(venue().count("select count(*) from [结帐单]"), settled ? 1 : 0);
        if (settled) {
            QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
            return;
        }
        QCOMPARE(ui.texts(), QStringList({"确定要结帐吗？", "支付金额不足！"}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // A refused payment leaves the cart as it was, and the goods do not count as sold.
        QCOMPARE(cartRows().size(), 1);
        QCOMPARE(goods("C1", "销售总数"), 0.0);
    }

    // The stored line holds the cart's price, rate and quantity as their own text; the stock moves
    // by the same quantity.
    void lineTextsAsInTheCart_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<double>("amount");
        QTest::newRow("three at 15 with 0.8") << "C1"
                                              << "3"
                                              << "0.8"
                                              << "15/0.8/3" << 36.0;
        // 15 × 0.125 is 1.875, a tie between two cents that goes to the even 1.88.
        QTest::newRow("an eighth") << "C1"
                                   << "0.125"
                                   << "1"
                                   << "15/1/0.125" << 1.88;
        // The rate typed as 1.0 is stored as the number 1, so the line's text is "1" and not what
        // was typed.
        QTest::newRow("rate typed 1.0, price 6.5") << "P1"
                                                   << "2"
                                                   << "1.0"
                                                   << "6.5/1/2" << 13.0;
        // Both texts count as numbers although a digit is missing on one side of the point: 8 ×
        // 0.5 × 2 = 8.
        QTest::newRow("a point at the end") << "T1"
                                            << "2."
                                            << ".5"
                                            << "8/0.5/2" << 8.0;
    }
    void lineTextsAsInTheCart() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(QString, texts);
        QFETCH(double, amount);
        TestUiScript ui;
        // Read before the sale, so the checks below measure only what this sale moves.
        const double stock = goods(code, "当前库存");
        const double sold = goods(code, "销售总数");
        pick(code, code, quantity, rate);
        settleOnModal(ui);
        kcwmForm->BitBtn5->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        Statement st(db->connection()->handle(),
                     "select [项目单价],[打折比例],[消费数量],[应收金额] from [结帐清单]");
        QVERIFY(st.step());
        QCOMPARE(
            QStringList({st.value(0).toString(), st.value(1).toString(), st.value(2).toString()}).join('/'),
            texts);
        QVERIFY(SameMoney(st.value(3).toDouble(), amount));
        QVERIFY(!st.step());
        // Converted from the typed text, so "2." counts as 2 here just as in the cart.
        const double q = StrToFloat(quantity);
        QCOMPARE(goods(code, "销售总数"), sold + q);
        // T1 is outside the stock calculation, so for it only the sold count moves.
        if (code != "T1") QCOMPARE(goods(code, "当前库存"), stock - q);
    }

    // Text that is no number in the quantity, rate or change boxes: the conversion error, and the
    // cart, its total and the stored rows stay as they were.
    void noNumberIsRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // A lone point stands for text that can be typed into a number box and still is no number.
        for (const char *box : {"Edit3", "Edit5", "Edit4"})
            QTest::newRow(box) << box << ".";
    }
    void noNumberIsRefused() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        TestUiScript ui;
        // A row already in the cart makes an unwanted change visible, both in the rows and in the
        // total of 30.
        pick("可乐", "C1", "2", "1");
        QCOMPARE(kcwmForm->hjje, 30.0);
        const QString before = DatabaseDump(db->connection());
        // Edit4 belongs to the quantity panel and changes the current row, while the other two
        // boxes belong to picking goods, so each way needs its own steps.
        if (box == "Edit4") {
            kcwmForm->BitBtn2->click();
            kcwmForm->Edit4->setText(text);
            kcwmForm->BitBtn9->click();
        } else {
            kcwmForm->Edit2->clear();
            type(kcwmForm->Edit2, "绿茶");
            QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "T1"));
            // The box not under test gets a valid 1, so the error can come only from the other.
            kcwmForm->Edit3->setText(box == "Edit3" ? text : "1");
            kcwmForm->Edit5->setText(box == "Edit5" ? text : "1");
            kcwmForm->BitBtn7->click();
        }
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.first().dbError);
        QCOMPARE(ui.lastText(), QString("“.”不是有效的数值。"));
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(cartRows(), QStringList{"C1/可乐/15/1/2/30/收银员甲"});
        QCOMPARE(kcwmForm->hjje, 30.0);
    }

    // What the slip and the next sale show is read before the commit: no statement after it can
    // fail, so a stored sale never comes back as an error with the cart still showing it.
    void nothingFailsAfterTheSaleIsStored() {
        TestUiScript ui;
        pick("可乐", "C1", "2", "1");
        pick("套餐", "S1", "1", "1");
        settleOnModal(ui, 100);
        // Repeats the click while one statement after another is made to fail. The checks before
        // the click run on every attempt, so each failure must leave number, total and all four
        // rows ready for another try.
        const AllOrNothingResult r = RunFailingEachStatement(db->connection(), [&] {
            QCOMPARE(kcwmForm->Edit1->text(), QString("PK202612210001"));
            QCOMPARE(kcwmForm->hjje, 70.0);
            QCOMPARE(cart()->recordCount(), 4);
            kcwmForm->BitBtn5->click();
        });
        QVERIFY2(r.ok, qPrintable(r.failure));
        // No statement may run after the commit, because its failure would report an error for a
        // sale that is already stored.
        QCOMPARE(r.afterCommit, 0);
        QCOMPARE(venue().count("select count(*) from [结帐单]"), 1);
        QCOMPARE(kcwmForm->Edit1->text(), QString("PK202612210002"));
        QCOMPARE(kcwmForm->hjje, 0.0);
        QVERIFY(cart()->isActive() && cart()->isEmpty());
        QVERIFY(OpenReportPreviews().last()->report().findText(0, "找零：30.00"));
        // The slip still names the goods although the cart is empty by now, so its rows have to be
        // read before the emptying.
        QVERIFY(OpenReportPreviews().last()->report().findText(0, "双人套餐"));
    }

    // The day's last number: the sale is stored under it, and the window says that no next number
    // is left instead of failing the sale.
    void lastNumberOfTheDay() {
        TestUiScript ui;
        db->exec(
            "insert into [销售单号] ([开单日期],[单据号]) values ('2026-12-21 00:00:00','PK202612219998')");
        // init() had already prepared a sale, so it is prepared again to pick up the number after
        // 9998.
        kcwmForm->prepare();
        pick("可乐", "C1", "1", "1");
        settleOnModal(ui);
        kcwmForm->BitBtn5->click();
        QCOMPARE(venue().count("select count(*) from [结帐单] where [帐单号]='PK202612219999'"), 1);
        // The question before settling and the notice that the numbers are used up.
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY(!ui.messages.last().dbError);
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY2(ui.lastText().startsWith("本次销售已结帐，") && ui.lastText().contains("已用完"),
                 qPrintable(ui.lastText()));
        QVERIFY(cart()->isEmpty());
        QCOMPARE(kcwmForm->hjje, 0.0);
        // The slip still appears, since the sale itself went through.
        QCOMPARE(OpenReportPreviews().size(), 1);
    }

    // Shown as real modal windows: the receipt opens in front of the cart window, which stays open
    // for the next sale, and takes the operator's clicks there.
    void receiptInFrontOfTheCart() {
        TestUiScript ui;
        pick("可乐", "C1", "1", "1");
        // Runs however the test ends, also when a failed check returns early, so the modal
        // settings do not reach the later tests.
        const auto restore = qScopeGuard([] {
            kcwmForm->hide();
            kcwmForm->setWindowModality(Qt::NonModal);
            btjzForm->setWindowModality(Qt::NonModal);
        });
        // Set before show(), because Qt does not apply a new modality to a window that is already
        // visible.
        kcwmForm->setWindowModality(Qt::ApplicationModal);
        kcwmForm->show();
        // The script takes the place of the dialog's own modal run, so the handler shows the
        // checkout itself and hides it before answering. That leaves the cart as the modal window
        // when the receipt is checked.
        ui.onModal["btjzForm"] = [&](QDialog *) {
            btjzForm->setWindowModality(Qt::ApplicationModal);
            btjzForm->show();
            btjzForm->BitBtn1->click();
            btjzForm->hide();
            return btjzForm->result();
        };
        kcwmForm->BitBtn5->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        TVaskPreview *preview = OpenReportPreviews().last();
        QCOMPARE(QApplication::activeModalWidget(), kcwmForm);
        // An application-modal window blocks other windows but not its own children, so this
        // parent is what lets the receipt take clicks.
        QCOMPARE(preview->parentWidget(), kcwmForm);
        QVERIFY(preview->isVisible());
    }

    // The sale, its bill, lines, number, stock and the cart's emptying land together or not at all.
    void counterSaleAllOrNothing() {
        TestUiScript ui;
        pick("可乐", "C1", "2", "1");
        pick("套餐", "S1", "1", "1");
        // Prepares the checkout directly with the cart's number and total, so the failing
        // statements are those of the posting alone and not of the cart window.
        btjzForm->prepare(kcwmForm->Edit1->text(), kcwmForm->hjje);
        btjzForm->CurrencyEdit1->setValue(100);
        // Each attempt starts by checking that the payment of 100.00 and the 70.00 due survived
        // the failure before it.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            QCOMPARE(btjzForm->CurrencyEdit1->text(), QString("100.00"));
            QCOMPARE(btjzForm->Label11->text(), QString("70.00"));
            btjzForm->BitBtn1->click();
        });
        QCOMPARE(btjzForm->storedNumber, QString("PK202612210001"));
        // One bill, four lines and one number after all attempts: a failed attempt that left
        // something behind would raise these counts.
        QCOMPARE(venue().count("select count(*) from [结帐单]"), 1);
        QCOMPARE(venue().count("select count(*) from [结帐清单]"), 4);
        QCOMPARE(venue().count("select count(*) from [销售单号]"), 1);
        QCOMPARE(goods("C1", "当前库存"), 7.0);
        QCOMPARE(mainStock("C1").toDouble(), -3.0);
        QVERIFY(cartRows().isEmpty());
        QCOMPARE(OpenReportPreviews().last()->report().findText(0, "找零：30.00") != nullptr, true);
    }

    // A set meal joins the cart whole or not at all; the total follows only what landed.
    void setMealAllOrNothing() {
        TestUiScript ui;
        // Typed once, outside the repeated part, because the panel has to stay open from one
        // failed attempt to the next.
        type(kcwmForm->Edit2, "S");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            // a failed run leaves the goods panel open on the pick
            QVERIFY(kcwmForm->Panel2->isVisibleTo(kcwmForm));
            // Chosen again on every attempt, so that each click starts from the meal as the
            // current row.
            QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "S1"));
            QCOMPARE(kcwmForm->hjje, 0.0);
            kcwmForm->BitBtn7->click();
        });
        // Two components and the meal itself, with only the meal's 40 in the total.
        QCOMPARE(cartRows().size(), 3);
        QCOMPARE(kcwmForm->hjje, 40.0);
        QCOMPARE(cart()->recordCount(), 3);
    }

    // Closing keeps the cart's rows until the next opening empties them.
    void closingAndPrintingTheCart() {
        TestUiScript ui;
        pick("可乐", "C1", "1", "1");
        // Prints the cart without a checkout: nothing has been paid yet, so the slip gives the
        // amount due as received and a change of 0.
        kcwmForm->BitBtn4->click();
        const RenderedReport r = OpenReportPreviews().last()->report();
        QVERIFY(r.findText(0, "实收：15.00"));
        QVERIFY(r.findText(0, "找零：0.00"));
        QVERIFY(r.findText(0, "流 水 号：PK202612210001"));
        // 68 plus 6 for the single row.
        QCOMPARE(r.paper.height, 74.0);
        // Closing shuts the dataset and stores no bill. The row remains in the table until
        // prepare() empties it for the next sale.
        kcwmForm->BitBtn6->click();
        QVERIFY(!cart()->isActive());
        QCOMPARE(cartRows().size(), 1);
        QCOMPARE(venue().count("select count(*) from [结帐单]"), 0);
        kcwmForm->prepare();
        QVERIFY(cartRows().isEmpty());
    }
};

// Supplies main() with an application object, which the forms need. The moc file follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCounterSale)
#include "tst_kcwm.moc"
