/*
 * Checks a freshly made TestDatabase against the table definitions from DatabaseTables: tables and
 * column order, the rows the program expects to find, index use, encryption and the cleanup list.
 * Most slots make a database of their own, so none depends on what another stored. Some checks
 * read through the data module's shared ADODS_list, which is closed again after each use.
 */
#include "core/norviDM.h"
#include "core/schema.h"
#include "platform/db/dberror.h"
#include "platform/sys/password.h"
#include "tests/support/testdb.h"

#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Column order matters because some inserts give their values by position. The count at the
    // end catches tables that have no definition; SQLite's internal tables are left out of it by
    // name.
    void everyTableWithItsColumnsInOrder() {
        TestDatabase db;
        Dataset *q = norviDMForm->ADODS_list;
        for (const TableDef &t : DatabaseTables()) {
            q->setCommandText(QStringLiteral("select * from [%1]").arg(t.name));
            q->open();
            QStringList want;
            for (const ColumnDef &c : t.columns)
                want << c.name;
            QCOMPARE(q->fieldNames(), want);
            q->close();
        }
        QCOMPARE(
            db.scalar("select count(*) from sqlite_master where type='table' and name not like 'sqlite%'")
                .toInt(),
            DatabaseTables().size());
    }

    // Pins names, positions and types to literals. Comparing the database with the definitions
    // would not notice a change made to both.
    void spotChecksOfTheLayout() {
        // columns filled by position and columns named with punctuation
        const TableDef *t = FindTableDef("临时结帐单");
        QVERIFY(t);
        QCOMPARE(t->columns.size(), 11);
        QCOMPARE(t->columns[1].name, QString("餐台号"));
        QCOMPARE(FindTableDef("结帐单")->columns[6].name, QString("签单/抹零"));
        QCOMPARE(FindTableDef("包间计费类型")->columns[1].name, QString("计费单位(小时)"));
        QCOMPARE(FindTableDef("顾客消费")->columns[5].type, ColType::Text); // numeric text
        QCOMPARE(FindTableDef("顾客开单")->columns[0].type, ColType::AutoNumber);
        QCOMPARE(FindTableDef("经营情况")->columns[2].name, QString("累计金额(元)"));
    }

    void requiredRows() {
        TestDatabase db;
        QCOMPARE(db.scalar("select count(*) from [操作人员]").toInt(), 1);
        const QString stored =
            db.scalar("select [操作密码] from [操作人员] where [操作人员]='超级用户'").toString();
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        // The stored text is a salted hash, so it cannot be compared with the password directly;
        // CheckPassword has to verify it.
        QVERIFY(CheckPassword(TestDatabase::kAdminPassword, stored));

        QCOMPARE(db.scalar("select count(*) from [操作权限集合表]").toInt(), 44);
        Dataset *q = norviDMForm->ADODS_list;
        q->setCommandText("select [系统功能名称] from [操作权限集合表]");
        q->open();
        QStringList names;
        for (q->first(); !q->eof(); q->next())
            names << q->fields(0).asString();
        q->close();
        QCOMPARE(names.first(), QString("操作权限"));
        QCOMPARE(names[16], QString("预订管理"));
        QCOMPARE(names[17], QString("添加会员"));
        QCOMPARE(names.last(), QString("挂帐单查询"));
        // A set drops repeats, so 44 entries here prove that the 44 names are all different.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 44);

        for (const char *single : {"全场打折", "会员设置", "用户信息", "短信设置"})
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from [%1]").arg(single)).toInt(), 1);
        QCOMPARE(db.scalar("select [打折比率] from [全场打折]").toDouble(), 1.0);
        QCOMPARE(db.scalar("select group_concat([类别名称]) from [商品类别]").toString(),
                 QString("服务类,套餐"));
        QCOMPARE(db.scalar("select [仓库名称] from [仓库信息] where [仓库编号]='000'").toString(),
                 QString("主仓库"));
        QCOMPARE(db.scalar("select [单位名称] from [供货商] where [单位编号]='000'").toString(),
                 QString("普通供货商"));
    }

    // EXPLAIN QUERY PLAN runs no query, so empty tables will do. SQLite's detail text names the
    // INDEX it searches by, while a full table scan reads SCAN without one. Each query uses one
    // table, so the first plan row is enough.
    void lookupsUseIndexes() {
        TestDatabase db;
        for (const char *sql :
             {"select * from [顾客消费] where [帐单号]='x'", "select * from [包间信息] where [餐台号]='x'",
              "select * from [计费时间段] where [计费类型]='x'",
              "select * from [会员信息] where [会员编号]='x'",
              "select * from [结帐单] where [收款时间]>='2026'"}) {
            Dataset q(db.connection());
            q.setSql(QStringLiteral("explain query plan ") + sql);
            q.open();
            const QString detail = q.fieldByName("detail").asString();
            QVERIFY2(detail.contains("INDEX"), qPrintable(QString(sql) + ": " + detail));
        }
    }

    void fileIsEncryptedAndKeyChecked() {
        TestDatabase db;
        // Closed first, so that the file is read from disk with no connection using it. A plain
        // SQLite file starts with the text tested for below.
        db.connection()->close();
        QFile f(db.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        f.close();
        // A wrong key must fail at open, not at the first query, and leave the connection closed.
        Connection wrong;
        QVERIFY_THROWS_EXCEPTION(DbError, wrong.open(db.path(), "not-the-key"));
        QVERIFY(!wrong.isOpen());
        // SQLite can create a file that is not there; here a missing file has to be an error.
        Connection missing;
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open(db.folder() + "/none.wvd", TestDatabase::kKey));
        // The right key still opens the same file, so the failure above was due to the key.
        Connection right;
        right.open(db.path(), TestDatabase::kKey);
        QCOMPARE(right.scalar("select count(*) from [操作人员]").toInt(), 1);
    }

    void cleanupListInOrder() {
        QCOMPARE(CleanupTables().size(), 16);
        QCOMPARE(CleanupTables().first(), QString("单据汇总"));
        QCOMPARE(CleanupTables().last(), QString("员工提成"));
        // The lookup is tested for null before its work flag is read; a misspelt name fails with
        // that name as the message.
        for (const QString &t : CleanupTables())
            QVERIFY2(FindTableDef(t) && !FindTableDef(t)->work, qPrintable(t));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
