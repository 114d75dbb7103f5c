/*
 * Reads and edits through Dataset and confirms writes with separate SQL, so a value held only in
 * the dataset's memory cannot pass for a stored one. The usual path is setSql, setParam, open,
 * then moving to a row and changing it; post writes that row at once unless batch mode holds it
 * back until updateBatch. Each test makes its own TestDatabase, but nearly all share one dataset,
 * so each sets its SQL before opening. The later tests narrow the loaded rows with filters and
 * undo writes by leaving a transaction without commit.
 */
#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/support/testdb.h"

#include <QtTest>

// Datasets over the real schema: reading, editing back by rowid, batches, filters, transactions.
class TestDataset : public QObject {
    Q_OBJECT

    Dataset *ds() { return norviDMForm->ADOQ_change; }

    // Each text splits into number, type and status. The order matters: 编号 follows insertion, so
    // sorting by it gives this list, while sorting by 餐台号 puts B%1 before B01. The percent sign
    // and the quote are there for the filter tests, and are bound as values so that they stay
    // plain data.
    void addTables(TestDatabase &db) {
        const QStringList rows = {"A01|大厅|可供", "A02|大厅|占用", "B01|包间|可供", "B%1|包间|脏台",
                                  "C'3|雅座|停用"};
        for (const QString &r : rows) {
            const QStringList f = r.split('|');
            db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                    {{"a", f[0]}, {"b", f[1]}, {"c", f[2]}});
        }
    }

private Q_SLOTS:
    void navigationAndCounts() {
        TestDatabase db;
        addTables(db);
        Dataset *q = ds();
        q->setSql("select [餐台号],[餐台状态] from [包间信息] order by [编号]");
        q->open();
        QCOMPARE(q->recordCount(), 5);
        // Rows are numbered from 1, and an open dataset starts on the first.
        QCOMPARE(q->recNo(), 1);
        QVERIFY(q->bof());
        QVERIFY(!q->eof());
        QStringList seen;
        // eof turns true only when next() is called on the last row, so the loop visits all five
        // rows.
        for (q->first(); !q->eof(); q->next())
            seen << q->fieldByName("餐台号").asString();
        QCOMPARE(seen, QStringList({"A01", "A02", "B01", "B%1", "C'3"}));
        q->last();
        QCOMPARE(q->recNo(), 5);
        // last() sets eof at once while the fifth row stays current, so prior() leads to the
        // fourth, B%1.
        QVERIFY(q->eof());
        q->prior();
        QCOMPARE(q->fields(0).asString(), QString("B%1"));
        // locate ignores case: b01 finds B01, the third row.
        QVERIFY(q->locate("餐台号", "b01"));
        QCOMPARE(q->recNo(), 3);
        // A value that is not found gives false, while an unknown field name throws.
        QVERIFY(!q->locate("餐台号", "Z9"));
        QVERIFY_THROWS_EXCEPTION(DbError, q->fieldByName("nope"));
        q->close();
    }

    void noRowKeyGivesColumnsWithoutRows() {
        TestDatabase db;
        Dataset *q = ds();
        q->setSql("select * from [顾客消费] where [帐单号]=:zdh");
        // No bill has this number. The columns must still be known, with their count and names,
        // although there is no row to take them from.
        q->setParam("zdh", "XXXYYYZZZ");
        q->open();
        QVERIFY(q->isEmpty());
        QVERIFY(q->eof() && q->bof());
        QCOMPARE(q->fieldCount(), 12);
        QCOMPARE(q->fieldName(4), QString("消费项目"));
        // 0 stands for "no current row", as real rows count from 1.
        QCOMPARE(q->recNo(), 0);
        // An empty dataset reads Null, which callers take as 0 or empty.
        QCOMPARE(q->fieldByName("消费金额").asFloat(), 0.0);
        QCOMPARE(q->fieldByName("消费项目").asString(), QString());
    }

    void sumOverNoRowsReadsZero() {
        TestDatabase db;
        Dataset *q = ds();
        q->setSql("select sum([消费金额]) from [顾客消费] where [帐单号]=:zdh");
        q->setParam("zdh", "KD000");
        q->open();
        // SQL answers a sum over no rows with one row holding Null, not with an empty result. The
        // field is therefore Null, and asFloat turns it into 0.
        QVERIFY(q->fields(0).isNull());
        QCOMPARE(q->fields(0).asFloat(), 0.0);
    }

    void numericTextAndDatesRoundTrip() {
        TestDatabase db;
        // The 700 milliseconds are there to be lost: the stored form ends at whole seconds, and
        // the value is expected back as 18:30:05.
        const QDateTime when(QDate(2026, 12, 21), QTime(18, 30, 5, 700));
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额],[消费时间]) values ('KD1','A01','001','咖啡','12.50','0.80','2.00',20,:t)",
                {{"t", when}});
        // "---" stands where a price and a quantity would be. The columns hold text, so it must
        // come back unchanged and must not break the sums.
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额],[消费时间]) values ('KD1','A01','cde345','房间费','---','1.00','---',35.5,:t)",
                {{"t", QDate(2026, 12, 21)}});
        Dataset *q = ds();
        q->setSql(
            "select [项目单价],[消费数量],[消费时间],[项目单价]*[消费数量]*[打折比例] as x from [顾客消费] "
            "where [帐单号]=:zdh order by [编号]");
        q->setParam("zdh", "KD1");
        q->open();
        QCOMPARE(q->fieldByName("项目单价").asString(), QString("12.50"));
        // 12.50 * 2.00 * 0.80 = 20.
        QCOMPARE(q->fieldByName("x").asFloat(), 20.0); // the engine multiplies numeric text
        QCOMPARE(q->fieldByName("消费时间").asString(), QString("2026-12-21 18:30:05"));
        QCOMPARE(q->fieldByName("消费时间").asDateTime(), QDateTime(QDate(2026, 12, 21), QTime(18, 30, 5)));
        q->next();
        QCOMPARE(q->fieldByName("消费数量").asString(), QString("---"));
        QCOMPARE(q->fieldByName("消费时间").asString(), QString("2026-12-21 00:00:00"));
        // The engine counts the text "---" as 0, so the sum is 12.5 + 0.
        QCOMPARE(db.scalar("select sum([项目单价]) from [顾客消费]").toDouble(), 12.5);
        // date-time comparison on the stored form
        QCOMPARE(db.scalar("select count(*) from [顾客消费] where [消费时间] between :a and :b",
                           {{"a", QDateTime(QDate(2026, 12, 21), QTime(0, 0))},
                            {"b", QDateTime(QDate(2026, 12, 21), QTime(23, 59, 59))}})
                     .toInt(),
                 2);
    }

    void parameterTypesAndText() {
        TestDatabase db;
        db.exec("insert into [会员信息] ([会员编号],[会员姓名],[储值卡余额],[储值卡打折],[当前积分]) "
                "values (:a,:b,:c,:d,:e)",
                {{"a", "M'1"}, {"b", "张三"}, {"c", 12.5}, {"d", true}, {"e", 7}});
        Dataset *q = ds();
        q->setSql("select * from [会员信息] where [会员编号]=:a");
        q->setParam("a", "m'1"); // text compares without case, quotes are data
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName("储值卡余额").asFloat(), 12.5);
        QCOMPARE(q->fieldByName("储值卡打折").asBoolean(), true);
        QCOMPARE(q->fieldByName("当前积分").asInteger(), 7);
        // This column was not given in the insert, and an unset yes/no value reads as false.
        QCOMPARE(q->fieldByName("消费积分").asBoolean(), false);
        QCOMPARE(q->fieldByName("储值卡余额").asString(), QString("12.5"));
    }

    void editPostDeleteWriteBack() {
        TestDatabase db;
        addTables(db);
        Dataset *q = ds();
        q->setSql("select * from [包间信息] order by [餐台号]");
        q->open();
        // The query takes whole rows from a single table, so each row can be found again for
        // writing.
        QVERIFY(q->canModify());
        QVERIFY(q->locate("餐台号", "A02"));
        q->edit();
        q->fieldByName("餐台状态").setValue("可供");
        q->post();
        QCOMPARE(db.scalar("select [餐台状态] from [包间信息] where [餐台号]='A02'").toString(),
                 QString("可供"));
        // The dataset shows the new value after post without being opened again.
        QCOMPARE(q->fieldByName("餐台状态").asString(), QString("可供"));

        q->deleteRecord();
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 4);
        QCOMPARE(q->recordCount(), 4);
        // Sorted by 餐台号 the order is A01, A02, B%1, B01, C'3, because the percent sign sorts
        // before digits. B%1 thus moves up into the place of A02.
        QCOMPARE(q->fieldByName("餐台号").asString(), QString("B%1")); // the next row becomes current

        q->append();
        q->fieldByName("餐台号").setValue("D01");
        q->fieldByName("房间类型").setValue("大厅");
        q->fieldByName("餐台状态").setValue("可供");
        q->post();
        QVERIFY(q->fieldByName("编号").asInteger() > 0); // the AutoNumber comes back
        QCOMPARE(db.scalar("select [房间类型] from [包间信息] where [餐台号]='D01'").toString(),
                 QString("大厅"));

        // The appended row is still current. cancel goes back to the last posted values, so "改"
        // vanishes from the dataset.
        q->edit();
        q->fieldByName("房间类型").setValue("改");
        q->cancel();
        QCOMPARE(q->fieldByName("房间类型").asString(), QString("大厅"));
    }

    void autoNumbersAreNotReused() {
        TestDatabase db;
        addTables(db);
        // The highest number is the one that matters: SQLite without AUTOINCREMENT would hand it
        // out again once its row is gone. If top were 5, the new row must get 6, not 5.
        const qint64 top = db.scalar("select max([编号]) from [包间信息]").toLongLong();
        db.exec("delete from [包间信息] where [编号]=:n", {{"n", top}});
        db.exec("insert into [包间信息] ([餐台号]) values ('X')");
        QCOMPARE(db.scalar("select [编号] from [包间信息] where [餐台号]='X'").toLongLong(), top + 1);
    }

    void aggregatesAndJoinsAreReadOnly() {
        TestDatabase db;
        addTables(db);
        Dataset *q = ds();
        q->setSql("select [房间类型], count(*) as n from [包间信息] group by [房间类型]");
        q->open();
        // A grouped row stands for several table rows, so there is none to write back to. edit()
        // already refuses, before a value could be entered and lost.
        QVERIFY(!q->canModify());
        QVERIFY_THROWS_EXCEPTION(DbError, q->edit());
    }

    void workTableFilledByPosition() {
        TestDatabase db;
        Dataset *q = ds();
        q->setSql("select * from [合并区1]");
        q->open();
        q->append();
        // Fields are addressed by position here, so the test depends on the column order of the
        // table: bill number, table number, time.
        q->fields(0).setValue("KD202612210001");
        q->fields(1).setValue("A01");
        q->fields(2).setValue(QDateTime(QDate(2026, 12, 21), QTime(12, 0)));
        q->post();
        QCOMPARE(db.scalar("select [餐台号] from [合并区1] where [帐单号]='KD202612210001'").toString(),
                 QString("A01"));
        QCOMPARE(db.scalar("select [进店时间] from [合并区1]").toString(), QString("2026-12-21 12:00:00"));
    }

    void batchUpdatesWaitForTheBatch() {
        TestDatabase db;
        db.exec("insert into [工作人员操作权限] values ('甲','g','顾客开单',0)");
        db.exec("insert into [工作人员操作权限] values ('甲','g','宾客结帐',0)");
        // A dataset of its own, so that batch mode does not stay switched on in the shared one.
        Dataset q(db.connection(), "batch");
        q.setBatchMode(true);
        q.setSql("select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] "
                 "where [操作人员]=:czry");
        q.setParam("czry", "甲");
        q.open();
        // Both permissions start at 0 and are turned to true. In batch mode post keeps the change
        // in the dataset and the table is not touched.
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.fieldByName("操作权限").setValue(!q.fieldByName("操作权限").asBoolean());
            q.post();
        }
        q.first();
        q.edit();
        q.fieldByName("操作权限").setValue(false); // a second change of one row folds into its update
        q.post();
        QVERIFY(q.hasPendingUpdates());
        // A separate query still finds no permission set, although the dataset already shows one.
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限] where [操作权限]<>0").toInt(), 0);
        q.updateBatch();
        QVERIFY(!q.hasPendingUpdates());
        // The first row went to true and back to false, the second stayed true, so one of the two
        // ends up set.
        QCOMPARE(db.scalar("select count(*) from [工作人员操作权限] where [操作权限]<>0").toInt(), 1);
        QCOMPARE(
            db.scalar("select [操作权限] from [工作人员操作权限] where [系统功能名称]='宾客结帐'").toInt(),
            1);
    }

    void filterMatchesLiterallyAndCombines_data() {
        // The number is an index into filters[] in the test below; rows here and entries there
        // must be changed together.
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("equal ignores case") << 0 << QStringList({"A01"});
        QTest::newRow("contains percent literally") << 1 << QStringList({"B%1"});
        QTest::newRow("contains quote literally") << 2 << QStringList({"C'3"});
        QTest::newRow("star is no wildcard") << 3 << QStringList();
        QTest::newRow("and") << 4 << QStringList({"B01"});
        QTest::newRow("or") << 5 << QStringList({"A02", "C'3"});
    }
    void filterMatchesLiterallyAndCombines() {
        QFETCH(int, which);
        QFETCH(QStringList, want);
        TestDatabase db;
        addTables(db);
        // Taken as a wildcard, "%" would match all five tables and not just B%1, and "*" would
        // match some where none is expected. In the combined case 包间 fits B01 and B%1, but only
        // B01 is 可供.
        const Filter filters[] = {
            Filter::eq("餐台号", "a01"),
            Filter::contains("餐台号", "%"),
            Filter::contains("餐台号", "'"),
            Filter::contains("餐台号", "*"),
            Filter::eq("房间类型", "包间") && Filter::eq("餐台状态", "可供"),
            Filter::eq("餐台状态", "占用") || Filter::eq("餐台状态", "停用"),
        };
        Dataset *q = ds();
        q->setSql("select * from [包间信息] order by [编号]");
        q->open();
        // Setting the filter and switching it on are separate steps.
        q->setFilter(filters[which]);
        q->setFiltered(true);
        QStringList got;
        for (q->first(); !q->eof(); q->next())
            got << q->fieldByName("餐台号").asString();
        QCOMPARE(got, want);
        // recordCount counts the rows that pass, not those loaded. Once the filter is off all five
        // are back without another open.
        QCOMPARE(q->recordCount(), want.size());
        q->setFiltered(false);
        QCOMPARE(q->recordCount(), 5);
    }

    void yesNoFilter() {
        TestDatabase db;
        db.exec("insert into [商品信息] ([项目编码],[不打折]) values ('1',1),('2',0),('3',1)");
        Dataset *q = ds();
        q->setSql("select * from [商品信息] order by [项目编码]");
        q->open();
        q->setFilter(Filter::isTrue("不打折"));
        q->setFiltered(true);
        // Rows 1 and 3 hold 1 in this column, row 2 holds 0.
        QCOMPARE(q->recordCount(), 2);
    }

    void transactionRollsBackOnError() {
        TestDatabase db;
        try {
            // The exception destroys tx before the catch runs, so T1 is already undone and the
            // depth is back at 0 when the checks are made.
            Transaction tx(db.connection());
            db.exec("insert into [包间信息] ([餐台号]) values ('T1')");
            db.exec("insert into [no such table] values (1)");
            tx.commit();
            QFAIL("the bad statement should throw");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains("no such table"));
        }
        QCOMPARE(db.scalar("select count(*) from [包间信息]").toInt(), 0);
        QCOMPARE(db.connection()->transactionDepth(), 0);

        {
            Transaction outer(db.connection());
            db.exec("insert into [包间信息] ([餐台号]) values ('T2')");
            {
                Transaction inner(db.connection());
                db.exec("insert into [包间信息] ([餐台号]) values ('T3')");
            } // not committed: only the inner part is undone
            outer.commit();
        }
        // group_concat joins whatever is there into one text, so "T2" alone shows that T1 and T3
        // are gone and nothing else was kept.
        QCOMPARE(db.scalar("select group_concat([餐台号]) from [包间信息]").toString(), QString("T2"));
    }
};

// Runs on a core application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
