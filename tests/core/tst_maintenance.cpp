/*
 * Drives the maintenance windows of the database program end to end: back up, restore, compact,
 * clean up, and copy on exit. A typical test opens a scratch TestDatabase, fills it with venue(),
 * rebuilds the windows with makeWindows(), then calls the button handlers directly while a
 * TestUiScript answers modal dialogs and collects messages. Results are read back from the
 * database, the board widgets and the files on disk. The form globals and the pinned clock are
 * shared state, so rows go in before makeWindows() and the clock is set in init(). Failure tests
 * also check that the live file and its folder are left as they were.
 */
#include "core/backup.h"
#include "core/dbmaint.h"
#include "core/docnumber.h"
#include "core/exitbackup.h"
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/restore.h"
#include "core/schema.h"
#include "core/selctdirectory.h"
#include "core/sjql.h"
#include "core/sjys.h"
#include "core/tableboard.h"
#include "core/ysgc.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/sys/clock.h"
#include "platform/sys/inifile.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

// Also notes what the progress box showed when each message came up.
struct ProgressWatch : TestUiScript {
    QStringList progress; // caption and text, or "" when the box was not shown
    void message(const QString &caption, const QString &text, MsgIcon icon) override {
        // Sampled before the message is passed on, so one entry is added per message. A list
        // holding a single empty string therefore says two things: one message came up, and the
        // box was already hidden at that moment.
        progress << (ysgcForm->isVisible() ? ysgcForm->windowTitle() + " " + ysgcForm->Panel1->text() : "");
        TestUiScript::message(caption, text, icon);
    }
};

// Backup, restore, compaction, clean-up and the exit backup of the database file.
class TestMaintenance : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 0, 0)};

    // Starts a test with fresh forms, so no typed text, selection or visible box carries over from
    // the test before. Tests call it after inserting their rows and then select tables straight
    // away, so the board has to be filled while the windows are built; rows changed later by plain
    // SQL need RebuildTableBoard().
    static void makeWindows() {
        delete backupForm;
        delete restoreForm;
        delete selctdirectoryForm;
        delete sjysForm;
        delete sjqlForm;
        delete ysgcForm;
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
        backupForm = new TbackupForm;
        restoreForm = new TrestoreForm;
        selctdirectoryForm = new TselctdirectoryForm;
        sjysForm = new TsjysForm;
        sjqlForm = new TsjqlForm;
        ysgcForm = new TysgcForm;
    }
    static void roomType(TestDatabase &db, const QString &name) {
        db.exec("insert into [包间类型] ([房间类型],[最低消费],[标准计费方式],[容纳人数]) values (:a,0,'',4)",
                {{"a", name}});
    }
    static void table(TestDatabase &db, const QString &no, const QString &type, const QString &status) {
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                {{"a", no}, {"b", type}, {"c", status}});
    }
    // Two pages of tables, some in use, and business rows.
    static void venue(TestDatabase &db) {
        // Two room types give the two board pages. The five tables have five different states, and
        // one of the five is in use, which is where the 20.00% in the expected counters comes
        // from. The open bill KD1 and the receipt ZD1 are the business rows that later tests
        // count.
        roomType(db, "大厅");
        roomType(db, "包间");
        table(db, "A01", "大厅", "占用");
        table(db, "A02", "大厅", "可供");
        table(db, "A03", "大厅", "预订");
        table(db, "B01", "包间", "停用");
        table(db, "B02", "包间", "脏台");
        db.exec(
            "insert into [顾客开单] ([餐台号],[帐单号],[押金金额],[消费金额]) values ('A01','KD1',50,30)");
        db.exec("insert into [结帐单] ([帐单号],[现金]) values ('ZD1',99)");
    }
    static QStringList boardTables() {
        QStringList out;
        // Follows the order of the lists in ctlb, so a comparison checks the page order and the
        // order within a page as well as the names.
        for (QListWidget *l : mainForm->ctlb)
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
        return out;
    }
    static QString counters() {
        TmainForm *m = mainForm;
        // Joins the six board figures into one string so that a single comparison covers them.
        // With venue() data it reads "5 1 1 1 1 20.00%": five tables, and 1 of 5 in use as the
        // last figure.
        return QStringList{m->Label22->text(), m->Label23->text(), m->Label24->text(),
                           m->Label25->text(), m->Label26->text(), m->Label27->text()}
            .join(' ');
    }
    // Hashes the whole file, so equal digests before and after an operation mean the content did
    // not change by a byte. A file that cannot be opened gives an empty array instead of failing
    // the test.
    static QByteArray digest(const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Opens the file through a connection of its own, apart from the one the windows use, so a
    // copy can be examined while the live database stays open. A wrong key is expected to surface
    // as DbError from here, and the password checks rely on that.
    static int rows(const QString &path, const QString &key, const QString &sql) {
        Connection c;
        c.open(path, key);
        return c.scalar(sql).toInt();
    }
    static int rowCount(TestDatabase &db, const QString &table) {
        // The name is joined into the text because SQL parameters can carry values but not table
        // names. The brackets quote it.
        return db.scalar("select count(*) from [" + table + "]").toInt();
    }
    static void selectTable(const QString &no) {
        for (QListWidget *l : mainForm->ctlb)
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->text() == no) {
                    // Setting the current item from code does not emit a click, so the handler is
                    // called by hand after the item is marked. A number that is not on the board
                    // selects nothing and raises no error.
                    l->setCurrentItem(l->item(i));
                    l->item(i)->setSelected(true);
                    mainForm->NewListViewClick(l);
                }
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and data row. The pinned time makes dated
    // results predictable: exit copies are named vrn261221.wvb and document numbers contain
    // 20261221.
    void init() { clock_control::setFixed(kNow); }
    // Qt Test reserves the name cleanup for this hook, which runs after every test. That is why
    // the test of the clean-up window is called cleanup_.
    void cleanup() { clock_control::release(); }

    void openersPresetTheBackupFolder() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/backup");
        OpenBackupWindow();
        QCOMPARE(backupForm->Edit1->text(), folder);
        OpenRestoreWindow();
        QCOMPARE(restoreForm->Edit1->text(), folder);
        OpenCompactWindow();
        OpenCleanupWindow();
        // The list records the windows in the order they were shown, so this also proves that each
        // opener shows its own window once.
        QCOMPARE(ui.modals, (QStringList{"backupForm", "restoreForm", "sjysForm", "sjqlForm"}));
        QCOMPARE(backupForm->windowTitle(), QString("数据备份"));
        QCOMPARE(restoreForm->windowTitle(), QString("数据恢复"));
        QCOMPARE(sjysForm->windowTitle(), QString("数据压缩"));
        QCOMPARE(sjqlForm->windowTitle(), QString("数据清理"));
    }

    void folderPickerFillsTheBackupFolder() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        QTemporaryDir target;
        // The handler takes the place of the user while the dialog is modal: it picks the folder,
        // presses the confirm button, and returns the dialog result that the backup window acts
        // on.
        ui.onModal["selctdirectoryForm"] = [&](QDialog *) {
            selctdirectoryForm->selectFolder(target.path());
            selctdirectoryForm->BitBtn1Click();
            return int(QDialog::Accepted);
        };
        backupForm->Edit1->setText("elsewhere");
        backupForm->BitBtn2Click();
        QCOMPARE(backupForm->Edit1->text(), QDir::toNativeSeparators(target.path()));
    }

    // On a fresh installation the preset folder is not there yet: the first backup still lands.
    void firstBackupIntoThePresetFolder() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        const QString backups = QCoreApplication::applicationDirPath() + "/backup";
        // This folder lies beside the test program and not in a temporary directory, so an earlier
        // run may have left it behind. The file goes first because rmdir removes only an empty
        // folder, and the check below stops the test if anything else is still inside.
        QFile::remove(backups + "/vrn.wvb");
        QDir().rmdir(backups);
        QVERIFY(!QFileInfo::exists(backups));
        OpenBackupWindow();
        QVERIFY(QFileInfo(backups).isDir());
        QDir().rmdir(backups); // gone again while the window is open
        backupForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"恭喜，您已经备份数据成功！"});
        // The count is 0 because no tables were inserted. What matters is that the file opens with
        // the database password and already has the schema.
        QCOMPARE(rows(backups + "/vrn.wvb", TestDatabase::kKey, "select count(*) from [包间信息]"), 0);
        QFile::remove(backups + "/vrn.wvb");
        OpenRestoreWindow();
        QVERIFY(QFileInfo(backups).isDir());
    }

    // The folder picker opens on the folder typed, or where the program lives; never at the top.
    void folderPickerOpensOnTheFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exists");
        // The word "temp" is a marker, because the temporary path is known only at run time. The
        // test swaps in the real path before typing it.
        QTest::newRow("an existing folder") << "temp" << true;
        QTest::newRow("a missing folder") << "/no/such/folder" << false;
        QTest::newRow("nothing typed") << "" << false;
    }
    void folderPickerOpensOnTheFolder() {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        QTemporaryDir temp;
        if (typed == "temp") typed = QDir::toNativeSeparators(temp.path());
        QString shown;
        bool parentOpen = false;
        ui.onModal["selctdirectoryForm"] = [&](QDialog *) {
            // Read before the cancel button is pressed, while the dialog still shows the selection
            // it opened with.
            shown = selctdirectoryForm->selectedFolder();
            const QModelIndex at = selctdirectoryForm->ShellTreeView1->currentIndex();
            // A current item inside a collapsed branch would be selected but out of sight, so the
            // parent has to be expanded too.
            parentOpen = selctdirectoryForm->ShellTreeView1->isExpanded(at.parent());
            selctdirectoryForm->BitBtn2Click();
            return int(QDialog::Rejected);
        };
        backupForm->Edit1->setText(typed);
        backupForm->BitBtn2Click();
        const QString expected = exists ? typed : QCoreApplication::applicationDirPath();
        // Both sides are turned to forward slashes and compared as QDir objects, so a difference
        // in separator style does not fail the test.
        QCOMPARE(QDir(QDir::fromNativeSeparators(shown)), QDir(QDir::fromNativeSeparators(expected)));
        QVERIFY(parentOpen);
        QCOMPARE(backupForm->Edit1->text(), typed); // 取消 leaves the typed folder
    }

    // A backup, changes, and the restore of the backup: the earlier rows and board come back.
    void backupThenRestore() {
        TestDatabase db;
        venue(db);
        makeWindows();
        TestUiScript ui;
        QTemporaryDir folder;
        backupForm->Edit1->setText(QDir::toNativeSeparators(folder.path()));
        backupForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"恭喜，您已经备份数据成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        const QString copy = folder.path() + "/vrn.wvb";
        QVERIFY(QFileInfo(copy).isFile());
        // No working file may remain beside the finished copy.
        QVERIFY(!QFileInfo::exists(copy + ".tmp"));
        // the same encrypted file: the database password opens it, nothing else does
        QCOMPARE(rows(copy, TestDatabase::kKey, "select count(*) from [包间信息]"), 5);
        QVERIFY_THROWS_EXCEPTION(DbError, rows(copy, "wrong", "select count(*) from [包间信息]"));
        QVERIFY(db.connection()->isOpen());

        // later business, then the restore
        db.exec("delete from [包间信息] where [房间类型]='包间'");
        db.exec("delete from [包间类型] where [房间类型]='包间'");
        db.exec("update [包间信息] set [餐台状态]='可供'");
        db.exec("insert into [结帐单] ([帐单号],[现金]) values ('ZD2',1)");
        // The rows were changed by plain SQL, which the board does not notice. Rebuilding brings
        // it to the three remaining tables, so the five names seen after the restore can only come
        // from the restored data.
        RebuildTableBoard();
        // A table is selected on purpose: the check for an empty selection after the restore would
        // prove nothing otherwise.
        selectTable("A02");
        QCOMPARE(boardTables(), (QStringList{"A01", "A02", "A03"}));
        ui.clear();
        // The blanks around the path are deliberate; the restore has to accept a name typed with
        // spaces at either end.
        restoreForm->Edit1->setText("  " + QDir::toNativeSeparators(copy) + " ");
        restoreForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"恭喜，您已经恢复数据成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QVERIFY(db.connection()->isOpen());
        QVERIFY(!db.connection()->isSuspended());
        QCOMPARE(db.connection()->path(), db.path());
        QCOMPARE(rowCount(db, "包间信息"), 5);
        // Joining the numbers checks content and count at once. ZD2 was added after the backup, so
        // a restore that merged rows instead of replacing the file would give "ZD1,ZD2".
        QCOMPARE(db.scalar("select group_concat([帐单号]) from [结帐单]").toString(), QString("ZD1"));
        QCOMPARE(db.scalar("select [餐台状态] from [包间信息] where [餐台号]='A01'").toString(),
                 QString("占用"));
        // the board from the restored data, nothing selected
        QCOMPARE(mainForm->PageControl1->count(), 2);
        QCOMPARE(boardTables(), (QStringList{"A01", "A02", "A03", "B01", "B02"}));
        QCOMPARE(counters(), QString("5 1 1 1 1 20.00%"));
        QVERIFY(SelectedTable().isEmpty());
        QCOMPARE(mainForm->Label1->text(), QString("餐台信息"));
        QVERIFY(!QFileInfo::exists(db.path() + ".restore"));
    }

    void secondBackupReplacesTheFirst() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        QTemporaryDir folder;
        const QString copy = folder.path() + "/vrn.wvb";
        // The first copy is made directly, with no receipts in the database. ZD9 is then added and
        // the window writes to the same name, so a count of 1 shows that the old file was replaced
        // and a count of 0 would mean it was kept.
        QVERIFY(BackupDatabaseTo(copy));
        db.exec("insert into [结帐单] ([帐单号]) values ('ZD9')");
        backupForm->Edit1->setText(folder.path());
        backupForm->BitBtn1Click();
        QCOMPARE(ui.lastText(), QString("恭喜，您已经备份数据成功！"));
        QCOMPARE(rows(copy, TestDatabase::kKey, "select count(*) from [结帐单]"), 1);
    }

    // A copy that cannot be made is reported, the window stays, an earlier copy stays as it was.
    void failedBackup_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("no folder given") << "empty";
        QTest::newRow("vrn.wvb is a folder") << "blocked";
    }
    void failedBackup() {
        QFETCH(QString, how);
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        QTemporaryDir folder;
        QString typed = folder.path();
        if (how == "missing")
            typed = folder.path() + "/no/such/folder";
        else if (how == "empty")
            typed = "   ";
        else
            QVERIFY(QDir(folder.path()).mkpath("vrn.wvb/inside"));
        backupForm->Edit1->setText(typed);
        backupForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"对不起，备份数据失败！请检查备份路径是否存在、磁盘空间是否足够。"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(backupForm->Edit1->text(), typed);
        // Only files are listed, so this catches a half-written copy or working file without
        // tripping over the blocking folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
        if (how == "blocked") QVERIFY(QFileInfo(folder.path() + "/vrn.wvb/inside").isDir());
        QVERIFY(db.connection()->isOpen());
    }

    // A file that is not a backup of this program is refused and nothing changes.
    void refusedRestore_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        // Six different kinds of unusable file share this text. The other refusals concern the
        // name itself: blank, a folder, or no such file.
        const QString notOurs = "所选文件不是本系统的有效备份数据，不能恢复！";
        QTest::newRow("blank name") << "blank"
                                    << "还原文件名称不能为空！";
        QTest::newRow("the default folder") << "folder"
                                            << "还原文件不存在，请重新选择！";
        QTest::newRow("no such file") << "missing"
                                      << "还原文件不存在，请重新选择！";
        QTest::newRow("plain text") << "text" << notOurs;
        QTest::newRow("empty file") << "emptyfile" << notOurs;
        QTest::newRow("another password") << "otherkey" << notOurs;
        QTest::newRow("another program's database") << "othertables" << notOurs;
        QTest::newRow("a table without its columns") << "othercolumns" << notOurs;
        QTest::newRow("cut short") << "truncated" << notOurs;
    }
    void refusedRestore() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        TestDatabase db;
        venue(db);
        makeWindows();
        TestUiScript ui;
        QTemporaryDir folder;
        QString file = folder.path() + "/bad.wvb";
        if (how == "blank") {
            file = "   ";
        } else if (how == "folder") {
            file = folder.path();
        } else if (how == "missing") {
            file = folder.path() + "/none.wvb";
        } else if (how == "text" || how == "emptyfile") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Text of 31 bytes repeated 200 times gives 6200 bytes, so this case is refused for
            // its content and not for being short, which the empty file covers.
            if (how == "text") f.write(QByteArray("not a database, just some text\n").repeated(200));
        } else if (how == "otherkey" || how == "othertables" || how == "othercolumns") {
            Connection c;
            // Each of the three variants is wrong in one respect only. "otherkey" has the right
            // schema under another password, "othertables" has the right password but a foreign
            // table, and "othercolumns" has every table name but one table without its full
            // columns.
            c.create(file, how == "otherkey" ? "another" : TestDatabase::kKey);
            if (how == "otherkey") {
                CreateSchema(&c);
            } else if (how == "othertables") {
                c.execute("create table t (a)");
            } else {
                CreateSchema(&c);
                // Dropped and created again with a single column, so the table name still matches.
                // A check that looked at table names alone would let this file through.
                c.execute("drop table [交班信息]");
                c.execute("create table [交班信息] ([交班时间] TEXT)");
            }
        } else if (how == "truncated") {
            // Begins as a genuine backup with the right password and is then cut to half its
            // length, so its beginning is still valid and the damage lies in what is gone.
            QVERIFY(BackupDatabaseTo(file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        }
        // Taken after the bad file has been prepared, since the truncated case makes its backup
        // from this same database.
        const QByteArray before = digest(db.path());
        restoreForm->Edit1->setText(file);
        restoreForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QVERIFY(db.connection()->isOpen());
        QCOMPARE(rowCount(db, "包间信息"), 5);
        QCOMPARE(digest(db.path()), before);
        // The database must be the only file left in its folder, so a refused restore may not
        // leave a working copy behind.
        QCOMPARE(QDir(QFileInfo(db.path()).absolutePath()).entryList(QDir::Files), QStringList{"vrn.wvd"});
        QCOMPARE(mainForm->PageControl1->count(), 2);
    }

    void restoreFileDialog() {
        TestDatabase db;
        makeWindows();
        TestUiScript ui;
        const QString backups = QCoreApplication::applicationDirPath() + "/backup";
        // Remembers whether this test created the folder, so that only a folder of its own making
        // is removed again afterwards.
        const bool made = !QFileInfo::exists(backups) && QDir().mkpath(backups);
        restoreForm->Edit1->setText("before");
        ui.onModal["OpenDialog1"] = [](QDialog *) { return int(QDialog::Rejected); };
        restoreForm->BitBtn2Click();
        QCOMPARE(restoreForm->Edit1->text(), QString("before"));
        QCOMPARE(restoreForm->OpenDialog1->directory().absolutePath(), QDir(backups).absolutePath());
        if (made) QDir().rmdir(backups);
        QCOMPARE(restoreForm->OpenDialog1->nameFilters(), QStringList{"*.wvb"});
    }

    // Compaction keeps every row, the AutoNumber counters and the password; the table stays selected.
    void compaction() {
        TestDatabase db;
        venue(db);
        // The ids run from 1 to 300 and those above 100 are deleted next. That drops 200 rows of
        // more than 200 characters each, over 40,000 characters, which leaves enough free space in
        // the file for compaction to shrink it visibly.
        for (int i = 0; i < 300; ++i)
            db.exec("insert into [顾客消费] ([帐单号],[消费项目]) values ('KD1',:a)",
                    {{"a", QString(200, QChar(u'x')) + QString::number(i)}});
        db.exec("delete from [顾客消费] where [编号] > 100");
        // The counter stands at 300 although the highest remaining id is 100. The insert after
        // compaction must get 301; if the counter were lost, numbering would go on from the rows
        // and give 101.
        const qint64 lastId = db.scalar("select seq from sqlite_sequence where name='顾客消费'").toLongLong();
        QMap<QString, int> before;
        for (const TableDef &t : DatabaseTables())
            before[t.name] = rowCount(db, t.name);
        const qint64 sizeBefore = QFileInfo(db.path()).size();
        makeWindows();
        selectTable("A01");
        ProgressWatch ui;
        sjysForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"恭喜，您已经压缩数据成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(ui.progress, QStringList{""}); // closed before the success is told
        QVERIFY(db.connection()->isOpen());
        QVERIFY(!db.connection()->isSuspended());
        for (const TableDef &t : DatabaseTables())
            QCOMPARE(rowCount(db, t.name), before[t.name]);
        QVERIFY(QFileInfo(db.path()).size() < sizeBefore);
        // The compacted copy is built under this name beside the database and must be gone once it
        // has taken the database's place.
        QVERIFY(!QFileInfo::exists(QFileInfo(db.path()).absolutePath() + "/vrn1.wvd"));
        db.exec("insert into [顾客消费] ([帐单号]) values ('KD1')");
        QCOMPARE(db.connection()->lastInsertRowId(), lastId + 1);
        QVERIFY_THROWS_EXCEPTION(DbError, rows(db.path(), "wrong", "select count(*) from [顾客消费]"));
        // Compaction leaves the data alone, so the selection survives. A restore replaces the data
        // and is expected to clear it.
        QCOMPARE(SelectedTable(), QString("A01"));
        QCOMPARE(mainForm->Label1->text(), QString("餐台信息"));
    }

    void failedCompaction() {
        TestDatabase db;
        venue(db);
        makeWindows();
        ProgressWatch ui;
        // a folder where the compacted copy should go
        QVERIFY(QDir(QFileInfo(db.path()).absolutePath()).mkpath("vrn1.wvd/x"));
        const QByteArray before = digest(db.path());
        sjysForm->BitBtn1Click();
        QCOMPARE(ui.texts(), QStringList{"压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // the failure is told over the progress box, which closes after it
        QCOMPARE(ui.progress, QStringList{"压缩数据 正在压缩，请稍候......"});
        QVERIFY(db.connection()->isOpen());
        QVERIFY(!db.connection()->isSuspended());
        // The connection is open again at this point, and the file behind it must still be the
        // original one, byte for byte.
        QCOMPARE(digest(db.path()), before);
        QCOMPARE(rowCount(db, "包间信息"), 5);
        QVERIFY(!ysgcForm->isVisible());
    }

    // While another program reads the database file, compaction and restore refuse and change
    // nothing; that program reads on from the same file. Once it has let go, they go through.
    void fileHeldByAnotherProgram_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("success");
        QTest::newRow("compaction") << "compact"
                                    << "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"
                                    << "恭喜，您已经压缩数据成功！";
        QTest::newRow("restore") << "restore"
                                 << "恢复失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"
                                 << "恭喜，您已经恢复数据成功！";
    }
    void fileHeldByAnotherProgram() {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        QFETCH(QString, success);
        TestDatabase db;
        venue(db);
        makeWindows();
        QTemporaryDir folder;
        const QString copy = folder.path() + "/vrn.wvb";
        QVERIFY(BackupDatabaseTo(copy));
        // Added after the backup, so the live database has two receipts and the copy has one. The
        // count at the end then tells the two commands apart: 2 after compaction, 1 after a
        // restore.
        db.exec("insert into [结帐单] ([帐单号]) values ('ZD9')");
        selectTable("A01");
        // The same command runs twice, first while the file is held and again after it is let go,
        // so the two outcomes differ only by the other reader.
        const auto run = [&] {
            if (command == "compact") {
                sjysForm->BitBtn1Click();
            } else {
                restoreForm->Edit1->setText(copy);
                restoreForm->BitBtn1Click();
            }
        };
        const QByteArray before = digest(db.path());
        const QString folderOfDb = QFileInfo(db.path()).absolutePath();
        ProgressWatch ui;
        {
            // The inner block limits the lifetime of the reader: leaving it lets go of the file
            // before the second run. The lock is checked first, because a refusal would mean
            // little if nothing held the file.
            FileReader other(db.path());
            QVERIFY(other.holdsLock());
            run();
            QCOMPARE(ui.texts(), QStringList{refusal});
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QCOMPARE(digest(db.path()), before);
            QVERIFY(other.holdsLock()); // still reading the file under the database's name
            QVERIFY(db.connection()->isOpen());
            QVERIFY(!db.connection()->isSuspended());
            QCOMPARE(rowCount(db, "结帐单"), 2);
            QCOMPARE(SelectedTable(), QString("A01"));
            QCOMPARE(QDir(folderOfDb).entryList(QDir::Files), QStringList{"vrn.wvd"});
            QVERIFY(!ysgcForm->isVisible());
        }
        run();
        // The refusal from the first run is still in the message list, so only the latest text is
        // compared.
        QCOMPARE(ui.lastText(), success);
        QCOMPARE(rowCount(db, "结帐单"), command == "compact" ? 2 : 1);
        QCOMPARE(QDir(folderOfDb).entryList(QDir::Files), QStringList{"vrn.wvd"});
    }

    // The clean-up empties the business tables, in the given order, and frees every table.
    void cleanup_() {
        TestDatabase db;
        venue(db);
        // Gives every table at least one row. Without this a table that was empty from the start
        // would pass as cleaned, and a table wrongly emptied might go unnoticed.
        for (const TableDef &t : DatabaseTables())
            db.exec("insert into [" + t.name + "] default values");
        // Puts number 0007 on record for the day. The last check expects 0001, which is possible
        // only if the clean-up also cleared the stored numbers.
        RecordDocumentNumber("结帐单号", kNow.date(), "ZD202612210007");
        QMap<QString, int> before;
        for (const TableDef &t : DatabaseTables())
            before[t.name] = rowCount(db, t.name);
        makeWindows();
        selectTable("A03");
        QStringList deletes;
        // SQLite reports each statement as it starts, which is how the order of the deletions can
        // be seen. The callback must be a plain function, so the lambda captures nothing and
        // receives the list through the context pointer.
        sqlite3_trace_v2(
            db.connection()->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *, void *x) {
                const QString sql = QString::fromUtf8(static_cast<const char *>(x));
                // The match is case sensitive and relies on the exact form of the statement.
                // "Delete From [" is 13 characters long, so "Delete From [结帐单]" becomes "结帐单" once
                // the closing bracket is chopped off.
                if (sql.startsWith("Delete From"))
                    static_cast<QStringList *>(ctx)->append(sql.mid(13).chopped(1));
                return 0;
            },
            &deletes);
        ProgressWatch ui;
        sjqlForm->BitBtn1Click();
        // Must be switched off before the test ends: the list is destroyed before the database,
        // and a trace still registered would write to a list that no longer exists.
        sqlite3_trace_v2(db.connection()->handle(), 0, nullptr, nullptr);
        QCOMPARE(ui.texts(), QStringList{"数据清理完毕！"});
        QCOMPARE(ui.progress, QStringList{""}); // closed before the message
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(deletes, CleanupTables());
        // The expected tables are spelled out here as well, so a table added to, removed from or
        // moved within CleanupTables() has to be changed in both places.
        QCOMPARE(CleanupTables(),
                 (QStringList{"单据汇总", "单据明细", "调拨单号", "兑换商品记录", "费用收入", "顾客开单",
                              "顾客消费", "结帐单", "结帐单号", "结帐清单", "进货单号", "损溢单号",
                              "退货单号", "销售单号", "预订包间", "员工提成"}));
        // Tables on the list must be empty, and every other table must keep the exact count it had
        // before.
        for (const TableDef &t : DatabaseTables())
            QCOMPARE(rowCount(db, t.name), CleanupTables().contains(t.name) ? 0 : before[t.name]);
        QCOMPARE(db.scalar("select count(*) from [包间信息] where [餐台状态]<>'可供'").toInt(), 0);
        // All five tables are now free, so the third figure rises to 5 and the share in use is 0
        // of 5.
        QCOMPARE(counters(), QString("5 0 5 0 0 0.00%"));
        QCOMPARE(SelectedTable(), QString("A03"));
        QVERIFY(!ysgcForm->isVisible());
        // the day's checkout numbers start again
        QCOMPARE(NextDocumentNumber("ZD", "结帐单号", kNow.date(), kNow.date()), QString("ZD202612210001"));
    }

    // One statement failing leaves every table as it was.
    void cleanupIsOneTransaction() {
        TestDatabase db;
        venue(db);
        // A delete trigger fires once per row, so without this row it would not run and the
        // clean-up would succeed.
        db.exec("insert into [员工提成] ([员工姓名]) values ('x')");
        // This table is the last of the sixteen, so fifteen deletions have already run when the
        // trigger aborts. SQLite's abort undoes only the failing statement; the earlier deletions
        // come back only if the whole clean-up is rolled back as one transaction.
        db.exec("create trigger keep before delete on [员工提成] begin select raise(abort, 'kept'); end");
        makeWindows();
        TestUiScript ui;
        // The button itself is pressed here instead of calling BitBtn1Click, so the error takes
        // the same way as for a user and is expected to end as a message marked dbError.
        sjqlForm->BitBtn1->click();
        QVERIFY(!ui.messages.isEmpty());
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(rowCount(db, "顾客开单"), 1);
        QCOMPARE(rowCount(db, "结帐单"), 1);
        QCOMPARE(db.scalar("select [餐台状态] from [包间信息] where [餐台号]='A01'").toString(),
                 QString("占用"));
        // A depth of 0 shows that the failed transaction was closed, so later work on this
        // connection does not run inside it.
        QCOMPARE(db.connection()->transactionDepth(), 0);
        QVERIFY(!ysgcForm->isVisible());
    }

    void exitBackupFileName_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("want");
        QTest::newRow("december") << QDate(2026, 12, 21) << "vrn261221.wvb";
        // Year, month and day take two digits each, so 5 January 2027 gives 270105. The fixed
        // width is what lets the pruning recognise such names.
        QTest::newRow("leading zeros") << QDate(2027, 1, 5) << "vrn270105.wvb";
    }
    void exitBackupFileName() {
        QFETCH(QDate, day);
        QFETCH(QString, want);
        QCOMPARE(ExitBackupFileName(day), want);
    }

    void exitBackupFolderSetting() {
        const QString ini = programIniPath();
        // The settings file is shared by all tests, so it is removed first to see the default
        // folder and again at the end so that the setting does not reach later tests.
        QFile::remove(ini);
        QCOMPARE(ExitBackupFolder(), QCoreApplication::applicationDirPath() + "/qzbak");
        IniFile(ini).writeString("norvi", "BackupDir", "/some/where");
        QCOMPARE(ExitBackupFolder(), QString("/some/where"));
        QFile::remove(ini);
    }

    // Today's copy in a folder made when missing; a same-day copy replaced; the connection closed.
    void exitBackupCopies() {
        TestDatabase db;
        makeWindows();
        QTemporaryDir root;
        const QString folder = root.path() + "/qzbak";
        QVERIFY(BackupDatabaseOnExit(folder));
        QVERIFY(!db.connection()->isOpen());
        const QString copy = folder + "/vrn261221.wvb";
        QCOMPARE(rows(copy, TestDatabase::kKey, "select count(*) from [结帐单]"), 0);
        // The copy carries the pinned time, not the real time of the run, so its date on disk
        // agrees with the day in its name.
        QCOMPARE(QFileInfo(copy).lastModified(), kNow);

        // a later exit the same day replaces it
        db.connection()->open(db.path(), TestDatabase::kKey);
        db.exec("insert into [结帐单] ([帐单号]) values ('ZD1')");
        // One hour takes the clock from 20:00 to 21:00 on the same day, so the file name stays the
        // same. The later step of 24 hours crosses into 22 December and produces a second name.
        clock_control::advance(3600);
        QVERIFY(BackupDatabaseOnExit(folder));
        QCOMPARE(rows(copy, TestDatabase::kKey, "select count(*) from [结帐单]"), 1);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"vrn261221.wvb"});

        // the next day has a copy of its own
        clock_control::advance(24 * 3600);
        db.connection()->open(db.path(), TestDatabase::kKey);
        QVERIFY(BackupDatabaseOnExit(folder));
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"vrn261221.wvb", "vrn261222.wvb"}));
    }

    void exitBackupWithoutFolder() {
        TestDatabase db;
        makeWindows();
        QTemporaryDir root;
        // A plain file stands where a parent folder would be needed, so the backup folder cannot
        // be created below it.
        QFile blocker(root.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!BackupDatabaseOnExit(root.path() + "/file/qzbak"));
        // The connection is closed even when the copy fails, because the program is on its way out
        // in either case.
        QVERIFY(!db.connection()->isOpen());
    }

    // Daily copies dated more than 30 days back go; every other file of the folder stays, however old.
    void exitBackupPruning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("yesterday") << "vrn261220.wvb" << 1 << true;
        // The limit lies between these two rows: 21 December minus 30 days is 21 November, which
        // is kept, and 20 November at 31 days is removed.
        QTest::newRow("30 days ago") << "vrn261121.wvb" << 30 << true;
        QTest::newRow("31 days ago") << "vrn261120.wvb" << 31 << false;
        QTest::newRow("long ago") << "vrn250101.wvb" << 400 << false;
        QTest::newRow("upper case") << "VRN250101.WVB" << 400 << false;
        QTest::newRow("a manual backup's name") << "vrn.wvb" << 400 << true;
        QTest::newRow("an archive") << "月底存档.wvb" << 400 << true;
        QTest::newRow("any other name") << "mine.wvb" << 31 << true;
        QTest::newRow("seven digits") << "vrn2611201.wvb" << 400 << true;
        // Six digits are not enough: 261320 would mean month 13, so the name does not count as a
        // daily copy and the file stays.
        QTest::newRow("not a day") << "vrn261320.wvb" << 400 << true;
        QTest::newRow("a word after") << "vrn261120 old.wvb" << 400 << true;
        QTest::newRow("not a backup") << "notes.txt" << 400 << true;
    }
    void exitBackupPruning() {
        QFETCH(QString, name);
        QFETCH(int, daysAgo);
        QFETCH(bool, kept);
        TestDatabase db;
        makeWindows();
        QTemporaryDir folder;
        const QString path = folder.path() + "/" + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        // The text must reach the disk before the time is set. If it were written later, on
        // closing, the system would stamp the file with the present time again.
        f.flush();
        // late in the UTC day, so the calendar date is the one meant
        QVERIFY(f.setFileTime(QDateTime(kNow.date().addDays(-daysAgo), QTime(23, 0), Qt::UTC),
                              QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(BackupDatabaseOnExit(folder.path()));
        QCOMPARE(QFileInfo::exists(path), kept);
        // Pruning must not touch the copy that the same call has just made.
        QVERIFY(QFileInfo::exists(folder.path() + "/vrn261221.wvb"));
    }
};

// Supplies main() with the application object that the widgets need. The generated moc code is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
