/*
 * Adds an item in the ordering window and plays the commission dialogs that open from that click:
 * ygtcForm divides the commission, and tcszForm, opened from it, asks for one employee's share.
 * ADODS_syyg lists the employees who can still get a share and ADODS_tmptc the shares given, while
 * ygtcForm->sytc holds what is left. Until SpeedButton3 confirms, [员工提成] has no rows and the order
 * line keeps "*" as its waiter. The code run inside a dialog must therefore check the work lists
 * there, since both datasets are closed once the split has ended.
 */
#include "frontdesk/commission.h"
#include "frontdesk/tcsz.h"
#include "frontdesk/ygtc.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "tests/frontdesk/moves_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

// The commission split of a line just added: shares given and taken back in the work tables, the
// rows written by "确认退出", the line's waiters, and the numbers compared at cents.
class TestCommissionSplit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    MovesVenue v() { return MovesVenue{*db}; }
    const QString kA1 = MovesVenue::kA1;

    // Adds `quantity` of the item in the ordering window; the split dialog runs `split`.
    void addWithSplit(TestUiScript &ui, const QString &code, const QString &quantity,
                      std::function<void()> split) {
        // The split opens within the BitBtn7 click below, so the handler is registered first and
        // all of `split` has run when that click returns.
        ui.onModal["ygtcForm"] = [split](QDialog *) {
            // Clears the result of an earlier split, since the same form is used throughout.
            ygtcForm->setResult(QDialog::Rejected);
            split();
            return ygtcForm->result();
        };
        zjxfForm->prepare("A1");
        // A failed QVERIFY leaves just this helper, not the test that called it.
        QVERIFY(norviDMForm->ADOQ_gkxf->isActive());
        QVERIFY(norviDMForm->ADODS_xmqd->locate("项目编码", code));
        // locate() only moves the current row; this call makes that row the picked item.
        zjxfForm->DBGrid1CellClick();
        zjxfForm->Edit2->setText(quantity);
        zjxfForm->BitBtn7->click();
    }
    // Gives the current employee of the left list a share typed as `share`; returns what the share
    // dialog showed as "Label1|Edit1".
    static QString give(TestUiScript &ui, const QString &employee, const QString &share) {
        // The handler writes into this local variable, so it is valid just during the call; each
        // later opening of tcszForm sets a handler of its own first.
        QString shown;
        ui.onModal["tcszForm"] = [&shown, share](QDialog *) {
            tcszForm->setResult(QDialog::Rejected);
            // Read before anything is typed, so Edit1 still holds the proposed share. The third
            // part joins the two labels around the field, as in "5.00|本员工提成比例：%" for percent.
            shown = tcszForm->Label1->text() + "|" + tcszForm->Edit1->text() + "|" +
                    tcszForm->Label2->text() + tcszForm->Label3->text();
            tcszForm->Edit1->setText(share);
            tcszForm->BitBtn1->click();
            return tcszForm->result();
        };
        // SpeedButton1 works on the current row of the left list. An employee who is not listed is
        // not clicked, and the returned text is then empty.
        if (norviDMForm->ADODS_syyg->locate("员工姓名", employee)) ygtcForm->SpeedButton1->click();
        return shown;
    }
    static QStringList column(Dataset *ds, int c) {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, c).toString();
        return out;
    }
    // One text for each commission row, in the order written, with the columns joined by "/".
    QStringList rows() {
        Statement st(
            db->connection()->handle(),
            "select "
            "[员工姓名],[服务项目],[提成比例],[数量],[消费金额],[打折比例],[提成类别],[餐台号],[帐单号],"
            "[服务时间],[标记编号] from [员工提成] order by rowid");
        QStringList out;
        while (st.step()) {
            QStringList r;
            // Must equal the number of columns in the select above.
            for (int i = 0; i < 11; ++i)
                r << st.value(i).toString();
            out << r.join('/');
        }
        return out;
    }
    // "*" until a split is confirmed; after that each name is followed by a space, the last one
    // too.
    QString waiters(qint64 id) {
        return db->scalar("select [服务生] from [顾客消费] where [编号]=:b", {{"b", id}}).toString();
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
        // The left list shows exactly these three in this order, and the tests below rely on that
        // order.
        for (const char *name : {"王五", "赵六", "孙七"})
            db->exec("insert into [服务生设置] ([姓名],[性别]) values (:n,'男')",
                     {{"n", QString::fromUtf8(name)}});
        MakeMainWindow("超级用户");
    }
    void cleanup() {
        ygtcForm->hide();
        tcszForm->hide();
        zjxfForm->hide();
        zjxfForm->reject();
        db.reset();
        clock_control::release();
    }

    void shareNumbers_data() {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<double>("left");
        QTest::newRow("all of it") << 5.0 << 5.0 << true << 0.0;
        QTest::newRow("part") << 5.0 << 2.0 << true << 3.0;
        // The remainder goes below zero here: RemainingAfterShare() does not stop at 0, so
        // ShareFits() has to be asked first.
        QTest::newRow("above") << 5.0 << 5.01 << false << -0.01;
        // In doubles 0.30 - 0.10 is slightly less than 0.20, so a direct comparison would refuse a
        // share that takes exactly the rest.
        QTest::newRow("what 0.30 - 0.10 leaves") << 0.30 - 0.10 << 0.20 << true << 0.0;
        QTest::newRow("nothing") << 0.0 << 0.0 << true << 0.0;
    }
    void shareNumbers() {
        QFETCH(double, remaining);
        QFETCH(double, share);
        QFETCH(bool, fits);
        QFETCH(double, left);
        // The two functions take their arguments in opposite order: share first here, remainder
        // first in the next call.
        QCOMPARE(ShareFits(share, remaining), fits);
        // Both sides go through Cents() because 5.0 - 5.01 is not exactly the double -0.01.
        QCOMPARE(Cents(RemainingAfterShare(remaining, share)), Cents(left));
    }

    void quantityAfterReturn_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("returned");
        QTest::addColumn<double>("left");
        QTest::newRow("part") << 3.0 << 1.0 << 2.0;
        QTest::newRow("all") << 3.0 << 3.0 << 0.0;
        // 2 - 5 gives 0 and not -3: a return cannot leave a negative commission quantity.
        QTest::newRow("more than the line had") << 2.0 << 5.0 << 0.0;
        QTest::newRow("fractions") << 2.5 << 0.3 << 2.2;
    }
    void quantityAfterReturn() {
        QFETCH(double, quantity);
        QFETCH(double, returned);
        QFETCH(double, left);
        // QCOMPARE allows doubles a small relative difference, but against 0.0 that tolerance is
        // nil, so a full return must give exactly 0.
        QCOMPARE(CommissionQuantityAfterReturn(quantity, returned), left);
    }

    // 5 percent divided 2 and 3: two rows of kind 1 with the line's quantity, the item's price and
    // the line's rate; the line names both employees.
    void splitInTwo() {
        // Set before the item is added, because the rate of 0.9 is expected in the commission rows
        // as well.
        v().venue().discount(true, 0.9);
        TestUiScript ui;
        QStringList firstOffer, secondOffer;
        addWithSplit(ui, "D01", "2.5", [&] {
            QCOMPARE(ygtcForm->Label7->text(), QString("D01"));
            QCOMPARE(ygtcForm->Label8->text(), QString("咖啡"));
            QCOMPARE(ygtcForm->Label9->text(), QString("10.00元"));
            QCOMPARE(ygtcForm->Label10->text(), QString("2.5"));
            QCOMPARE(column(norviDMForm->ADODS_syyg, 0), QStringList({"王五", "赵六", "孙七"}));
            // The heading of the share column depends on the commission kind: percent here, an
            // amount for kind 2.
            QCOMPARE(norviDMForm->ADODS_tmptc->fieldNames(), QStringList({"员工姓名", "提成比例(%)"}));
            QCOMPARE(ygtcForm->DBGrid1->column(0).width, 120);
            firstOffer << give(ui, "王五", "2");
            // An empty share counts as 0: 赵六 still moves to the list of shares and gets a row, and
            // 3 stay undivided.
            secondOffer << give(ui, "赵六", "");
            QCOMPARE(column(norviDMForm->ADODS_syyg, 0), QStringList({"孙七"}));
            QCOMPARE(column(norviDMForm->ADODS_tmptc, 0), QStringList({"王五", "赵六"}));
            QCOMPARE(ygtcForm->sytc, 3.0);
            QCOMPARE(v().count("select count(*) from [员工提成]"), 0); // nothing before the confirmation
            ygtcForm->SpeedButton3->click();
        });
        QCOMPARE(firstOffer,
                 QStringList{"该商品已有0个员工参与提成，提成比例还剩5.00%。|5.00|本员工提成比例：%"});
        // After the first 2 the dialog counts one employee and proposes the rest, 5 - 2 = 3.00.
        QCOMPARE(secondOffer,
                 QStringList{"该商品已有1个员工参与提成，提成比例还剩3.00%。|3.00|本员工提成比例：%"});
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        const qint64 id = zjxfForm->lastAdded.lineId;
        // arg() fills the lowest number still open: the bill goes into %1, the line number into
        // %2, and the later tail.arg(2) puts the share into %3. That is why the share, which comes
        // early in the row, has the highest number.
        const QString tail = QString("/咖啡/%3/2.5/10/0.9/1/A1/%1/2026-12-21 20:05:00/%2").arg(kA1).arg(id);
        QCOMPARE(rows(), QStringList({"王五" + tail.arg(2), "赵六" + tail.arg(0)}));
        QCOMPARE(waiters(id), QString("王五 赵六 "));
        // the ordering grid shows them
        QVERIFY(norviDMForm->ADOQ_gkxf->locate("编号", id));
        QCOMPARE(norviDMForm->ADOQ_gkxf->fieldByName("服务生").asString(), QString("王五 赵六 "));
        // Leaving the split closes both work lists.
        QVERIFY(!norviDMForm->ADODS_syyg->isActive() && !norviDMForm->ADODS_tmptc->isActive());
    }

    // A yuan commission of 0.30: 0.10 leaves 0.20 and a share of 0.20 fits; anything above what is
    // left is refused and the share dialog stays open.
    void yuanSharesAtCents() {
        // Changed before the item is added, so that the split opens with kind 2 and 0.30 to
        // divide.
        db->exec("update [商品信息] set [提成类别]=2,[提成比例/金额]=0.3 where [项目编码]='D01'");
        TestUiScript ui;
        QString second, refused;
        int refusedResult = -1;
        addWithSplit(ui, "D01", "1", [&] {
            QCOMPARE(norviDMForm->ADODS_tmptc->fieldNames(), QStringList({"员工姓名", "提成金额"}));
            give(ui, "王五", "0.10");
            second = give(ui, "赵六", "0.20");
            // Nothing is left after 0.10 and 0.20, so even one cent is too much. The returned text
            // is complete all the same, because it is read before the button is pressed.
            refused = give(ui, "孙七", "0.01");
            // Read inside the split, straight after the refusal.
            refusedResult = tcszForm->result();
            // A refused share does not block the confirmation; the two accepted ones are written.
            ygtcForm->SpeedButton3->click();
        });
        QCOMPARE(second, QString("该商品已有1个员工参与提成，提成金额还剩0.20元。|0.20|本员工提成金额：元"));
        QCOMPARE(refused.section('|', 0, 0), QString("该商品已有2个员工参与提成，提成金额还剩0.00元。"));
        QCOMPARE(ui.texts(), QStringList{"员工的提成金额或比例不能超过该商品的剩余提成！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QVERIFY(refusedResult != QDialog::Accepted);
        QCOMPARE(v().commissionRows().size(), 2);
        QCOMPARE(db->scalar("select group_concat([提成比例],',') from [员工提成]").toString(),
                 QString("0.1,0.2"));
        QCOMPARE(db->scalar("select max([提成类别]) from [员工提成]").toInt(), 2);
    }

    // Taking a share back restores it and lists the employee again; closing without confirming
    // writes nothing and the line keeps "*".
    void takeBackAndClose() {
        TestUiScript ui;
        addWithSplit(ui, "D01", "1", [&] {
            give(ui, "王五", "2");
            QCOMPARE(ygtcForm->sytc, 3.0);
            // SpeedButton2 takes back the current row of the given shares, so that row is chosen
            // first.
            QVERIFY(norviDMForm->ADODS_tmptc->locate("员工姓名", "王五"));
            ygtcForm->SpeedButton2->click();
            QCOMPARE(ygtcForm->sytc, 5.0);
            // 王五 comes back at the end of the list, not in the old place.
            QCOMPARE(column(norviDMForm->ADODS_syyg, 0), QStringList({"赵六", "孙七", "王五"}));
            QVERIFY(norviDMForm->ADODS_tmptc->isEmpty());
            ygtcForm->SpeedButton2->click(); // an empty list does nothing
            give(ui, "赵六", "1");
            ygtcForm->reject();
        });
        QCOMPARE(v().count("select count(*) from [员工提成]"), 0);
        QCOMPARE(waiters(zjxfForm->lastAdded.lineId), QString("*"));
        // confirming with no share writes nothing either
        addWithSplit(ui, "D01", "1", [&] { ygtcForm->SpeedButton3->click(); });
        // This also shows that the share 赵六 had when the first split was closed is not carried
        // into the next one, where the confirmation would have written it.
        QCOMPARE(v().count("select count(*) from [员工提成]"), 0);
        QCOMPARE(waiters(zjxfForm->lastAdded.lineId), QString("*"));
        QVERIFY(ui.messages.isEmpty());
    }

    // Goods without a commission open no split.
    void noCommissionNoSplit() {
        TestUiScript ui;
        addWithSplit(ui, "D02", "1", [] {});
        // `modals` records the dialogs that were opened, so the empty function passed above is not
        // what makes this hold.
        QVERIFY(!ui.modals.contains("ygtcForm"));
    }

    void confirmIsAllOrNothing() {
        TestUiScript ui;
        addWithSplit(ui, "D01", "2", [&] {
            // Both shares are given beforehand, so the failures fall on the statements of the
            // confirmation alone.
            give(ui, "王五", "2");
            give(ui, "赵六", "3");
            [&] { QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { ygtcForm->SpeedButton3->click(); }); }();
        });
        const qint64 id = zjxfForm->lastAdded.lineId;
        // One row for each employee despite the repeated attempts, with shares 2 and 3 of a
        // quantity of 2 at price 10.
        QCOMPARE(v().commissionRows(), QStringList({QString("王五/2/2/10/%1/A1/%2").arg(kA1).arg(id),
                                                    QString("赵六/3/2/10/%1/A1/%2").arg(kA1).arg(id)}));
        QCOMPARE(waiters(id), QString("王五 赵六 "));
    }

    // A share that is no number gets the conversion error; nothing is given and the dialog stays.
    void shareThatIsNoNumber() {
        TestUiScript ui;
        addWithSplit(ui, "D01", "2", [&] {
            // Taken with the line added and the split open, so those writes are already in it.
            const QString before = DatabaseDump(db->connection());
            QString shown;
            // give() is not used here because the field has to be read after the click as well, to
            // see that the typed text stays.
            ui.onModal["tcszForm"] = [&](QDialog *) {
                tcszForm->setResult(QDialog::Rejected);
                tcszForm->Edit1->setText(".");
                tcszForm->BitBtn1->click();
                shown = tcszForm->Edit1->text();
                return tcszForm->result();
            };
            QVERIFY(norviDMForm->ADODS_syyg->locate("员工姓名", "王五"));
            ygtcForm->SpeedButton1->click();
            QCOMPARE(ui.texts(), QStringList{"“.”不是有效的数值。"});
            QCOMPARE(shown, QString("."));
            QCOMPARE(tcszForm->result(), int(QDialog::Rejected));
            QCOMPARE(DatabaseDump(db->connection()), before);
            QCOMPARE(ygtcForm->sytc, 5.0);
            QCOMPARE(column(norviDMForm->ADODS_syyg, 0), QStringList({"王五", "赵六", "孙七"}));
            // With no share given, confirming writes no row and the line keeps "*".
            ygtcForm->SpeedButton3->click();
        });
        QCOMPARE(rows(), QStringList());
        QCOMPARE(waiters(zjxfForm->lastAdded.lineId), QString("*"));
    }

    void giveIsAllOrNothing() {
        TestUiScript ui;
        addWithSplit(ui, "D01", "2", [&] {
            QVERIFY(norviDMForm->ADODS_syyg->locate("员工姓名", "赵六"));
            ui.onModal["tcszForm"] = [&](QDialog *) {
                tcszForm->Edit1->setText("1.5");
                // The check macro can return without a value, so it needs a void lambda inside
                // this handler, which returns an int.
                [&] {
                    QVERIFY_ALL_OR_NOTHING(
                        db->connection(), [&] { tcszForm->BitBtn1->click(); },
                        [&] { QCOMPARE(tcszForm->Edit1->text(), QString("1.5")); });
                }();
                return tcszForm->result();
            };
            ygtcForm->SpeedButton1->click();
            // 5 - 1.5, taken off once: a failed attempt that had already lowered the remainder
            // would leave less.
            QCOMPARE(ygtcForm->sytc, 3.5);
            QCOMPARE(column(norviDMForm->ADODS_syyg, 0), QStringList({"王五", "孙七"}));
            QCOMPARE(column(norviDMForm->ADODS_tmptc, 1), QStringList({"1.5"}));
            ygtcForm->reject();
        });
    }
};

QTEST_MAIN(TestCommissionSplit)
#include "tst_ygtc.moc"
