#include "frontdesk/btjs.h"
#include "frontdesk/gktc.h"
#include "frontdesk/ht.h"
#include "frontdesk/syjz.h"
#include "frontdesk/tcsz.h"
#include "frontdesk/ygtc.h"
#include "core/tableboard.h"
#include "frontdesk/xfzd.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/moves_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

// Merging bills: the two areas, the main table, the bills rewritten with their lines and commission
// rows, the refusals, and nothing written by a failure.
class TestMergeBills : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    MovesVenue v() { return MovesVenue{*db}; }
    const QString kA1 = MovesVenue::kA1;
    const QString kA2 = MovesVenue::kA2;
    const QString kB1 = MovesVenue::kB1;

    static QStringList area(Dataset *ds) {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, 1).toString() + ":" + ds->value(r, 0).toString().right(4);
        return out;
    }
    static void pick(Dataset *ds, const QString &table) { QVERIFY(ds->locate("餐台号", table)); }
    // Opens the window, moves the tables into the merge area in order and clicks the main one.
    void choose(const QStringList &tables, const QString &main) {
        btjsForm->prepare();
        for (const QString &t : tables) {
            pick(norviDMForm->ADODS_hbq1, t);
            btjsForm->SpeedButton1->click();
        }
        if (!main.isEmpty()) {
            pick(norviDMForm->ADODS_hbq2, main);
            btjsForm->DBGrid2CellClick();
        }
    }
    // Open-bill rows as "table:bill/total", in table order.
    QStringList openBills() {
        Statement st(db->connection()->handle(),
                     "select [餐台号],[帐单号],[消费金额] from [顾客开单] order by [餐台号]");
        QStringList out;
        while (st.step())
            out << st.value(0).toString() + ":" + st.value(1).toString().right(4) + "/" +
                       QString::number(st.value(2).toDouble());
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        TestDatabase first;
        TestUiScript ui;
        CreateForms();
    }
    void init() {
        clock_control::setFixed(MovesVenue::kNow);
        db = std::make_unique<TestDatabase>();
        v().build();
        MakeMainWindow("超级用户");
    }
    void cleanup() {
        btjsForm->hide();
        db.reset();
        clock_control::release();
    }

    // Every open-bill row is listed, a bill of two tables once a table; stale rows are gone.
    void openingState() {
        db->exec("insert into [合并区2] ([帐单号],[餐台号]) values ('KD1','旧')");
        v().venue().openBill("X1", kB1, 0, MovesVenue::kNow); // B1's bill spans X1 too
        TestUiScript ui;
        ui.onModal["btjsForm"] = [](QDialog *) { return QDialog::Rejected; };
        mainForm->N23Click();
        QCOMPARE(ui.modals, QStringList{"btjsForm"});
        btjsForm->prepare();
        QCOMPARE(area(norviDMForm->ADODS_hbq1), QStringList({"A1:0001", "A2:0002", "B1:0003", "X1:0003"}));
        QVERIFY(norviDMForm->ADODS_hbq2->isEmpty());
        QCOMPARE(norviDMForm->ADODS_hbq1->fieldNames(), QStringList({"帐单号", "餐台号", "进店时间"}));
        // the widths of the window, and a whole bill number and entry time in both grids
        for (DBGrid *grid : {btjsForm->DBGrid1, btjsForm->DBGrid2}) {
            QCOMPARE(grid->column(0).width, 92);
            QCOMPARE(grid->column(2).width, 120);
            QVERIFY(grid->columnWidth(0) >= 92 && grid->columnWidth(2) >= 120);
            QCOMPARE(grid->columnWidth(1), 70);
        }
        const QFontMetrics fm(btjsForm->DBGrid1->font());
        QVERIFY(btjsForm->DBGrid1->columnWidth(0) >= fm.horizontalAdvance("KD202612210003") + 4);
        QVERIFY(btjsForm->DBGrid1->columnWidth(2) >= fm.horizontalAdvance("2026-12-21 18:00:00") + 4);
        QVERIFY(btjsForm->Edit1->text().isEmpty() && btjsForm->Edit2->text().isEmpty());
    }

    // The first bill added names the main table; a click names another; moving back names the
    // area's current table, or none when the area is empty.
    void mainTableFollowsTheArea() {
        choose({"A2", "B1"}, "");
        QCOMPARE(btjsForm->Edit2->text(), QString("A2"));
        QCOMPARE(area(norviDMForm->ADODS_hbq1), QStringList{"A1:0001"});
        QCOMPARE(area(norviDMForm->ADODS_hbq2), QStringList({"A2:0002", "B1:0003"}));
        pick(norviDMForm->ADODS_hbq2, "B1");
        btjsForm->DBGrid2CellClick();
        QCOMPARE(btjsForm->Edit2->text(), QString("B1"));
        // by keyboard as by mouse
        btjsForm->show();
        QApplication::setActiveWindow(btjsForm);
        btjsForm->DBGrid2->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(btjsForm));
        QTest::keyClick(btjsForm->DBGrid2, Qt::Key_Up);
        QCOMPARE(btjsForm->Edit2->text(), QString("A2"));
        QTest::keyClick(btjsForm->DBGrid2, Qt::Key_Down);
        QCOMPARE(btjsForm->Edit2->text(), QString("B1"));
        btjsForm->hide();
        pick(norviDMForm->ADODS_hbq2, "A2");
        btjsForm->SpeedButton2->click();
        QCOMPARE(btjsForm->Edit2->text(), QString("B1"));
        QCOMPARE(area(norviDMForm->ADODS_hbq1), QStringList({"A1:0001", "A2:0002"}));
        btjsForm->SpeedButton2->click();
        QVERIFY(btjsForm->Edit2->text().isEmpty());
        QVERIFY(norviDMForm->ADODS_hbq2->isEmpty());
        btjsForm->SpeedButton2->click(); // an empty area does nothing
        QCOMPARE(area(norviDMForm->ADODS_hbq1).size(), 3);
    }

    // The search filters the left list by table number; typed quotes and wildcards match literally.
    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << "" << QStringList({"A1:0001", "A2:0002", "B1:0003", "C'1:0009"});
        QTest::newRow("part") << "1" << QStringList({"A1:0001", "B1:0003", "C'1:0009"});
        QTest::newRow("trimmed") << " a2 " << QStringList{"A2:0002"};
        QTest::newRow("a quote") << "'" << QStringList{"C'1:0009"};
        QTest::newRow("a wildcard") << "*" << QStringList{};
    }
    void search() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        v().venue().table("C'1", "大厅", "占用");
        v().venue().openBill("C'1", "KD202612210009", 0, MovesVenue::kNow);
        btjsForm->prepare();
        btjsForm->Edit1->setText(typed);
        QCOMPARE(area(norviDMForm->ADODS_hbq1), shown);
        // what is added from a filtered list is the row the operator sees
        if (!shown.isEmpty()) {
            btjsForm->SpeedButton1->click();
            QCOMPARE(area(norviDMForm->ADODS_hbq2), QStringList{shown.first()});
        }
    }

    // A1 is the main table: A2's and B1's bills take its number with their lines and commission
    // rows; every table keeps its own row, status, amounts and lines.
    void merge() {
        const qint64 a2 = v().order(kA2, "A2", "D01", "咖啡", 10, 3);
        v().commission(a2, "王五", 5, 3, kA2, "A2");
        const qint64 b1 = v().order(kB1, "B1", "D02", "茶", 20, 1);
        v().commission(b1, "赵六", 5, 1, kB1, "B1");
        const QStringList a2Lines = v().lines(kA2, "A2"), b1Lines = v().lines(kB1, "B1"),
                          a1Lines = v().lines(kA1, "A1");
        QCOMPARE(openBills(), QStringList({"A1:0001/215", "A2:0002/200", "B1:0003/100"}));
        TestUiScript ui;
        choose({"A1", "A2", "B1"}, "A1");
        btjsForm->Edit1->setText("1"); // a filter left on is switched off by the merge
        btjsForm->BitBtn1->click();
        QCOMPARE(ui.texts(),
                 QStringList{"合并后，主单将负责支付所有子单的消费款项！\n\n请确认，是否执行该操作？"});
        QCOMPARE(btjsForm->result(), int(QDialog::Accepted));
        QCOMPARE(openBills(), QStringList({"A1:0001/215", "A2:0001/200", "B1:0001/100"}));
        QCOMPARE(v().lines(kA1, "A1"), a1Lines);
        QCOMPARE(v().lines(kA1, "A2"), a2Lines);
        QCOMPARE(v().lines(kA1, "B1"), b1Lines);
        QCOMPARE(v().count("select count(*) from [顾客消费] where [帐单号]<>:z", {{"z", kA1}}), 0);
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/5/3/10/%1/A2/%2").arg(kA1).arg(a2),
                                                    QString("赵六/5/1/10/%1/B1/%2").arg(kA1).arg(b1)}));
        for (const char *t : {"A1", "A2", "B1"})
            QCOMPARE(v().venue().status(t), QString("占用"));
        QVERIFY(!norviDMForm->ADODS_hbq1->isActive() && !norviDMForm->ADODS_hbq1->filtered());
        QVERIFY(!norviDMForm->ADODS_hbq2->isActive());
    }

    void mergeRefused_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("main");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no main table")
            << QStringList{} << "" << true << QStringList{"合并后餐台号不能为空！"};
        QTest::newRow("an empty area") << QStringList{} << "A1" << true << QStringList{"合并区域不能为空！"};
        // rewriting bills to no number would take them off every bill
        QTest::newRow("a main table without a bill")
            << QStringList{"A2", "B1"} << "X1" << true << QStringList{"合并后餐台号没有未结帐单！"};
        QTest::newRow("not confirmed")
            << QStringList{"A2", "B1"} << "A2" << false
            << QStringList{"合并后，主单将负责支付所有子单的消费款项！\n\n请确认，是否执行该操作？"};
    }
    void mergeRefused() {
        QFETCH(QStringList, chosen);
        QFETCH(QString, main);
        QFETCH(bool, confirm);
        QFETCH(QStringList, messages);
        choose(chosen, "");
        btjsForm->Edit2->setText(main);
        const QString before = DatabaseDump(db->connection());
        TestUiScript ui;
        ui.answers = {confirm};
        btjsForm->setResult(QDialog::Rejected);
        btjsForm->BitBtn1->click();
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(ui.lastIcon(), confirm ? MsgIcon::Error : MsgIcon::Question);
        QCOMPARE(btjsForm->Edit2->text(), main);
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void mergeIsAllOrNothing() {
        const qint64 a2 = v().order(kA2, "A2", "D01", "咖啡", 10, 3);
        v().commission(a2, "王五", 5, 3, kA2, "A2");
        v().order(kB1, "B1", "D02", "茶", 20, 1);
        TestUiScript ui;
        choose({"B1", "A2", "A1"}, "A1");
        QVERIFY_ALL_OR_NOTHING(
            db->connection(), [&] { btjsForm->BitBtn1->click(); },
            [&] { QCOMPARE(btjsForm->Edit2->text(), QString("A1")); });
        QCOMPARE(openBills(), QStringList({"A1:0001/215", "A2:0001/200", "B1:0001/100"}));
        QCOMPARE(v().count("select count(*) from [员工提成] where [帐单号]=:z", {{"z", kA1}}), 1);
    }

    // One line's commission rows through a move, a return, a change of table and a merge.
    void commissionFollowsItsLine() {
        const qint64 id = v().order(kA2, "A2", "D01", "咖啡", 10, 3);
        v().commission(id, "王五", 2, 3, kA2, "A2");
        v().commission(id, "赵六", 3, 3, kA2, "A2");
        QCOMPARE(MoveLine(kA2, "A2", id, "B1").status, MoveResult::Moved);
        QCOMPARE(ReturnLine(ReturnRequest{kB1, "B1", id, 1, "张三", MovesVenue::kNow}).status,
                 ReturnResult::Returned);
        ChangeTable("B1", "F2");
        choose({"A1", "F2"}, "A1");
        TestUiScript ui;
        btjsForm->BitBtn1->click();
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/2/2/10/%1/F2/%2").arg(kA1).arg(id),
                                                    QString("赵六/3/2/10/%1/F2/%2").arg(kA1).arg(id)}));
        QCOMPARE(db->scalar("select [帐单号]||'/'||[餐台号] from [顾客消费] where [编号]=:b", {{"b", id}})
                     .toString(),
                 kA1 + "/F2");
    }

    // A whole visit: a split line on A2, part of it returned, A2 moved to F1 and merged into A1's
    // bill, the bill checked out: the commission rows stay, on the checked-out bill's number, with
    // the quantity left and the rate the line was sold at.
    void aWholeVisit() {
        db->exec("insert into [服务生设置] ([姓名],[性别]) values ('王五','男'),('赵六','女')");
        TestUiScript ui;
        ui.onModal["tcszForm"] = [](QDialog *) {
            tcszForm->Edit1->setText(tcszForm->ygxm == "王五" ? "2" : "3");
            tcszForm->BitBtn1->click();
            return tcszForm->result();
        };
        ui.onModal["ygtcForm"] = [](QDialog *) {
            ygtcForm->SpeedButton1->click();
            ygtcForm->SpeedButton1->click();
            ygtcForm->SpeedButton3->click();
            return ygtcForm->result();
        };
        ui.onModal["gktcForm"] = [](QDialog *) {
            gktcForm->Edit1->setText("1");
            gktcForm->BitBtn1->click();
            return gktcForm->result();
        };
        zjxfForm->prepare("A2");
        QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", "D01"));
        zjxfForm->DBGrid1CellClick();
        zjxfForm->Edit2->setText("3");
        zjxfForm->BitBtn7->click();
        const qint64 id = zjxfForm->lastAdded.lineId;
        QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", id));
        zjxfForm->BitBtn2->click();
        zjxfForm->hide();
        ui.onModal["htForm"] = [](QDialog *) {
            htForm->ComboBox1->setCurrentIndex(htForm->ComboBox1->findText("F1"));
            htForm->BitBtn1->click();
            return htForm->result();
        };
        SelectTable("A2");
        mainForm->N18Click();
        choose({"A1", "F1"}, "A1");
        btjsForm->BitBtn1->click();
        QCOMPARE(openBills(), QStringList({"A1:0001/215", "B1:0003/100", "F1:0001/200"}));
        ui.clear();
        RebuildTableBoard();
        mainForm->xzct = "A1";
        ShowTableInfo("A1");
        syjzForm->prepareTableCheckout("A1");
        syjzForm->CurrencyEdit2->setText("500");
        syjzForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"确定要结帐吗？"});
        QCOMPARE(v().count("select count(*) from [顾客开单] where [帐单号]=:z", {{"z", kA1}}), 0);
        QCOMPARE(v().venue().status("F1"), QString("可供"));
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/2/2/10/%1/F1/%2").arg(kA1).arg(id),
                                                    QString("赵六/3/2/10/%1/F1/%2").arg(kA1).arg(id)}));
        QCOMPARE(db->scalar("select group_concat([打折比例]) from [员工提成]").toString(),
                 QString("1.0,1.0"));
    }
};

QTEST_MAIN(TestMergeBills)
#include "tst_btjs.moc"
