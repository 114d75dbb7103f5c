/*
 * Follows one table from opening to stock movement in a single long test whose steps build on each
 * other. One click in the main window runs the scripted opening and ordering dialogs, then the
 * clock is moved forward for the minute timer, one more item is ordered, and the bill's lines are
 * passed to the stock service. The forms are created once and shared through globals, while the
 * database and the clock are renewed around the test.
 */
#include "app/forms.h"
#include "core/minutetimer.h"
#include "core/roomfee.h"
#include "frontdesk/billrules.h"
#include "frontdesk/gkkd.h"
#include "frontdesk/zjxf.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "stock/stockmove.h"
#include "tests/frontdesk/openbill_fixture.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The first half of a visit: seat the guests, order goods and a set meal, let the minute timer
// price the room, and the stock the lines will move at checkout.
class TestOpenVisit : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(18, 0, 0)};
    std::unique_ptr<TestDatabase> db;

private Q_SLOTS:
    void initTestCase() {
        // The forms are created while a throwaway database and a script are alive; both end with
        // this function, and init() supplies the database that the test works on.
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        clock_control::setFixed(kNow);
        db = std::make_unique<TestDatabase>();
    }
    void cleanup() {
        db.reset();
        clock_control::release();
    }

    void seatOrderAndWait() {
        Venue v{*db};
        db->exec(
            "insert into [包间计费类型] "
            "([计费类型],[计费时间片(分钟)],[进店后多久开始计费(分钟)],[进店后金额],"
            "[不足计费单位的计费方法],[费用封顶],[封顶金额],[费用取整],[四舍五入],[全额收取],[半小时收取]) "
            "values ('标准', 60, 0, 0, '按计费单位', 0, 0, 0, 0, 1, 0)");
        // This insert names no columns, so its values depend on the column order of the table.
        db->exec("insert into [计费时间段] values ('标准', 0, 24, 1, 30)");
        v.roomType("包厢", 300, "标准");
        v.table("B1", "包厢", "可供");
        v.goods("D01", "美式咖啡", "饮品", 25);
        v.goods("S01", "薯条", "小吃", 15);
        db->exec("update [商品信息] set [是否参与库存计算]=0 where [项目编码]='S01'"); // not tracked
        v.setMeal("T01", "双人下午茶", 88, {"D01", "S01"});
        MakeMainWindow("超级用户");
        TestUiScript ui;
        // Returns the result that the form set itself on the click, so the caller sees a real
        // acceptance or refusal and not a scripted one.
        ui.onModal["gkkdForm"] = [](QDialog *) {
            gkkdForm->CurrencyEdit1->setValue(200);
            gkkdForm->CheckBox1->setChecked(true);
            gkkdForm->CheckBox2->setChecked(false);
            gkkdForm->BitBtn1->click();
            return gkkdForm->result();
        };
        ui.onModal["zjxfForm"] = modal([] {
            // The cell click acts on the record the dataset stands on, so locate() has to come
            // first, and the quantity is typed before the button that adds the item.
            QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "T01"));
            zjxfForm->DBGrid1CellClick();
            zjxfForm->Edit2->setText("2");
            zjxfForm->BitBtn7->click();
            QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "D01"));
            zjxfForm->DBGrid1CellClick();
            zjxfForm->Edit2->setText("1");
            zjxfForm->BitBtn7->click();
            zjxfForm->BitBtn6->click();
        });
        SelectTable("B1");
        mainForm->ToolButton1Click();
        QCOMPARE(ui.modals, QStringList({"gkkdForm", "zjxfForm"}));
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));

        const QString zdh = "KD202612210001";
        // The set meal brings its parts in at price 0.00 with its own quantity of 2, while the
        // meal carries the 176. The top-up is 300 - 176 - 25 = 99, and the room fee line stays at
        // 0 until the timer prices it.
        QCOMPARE(v.lines(zdh, "B1"),
                 QStringList({"abc123/最低消费补差/99.00/1.00/1.00/99", "cde345/房间费/---/1.00/---/0",
                              "D01/美式咖啡/0.00/1.00/2.00/0", "S01/薯条/0.00/1.00/2.00/0",
                              "T01/双人下午茶/88.00/1.00/2.00/176", "D01/美式咖啡/25.00/1.00/1.00/25"}));
        QCOMPARE(v.billTotal(zdh, "B1"), 300.0);

        // two hours later the minute timer has priced the room; the top-up is left as it was
        clock_control::advance(2 * 3600);
        // The tick changes the fee line and the total but not the 99, so the total is 300 plus the
        // fee. The fee is read back and not worked out here; it just has to be above zero.
        QVERIFY(RunMinuteTick());
        const double fee =
            db->scalar("select [消费金额] from [顾客消费] where [项目编码]='cde345'").toDouble();
        QVERIFY(fee > 0);
        QCOMPARE(v.billTotal(zdh, "B1"), 300.0 + fee);
        // one more item: the top-up and the total are recomputed from the lines, the fee included
        zjxfForm->prepare("B1");
        // Seven portions at 15 add 105, which brings the goods to 176 + 25 + 105 = 306. That is
        // past the minimum of 300, so the top-up drops to 0.
        QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "S01"));
        zjxfForm->DBGrid1CellClick();
        zjxfForm->Edit2->setText("7");
        zjxfForm->BitBtn7->click();
        zjxfForm->reject();
        QCOMPARE(db->scalar("select [消费金额] from [顾客消费] where [项目编码]='abc123'").toDouble(), 0.0);
        QCOMPARE(v.billTotal(zdh, "B1"), 176 + 25 + 105 + fee);

        // what checkout will move: every line through the stock service, in one transaction
        {
            // No checkout runs here; the loop feeds the bill's codes and quantities to the stock
            // service in line order and commits after the last one.
            Transaction tx(db->connection());
            Statement st(db->connection()->handle(),
                         "select [项目编码],[消费数量] from [顾客消费] where [帐单号]=:z order by [编号]");
            st.bind({{"z", zdh}});
            while (st.step())
                DeductSaleStock(st.value(0).toString(), st.value(1), true);
            tx.commit();
        }
        // A column name cannot be a bound parameter in SQL, so it is put into the text, while the
        // item code is bound.
        auto figure = [&](const QString &code, const char *col) {
            return db
                ->scalar(QStringLiteral("select [%1] from [商品信息] where [项目编码]=:c").arg(col),
                         {{"c", code}})
                .toDouble();
        };
        // Set meal parts count like separate orders: coffee 2 + 1 = 3, fries 2 + 7 = 9.
        QCOMPARE(figure("D01", "当前库存"), 10.0 - 3);
        QCOMPARE(figure("D01", "销售总数"), 3.0);
        QCOMPARE(figure("S01", "当前库存"), 10.0); // not tracked: only its sales count
        QCOMPARE(figure("S01", "销售总数"), 9.0);
        QCOMPARE(figure("T01", "销售总数"), 2.0);
        // The warehouse figure had no opening stock to draw on, so it goes to -3 while the item's
        // own total falls from 10 to 7.
        QCOMPARE(db->scalar("select [数量] from [商品库存] where [项目编码]='D01' and [仓库名称]='主仓库'")
                     .toDouble(),
                 -3.0);
        QVERIFY(db->scalar("select count(*) from [商品库存] where [项目编码] in ('abc123','cde345','S01')")
                    .toInt() == 0);
    }
};

QTEST_MAIN(TestOpenVisit)
#include "tst_openvisit.moc"
