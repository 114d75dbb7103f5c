/*
 * Drives the return and gift buttons of the order window and checks what each click leaves in the
 * database. A test writes order lines and commission rows through MovesVenue, selects a line,
 * clicks, and compares the bill's lines, top-up, total, slip rows and commission rows with exact
 * values. TestUiScript handles the dialogs and records the messages, so no step waits for a user.
 * Each test gets a new database, but the windows are shared, which is why init and cleanup bring
 * them back to a known state. Top-up and orders balance each other, so the expected total is 215
 * wherever it is checked.
 */
#include "frontdesk/gktc.h"
#include "platform/db/dataset.h"
#include "tests/frontdesk/moves_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

// Returns and gifts of a bill's lines: the lines written, the top-up and the total, the slip rows,
// the commission rows, the messages, and nothing written by a refusal or a failure.
class TestReturnsAndGifts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Built on the current database at each call, so it follows db when init replaces it. It
    // dereferences db, so it may be used only between init and cleanup.
    MovesVenue v() { return MovesVenue{*db}; }
    const QString kA1 = MovesVenue::kA1;

    // "退单" on the line, typing `quantity` and pressing "确定" in the dialog.
    void returnLine(TestUiScript &ui, qint64 id, const QString &quantity, QString *shown = nullptr) {
        // The return button works on the current line of the order grid, so the line has to be
        // selected before the click below.
        SelectOrderLine("A1", id);
        // The handler runs inside the click on zjxfForm's button, the only moment at which the
        // quantity can be typed. It captures by value because it stays in ui after this function
        // has returned; shown is still a pointer, so the caller's string must live as long as the
        // handler can run.
        ui.onModal["gktcForm"] = [=](QDialog *) {
            // Read before the confirming click, so the caller gets the quantity offered for this
            // return and not one worked out after it.
            if (shown) *shown = gktcForm->Label3->text();
            gktcForm->Edit1->setText(quantity);
            gktcForm->BitBtn1->click();
            return gktcForm->result();
        };
        zjxfForm->BitBtn2->click();
    }
    // Gives each slip row as item/price/quantity/amount/waiter, in the order written. Passing the
    // numbers through double drops trailing zeros, so "10.00" and 10 both read "10" here, unlike
    // in lines(), where prices and quantities keep their decimals.
    QStringList slipRows() {
        Statement st(db->connection()->handle(),
                     "select [消费项目],[单价],[数量],[金额],[服务生] from [新增消费] order by rowid");
        QStringList out;
        while (st.step())
            out << QStringList{st.value(0).toString(), QString::number(st.value(1).toDouble()),
                               QString::number(st.value(2).toDouble()),
                               QString::number(st.value(3).toDouble()), st.value(4).toString()}
                       .join('/');
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        // Needed only while the forms are created; it goes when this function ends, and init gives
        // each test its own.
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        // Fixed before the bill is built, so that times written by the fixture and by the windows
        // are the same in every run.
        clock_control::setFixed(MovesVenue::kNow);
        db = std::make_unique<TestDatabase>();
        v().build();
        MakeMainWindow("超级用户");
        ClosePreviews();
    }
    void cleanup() {
        // The windows are put away while their database still exists. The form objects live on
        // into the next test, so one left open would carry its state over.
        gktcForm->hide();
        zjxfForm->hide();
        zjxfForm->reject();
        db.reset();
        clock_control::release();
    }

    // Returning 1 of 3 at 10.00: a line of -1.00 and -10, the top-up up by 10, the commission rows
    // at 2, the returnable quantity 3.00 offered and 2.00 after.
    void returnPartOfALine() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 2, 3, kA1, "A1");
        v().commission(id, "赵六", 3, 3, kA1, "A1");
        // Orders and top-up make 200 together: three at 10 are 30, which leaves 170.
        QCOMPARE(v().topUp(kA1, "A1"), QString("170.00|170.0"));
        TestUiScript ui;
        QString shown;
        returnLine(ui, id, "1", &shown);
        QCOMPARE(shown, QString("可退数量：3.00"));
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(ui.modals, QStringList{"gktcForm"});
        // mid(2) skips the two lines the bill had before the order. The ordered line keeps its
        // 3.00 and 30; a return is a line of its own with a negative quantity and amount.
        QCOMPARE(v().lines(kA1, "A1").mid(2),
                 QStringList({"D01/咖啡/10.00/1.00/3.00/30", "D01/咖啡(退)/10.00/1.00/-1.00/-10"}));
        QCOMPARE(v().topUp(kA1, "A1"), QString("180.00|180.0"));
        // Unchanged by the return: 30 + 170 + 15 before, 20 + 180 + 15 after. The 15 is the part
        // that the top-up does not count.
        QCOMPARE(v().total(kA1, "A1"), 215.0);
        QCOMPARE(slipRows(), QStringList{"咖啡(退)/10/-1/-10/*"});
        // The third field is the quantity, down from 3 to 2 in both rows; the last is the id of
        // the order line, which ties a commission row to its line.
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/2/2/10/%1/A1/%2").arg(kA1).arg(id),
                                                    QString("赵六/3/2/10/%1/A1/%2").arg(kA1).arg(id)}));
        // the grid shows the return; the line can be returned again up to what is left
        QCOMPARE(norviDMForm->ADOQ_gkxf->recordCount(), 4);
        returnLine(ui, id, "2", &shown);
        QCOMPARE(shown, QString("可退数量：2.00"));
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D01/咖啡(退)/10.00/1.00/-2.00/-20"));
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        // 2 - 2 leaves 0, and the row stays in the table instead of being deleted.
        QCOMPARE(v().commissionRows().first(), QString("王五/2/0/10/%1/A1/%2").arg(kA1).arg(id));
    }

    // Two lines of one item: either offers the item's net quantity, but the commission rows of the
    // returned line lose only what was returned, and those of the other line keep theirs.
    void returnKeepsEachLinesCommission() {
        // Both lines have the same code, name and price, so only their ids tell which one is being
        // returned.
        const qint64 first = v().order(kA1, "A1", "D01", "咖啡", 10, 2);
        const qint64 second = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(first, "王五", 5, 2, kA1, "A1");
        v().commission(second, "赵六", 5, 3, kA1, "A1");
        TestUiScript ui;
        QString shown;
        returnLine(ui, first, "1", &shown);
        // 2 + 3 of the item give 5.00, although the selected line has only 2. The limit counts the
        // item over the bill, while the commission below counts the single line.
        QCOMPARE(shown, QString("可退数量：5.00"));
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/5/1/10/%1/A1/%2").arg(kA1).arg(first),
                                                    QString("赵六/5/3/10/%1/A1/%2").arg(kA1).arg(second)}));
        // returning more than the line had leaves its rows at 0, never below
        returnLine(ui, first, "3", &shown);
        QCOMPARE(shown, QString("可退数量：4.00"));
        // This row stood at 1 after the first return, so taking off 3 would give -2; it is held at
        // 0.
        QCOMPARE(v().commissionRows().first(), QString("王五/5/0/10/%1/A1/%2").arg(kA1).arg(first));
    }

    void returnRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // The icons travel through the data table as int, because a column's type must be known to
        // Qt's meta-type system.
        const int error = int(MsgIcon::Error), warning = int(MsgIcon::Warning);
        QTest::newRow("empty") << ""
                               << "退单数量不能为空！" << error;
        QTest::newRow("zero") << "0"
                              << "退单数量不能为空！" << error;
        QTest::newRow("zero with decimals") << "0.0"
                                            << "退单数量不能为空！" << error;
        QTest::newRow("a point") << "."
                                 << "退单数量不能为空！" << error;
        // At two decimals 0.001 is 0.00, so it is answered like an empty quantity.
        QTest::newRow("below a cent") << "0.001"
                                      << "退单数量不能为空！" << error;
        // One hundredth above the 3.00 ordered, the smallest excess that two decimals can express.
        QTest::newRow("above the returnable") << "3.01"
                                              << "退单数量有误，可退数量为：3.00" << warning;
    }
    void returnRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        const QString before = DatabaseDump(db->connection());
        TestUiScript ui;
        int result = -1;
        QString kept;
        SelectOrderLine("A1", id);
        ui.onModal["gktcForm"] = [&](QDialog *) {
            // The dialog object is reused, so an Accepted left by an earlier return is overwritten
            // first. Without this the check of result could not tell that this click was refused.
            gktcForm->setResult(QDialog::Rejected);
            gktcForm->Edit1->setText(typed);
            gktcForm->BitBtn1->click();
            result = gktcForm->result();
            kept = gktcForm->Edit1->text();
            return result;
        };
        zjxfForm->BitBtn2->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(int(ui.lastIcon()), icon);
        QVERIFY(result != QDialog::Accepted);
        QCOMPARE(kept, typed);
        // Comparing dumps also catches a write to a table that this test does not name.
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // Lines that cannot be returned: the fixed lines with a message, a return line silently.
    void returnNotOffered() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        TestUiScript ui;
        returnLine(ui, id, "1");
        ui.clear();
        // The return above wrote the newest line of the table, so the highest number is its id.
        const qint64 returnId = db->scalar("select max([编号]) from [顾客消费]").toLongLong();
        const qint64 roomFee =
            db->scalar("select [编号] from [顾客消费] where [项目编码]='cde345'").toLongLong();
        const qint64 topUp = db->scalar("select [编号] from [顾客消费] where [项目编码]='abc123' and "
                                        "[餐台号]='A1'")
                                 .toLongLong();
        // Done before the dump is taken, so that clearing the row left by the first return is not
        // mistaken for a write by the refused clicks.
        zjxfForm->prepare("A1"); // empties the slip's rows
        const QString before = DatabaseDump(db->connection());
        for (qint64 line : {roomFee, topUp}) {
            returnLine(ui, line, "1");
            QCOMPARE(ui.lastText(), QString("该消费项目不能进行退单！"));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        }
        returnLine(ui, returnId, "1");
        // One message for each of the two fixed lines; the return line added none, and none of the
        // three opened the quantity dialog.
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY(ui.modals.isEmpty());
        QCOMPARE(DatabaseDump(db->connection()), before);
        // an empty grid does nothing
        zjxfForm->prepare("F1");
        // With no current line the buttons must stop before they ask or write; the message count
        // staying at 2 shows it.
        zjxfForm->BitBtn2->click();
        zjxfForm->BitBtn3->click();
        zjxfForm->BitBtn5->click();
        QCOMPARE(ui.messages.size(), 2);
    }

    // A set meal's return writes a zero-priced return line for each component before its own.
    void returnSetMeal() {
        const qint64 id = v().order(kA1, "A1", "T01", "双人套餐", 88, 2);
        TestUiScript ui;
        returnLine(ui, id, "1");
        // mid(3) skips the two starting lines and the ordered meal. The components carry the
        // returned quantity at price 0, so only the meal's own line changes the amount, by -88.
        QCOMPARE(v().lines(kA1, "A1").mid(3),
                 QStringList({"D02/茶(退)/0.00/1.00/-1.00/0", "S01/薯条(退)/0.00/1.00/-1.00/0",
                              "T01/双人套餐(退)/88.00/1.00/-1.00/-88"}));
        // Two meals are 176, less 88 returned leaves 88; the top-up adds 112 to reach 200, and 15
        // comes on top.
        QCOMPARE(v().total(kA1, "A1"), 176 - 88 + (200 - 88) + 15.0);
        // The components do not reach the slip: three return lines on the bill, one row here.
        QCOMPARE(slipRows(), QStringList{"双人套餐(退)/88/-1/-88/*"});
    }

    // A discounted line returns at its own rate, the half cent to the even cent; the return keeps the
    // line's waiter.
    void returnAtTheLinesRate() {
        BillLine l;
        const qint64 id = v().line(kA1, "A1", "D02", "茶", "12.50", "3.00", 33.75, "王五 ");
        // Gives the line the rate that its amount was written with: 12.50 x 3 x 0.90 = 33.75.
        db->exec("update [顾客消费] set [打折比例]='0.90' where [编号]=:b", {{"b", id}});
        TestUiScript ui;
        returnLine(ui, id, "0.5");
        // 12.50 x 0.90 x 0.5 is 5.625, midway between two cents; the even one is 5.62, where
        // rounding half up would give 5.63.
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D02/茶(退)/12.50/0.90/-0.50/-5.62"));
        QCOMPARE(db->scalar("select [服务生] from [顾客消费] order by [编号] desc limit 1").toString(),
                 QString("王五 "));
    }

    void returnIsAllOrNothing() {
        const qint64 id = v().order(kA1, "A1", "T01", "双人套餐", 88, 2);
        v().commission(id, "王五", 5, 2, kA1, "A1");
        TestUiScript ui;
        SelectOrderLine("A1", id);
        ui.onModal["gktcForm"] = [&](QDialog *) {
            gktcForm->Edit1->setText("2");
            // The check macros leave the enclosing function with a bare return, which does not
            // compile in a handler that returns an int. This inner void lambda gives them a
            // function to leave.
            [&] {
                QVERIFY_ALL_OR_NOTHING(
                    db->connection(), [&] { gktcForm->BitBtn1->click(); },
                    [&] { QCOMPARE(gktcForm->Edit1->text(), QString("2")); });
            }();
            return gktcForm->result();
        };
        zjxfForm->BitBtn2->click();
        // Two starting lines and the order make 3; the one return that succeeds adds two
        // components and the meal. Anything kept from a failed attempt would raise the count.
        QCOMPARE(v().lines(kA1, "A1").size(), 3 + 3);
        QCOMPARE(v().lines(kA1, "A1").last(), QString("T01/双人套餐(退)/88.00/1.00/-2.00/-176"));
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        QCOMPARE(v().total(kA1, "A1"), 215.0);
        QCOMPARE(v().commissionRows().first().section('/', 2, 2), QString("0"));
        QCOMPARE(v().count("select count(*) from [新增消费]"), 1);
    }

    // A gift keeps the quantity, sets price "0.00" and amount 0, raises the top-up by the former
    // amount and zeroes the commission rows' amount; Cancel changes nothing.
    void giftALine() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 2);
        v().commission(id, "王五", 5, 2, kA1, "A1");
        TestUiScript ui;
        // The one queued answer declines the first question; the second click finds the queue
        // empty and goes through.
        ui.answers = {false};
        const QString before = DatabaseDump(db->connection());
        SelectOrderLine("A1", id);
        zjxfForm->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{"赠送此消费项目吗？"});
        QCOMPARE(DatabaseDump(db->connection()), before);
        zjxfForm->BitBtn3->click();
        // A gift rewrites the order line itself, so its id stays valid, where a return adds a new
        // line. Its 20 move to the top-up: 180 + 20 = 200.
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D01/咖啡(赠)/0.00/1.00/2.00/0"));
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        QCOMPARE(v().total(kA1, "A1"), 215.0);
        QCOMPARE(slipRows(), QStringList{"咖啡(赠)/0/2/0/*"});
        QCOMPARE(v().commissionRows(), QStringList{QString("王五/5/2/0/%1/A1/%2").arg(kA1).arg(id)});
        QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", id));
        QCOMPARE(norviDMForm->ADOQ_gkxf->fieldByName("消费项目").asString(), QString("咖啡(赠)"));
        // a given-away line can still be returned, at price 0
        ui.clear();
        returnLine(ui, id, "1");
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D01/咖啡(赠)(退)/0.00/1.00/-1.00/0"));
    }

    // An exempt item's gift leaves the top-up as it was and still stores the total.
    void giftOfAnExemptItem() {
        // The 30 of this item do not lower the top-up, which stays at 200. Giving it away
        // therefore has nothing to put back, and the total comes to 200 + 15.
        const qint64 id = v().order(kA1, "A1", "S02", "开瓶费", 30, 1);
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        TestUiScript ui;
        SelectOrderLine("A1", id);
        zjxfForm->BitBtn3->click();
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        QCOMPARE(v().total(kA1, "A1"), 215.0);
    }

    void giftRefused_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("room fee") << "roomfee"
                                  << "该消费项目不能进行赠单！" << int(MsgIcon::Warning);
        QTest::newRow("top-up") << "topup"
                                << "该消费项目不能进行赠单！" << int(MsgIcon::Warning);
        QTest::newRow("a return line") << "return"
                                       << "此消费项目已经退单！" << int(MsgIcon::Error);
        // This line's own name carries no mark; it is refused because another line of the bill
        // returns the same item.
        QTest::newRow("a line with a return") << "returned"
                                              << "此消费项目已经退单！" << int(MsgIcon::Error);
        QTest::newRow("given already") << "given"
                                       << "此消费项目已经赠送！" << int(MsgIcon::Error);
    }
    void giftRefused() {
        QFETCH(QString, which);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const qint64 returned = v().order(kA1, "A1", "D01", "咖啡", 10, 2);
        v().line(kA1, "A1", "D01", "咖啡(退)", "10.00", "-1.00", -10);
        // Read at once, because the next insert replaces the value.
        const qint64 returnLine = db->connection()->lastInsertRowId();
        const qint64 given = v().line(kA1, "A1", "D02", "茶(赠)", "0.00", "1.00", 0);
        QMap<QString, qint64> ids{
            {"roomfee", db->scalar("select [编号] from [顾客消费] where [项目编码]='cde345'").toLongLong()},
            {"topup", db->scalar("select [编号] from [顾客消费] where [项目编码]='abc123' and [餐台号]='A1'")
                          .toLongLong()},
            {"return", returnLine},
            {"returned", returned},
            {"given", given}};
        const QString before = DatabaseDump(db->connection());
        TestUiScript ui;
        SelectOrderLine("A1", ids.value(which));
        zjxfForm->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(int(ui.lastIcon()), icon);
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void giftIsAllOrNothing() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 2);
        v().commission(id, "王五", 5, 2, kA1, "A1");
        TestUiScript ui;
        // after a failure the grid is closed: the operator opens the window on the line again
        QVERIFY_ALL_OR_NOTHING(
            db->connection(), [&] { zjxfForm->BitBtn3->click(); }, [&] { SelectOrderLine("A1", id); });
        QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", id));
        QCOMPARE(norviDMForm->ADOQ_gkxf->fieldByName("消费项目").asString(), QString("咖啡(赠)"));
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D01/咖啡(赠)/0.00/1.00/2.00/0"));
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        // Counted from 0, field 3 is the amount, which a gift sets to 0; field 2, the quantity, is
        // what a return changes.
        QCOMPARE(v().commissionRows().first().section('/', 3, 3), QString("0"));
        QCOMPARE(slipRows(), QStringList{"咖啡(赠)/0/2/0/*"});
    }
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestReturnsAndGifts)
#include "tst_gktc.moc"
