/*
 * Takes a member through a redemption: openOn() opens the window on one member, add() fills the
 * basket, BitBtn3 saves and SpeedButton20 of the members window takes a saved line back. The
 * basket is a table of its own, read by basket(), while dhjf keeps the points it costs and dqjf
 * the points the member had on opening. A save writes the redemption lines, lowers the stock and
 * takes the points, and the tests check that these happen together or not at all. Opening and
 * saving show windows and questions, so a TestUiScript must be alive before openOn() is called.
 */
#include "tests/members/memberfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace memberfixture;

// Points redemption: the basket, the save with its records, stock and points, and the super user's
// reversal of a line.
class TestRedemption : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // The redemption window takes its member from the current row of the members list, so that
    // list must be filled and placed on the member first.
    void openOn(const QString &number) {
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", number));
        OpenRedemption(); // scripted: the window is filled and left open
    }
    // Picks goods in the list and presses 增加 with a quantity.
    static void add(const QString &code, const QString &quantity) {
        // The button adds the goods the cursor is on, so the code only serves to move it there.
        QVERIFY(norviDMForm->ADODS_dhspqd->locate("项目编码", code));
        xzdhspForm->Edit1->setText(quantity);
        xzdhspForm->BitBtn1->click();
    }
    // Gives a line as code|name|quantity|points. The points are those of the whole line: two of A1
    // at 30 read "A1|杯子|2|60".
    static QStringList basket() {
        Dataset *b = norviDMForm->ADODS_tmpdhsp;
        QStringList out;
        for (int r = 0; r < b->recordCount(); ++r)
            out << b->value(r, 0).toString() + "|" + b->value(r, 1).toString() + "|" +
                       b->value(r, 2).toString() + "|" + b->value(r, 3).toString();
        return out;
    }
    // Gives "stock on the goods/stock in 主仓库/number sold". Goods without a warehouse row read as
    // 0, because an empty result converts to 0.
    QString stock(const QString &code) {
        return FloatToStr(db->scalar("select [当前库存] from [商品信息] where [项目编码]=:c", {{"c", code}})
                              .toDouble()) +
               "/" +
               FloatToStr(
                   db->scalar("select [数量] from [商品库存] where [项目编码]=:c and [仓库名称]='主仓库'",
                              {{"c", code}})
                       .toDouble()) +
               "/" +
               FloatToStr(db->scalar("select [销售总数] from [商品信息] where [项目编码]=:c", {{"c", code}})
                              .toDouble());
    }

private Q_SLOTS:
    // The member has 100 points. In addGoods() the two switches are whether stock is tracked and
    // whether the goods can be redeemed, each followed by its figure: A1 has a stock of 2 and
    // costs 30 points.
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        clock_control::setFixed(QDateTime(QDate(2024, 3, 15), QTime(16, 30)));
        LoginForm->czry = "超级用户";
        addMember(*db, card("1001", "李四", kStoredValueCard, 0, 100));
        addGoods(*db, "A1", "杯子", true, 2, true, 30);
        addGoods(*db, "A2", "雨伞", false, 0, true, 20);
        addGoods(*db, "A3", "杯子", true, 5, true, 10); // another code, the same name
        // Not redeemable, so it must not turn up in the list of goods to choose from.
        addGoods(*db, "B1", "可乐", true, 9, false, 0);
        // Keeps the warehouse row equal to the stock on the goods, so that both figures in stock()
        // move together from 2.
        db->exec("insert into [商品库存] values ('A1','主仓库',2)");
    }
    // The redemption window lies over the members window and is closed first. Both have to be
    // closed before the database goes.
    void cleanup() {
        xzdhspForm->reject();
        hyglForm->reject();
        db.reset();
        clock_control::release();
    }

    void opening() {
        // A row left over from an earlier basket, put there before the window opens.
        db->exec("insert into [临时兑换商品] values ('X','旧',1,1)");
        TestUiScript ui;
        openOn("1001");
        QCOMPARE(ui.modals, QStringList{"xzdhspForm"});
        QCOMPARE(xzdhspForm->hybh, QString("1001"));
        QCOMPARE(xzdhspForm->hyxm, QString("李四"));
        QCOMPARE(xzdhspForm->dqjf, qint64(100));
        QCOMPARE(xzdhspForm->dhjf, qint64(0));
        QCOMPARE(xzdhspForm->Edit1->text(), QString("1"));
        QCOMPARE(norviDMForm->ADODS_dhspqd->recordCount(), 3); // redeemable goods only
        QVERIFY(basket().isEmpty());                           // a basket left behind is emptied
        // The hidden code column still counts, so the name is column 1.
        QVERIFY(!xzdhspForm->DBGrid1->column(0).visible);
        QCOMPARE(xzdhspForm->DBGrid1->column(1).width, 100);
        QCOMPARE(xzdhspForm->DBGrid2->column(3).width, 50);
    }

    // The zero cases show that the quantity is judged by its value and not by the text "0" alone.
    void basketRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "A2"
                               << ""
                               << "兑换商品数量不能为空或零！";
        QTest::newRow("0") << "A2"
                           << "0"
                           << "兑换商品数量不能为空或零！";
        QTest::newRow("00") << "A2"
                            << "00"
                            << "兑换商品数量不能为空或零！";
        QTest::newRow("000") << "A2"
                             << "000"
                             << "兑换商品数量不能为空或零！";
        // The basket refuses a second line by name, not by code: A3 is also called 杯子.
        QTest::newRow("same name, another code") << "A3"
                                                 << "1"
                                                 << "该商品已存在已选商品列表中！";
    }
    void basketRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        TestUiScript ui;
        openOn("1001");
        add("A1", "1");
        // Forgets what was said so far, so that texts() below holds the refusal alone.
        ui.clear();
        add(code, quantity);
        QCOMPARE(ui.texts(), QStringList{message});
        // A refusal leaves the first line and its 30 points as they were.
        QCOMPARE(basket(), QStringList{"A1|杯子|1|30"});
        QCOMPARE(xzdhspForm->dhjf, qint64(30));
    }

    // dhjf has to follow the basket: 2 x 30 + 1 x 20 = 80, then 20 once A1 is out. A3 can be added
    // after that, since the other 杯子 is gone.
    void basketFollowsAddsAndRemoves() {
        TestUiScript ui;
        openOn("1001");
        add("A1", "2");
        add("A2", "1");
        QCOMPARE(basket(), QStringList({"A1|杯子|2|60", "A2|雨伞|1|20"}));
        QCOMPARE(xzdhspForm->dhjf, qint64(80));
        QVERIFY(norviDMForm->ADODS_tmpdhsp->locate("项目编码", "A1"));
        xzdhspForm->BitBtn2->click();
        QCOMPARE(basket(), QStringList{"A2|雨伞|1|20"});
        QCOMPARE(xzdhspForm->dhjf, qint64(20));
        // a double click on the goods list adds too
        QVERIFY(norviDMForm->ADODS_dhspqd->locate("项目编码", "A3"));
        // The quantity box still holds the 1 of the last add, so A3 costs 10 and the total goes
        // from 20 to 30.
        Q_EMIT xzdhspForm->DBGrid1->dblClick();
        QCOMPARE(xzdhspForm->dhjf, qint64(30));
    }

    // The member has 100 points. The first row spends them to the last one, which is allowed, and
    // the second needs 110.
    void save_data() {
        QTest::addColumn<QString>("quantityA1");
        QTest::addColumn<QString>("quantityA2");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("every point") << "2"
                                     << "2" << true; // 60 + 40 = 100
        QTest::newRow("one point short") << "3"
                                         << "1" << false; // 90 + 20 = 110
    }
    void save() {
        QFETCH(QString, quantityA1);
        QFETCH(QString, quantityA2);
        QFETCH(bool, accepted);
        TestUiScript ui;
        openOn("1001");
        add("A1", quantityA1);
        add("A2", quantityA2);
        // Taken with the basket already filled, so a refused save must leave the basket rows as
        // well.
        const QString before = DatabaseDump(db->connection());
        // Clears the result, so that Accepted below can only come from this save.
        xzdhspForm->setResult(0);
        xzdhspForm->BitBtn3->click();
        if (!accepted) {
            // The points are checked after the operator has confirmed, so both texts appear, in
            // this order.
            QCOMPARE(ui.texts(), QStringList({"确定兑换商品吗？", "会员积分不够，无法兑换！"}));
            QCOMPARE(DatabaseDump(db->connection()), before);
            QCOMPARE(xzdhspForm->result(), 0);
            return;
        }
        QCOMPARE(ui.texts(), QStringList{"确定兑换商品吗？"});
        QCOMPARE(xzdhspForm->result(), int(QDialog::Accepted));
        QCOMPARE(memberValue(*db, "1001", "当前积分").toInt(), 0);
        // the points left after each line in turn
        QCOMPARE(rows(*db,
                      "select [会员编号],[会员姓名],[兑换时间],[项目编码],[项目名称],[兑换数量],[兑换分数],"
                      "[剩余积分] from [兑换商品记录] order by [编号]"),
                 QStringList({"1001|李四|2024-03-15 16:30:00|A1|杯子|2|60|40",
                              "1001|李四|2024-03-15 16:30:00|A2|雨伞|2|40|0"}));
        // tracked goods leave 主仓库 (stock may go negative), untracked ones move nothing; no sale counted
        QCOMPARE(stock("A1"), QString("0/0/0"));
        QCOMPARE(stock("A2"), QString("0/0/0"));
        // Untracked goods must not gain a warehouse row through a redemption.
        QCOMPARE(count(*db, "select count(*) from [商品库存] where [项目编码]='A2'"), 0);
        // page 5 shows today's lines; the list stays on the member with the new points
        QCOMPARE(norviDMForm->ADOQ_dhspjl->recordCount(), 2);
        // The list was filled with 100 points, so the 0 shows that it has been read again after
        // the save.
        QCOMPARE(norviDMForm->ADODS_hyxx->fieldByName("当前积分").asInteger(), qint64(0));
        QVERIFY(!norviDMForm->ADODS_tmpdhsp->isActive());
    }

    void moreThanTheStockIsAccepted() {
        // Points enough for five, so that only the stock could stand in the way.
        db->exec("update [会员信息] set [当前积分]=1000");
        TestUiScript ui;
        openOn("1001");
        add("A1", "5");
        xzdhspForm->BitBtn3->click();
        // 2 - 5 = -3 in both places. The points go from 1000 to 850, which is 5 x 30.
        QCOMPARE(stock("A1"), QString("-3/-3/0"));
        QCOMPARE(memberValue(*db, "1001", "当前积分").toInt(), 850);
    }

    void cancelAtTheQuestion() {
        TestUiScript ui;
        ui.answers = {false};
        openOn("1001");
        add("A1", "1");
        const QString before = DatabaseDump(db->connection());
        xzdhspForm->BitBtn3->click();
        QCOMPARE(DatabaseDump(db->connection()), before);
        // The basket survives the no, so the operator can go on from where he was.
        QCOMPARE(basket().size(), 1);
    }

    // A member deleted while the window was open has no points to spend: nothing is written.
    void memberGoneMeanwhile() {
        TestUiScript ui;
        openOn("1001");
        add("A1", "1");
        // The window keeps the 100 points it read on opening, so only a fresh look at the table
        // can tell that the member is gone.
        db->exec("delete from [会员信息]");
        const QString before = DatabaseDump(db->connection());
        xzdhspForm->setResult(0);
        xzdhspForm->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList({"确定兑换商品吗？", "该会员不存在，不能兑换商品！"}));
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(xzdhspForm->result(), int(QDialog::Rejected));
    }

    void saveAllOrNothing() {
        TestUiScript ui;
        openOn("1001");
        add("A1", "1");
        add("A2", "2");
        bool basketKept = true;
        // Called directly and not through the macro, because the number of failures after the
        // commit is checked too.
        const AllOrNothingResult r = RunFailingEachStatement(
            db->connection(), [&] { xzdhspForm->BitBtn3->click(); },
            [&] {
                // before every run, failed ones included, the basket is as the operator built it
                basketKept = basketKept && basket() == QStringList({"A1|杯子|1|30", "A2|雨伞|2|40"}) &&
                             xzdhspForm->dhjf == 70 && xzdhspForm->dqjf == 100;
            });
        QVERIFY2(r.ok, qPrintable(r.failure));
        QCOMPARE(r.afterCommit, 0); // nothing after the commit can fail
        QVERIFY(basketKept);
        // The last run goes through: 100 - 70 = 30 points, and A1 drops from 2 to 1.
        QCOMPARE(memberValue(*db, "1001", "当前积分").toInt(), 30);
        QCOMPARE(count(*db, "select count(*) from [兑换商品记录]"), 2);
        QCOMPARE(stock("A1"), QString("1/1/0"));
    }

    // ---- reversal on page 5

    void reversal_data() {
        QTest::addColumn<bool>("memberKept");
        QTest::newRow("member still there") << true;
        QTest::newRow("member deleted since") << false;
    }
    // Takes back a saved line. Three of A1 cost 90 points and bring the stock to 2 - 3 = -1, so
    // the reversal must return 90 points and three pieces.
    void reversal() {
        QFETCH(bool, memberKept);
        TestUiScript ui;
        openOn("1001");
        add("A1", "3");
        xzdhspForm->BitBtn3->click();
        QCOMPARE(stock("A1"), QString("-1/-1/0"));
        // Deleted after the save and before the page is read again: the redemption line is still
        // there, but its member is not.
        if (!memberKept) db->exec("delete from [会员信息]");
        hyglForm->prepare();
        QCOMPARE(norviDMForm->ADOQ_dhspjl->recordCount(), 1);
        ui.clear();
        hyglForm->SpeedButton20->click();
        // The question is the only message; a successful reversal says nothing more.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QString("删除"));
        QCOMPARE(ui.messages[0].text, QString("确定删除该兑换信息吗？"));
        QCOMPARE(count(*db, "select count(*) from [兑换商品记录]"), 0);
        // The stock comes back in both cases, whether or not there is a member to give the points
        // to.
        QCOMPARE(stock("A1"), QString("2/2/0"));
        if (memberKept) QCOMPARE(memberValue(*db, "1001", "当前积分").toInt(), 100);
        // The reversal must not create the missing member again.
        QCOMPARE(count(*db, "select count(*) from [会员信息]"), memberKept ? 1 : 0);
        QCOMPARE(norviDMForm->ADOQ_dhspjl->recordCount(), 0);
    }

    void reversalIsTheSuperUsers() {
        TestUiScript ui;
        openOn("1001");
        add("A1", "1");
        xzdhspForm->BitBtn3->click();
        // The redemption itself was made by the super user. Only the reversal is tried as another
        // operator.
        LoginForm->czry = "收银员";
        hyglForm->prepare();
        ui.clear();
        const QString before = DatabaseDump(db->connection());
        hyglForm->SpeedButton20->click();
        QCOMPARE(ui.texts(), QStringList{"只有超级用户才能删除兑换记录！"});
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void reversalAllOrNothing() {
        TestUiScript ui;
        openOn("1001");
        add("A1", "2");
        xzdhspForm->BitBtn3->click();
        hyglForm->prepare();
        // The page holds a single line, so no step is given to choose it again between runs.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { hyglForm->SpeedButton20->click(); });
        // The redemption took 60 points and two pieces, so a full reversal ends at the starting
        // 100 points and stock of 2.
        QCOMPARE(memberValue(*db, "1001", "当前积分").toInt(), 100);
        QCOMPARE(stock("A1"), QString("2/2/0"));
        QCOMPARE(count(*db, "select count(*) from [兑换商品记录]"), 0);
    }
};

QTEST_MAIN(TestRedemption)
#include "tst_redemption.moc"
