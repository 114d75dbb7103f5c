/*
 * Drives the transfer dialog xfzdForm through the ordering window zjxfForm and reads the outcome
 * back from the database, the ordering window's dataset and the printed slip. The forms are
 * created once and kept for the whole run, while init() gives each test a new database, a fixed
 * clock and a built venue. The dialog opens inside a button click, so its handler must be in
 * TestUiScript before that click; the handler plays the operator and returns the dialog's result.
 * Refusals are checked by comparing database dumps from before and after the click.
 */
#include "frontdesk/xfzd.h"
#include "frontdesk/xfzdreport.h"
#include "platform/db/dataset.h"
#include "tests/frontdesk/moves_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QComboBox>

// Moving a line to another table's bill: the line and its commission rows, both bills' top-up
// lines and totals, the slip, the refusals, and nothing written by a failure.
class TestMoveLine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Dereferences db, so it can be called only between init() and cleanup().
    MovesVenue v() { return MovesVenue{*db}; }
    const QString kA1 = MovesVenue::kA1;
    const QString kB1 = MovesVenue::kB1;

    // "转单" on the line, choosing `target` (empty: none) and pressing "确定".
    void move(TestUiScript &ui, qint64 id, const QString &target, QStringList *offered = nullptr) {
        // The line has to be the current one before the click below, because the transfer takes
        // its source from the ordering window.
        SelectOrderLine("A1", id);
        // Captured by copy: the handler stays in `ui` after this function returns. `offered` is
        // copied as a pointer, so the list must live as long as the dialog can open.
        ui.onModal["xfzdForm"] = [=](QDialog *) {
            // The form outlives each test, so a result left by an earlier transfer could otherwise
            // be read as this one's.
            xfzdForm->setResult(QDialog::Rejected);
            if (offered)
                for (int i = 0; i < xfzdForm->ComboBox1->count(); ++i)
                    *offered << xfzdForm->ComboBox1->itemText(i);
            // findText() gives -1 for a text that is not in the list and setCurrentIndex(-1)
            // clears the choice, which is how an empty target means none.
            xfzdForm->ComboBox1->setCurrentIndex(xfzdForm->ComboBox1->findText(target));
            xfzdForm->BitBtn1->click();
            return xfzdForm->result();
        };
        zjxfForm->BitBtn5->click();
    }

private Q_SLOTS:
    // The forms are built under a database that goes away with this function; they stay and work
    // on the one init() creates for each test.
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    // The clock is fixed first, so the slip can be expected to print 26-12-21 20:05. The database
    // must exist before v() is called, and leftover previews are closed because the tests count
    // the open ones.
    void init() {
        clock_control::setFixed(MovesVenue::kNow);
        db = std::make_unique<TestDatabase>();
        v().build();
        MakeMainWindow("超级用户");
        ClosePreviews();
    }
    void cleanup() {
        xfzdForm->hide();
        zjxfForm->hide();
        zjxfForm->reject();
        ClosePreviews();
        db.reset();
        clock_control::release();
    }

    // A line worth 30 leaves A1 (below its minimum of 200) for B1 (50 below its minimum of 100): A1's
    // top-up grows by 30, B1's falls to 20; the commission rows go with the line; the slip shows it.
    void moveToAnotherBill() {
        // The two lines make 50 of A1's minimum of 200, hence a top-up of 150; on B1, 4 at 12.5
        // make 50 of 100, hence 50.
        const qint64 keep = v().order(kA1, "A1", "D02", "茶", 20, 1);
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 5, 3, kA1, "A1");
        v().order(kB1, "B1", "S01", "薯条", 12.5, 4);
        QCOMPARE(v().topUp(kA1, "A1"), QString("150.00|150.0"));
        QCOMPARE(v().topUp(kB1, "B1"), QString("50.00|50.0"));
        TestUiScript ui;
        ui.answers = {true};
        QStringList offered;
        SelectOrderLine("A1", id);
        zjxfForm->BitBtn5->click(); // the opening state, answered by closing
        // The form is not destroyed on closing, so its labels can still be read after the click
        // has returned.
        QCOMPARE(xfzdForm->Label5->text(), QString("A1"));
        QCOMPARE(xfzdForm->Label6->text(), QString("咖啡"));
        QCOMPARE(xfzdForm->Label7->text(), QString("30.00"));
        QCOMPARE(xfzdForm->ComboBox1->currentIndex(), -1);
        move(ui, id, "B1", &offered);
        QCOMPARE(offered, QStringList({"A1", "A2", "B1", "X1"})); // every occupied table, the source too
        QCOMPARE(ui.texts(), QStringList{"您需要打印转单项目清单吗？"});
        QCOMPARE(v().lines(kA1, "A1").last(), QString("D02/茶/20.00/1.00/1.00/20"));
        // The moved line stands ahead of S01: the order is that in which the lines were entered,
        // not that in which they reached B1.
        QCOMPARE(v().lines(kB1, "B1"),
                 QStringList({"abc123/最低消费补差/20.00/1.00/1.00/20", "D01/咖啡/10.00/1.00/3.00/30",
                              "S01/薯条/12.50/1.00/4.00/50"}));
        // Only 20 still counts on A1, so its top-up is 180. The total stays at 215, as before the
        // move: 20 + 180 + 15 that does not count towards the minimum. B1 now has 50 + 30, a
        // top-up of 20 and a total of 100.
        QCOMPARE(v().topUp(kA1, "A1"), QString("180.00|180.0"));
        QCOMPARE(v().total(kA1, "A1"), 215.0);
        QCOMPARE(v().topUp(kB1, "B1"), QString("20.00|20.0"));
        QCOMPARE(v().total(kB1, "B1"), 100.0);
        // The bill and the table in the row change to those of B1, while the line number at the
        // end stays the same.
        QCOMPARE(v().commissionRows(), QStringList{QString("王五/5/3/10/%1/B1/%2").arg(kB1).arg(id)});
        // the ordering window shows the source bill without the line
        QVERIFY(!norviDMForm->ADOQ_gkxf->locate("编号", id));
        QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", keep));
        // the slip, after the move
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport &slip = OpenReportPreviews().first()->report();
        QCOMPARE(slip.paper.width, 58.0);
        QCOMPARE(slip.paper.height, 58.0);
        const QStringList texts = slip.texts(0);
        // contains() compares whole texts, so each entry must be printed as one separate piece;
        // position and order on the slip are not checked.
        for (const char *t : {"顾客转单", "当前餐台：", "A1", "目标餐台：", "B1", "消费项目", "数量", "金额",
                              "咖啡", "3.00", "30.00", "打印时间：26-12-21 20:05"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    }

    // Without the slip the move goes on all the same; an exempt item leaves both top-ups alone.
    void moveWithoutSlip() {
        const qint64 id = v().order(kA1, "A1", "S02", "开瓶费", 30, 1);
        TestUiScript ui;
        ui.answers = {false};
        move(ui, id, "B1");
        QVERIFY(OpenReportPreviews().isEmpty());
        QCOMPARE(v().lines(kB1, "B1").last(), QString("S02/开瓶费/30.00/1.00/1.00/30"));
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        QCOMPARE(v().topUp(kB1, "B1"), QString("100.00|100.0"));
        // The 30 never counted towards A1's minimum, so 200 + 15 remain; B1 gets the 30 on top of
        // its full top-up of 100.
        QCOMPARE(v().total(kA1, "A1"), 215.0);
        QCOMPARE(v().total(kB1, "B1"), 130.0);
    }

    void moveRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("icon");
        // The first two refusals come before the question about the slip. The missing bill is
        // found after it, so that row expects two messages, and the icon compared is that of the
        // last one.
        QTest::newRow("no target") << "" << QStringList{"目标餐台不能为空！"} << int(MsgIcon::Error);
        QTest::newRow("the source") << "A1" << QStringList{"目标餐台不能和当前餐台相同！"}
                                    << int(MsgIcon::Error);
        // a table marked occupied without an open bill would take the line off every bill
        QTest::newRow("no open bill")
            << "X1" << QStringList{"您需要打印转单项目清单吗？", "目标餐台没有未结帐单！"}
            << int(MsgIcon::Error);
    }
    void moveRefused() {
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        QFETCH(int, icon);
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 5, 3, kA1, "A1");
        // Opening the window empties the table [新增消费], so it is done before the dump; the
        // comparison then covers the refused transfer alone.
        zjxfForm->prepare("A1");
        const QString before = DatabaseDump(db->connection());
        TestUiScript ui;
        ui.answers = {true};
        int result = -1;
        QString kept;
        SelectOrderLine("A1", id);
        ui.onModal["xfzdForm"] = [&](QDialog *) {
            xfzdForm->setResult(QDialog::Rejected);
            xfzdForm->ComboBox1->setCurrentIndex(xfzdForm->ComboBox1->findText(target));
            xfzdForm->BitBtn1->click();
            result = xfzdForm->result();
            kept = xfzdForm->ComboBox1->currentText();
            return result;
        };
        zjxfForm->BitBtn5->click();
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(int(ui.lastIcon()), icon);
        QVERIFY(result != QDialog::Accepted);
        // The choice stays in the box after a refusal, so the operator can correct it. With
        // nothing chosen currentText() is empty, which equals the empty target.
        QCOMPARE(kept, target);
        QVERIFY(OpenReportPreviews().isEmpty());
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // Lines that cannot move: the fixed lines, a return line and a line that has a return.
    void moveNotOffered_data() {
        // A key into the `ids` map of the test, since the line numbers exist only once the lines
        // have been written.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("room fee") << "roomfee"
                                  << "该消费项目不能进行转单！";
        QTest::newRow("top-up") << "topup"
                                << "该消费项目不能进行转单！";
        QTest::newRow("a return line") << "return"
                                       << "执行过退单操作的项目不能进行转单！";
        QTest::newRow("a line with a return") << "returned"
                                              << "执行过退单操作的项目不能进行转单！";
    }
    void moveNotOffered() {
        QFETCH(QString, which);
        QFETCH(QString, message);
        // This line is ordinary in itself; it is refused because the next one, with the same code
        // and a negative quantity, returns part of it.
        const qint64 returned = v().order(kA1, "A1", "D01", "咖啡", 10, 2);
        const qint64 returnLine = v().line(kA1, "A1", "D01", "咖啡(退)", "10.00", "-1.00", -10);
        const QMap<QString, qint64> ids{
            {"roomfee", db->scalar("select [编号] from [顾客消费] where [项目编码]='cde345'").toLongLong()},
            {"topup", db->scalar("select [编号] from [顾客消费] where [项目编码]='abc123' and [餐台号]='A1'")
                          .toLongLong()},
            {"return", returnLine},
            {"returned", returned}};
        TestUiScript ui;
        SelectOrderLine("A1", ids.value(which));
        const QString before = DatabaseDump(db->connection());
        zjxfForm->BitBtn5->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // The refusal comes from the ordering window, before the transfer dialog opens.
        QVERIFY(ui.modals.isEmpty());
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // A given-away line moves with its zero amount.
    void moveAGift() {
        const qint64 id = v().line(kA1, "A1", "D01", "咖啡(赠)", "0.00", "2.00", 0);
        TestUiScript ui;
        ui.answers = {false};
        move(ui, id, "A2");
        // The amount stays 0 with a quantity of 2; it is not worked out again from the item's
        // price.
        QCOMPARE(v().lines(MovesVenue::kA2, "A2").last(), QString("D01/咖啡(赠)/0.00/1.00/2.00/0"));
    }

    void moveIsAllOrNothing() {
        const qint64 id = v().order(kA1, "A1", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 5, 3, kA1, "A1");
        v().commission(id, "赵六", 2, 3, kA1, "A1");
        TestUiScript ui;
        // The click runs repeatedly and can ask about the slip each time, so a default answer is
        // set instead of a list of fixed length.
        ui.defaultAnswer = false;
        SelectOrderLine("A1", id);
        ui.onModal["xfzdForm"] = [&](QDialog *) {
            xfzdForm->ComboBox1->setCurrentIndex(xfzdForm->ComboBox1->findText("B1"));
            // QVERIFY2 and QCOMPARE contain a plain `return;`, which does not compile in a handler
            // that returns an int, so they stand in a void lambda of their own.
            [&] {
                // The last argument checks that the target is still chosen after a failed attempt.
                const AllOrNothingResult r = RunFailingEachStatement(
                    db->connection(), [&] { xfzdForm->BitBtn1->click(); },
                    [&] { QCOMPARE(xfzdForm->ComboBox1->currentText(), QString("B1")); });
                QVERIFY2(r.ok, qPrintable(r.failure));
                // what the window shows afterwards is read before the commit
                QCOMPARE(r.afterCommit, 0);
            }();
            return xfzdForm->result();
        };
        zjxfForm->BitBtn5->click();
        QCOMPARE(v().lines(kB1, "B1").last(), QString("D01/咖啡/10.00/1.00/3.00/30"));
        // The line's 30 is counted once in spite of the repeated attempts: A1 is back at 200 and
        // B1 needs 100 - 30 = 70.
        QCOMPARE(v().topUp(kA1, "A1"), QString("200.00|200.0"));
        QCOMPARE(v().topUp(kB1, "B1"), QString("70.00|70.0"));
        QCOMPARE(
            v().count("select count(*) from [员工提成] where [帐单号]=:z and [餐台号]='B1'", {{"z", kB1}}),
            2);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the .moc file has to be included after it.
QTEST_MAIN(TestMoveLine)
#include "tst_xfzd.moc"
