/*
 * Drives the warehouse list and its editor through their own buttons and checks the messages
 * shown, the rows in the table and the dataset behind the grid. The windows and the data module
 * are made once, while init() gives each test a new database and cleanup() closes the list before
 * that database goes. A click in the list shows the editor modally and TestUiScript answers with
 * the handler registered for ckszsForm, so the handler has to be in place before the click.
 */
#include "core/norviDM.h"
#include "platform/db/faulthook.h"
#include "stock/cksz.h"
#include "stock/ckszs.h"
#include "tests/stock/stockquery_fixture.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The warehouse window: its editor's checks, the reserved warehouse, and stock kept by name.
class TestWarehouses : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<StockRows> rows;

    // The data module's dataset, on which the window's buttons work: locate() on it chooses the
    // row they change or delete.
    Dataset *warehouses() { return norviDMForm->ADODS_ckxx; }
    // Only registers the handler, which runs later inside a click, so code and name are captured
    // by value.
    void onEditor(TestUiScript &ui, const QString &code, const QString &name) {
        ui.onModal["ckszsForm"] = [code, name](QDialog *) {
            // setText() works on a disabled edit too, so without this test the empty code passed
            // for a rename would replace the code of the row.
            if (ckszsForm->Edit1->isEnabled()) ckszsForm->Edit1->setText(code);
            ckszsForm->Edit2->setText(name);
            ckszsForm->BitBtn1->click();
            return ckszsForm->result();
        };
    }
    // Reads the table through a dataset of its own, so a stale list in the window cannot hide a
    // wrong save. The order by gives the fixed order that the comparisons need.
    QStringList stored() {
        QStringList out;
        Dataset q(db->connection());
        q.setSql("select [仓库编号]||'/'||[仓库名称] from [仓库信息] order by [仓库编号]");
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.fields(0).asString();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        ckszsForm = new TckszsForm;
        ckszForm = new TckszForm;
    }
    void init() {
        db = std::make_unique<TestDatabase>();
        rows = std::make_unique<StockRows>(StockRows{*db});
        // 000/主仓库 comes with the new database, so this makes two warehouses.
        db->exec("insert into [仓库信息] values ('001','冷库')");
        rows->goods("G1", "橙汁", 8, 2);
        rows->stock("G1", "主仓库", 5);
        rows->stock("G1", "冷库", 3);
    }
    void cleanup() {
        ckszForm->reject();
        db.reset();
    }

    void editorChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("no code") << " "
                                 << "酒窖"
                                 << "仓库编号不能为空！" << QStringList{"000/主仓库", "001/冷库"};
        QTest::newRow("no name") << "002"
                                 << " "
                                 << "仓库名称不能为空！" << QStringList{"000/主仓库", "001/冷库"};
        QTest::newRow("code exists") << " 001 "
                                     << "酒窖"
                                     << "重复的仓库编号！" << QStringList{"000/主仓库", "001/冷库"};
        QTest::newRow("added, trimmed") << " 002 "
                                        << " 酒窖 "
                                        << "" << QStringList{"000/主仓库", "001/冷库", "002/酒窖"};
        // another warehouse may carry the reserved name; it then shares that stock
        QTest::newRow("reserved name again") << "003"
                                             << "主仓库"
                                             << "" << QStringList{"000/主仓库", "001/冷库", "003/主仓库"};
    }
    void editorChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        TestUiScript ui;
        OpenWarehouseWindow();
        QCOMPARE(ckszForm->DBGrid1->columnByField("仓库编号").width, 75);
        onEditor(ui, code, name);
        ckszForm->BitBtn1->click();
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(stored(), after);
        // The window's dataset has to agree with the table: 3 rows after an accepted save, 2 after
        // a refusal.
        QCOMPARE(warehouses()->recordCount(), after.size());
    }

    void aFailedSaveKeepsTheListAndWhatWasTyped() {
        TestUiScript ui;
        OpenWarehouseWindow();
        ui.onModal["ckszsForm"] = [](QDialog *) {
            ckszsForm->Edit1->setText("002");
            ckszsForm->Edit2->setText("酒窖");
            faulthook::failAt(2); // the insert, after the check of the code
            ckszsForm->BitBtn1->click();
            // Disarmed before the handler returns, so that the window's later statements and the
            // checks below are not counted.
            faulthook::disarm();
            return ckszsForm->result();
        };
        ckszForm->BitBtn1->click();
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(stored(), QStringList({"000/主仓库", "001/冷库"}));
        QVERIFY(warehouses()->isActive());
        QCOMPARE(warehouses()->recordCount(), 2);
        QCOMPARE(ckszsForm->Edit2->text(), QString("酒窖"));
    }

    void theReservedWarehouseStays() {
        TestUiScript ui;
        OpenWarehouseWindow();
        QVERIFY(warehouses()->locate("仓库编号", "000"));
        ckszForm->BitBtn2->click();
        ckszForm->BitBtn3->click();
        // Questions are recorded here too, so the exact list also shows that the delete was
        // refused without asking.
        QCOMPARE(ui.texts(),
                 QStringList({"主仓库是系统保留名称，不能被修改！", "主仓库是系统保留名称，不能被删除！"}));
        QCOMPARE(ui.messages[0].icon, MsgIcon::Warning);
        QCOMPARE(stored(), QStringList({"000/主仓库", "001/冷库"}));
    }

    void renamingAndDeletingLeaveTheStockUnderItsName() {
        TestUiScript ui;
        OpenWarehouseWindow();
        QVERIFY(warehouses()->locate("仓库编号", "001"));
        onEditor(ui, "", "冷藏库");
        ckszForm->BitBtn2->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(stored(), QStringList({"000/主仓库", "001/冷藏库"}));
        // Stock rows carry the warehouse's name: the 3 stay under 冷库 and none move to 冷藏库.
        QCOMPARE(db->scalar("select [数量] from [商品库存] where [仓库名称]='冷库'").toDouble(), 3.0);
        QCOMPARE(rows->count("select count(*) from [商品库存] where [仓库名称]='冷藏库'"), 0);

        QVERIFY(warehouses()->locate("仓库编号", "001"));
        // Only the first delete uses this refusal; the second finds the list empty and gets
        // defaultAnswer, true.
        ui.answers = {false};
        ckszForm->BitBtn3->click();
        QCOMPARE(ui.lastText(), QString("删除后将不能恢复，真的要删除？"));
        QCOMPARE(stored().size(), 2);
        ckszForm->BitBtn3->click();
        QCOMPARE(stored(), QStringList{"000/主仓库"});
        QCOMPARE(rows->count("select count(*) from [商品库存]"), 2);
        // 5 in 主仓库 and 3 under the deleted warehouse's name still make 8.
        QCOMPARE(db->scalar("select [当前库存] from [商品信息]").toDouble(), 8.0);
    }
};

QTEST_MAIN(TestWarehouses)
#include "tst_warehouses.moc"
