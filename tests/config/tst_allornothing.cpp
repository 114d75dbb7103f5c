/*
 * Drives the settings editors' saves and deletes into database failures and compares the grids and
 * typed input with what the database holds afterwards. A test seeds a fresh TestDatabase, rebuilds
 * the global forms with makeForms and then runs a command, either repeatedly under
 * QVERIFY_ALL_OR_NOTHING with a preparing step, or once against a locked file and once more when
 * it is free. The helpers shown and stored read the same column from the grid and from the table,
 * so the two lists can be compared directly.
 */
#include "config/bjjflx.h"
#include "config/bjlx.h"
#include "config/bjxx.h"
#include "config/plzjbj.h"
#include "config/splb.h"
#include "config/spsz.h"
#include "config/tpsz.h"
#include "config/xtsz.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "platform/db/faulthook.h"
#include "platform/ui/guard.h"
#include "tests/support/allornothing.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QComboBox>
#include <QtTest>

// The venue editors' commands that write more than one row land wholly or not at all, and a
// delete the database refuses leaves its row in the grid.
class TestConfigAllOrNothing : public QObject {
    Q_OBJECT

    static void makeForms() {
        // The forms are globals that outlive a test function, so the ones of the previous test or
        // data row go before new ones are built.
        delete plzjbjForm;
        delete bjxxForm;
        delete bjlxForm;
        delete bjjflxForm;
        delete splbForm;
        delete spszForm;
        delete tpszForm;
        delete xtszForm;
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        mainForm = new TmainForm;
        xtszForm = new TxtszForm;
        bjlxForm = new TbjlxForm;
        bjxxForm = new TbjxxForm;
        plzjbjForm = new TplzjbjForm;
        bjjflxForm = new TbjjflxForm;
        splbForm = new TsplbForm;
        spszForm = new TspszForm;
        tpszForm = new TtpszForm;
        ShowSystemSettings("系统设置", 0);
    }
    // The area stays empty, which lets batchTableCreation tell a seeded table from one the command
    // created.
    static void addTable(TestDatabase &db, const QString &no, const QString &type) {
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,'可供','')",
                {{"a", no}, {"b", type}});
    }
    static void addGoods(TestDatabase &db, const QString &code, const QString &name,
                         const QString &category) {
        db.exec("insert into [商品信息] ([项目编码],[项目名称],[预售单价],[项目类别],[单位]) "
                "values (:a,:b,10,:c,'份')",
                {{"a", code}, {"b", name}, {"c", category}});
    }
    // A closed dataset yields the marker "<closed>" instead of an empty list, so it cannot pass
    // for a grid without rows. Rows are addressed by number, not by stepping the current record.
    static QStringList shown(Dataset *ds, const QString &field) {
        QStringList out;
        if (!ds->isActive()) return {"<closed>"};
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, ds->fieldIndex(field)).toString();
        return out;
    }
    // Reads the first column through a Statement of its own, past the datasets, so the result does
    // not depend on what a grid has loaded.
    static QStringList stored(TestDatabase &db, const QString &sql) {
        QStringList out;
        Statement st(db.connection()->handle(), sql);
        while (st.step())
            out << st.value(0).toString();
        return out;
    }
    // Counts the messages flagged as database errors; confirmation questions recorded in the same
    // list do not add to it.
    static int dbErrors(const TestUiScript &ui) {
        int n = 0;
        for (const auto &m : ui.messages)
            n += m.dbError ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // ---- a billing type with its segments

    void billingTypeWithSegments_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("change") << false;
    }
    void billingTypeWithSegments() {
        QFETCH(bool, adding);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间计费类型] ([计费类型],[计费时间片(分钟)]) values ('夜场', 10)");
        // The seeded prices are 10 and 20, so a stored price of 25 can come only from the save
        // under test.
        db.exec("insert into [计费时间段] ([计费类型],[时间1],[时间2],[小时基数],[小时金额]) values "
                "('夜场',0,12,1,10), ('夜场',12,24,1,20)");
        makeForms();
        const QString name = adding ? "白天" : "夜场";
        // Brings the editor to the same input before a run: a new type 白天, or the stored 夜场 loaded
        // for change, with segments 00-08 and 08-24.
        auto fill = [&] {
            // a failure of the grid's own reopening, after the save, leaves it closed: open it again
            if (!norviDMForm->ADODS_bjjflx->isActive()) norviDMForm->ADODS_bjjflx->open();
            if (adding) {
                bjjflxForm->prepareAdd();
                bjjflxForm->Edit1->setText(name);
            } else {
                QVERIFY(norviDMForm->ADODS_bjjflx->locate("计费类型", name));
                bjjflxForm->prepareChange(norviDMForm->ADODS_bjjflx);
            }
            QComboBox *end1 = bjjflxForm->endList(1);
            end1->setCurrentIndex(8);
            // In Qt, setCurrentIndex does not emit activated, which stands for a choice by the
            // operator, so the signal is sent by hand.
            Q_EMIT end1->activated(8);
            QComboBox *end2 = bjjflxForm->endList(2);
            // The last entry of the list is the end of the day; it is stored as 24.
            end2->setCurrentIndex(end2->count() - 1);
            Q_EMIT end2->activated(end2->count() - 1);
            bjjflxForm->hourBox(1)->setText("1");
            bjjflxForm->priceBox(1)->setText("15");
            bjjflxForm->hourBox(2)->setText("2");
            bjjflxForm->priceBox(2)->setText("25");
        };
        int failedRuns = 0;
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                // Messages pile up over the runs, so a failure shows as a rise in the count, not
                // as a count above zero.
                const int errorsBefore = dbErrors(ui);
                bjjflxForm->BitBtn1->click();
                if (dbErrors(ui) > errorsBefore) {
                    ++failedRuns;
                    // what the operator typed is still there to save again
                    QCOMPARE(bjjflxForm->Edit1->text(), name);
                    // Segment 2 is the last one filled in; its price shows that the boxes were not
                    // cleared by the failed save.
                    QCOMPARE(bjjflxForm->priceBox(2)->text(), QString("25"));
                    // and the grid shows the types stored, unless its own reopening failed
                    if (norviDMForm->ADODS_bjjflx->isActive())
                        QCOMPARE(shown(norviDMForm->ADODS_bjjflx, "计费类型"),
                                 stored(db, "select [计费类型] from [包间计费类型]"));
                    else
                        QCOMPARE(db.scalar("select count(*) from [计费时间段] where [小时金额]=25").toInt(),
                                 1);
                }
            },
            fill);
        // Without failed runs the checks inside the action would not have been reached and the
        // test would pass without proving anything.
        QVERIFY(failedRuns > 2);
        // Changing must replace the old split at 12 with the one at 8. Prices read 15.0 because
        // SQLite writes a real number as text with a decimal part, while the hours are integers.
        QCOMPARE(
            stored(db, "select [时间1]||','||[时间2]||','||[小时基数]||','||[小时金额] from [计费时间段] "
                       "where [计费类型]='" +
                           name + "' order by rowid"),
            QStringList({"0,8,1,15.0", "8,24,2,25.0"}));
        // One row in both cases: a change does not add a second header, and repeated attempts to
        // add leave no duplicate.
        QCOMPARE(db.scalar("select count(*) from [包间计费类型] where [计费类型]=:n", {{"n", name}}).toInt(),
                 1);
    }

    // ---- a room type with its tables; batch creation of tables

    void deletingARoomTypeWithItsTables() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('包间')");
        for (const char *t : {"T1", "T2", "T3"})
            addTable(db, t, "大厅");
        // A table of another room type, which must survive the delete.
        addTable(db, "P1", "包间");
        makeForms();
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                // The slot is called directly, not through a button click, so RunGuarded stands in
                // as the handler for what it throws.
                RunGuarded([] { xtszForm->BitBtn3Click(); });
                // whatever became of it, the grids show what the database holds
                QCOMPARE(shown(norviDMForm->ADODS_bjlx, "房间类型"),
                         stored(db, "select [房间类型] from [包间类型]"));
                if (norviDMForm->ADODS_bjxx->isActive())
                    QCOMPARE(shown(norviDMForm->ADODS_bjxx, "餐台号").size(),
                             db.scalar("select count(*) from [包间信息]").toInt());
            },
            [&] {
                // the operator's view of the rows each run starts from
                norviDMForm->ADODS_bjlx->close();
                // Reopening reads the rows again, and locate then makes 大厅 the current row, the
                // one the delete acts on.
                norviDMForm->ADODS_bjlx->open();
                QVERIFY(norviDMForm->ADODS_bjlx->locate("房间类型", "大厅"));
            });
        QCOMPARE(stored(db, "select [房间类型] from [包间类型]"), QStringList({"包间"}));
        QCOMPARE(stored(db, "select [餐台号] from [包间信息]"), QStringList({"P1"}));
    }

    void batchTableCreation() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "A2", "大厅"); // taken: skipped
        makeForms();
        int failedRuns = 0;
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                const int errorsBefore = dbErrors(ui);
                plzjbjForm->BitBtn1->click();
                if (dbErrors(ui) > errorsBefore) {
                    ++failedRuns;
                    QCOMPARE(plzjbjForm->Edit2->text(), QString("4"));
                    QCOMPARE(plzjbjForm->Edit3->text(), QString("A"));
                }
            },
            [&] {
                // The input asks for tables 1 to 4 with the prefix A in the area 一楼. It is entered
                // again before a run, so what an earlier run left in the boxes has no influence.
                plzjbjForm->prepare();
                plzjbjForm->Edit1->setText("1");
                plzjbjForm->Edit2->setText("4");
                plzjbjForm->Edit3->setText("A");
                plzjbjForm->RadioButton1->setChecked(true);
                plzjbjForm->ComboBox1->setCurrentIndex(plzjbjForm->ComboBox1->findText("大厅"));
                plzjbjForm->Edit4->setText("一楼");
            });
        QVERIFY(failedRuns > 3);
        // A2 comes first because it was there before, and its area is still empty: the taken
        // number was skipped, not overwritten. A1, A3 and A4 carry the area typed in.
        QCOMPARE(stored(db, "select [餐台号]||'/'||[所在区域] from [包间信息] order by rowid"),
                 QStringList({"A2/", "A1/一楼", "A3/一楼", "A4/一楼"}));
    }

    // ---- a delete whose commit another program refuses

    void refusedDeleteKeepsTheRowInTheGrid_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("goods") << "goods";
        QTest::newRow("set meal") << "set meal";
        QTest::newRow("category") << "category";
        QTest::newRow("room type") << "room type";
        QTest::newRow("billing type") << "billing type";
    }
    // Runs one delete command twice, first while another reader holds the database file and then
    // with the file free. The first attempt must leave the database, the grid's rows and its
    // current row untouched.
    void refusedDeleteKeepsTheRowInTheGrid() {
        QFETCH(QString, what);
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [商品类别] ([类别编号],[类别名称]) values ('03','饮料')");
        addGoods(db, "101", "可乐", "饮料");
        addGoods(db, "T01", "双人套餐", "套餐");
        db.exec("insert into [套餐商品] values ('T01','101','可乐',2)");
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅')");
        addTable(db, "T1", "大厅");
        db.exec("insert into [包间计费类型] ([计费类型]) values ('夜场')");
        db.exec("insert into [计费时间段] ([计费类型],[时间1],[时间2],[小时基数],[小时金额]) values "
                "('夜场',0,24,1,10)");
        makeForms();
        Dataset *grid = nullptr;
        QString field, key;
        std::function<void()> command;
        // Goods and set meals share one table, grid and command; they differ in the key, and T01
        // also has a component row to delete.
        if (what == "goods" || what == "set meal") {
            grid = norviDMForm->ADODS_spxx;
            field = "项目编码";
            key = what == "goods" ? "101" : "T01";
            command = DeleteGoods;
        } else if (what == "category") {
            grid = norviDMForm->ADODS_splb;
            field = "类别名称";
            key = "饮料";
            command = DeleteGoodsCategory;
        } else if (what == "room type") {
            grid = norviDMForm->ADODS_bjlx;
            field = "房间类型";
            key = "大厅";
            command = [] { xtszForm->BitBtn3Click(); };
        } else {
            grid = norviDMForm->ADODS_bjjflx;
            field = "计费类型";
            key = "夜场";
            command = [] { xtszForm->BitBtn30Click(); };
        }
        if (!grid->isActive()) grid->open();
        QVERIFY(grid->locate(field, key));
        const QStringList before = shown(grid, field);
        // A dump of the database catches a leftover change in a table the grid does not show, such
        // as the set meal's components.
        const QString dump = DatabaseDump(db.connection());
        {
            // The reader lives in this block alone; leaving the block releases the file for the
            // second attempt. Its lock is checked first, since without it the delete would simply
            // succeed.
            FileReader reader(db.path());
            QVERIFY(reader.holdsLock());
            RunGuarded(command);
        }
        QCOMPARE(dbErrors(ui), 1);
        QCOMPARE(DatabaseDump(db.connection()), dump);
        QCOMPARE(shown(grid, field), before);
        // The current record must still be the one chosen, because the second attempt deletes
        // whatever row is current.
        QCOMPARE(grid->fieldByName(field).asString(), key);
        // the same command, once the file is free, deletes the row it shows
        RunGuarded(command);
        // The count is still 1, so the second attempt reported no new database error.
        QCOMPARE(dbErrors(ui), 1);
        QVERIFY(!shown(grid, field).contains(key));
    }

    // Complements the locked-file test: here the delete of a set meal is broken off by injected
    // failures, and the grid must match the table after a run, whether the row is gone or kept.
    void failingDeleteKeepsTheRowInTheGrid() {
        TestDatabase db;
        TestUiScript ui;
        addGoods(db, "T01", "双人套餐", "套餐");
        db.exec("insert into [套餐商品] values ('T01','101','可乐',2)");
        makeForms();
        Dataset *grid = norviDMForm->ADODS_spxx;
        if (!grid->isActive()) grid->open();
        QVERIFY_ALL_OR_NOTHING(
            db.connection(),
            [&] {
                RunGuarded(DeleteGoods);
                QCOMPARE(shown(grid, "项目编码"),
                         stored(db, "select [项目编码] from [商品信息] order by rowid"));
            },
            [&] {
                // A run may have changed the grid, so it is loaded afresh and T01 selected again.
                grid->close();
                grid->open();
                QVERIFY(grid->locate("项目编码", "T01"));
            });
        // The component row has to go with its set meal once the delete gets through.
        QCOMPARE(db.scalar("select count(*) from [套餐商品]").toInt(), 0);
    }
};

// QTEST_MAIN supplies main with the application object that widgets need before they can be
// created.
QTEST_MAIN(TestConfigAllOrNothing)
#include "tst_allornothing.moc"
