/*
 * Drives the main window with Qt Test and checks what it shows, what it refuses and which windows
 * it opens. A test slot creates its own database, inserts the rows it needs and then builds fresh
 * login and main windows, because the board is already filled when the main window's constructor
 * returns. Input goes in through the handlers, through named actions or, in the mouse test, as
 * mouse and key events. Results are read from the labels, the icon lists and mainForm->xzct, the
 * number of the selected table. TestUiScript records the message boxes, and registered openers
 * stand in for the windows that commands would open.
 */
#include "core/login.h"
#include "core/main.h"
#include "core/norviDM.h"
#include "core/tableboard.h"
#include "core/windowopeners.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

// The main window's board, its panel and its commands.
class TestMainWindow : public QObject {
    Q_OBJECT

    const QDateTime kNow{QDate(2026, 12, 21), QTime(20, 0, 0)};

    // Adds a room type, which becomes a page of the board once the windows are made or refilled.
    // The billing method is left empty, and minimum is the least consumption that the panel shows
    // for tables of this type.
    void roomType(TestDatabase &db, const QString &name, double minimum = 0) {
        db.exec(
            "insert into [包间类型] ([房间类型],[最低消费],[标准计费方式],[容纳人数]) values (:a,:b,'',4)",
            {{"a", name}, {"b", minimum}});
    }
    // Adds a table. The type is stored by name and nothing here checks it, so a test can insert a
    // table whose room type has no row.
    void table(TestDatabase &db, const QString &no, const QString &type, const QString &status) {
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态],[所在区域]) values (:a,:b,:c,'')",
                {{"a", no}, {"b", type}, {"c", status}});
    }
    // Replaces both global windows. Rows must be inserted before the call to be on the first
    // board, and LoginForm->czry must be set after it, since the login window is new. The windows
    // of one test outlive its database and are deleted by the next call.
    void makeWindows() {
        delete mainForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        mainForm = new TmainForm;
    }
    // Table numbers on one page, in the order in which the icons are listed, so comparisons also
    // check the sorting.
    QStringList items(int page) {
        QStringList out;
        QListWidget *l = mainForm->ctlb[page];
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Searches the pages in turn for an icon with exactly this number. Null means that the board
    // does not list the table at the moment, for example because a filter hides it; the row may
    // still be in the database.
    QListWidgetItem *find(const QString &no) {
        for (QListWidget *l : mainForm->ctlb)
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->text() == no) return l->item(i);
        return nullptr;
    }
    // Selects the icon and then calls the click handler itself, because changing the selection
    // from code sends no mouse event. The handler is what sets xzct and fills the panel.
    void select(const QString &no) {
        QListWidgetItem *it = find(no);
        QVERIFY(it);
        it->listWidget()->setCurrentItem(it);
        it->setSelected(true);
        mainForm->NewListViewClick(it->listWidget());
    }
    // Joins the board's figures into one string: total, occupied, free, two further status counts
    // and the occupancy rate. The middle counts need not add up to the total, because a dirty
    // table is counted in the total only.
    QString counters() {
        TmainForm *m = mainForm;
        return QStringList{m->Label22->text(), m->Label23->text(), m->Label24->text(),
                           m->Label25->text(), m->Label26->text(), m->Label27->text()}
            .join(' ');
    }

private Q_SLOTS:
    // Fixes the time before each test, because durations on the panel are measured from the
    // current time. cleanup releases it even after a failed test.
    void init() { clock_control::setFixed(kNow); }
    void cleanup() { clock_control::release(); }

    void boardWithNoRoomTypes() {
        TestDatabase db;
        makeWindows();
        QCOMPARE(mainForm->PageControl1->count(), 0);
        QCOMPARE(mainForm->ctlbsl, 0);
        // With no tables the rate is 0.00%, so the division by a total of zero has to be caught.
        QCOMPARE(counters(), QString("0 0 0 0 0 0.00%"));
        QCOMPARE(mainForm->Label1->text(), QString("餐台信息"));
        QVERIFY(mainForm->Timer1->isActive());
        // The interval is in milliseconds: one refresh a minute. The tests call Timer1Timer
        // directly instead of waiting for it.
        QCOMPARE(mainForm->Timer1->interval(), 60000);
        QCOMPARE(mainForm->dlzt, QString("未登录"));
        QCOMPARE(mainForm->syts, QString("0"));
        // the consumption grid shows its columns with no rows
        QCOMPARE(mainForm->DBGrid1->columnCount(), 8);
        // The dataset is already open here, only empty; the grid takes its columns from its own
        // set-up and not from rows.
        QCOMPARE(norviDMForm->ADOQ_xfxm->recordCount(), 0);
        QCOMPARE(mainForm->DBGrid1->column(0).width, 120);
        QCOMPARE(mainForm->DBGrid1->column(6).width, 120);
    }

    // Checks which calls read the database again and which work on what is already shown. The
    // tables are inserted out of order, so that the sorting by number is visible.
    void pagesCountersAndOccupancy() {
        TestDatabase db;
        roomType(db, "雅间");
        roomType(db, "大厅");
        table(db, "T3", "大厅", "可供");
        table(db, "T1", "大厅", "占用");
        table(db, "T2", "大厅", "脏台");
        makeWindows();
        QCOMPARE(mainForm->PageControl1->count(), 2);
        QCOMPARE(mainForm->PageControl1->tabText(0), QString("雅间")); // room types in table order
        QCOMPARE(items(0), QStringList());
        QCOMPARE(items(1), QStringList({"T1", "T2", "T3"})); // tables by number
        // One of three tables is occupied: 1 / 3 = 33.33%. The dirty T2 raises the total to 3 but
        // appears in none of the other counts.
        QCOMPARE(counters(), QString("3 1 1 0 0 33.33%"));

        // Changes the label without touching the database. The rate becomes 2 / 3 = 66.67%,
        // although only one table is stored as occupied, so it is computed from the labels.
        AdjustBoardCounter(mainForm->Label23, +1);
        UpdateOccupancyRate();
        QCOMPARE(mainForm->Label23->text(), QString("2"));
        QCOMPARE(mainForm->Label27->text(), QString("66.67%"));
        RefreshTableBoard(); // recounted from the database
        QCOMPARE(counters(), QString("3 1 1 0 0 33.33%"));

        table(db, "Y1", "雅间", "停用");
        table(db, "Y2", "雅间", "预订");
        table(db, "Y3", "雅间", "维修"); // none of the five statuses: counted in the total only
        // Refills the icons of one page, found by its room type name. The three new tables appear,
        // but the counters wait for RefreshTableBoard.
        RefillBoardPage("雅间");
        QCOMPARE(items(0), QStringList({"Y1", "Y2", "Y3"}));
        QCOMPARE(counters(), QString("3 1 1 0 0 33.33%")); // untouched by a refill
        RefreshTableBoard();
        // The six tables are one occupied, one free, one out of service and one reserved, plus the
        // dirty T2 and Y3, which are in the total only. The rate is 1 / 6 = 16.67%.
        QCOMPARE(counters(), QString("6 1 1 1 1 16.67%"));

        // The name is trimmed, the page goes to the end and ctlbsl grows with it. No room type row
        // is needed for this.
        AddBoardPage("  包厢 ");
        QCOMPARE(mainForm->PageControl1->count(), 3);
        QCOMPARE(mainForm->PageControl1->tabText(2), QString("包厢"));
        QCOMPARE(mainForm->ctlbsl, 3);
    }

    void moreThanNinetyOneRoomTypes() {
        TestDatabase db;
        for (int i = 0; i < 95; ++i)
            roomType(db, QStringLiteral("类型%1").arg(i));
        // Pages count from 0, so the type named 类型94 is the 95th and last one; its table must be
        // listed on page 94.
        table(db, "Z1", "类型94", "可供");
        makeWindows();
        QCOMPARE(mainForm->PageControl1->count(), 95);
        QCOMPARE(items(94), QStringList({"Z1"}));
    }

    // Follows one occupied table through the panel, then a free one, then no table, to show that
    // each step replaces what the step before it left.
    void selectingShowsTheTable() {
        TestDatabase db;
        roomType(db, "大厅", 100);
        table(db, "A1", "大厅", "占用");
        table(db, "A2", "大厅", "可供");
        // The bill starts 125 minutes before the fixed 20:00, which gives the 17:55 and the 2
        // hours 5 minutes expected below. The empty billing type is shown as no room charge.
        db.exec("insert into [顾客开单] "
                "([餐台号],[宾客姓名],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],"
                "[当前状态]) values ('A1','*','',50,125.5,'KD202612210001',:t,'正在消费')",
                {{"t", kNow.addSecs(-125 * 60)}});
        // The single item costs 25.5 while the bill says 125.5. The difference shows that the
        // total in Label8 is taken from the bill and is not summed from the grid rows.
        db.exec("insert into [顾客消费] "
                "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                "[消费金额]) values ('KD202612210001','A1','001','拿铁','25.50','1.00','1.00',25.5)");
        makeWindows();
        select("A1");
        TmainForm *m = mainForm;
        QCOMPARE(m->xzct, QString("A1"));
        QCOMPARE(m->Label1->text(), QString("大厅 A1"));
        // The minimum consumption comes from the room type row and not from the table or its bill.
        QCOMPARE(m->Label11->text(), QString("￥100.00"));
        QCOMPARE(m->Label12->text(), QString("不计房间费"));
        QCOMPARE(m->Label13->text(), QString("12-21 17:55"));
        QCOMPARE(m->Label14->text(), QString("2小时5分"));
        QCOMPARE(m->Label15->text(), QString("￥50.00"));
        QCOMPARE(m->Label16->text(), QString("￥125.50"));
        QCOMPARE(m->Label8->text(), QString("A1餐台  消费清单如下  总消费额：125.5元"));
        QCOMPARE(norviDMForm->ADOQ_xfxm->recordCount(), 1);
        QCOMPARE(m->DBGrid1->cellText(0, 0), QString("拿铁"));

        select("A2"); // a free table: no bill
        QCOMPARE(m->Label1->text(), QString("大厅 A2"));
        QCOMPARE(m->Label14->text(), QString());
        QCOMPARE(m->Label8->text(), QString());
        QCOMPARE(norviDMForm->ADOQ_xfxm->recordCount(), 0);

        // a click beside the icons selects nothing
        QListWidget *l = m->ctlb[0];
        l->clearSelection();
        // The handler reads the selection that is left in the list, so an empty selection has to
        // reset both xzct and the title.
        m->NewListViewClick(l);
        QVERIFY(m->xzct.isEmpty());
        QCOMPARE(m->Label1->text(), QString("餐台信息"));
    }

    // Shown straight after another table (as the quick search and the openers do), a table
    // whose room type row is gone and that has no bill shows nothing of the table before.
    void panelClearsWhatItCannotFill() {
        TestDatabase db;
        roomType(db, "包间", 500);
        table(db, "B1", "包间", "占用");
        table(db, "C1", "已删除", "可供");
        db.exec("insert into [顾客开单] "
                "([餐台号],[宾客姓名],[计费类型],[押金金额],[消费金额],[帐单号],[进店时间],"
                "[当前状态]) values ('B1','*','',50,125.5,'KD202612210001',:t,'正在消费')",
                {{"t", kNow.addSecs(-600)}});
        makeWindows();
        TmainForm *m = mainForm;
        ShowTableInfo("B1");
        QCOMPARE(m->Label11->text(), QString("￥500.00"));
        QCOMPARE(m->Label15->text(), QString("￥50.00"));
        // Called directly, without an icon or a click, so nothing clears the panel between B1 and
        // C1. The type name in the title still appears because it is stored in the table's own
        // row.
        ShowTableInfo("C1");
        QCOMPARE(m->Label1->text(), QString("已删除 C1"));
        for (QLabel *label :
             {m->Label8, m->Label11, m->Label12, m->Label13, m->Label14, m->Label15, m->Label16})
            QCOMPARE(label->text(), QString());
    }

    // An empty "found" means that the search must fail. T0 is the start of T004 and must still not
    // match: the whole number is compared, after trimming.
    void quickSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "T004"
                               << "T004";
        QTest::newRow("trimmed") << "  B01 "
                                 << "B01";
        QTest::newRow("part of a number") << "T0" << QString();
        QTest::newRow("unknown") << "X9" << QString();
    }
    void quickSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "大厅");
        roomType(db, "包间");
        table(db, "T004", "大厅", "可供");
        table(db, "B01", "包间", "可供");
        makeWindows();
        // The two tables are on different pages, so a hit on B01 also proves that the search
        // switches to the page holding the table.
        mainForm->Edit1->setText(typed);
        mainForm->Edit1KeyPress();
        QCOMPARE(mainForm->xzct, found);
        if (found.isEmpty()) {
            QCOMPARE(ui.lastText(), QString("没有发现此餐台，请确认输入是否正确！"));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            // After a miss the text stays as typed, so that the operator can correct it; after a
            // hit the box is emptied for the next search.
            QCOMPARE(mainForm->Edit1->text(), typed);
        } else {
            QVERIFY(ui.messages.isEmpty());
            QVERIFY(mainForm->Edit1->text().isEmpty());
            QCOMPARE(mainForm->PageControl1->tabText(mainForm->PageControl1->currentIndex()),
                     found == "B01" ? QString("包间") : QString("大厅"));
            QVERIFY(mainForm->Label1->text().endsWith(found));
        }
    }

    void filterLastsUntilTheNextTick() {
        TestDatabase db;
        roomType(db, "大厅");
        table(db, "A1", "大厅", "可供");
        table(db, "A2", "大厅", "占用");
        table(db, "A3", "大厅", "可供");
        makeWindows();
        select("A2");
        // A filter refills the lists, which drops the selection, even though A2 was chosen before.
        // The counters go on counting the hidden tables.
        mainForm->N29Click(); // 显示可供
        QCOMPARE(items(0), QStringList({"A1", "A3"}));
        QVERIFY(mainForm->xzct.isEmpty());
        QCOMPARE(counters(), QString("3 1 2 0 0 33.33%"));
        // The occupied A2 was removed by the filter before, yet it is listed now: filters replace
        // each other and do not narrow what is already shown.
        mainForm->N30Click();
        QCOMPARE(items(0), QStringList({"A2"}));
        mainForm->SpeedButton1Click(); // 显示全部
        QCOMPARE(items(0), QStringList({"A1", "A2", "A3"}));
        mainForm->N33Click();
        QCOMPARE(items(0), QStringList());
        QVERIFY(!find("A1")); // listed again only after the next refill
        // Changes the status behind the window's back. The tick must bring back the hidden icons
        // and also recount: two of three occupied gives 66.67%.
        db.exec("update [包间信息] set [餐台状态]='占用' where [餐台号]='A3'");
        mainForm->Timer1Timer();
        QCOMPARE(items(0), QStringList({"A1", "A2", "A3"}));
        QCOMPARE(counters(), QString("3 2 1 0 0 66.67%"));
    }

    void tickClearsTheSelection() {
        TestDatabase db;
        roomType(db, "大厅");
        table(db, "A1", "大厅", "可供");
        makeWindows();
        select("A1");
        QCOMPARE(mainForm->xzct, QString("A1"));
        mainForm->Timer1Timer();
        QVERIFY(mainForm->xzct.isEmpty());
        QCOMPARE(mainForm->Label1->text(), QString("大厅 A1")); // the panel keeps what it shows
    }

    // Each row describes one command. "command" is the object name of its action, "right" the
    // right it needs and "noSelection" the warning when no table is chosen; an empty text means
    // that there is no such check. needsOccupied is looked at only when noSelection is set.
    // "opens" is the opener's key.
    void commandChecks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("noSelection");
        QTest::addColumn<bool>("needsOccupied");
        QTest::addColumn<QString>("opens");
        QTest::newRow("顾客开单") << "ToolButton1"
                                  << "顾客开单"
                                  << "请选择餐台后开单！" << false << "TgkkdForm.new";
        QTest::newRow("增加消费") << "ToolButton4" << QString() << "请选择餐台后增加消费！" << true
                                  << "TzjxfForm";
        QTest::newRow("宾客结帐") << "ToolButton3"
                                  << "宾客结帐"
                                  << "请选择要结帐的宾客！" << true << "TsyjzForm";
        // Here the right, 预订管理, differs from the row's own name. The message and the rights table
        // both use the name of the right.
        QTest::newRow("宾客预订") << "N45"
                                  << "预订管理"
                                  << "请选择餐台后预订！" << false << "TyddjlrForm";
        QTest::newRow("更换餐台") << "N18"
                                  << "更换餐台"
                                  << "请选择需更换的餐台！" << true << "ThtForm";
        QTest::newRow("修改登记") << "N19"
                                  << "修改登记"
                                  << "请选择餐台后进行修改！" << true << "TgkkdForm.modify";
        QTest::newRow("餐台状态") << "N42"
                                  << "餐台状态"
                                  << "请选择餐台调整状态！" << false << "TctztForm";
        QTest::newRow("吧台销售") << "ToolButton12"
                                  << "吧台销售" << QString() << false << "TkcwmForm";
        QTest::newRow("财务管理") << "ToolButton10"
                                  << "财务管理" << QString() << false << "TcwzhglForm";
        QTest::newRow("系统设置") << "ToolButton7"
                                  << "系统设置" << QString() << false << "TxtszForm";
        QTest::newRow("数据清理") << "N15"
                                  << "数据清理" << QString() << false << "TsjqlForm";
        QTest::newRow("会员管理") << "ToolButton5" << QString() << QString() << false << "ThyglForm";
    }
    // Takes a command through its refusals in the order in which it checks them, removing one
    // cause at a time, until it opens its window exactly once. The message list is compared whole,
    // so a second warning in the same step fails the test.
    void commandChecks() {
        QFETCH(QString, command);
        QFETCH(QString, right);
        QFETCH(QString, noSelection);
        QFETCH(bool, needsOccupied);
        QFETCH(QString, opens);
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "大厅");
        table(db, "F1", "大厅", "可供");
        table(db, "O1", "大厅", "占用");
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values ('小王','')");
        // Rights start at 0, refused. A new data row with another right needs its name added here
        // too, because the update further down changes existing rows only.
        for (const auto &r :
             {QString("顾客开单"), QString("宾客结帐"), QString("预订管理"), QString("更换餐台"),
              QString("修改登记"), QString("餐台状态"), QString("吧台销售"), QString("财务管理"),
              QString("系统设置"), QString("数据清理")})
            db.exec("insert into [工作人员操作权限] values ('小王','g',:r,0)", {{"r", r}});
        makeWindows();
        QStringList opened;
        // The opener records the call and shows no window. It refers to local variables, so it has
        // to be unregistered before they go out of scope.
        RegisterWindowOpener(opens, [&] { opened << opens; });
        QAction *action = mainForm->findChild<QAction *>(command);
        QVERIFY(action);
        LoginForm->czry = "小王";

        // the right is checked before the selection
        action->trigger();
        if (!right.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList({"对不起，您无权进行" + right + "操作！"}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QVERIFY(opened.isEmpty());
            // Grants the right while the windows stay open. The next trigger already passes, so
            // the command does not rely on rights read when the windows were made.
            db.exec("update [工作人员操作权限] set [操作权限]=1 where [系统功能名称]=:r", {{"r", right}});
            ui.clear();
            action->trigger();
        }
        // The message checked here comes from the last trigger above: the second one if a right
        // was needed, otherwise the first.
        if (!noSelection.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList({noSelection}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
            QVERIFY(opened.isEmpty());
            ui.clear();
            // F1 is free. For a command that does not need an occupied table this trigger is the
            // successful one; the others are refused once more and go on with O1.
            select("F1");
            action->trigger();
            if (needsOccupied) {
                QCOMPARE(ui.texts(), QStringList({"不能对处于非占用状态的餐台进行此项操作！"}));
                QVERIFY(opened.isEmpty());
                ui.clear();
                select("O1");
                action->trigger();
            }
        }
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(',')));
        QCOMPARE(opened, QStringList({opens}));
        RegisterWindowOpener(opens, nullptr);
    }

    // An empty message means that the bill window opens. The reserved status is left out, since it
    // opens a picker first and has its own test below.
    void openingABillByStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("occupied") << "占用"
                                  << "此餐台已经被占用，请选择其它餐台开单！";
        QTest::newRow("out of service") << "停用"
                                        << "此餐台处于停用状态，请选择其它餐台开单！";
        QTest::newRow("dirty") << "脏台"
                               << "此餐台处于脏台状态，请选择其它餐台开单！";
        QTest::newRow("free") << "可供" << QString();
    }
    void openingABillByStatus() {
        QFETCH(QString, status);
        QFETCH(QString, message);
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "大厅");
        table(db, "A1", "大厅", status);
        makeWindows();
        bool opened = false;
        RegisterWindowOpener("TgkkdForm.new", [&] { opened = true; });
        select("A1");
        mainForm->ToolButton1Click();
        QCOMPARE(ui.lastText(), message);
        QCOMPARE(opened, message.isEmpty());
        RegisterWindowOpener("TgkkdForm.new", nullptr);
    }

    // Double-clicking a reserved table must first write its pending reservations to [选择预订宾客], then
    // open the picker and then the bill window.
    void reservedTableShowsItsPendingReservationsFirst() {
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "包间");
        table(db, "R1", "包间", "预订");
        // Arrival is given in hours after the fixed time; table R1 and the holding time, one day
        // ahead, are the same for each booking.
        const auto book = [&](const QString &guest, int hours, const QString &state) {
            db.exec("insert into [预订包间] "
                    "([预订状态],[房间类型],[餐台编号],[宾客姓名],[联系电话],[预抵时间],[保留时间]) "
                    "values (:s,'包间','R1',:g,'138',:t,:h)",
                    {{"s", state}, {"g", guest}, {"t", kNow.addSecs(hours * 3600)}, {"h", kNow.addDays(1)}});
        };
        // The later arrival is inserted first and the cancelled one lies between the two in time.
        // The expected order can therefore only come from sorting by arrival and leaving out
        // cancelled bookings.
        book("晚到", 3, "预订中");
        book("早到", 1, "预订中");
        book("已取消", 2, "已取消");
        makeWindows();
        QStringList order;
        QStringList guests;
        // Reads the table from inside the opener, at the moment the picker would appear, to prove
        // that it is filled by then. The sign after a guest's name is the stored tick: "-" for not
        // ticked.
        RegisterWindowOpener("TxzydbkForm", [&] {
            order << "picker";
            Dataset q(db.connection());
            q.setSql("select * from [选择预订宾客]");
            q.open();
            for (q.first(); !q.eof(); q.next())
                guests << q.fields(1).asString() + (q.fields(0).asBoolean() ? "+" : "-");
        });
        RegisterWindowOpener("TgkkdForm.reservation", [&] { order << "bill"; });
        select("R1");
        mainForm->NewListViewDblClick(find("R1")->listWidget());
        QCOMPARE(order, QStringList({"picker", "bill"}));
        QCOMPARE(guests, QStringList({"早到-", "晚到-"}));
        RegisterWindowOpener("TxzydbkForm", nullptr);
        RegisterWindowOpener("TgkkdForm.reservation", nullptr);
    }

    // The action of a double click depends on the status: an occupied table leads to ordering, a
    // dirty one to the status window. No rights are inserted for this operator, so the second is
    // refused.
    void doubleClickByStatus() {
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "大厅");
        table(db, "O1", "大厅", "占用");
        table(db, "D1", "大厅", "脏台");
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values ('小王','')");
        makeWindows();
        QStringList opened;
        RegisterWindowOpener("TzjxfForm", [&] { opened << "order"; });
        RegisterWindowOpener("TctztForm", [&] { opened << "status"; });
        LoginForm->czry = "小王";
        select("O1");
        mainForm->NewListViewDblClick(find("O1")->listWidget()); // adding consumption needs no right
        select("D1");
        mainForm->NewListViewDblClick(find("D1")->listWidget());
        QCOMPARE(opened, QStringList({"order"}));
        QCOMPARE(ui.lastText(), QString("对不起，您无权进行餐台状态操作！"));
        QCOMPARE(mainForm->xzct, QString("D1")); // stays selected after the refusal
        RegisterWindowOpener("TzjxfForm", nullptr);
        RegisterWindowOpener("TctztForm", nullptr);
    }

    // A left or right click picks the table under the mouse, or none beside the icons, so that the
    // next command, from the toolbar or from the menu the right click opens, acts on that table.
    void clicksPickTheTableUnderTheMouse() {
        TestDatabase db;
        TestUiScript ui;
        roomType(db, "大厅");
        table(db, "A1", "大厅", "可供");
        table(db, "A2", "大厅", "占用");
        makeWindows();
        // The window needs a size and has to be on screen, because the icon positions used below
        // exist only after the list is laid out.
        mainForm->resize(1000, 700);
        mainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainForm));
        QStringList opened;
        // The table is read when the opener is called, so each entry records which table the
        // command acted on.
        RegisterWindowOpener("TzjxfForm", [&] { opened << "order " + mainForm->xzct; });
        RegisterWindowOpener("TgkkdForm.new", [&] { opened << "open " + mainForm->xzct; });
        QListWidget *l = mainForm->ctlb[0];
        QWidget *vp = l->viewport();
        QWindow *w = mainForm->windowHandle();
        // Qt makes the context menu event from mouse input that reaches the window. Right clicks
        // are therefore sent to the window handle, in window coordinates, while left clicks can go
        // straight to the viewport.
        const auto inWindow = [&](const QPoint &p) { return vp->mapTo(mainForm, p); };
        const QPoint a1 = l->visualItemRect(find("A1")).center();
        const QPoint a2 = l->visualItemRect(find("A2")).center();
        const QPoint empty(vp->width() - 10, vp->height() - 10);
        // Makes sure that the chosen point, 10 pixels in from the lower right corner, really has
        // no icon under it; the clicks beside the icons depend on that.
        QVERIFY(!l->itemAt(empty));
        QMenu *menu = mainForm->PopupMenu1;

        QTest::mouseClick(vp, Qt::LeftButton, {}, a1);
        QCOMPARE(mainForm->xzct, QString("A1"));
        // beside the icons: nothing stays selected, and a command asks for a table
        QTest::mouseClick(vp, Qt::LeftButton, {}, empty);
        QVERIFY(mainForm->xzct.isEmpty());
        QVERIFY(l->selectedItems().isEmpty());
        QCOMPARE(mainForm->Label1->text(), QString("餐台信息"));
        mainForm->ToolButton4Click();
        QCOMPARE(ui.texts(), QStringList{"请选择餐台后增加消费！"});

        // a right click over another table picks it before the menu shows
        QTest::mouseClick(vp, Qt::LeftButton, {}, a1);
        QTest::mouseClick(w, Qt::RightButton, {}, inWindow(a2));
        // The menu is open and yet the click has returned, so the menu does not block. The test
        // can check the selection while the menu is showing.
        QVERIFY(menu->isVisible());
        QCOMPARE(mainForm->xzct, QString("A2"));
        QVERIFY(find("A2")->isSelected());
        QVERIFY(!find("A1")->isSelected());
        QCOMPARE(mainForm->Label1->text(), QString("大厅 A2"));
        mainForm->N37->trigger(); // "增加消费"
        // Triggering the action from code does not close the menu. It is hidden here because an
        // open popup would take the next click.
        menu->hide();
        QCOMPARE(opened, QStringList({"order A2"}));

        // a right click beside the icons: no table, and the menu's command asks for one
        QTest::mouseClick(w, Qt::RightButton, {}, inWindow(empty));
        QVERIFY(menu->isVisible());
        QVERIFY(mainForm->xzct.isEmpty());
        QVERIFY(l->selectedItems().isEmpty());
        mainForm->N37->trigger();
        menu->hide();
        QCOMPARE(ui.lastText(), QString("请选择餐台后增加消费！"));
        QCOMPARE(opened.size(), 1);

        // a right double click picks the table but does not act on it; the middle button and
        // the keys leave the table the commands act on
        QTest::mouseDClick(w, Qt::RightButton, {}, inWindow(a1));
        menu->hide();
        QCOMPARE(mainForm->xzct, QString("A1"));
        // In a plain list widget these inputs can move the current item and the selection: the
        // middle button, the arrow, End and the typed number. Here they must not, or the selected
        // icon and xzct would name different tables.
        QTest::mouseClick(vp, Qt::MiddleButton, {}, a2);
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Right);
        QTest::keyClick(l, Qt::Key_End);
        QTest::keyClicks(l, "A2");
        QCOMPARE(mainForm->xzct, QString("A1"));
        QVERIFY(find("A1")->isSelected());
        QVERIFY(!find("A2")->isSelected());
        QCOMPARE(opened.size(), 1);

        QTest::mouseClick(vp, Qt::LeftButton, {}, a2);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, a2); // an occupied table: ordering
        // The first entry is from the menu command earlier; the click and the double click
        // together add only one.
        QCOMPARE(opened, QStringList({"order A2", "order A2"}));
        QCOMPARE(mainForm->xzct, QString("A2"));
        // a double click with nothing selected does nothing
        l->clearSelection();
        mainForm->NewListViewDblClick(l);
        QCOMPARE(opened.size(), 2);
        // Both messages are the earlier requests to choose a table, one from the toolbar handler
        // and one from the menu. The double click without a selection adds none.
        QCOMPARE(ui.messages.size(), 2);
        mainForm->hide();
        RegisterWindowOpener("TzjxfForm", nullptr);
        RegisterWindowOpener("TgkkdForm.new", nullptr);
    }

    void missingManual() {
        TestDatabase db;
        TestUiScript ui;
        makeWindows();
        // Removes the manual next to the test program, so that the result does not depend on what
        // was left in that folder.
        QFile::remove(QCoreApplication::applicationDirPath() + "/readme.htm");
        mainForm->N6Click();
        QCOMPARE(ui.texts(), QStringList({"操作手册不存在！"}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
    }
};

// Creates the application object and runs the private slots; a slot with a matching _data slot
// runs once for each row. The moc file is included after it because the class with Q_OBJECT is
// declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
