/*
 * Works the members window through its own buttons, boxes and lists, then checks the result in the
 * datasets behind the grids, in the database or in the open report previews. init() gives every
 * test a new database with the same members and bills, a clock stopped on the evening of 15 March
 * 2024 and the super user as operator. Most tests call prepare() to fill the window, then set the
 * boxes, click and compare. Those that open it by OpenMembersWindow(), or expect a message, hold a
 * TestUiScript that answers in the operator's place. The lists belong to norviDMForm and not to
 * the window, so cleanup() has to close the window before the database goes.
 */
#include "core/mypreview.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/dbgrid.h"
#include "tests/members/memberfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace memberfixture;

// The members window: its opening state, the members list's search, the history pages, the
// deletion of a member and the reports.
class TestHygl : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Lists one field over the rows the dataset counts, top to bottom. A filter lowers that count,
    // so one comparison pins both which rows are left and their order.
    static QStringList shown(Dataset *ds, const QString &field) {
        QStringList out;
        const int col = ds->fieldIndex(field);
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, col).toString();
        return out;
    }
    // Adds a bill at table A01 with no deposit, no discount and nothing paid by stored value. The
    // amount goes in as both 消费金额 and 实收金额, because :a stands twice in the statement.
    void bill(const QString &no, const QString &member, const QString &name, const QString &status,
              const QString &when, double amount) {
        db->exec("insert into [结帐单] "
                 "([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[储值卡],[收款时间],"
                 "[结帐状态],[当前状态],[会员编号],[会员姓名]) values "
                 "(:no,'A01',0,:a,0,:a,0,:t,:s,'已离店',:m,:n)",
                 {{"no", no}, {"a", amount}, {"t", when}, {"s", status}, {"m", member}, {"n", name}});
    }

private Q_SLOTS:
    // Runs before every test and every data row, so a test may delete or change members without
    // touching the next. The forms must exist before czry is set on LoginForm.
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        // The history pages start on the current day. With this date four of the bills below fall
        // inside the period and the one of 14 March falls outside.
        clock_control::setFixed(QDateTime(QDate(2024, 3, 15), QTime(20, 0)));
        LoginForm->czry = "超级用户";
        // The order matters to the tests: after 所有等级 at index 0, 金卡 is index 1 of ComboBox1 and 银卡
        // is index 2.
        addLevel(*db, "金卡", 100);
        addLevel(*db, "银卡", 50);
        // The last two arguments are the balance and the points. The level is left as card() sets
        // it, which the level tests expect to be 金卡.
        Member m = card("1001", "李四", kStoredValueCard, 80, 320);
        addMember(*db, m);
        m = card("1002", "李小四", kDiscountCard, 0, 15);
        m.level = "银卡";
        addMember(*db, m);
        // The apostrophe would end a quoted filter text early, so this member shows whether the
        // search escapes what is typed.
        addMember(*db, card("1003", "O'Neil", kDiscountCard, 0, 5));
        // With 1002, the other 银卡 member, this gives the report totals: balances 0 + 20.5 = 20.50
        // and points 15 + 1 = 16.
        m = card("1004", "王五", kStoredValueCard, 20.5, 1);
        m.level = "银卡";
        addMember(*db, m);
        // The bills cover both statuses, a walk-in under "*" and a bill of the day before. A
        // filter that drops one of its conditions therefore lets a wrong number through.
        bill("ZD202403150001", "1001", "李四", "已结帐", "2024-03-15 12:00:00", 88);
        bill("ZD202403150002", "1002", "李小四", "挂帐", "2024-03-15 13:00:00", 40);
        bill("ZD202403150003", "*", "*", "已结帐", "2024-03-15 14:00:00", 12);
        bill("ZD202403150004", "1004", "王五", "挂帐", "2024-03-15 15:00:00", 9);
        bill("ZD202403140001", "1001", "李四", "已结帐", "2024-03-14 12:00:00", 7);
        // The lines add up to the bill they belong to: 3 x 6.00 = 18 and 2 x 35.00 = 70, together
        // 88.
        db->exec("insert into [结帐清单] "
                 "([帐单号],[餐台号],[项目编码],[消费项目],[项目单价],[打折比例],[消费数量],"
                 "[应收金额],[入帐时间]) values ('ZD202403150001','A01','B1','可乐','6.00','1.00','3.00',18,"
                 "'2024-03-15 11:00:00'), ('ZD202403150001','A01','B2','咖啡','35.00','1.00','2.00',70,"
                 "'2024-03-15 11:10:00')");
        // One transfer seen from both sides, -5 out and 5 in. No columns are named here or in the
        // top-up insert below, so the values must follow the column order of the tables.
        db->exec("insert into [会员转帐] values ('1001','李四','转出',-5,'2024-03-15 10:00:00','超级用户'),"
                 "('1004','王五','转入',5,'2024-03-15 10:00:00','超级用户')");
        // The two amounts of a row differ on purpose: the report must total the second ones, 60 +
        // 12 = 72, and not 50 + 10.
        db->exec("insert into [会员充值] values ('1001','李四','2024-03-15 09:00:00',50,60,'超级用户'),"
                 "('1004','王五','2024-03-15 09:30:00',10,12,'超级用户')");
        db->exec(
            "insert into [兑换商品记录] ([会员编号],[会员姓名],[兑换时间],[项目编码],[项目名称],[兑换数量],"
            "[兑换分数],[剩余积分]) values ('1001','李四','2024-03-15 16:00:00','A1','杯子',1,30,290)");
    }
    // Runs after a failed test too. Previews go first, then the window, whose closing deactivates
    // the lists, and only then the database they read from.
    void cleanup() {
        // A preview left open would be counted by the next test, and billLines() expects exactly
        // one.
        qDeleteAll(OpenReportPreviews());
        hyglForm->reject();
        db.reset();
        clock_control::release();
    }

    // A member's bills of one day differ only in their last digits: their numbers show whole in
    // the program's font.
    void billNumbersShowWhole() {
        // The font has to be on the grid before the window opens, so that the widths are worked
        // out with it.
        DBGrid *g = hyglForm->DBGrid2;
        g->setFont(AppFont());
        // Takes the place of the operator: a modal window is noted in ui.modals and the call comes
        // back with the window filled.
        TestUiScript ui;
        OpenMembersWindow();
        const int c = g->columnIndex("帐单号");
        // Stops here when the column is missing, before a negative index is used below.
        QVERIFY(c >= 0);
        const QFontMetrics fm(g->font());
        // columnWidth() is the width on screen. It must hold the longest kind of number plus 4
        // pixels.
        QVERIFY(g->columnWidth(c) >= fm.horizontalAdvance("ZD202403150001") + 4);
        // The column's own setting stays at 90. Extra room for the font shows in columnWidth()
        // only.
        QCOMPARE(g->column(c).width, 90);
        g->setFont(QFont());
    }

    void opening() {
        TestUiScript ui;
        OpenMembersWindow();
        QCOMPARE(ui.modals, QStringList{"hyglForm"});
        QCOMPARE(hyglForm->windowTitle(), QString("会员管理"));
        QCOMPARE(hyglForm->PageControl1->currentIndex(), 0);
        QStringList levels;
        for (int i = 0; i < hyglForm->ComboBox1->count(); ++i)
            levels << hyglForm->ComboBox1->itemText(i);
        // The first entry is no level but the choice that switches the level filter off.
        QCOMPARE(levels, QStringList({"所有等级", "金卡", "银卡"}));
        QCOMPARE(shown(norviDMForm->ADODS_hyxx, "会员编号"), QStringList({"1001", "1002", "1003", "1004"}));
        DBGrid *g = hyglForm->DBGrid1;
        QCOMPARE(g->columnByField("会员编号").width, 65);
        QCOMPARE(g->columnByField("备注").width, 120);
        QCOMPARE(g->columnByField("累计消费金额").width, 80);
        // These columns are in the grid but not shown, the password among them. The field name is
        // passed as the message so that a failure tells which one is visible.
        for (const char *hidden :
             {"储值卡打折", "消费积分", "密码", "生日格式", "永久会员", "有效日期", "照片"})
            QVERIFY2(!g->columnByField(hidden).visible, hidden);
        QCOMPARE(g->columnByField("会员编号").titleAlignment, Qt::AlignCenter);
        // the history pages show today
        QCOMPARE(hyglForm->DateEdit1->date(), QDate(2024, 3, 15));
        // Together with the dates these two times span the whole day, both ends included.
        QCOMPARE(hyglForm->MaskEdit1->text(), QString("00:00:00"));
        QCOMPARE(hyglForm->MaskEdit8->text(), QString("23:59:59"));
        QCOMPARE(hyglForm->ComboBox2->currentText(), QString("全部转帐记录"));
        // member bills only: the walk-in's and yesterday's are not among them
        QCOMPARE(shown(norviDMForm->ADOQ_hyxf, "帐单号"),
                 QStringList({"ZD202403150001", "ZD202403150002", "ZD202403150004"}));
        QCOMPARE(norviDMForm->ADOQ_hyzz->recordCount(), 2);
        QCOMPARE(norviDMForm->ADOQ_hycz->recordCount(), 2);
        QCOMPARE(norviDMForm->ADOQ_dhspjl->recordCount(), 1);
        QCOMPARE(hyglForm->DBGrid2->columnByField("结算时间").width, 126);
        QCOMPARE(hyglForm->DBGrid3->columnByField("转帐时间").width, 230);
        QCOMPARE(hyglForm->DBGrid4->columnByField("收款人").width, 120);
        QVERIFY(!hyglForm->DBGrid5->columnByField("编号").visible);
        QCOMPARE(hyglForm->DBGrid5->columnByField("项目名称").width, 129);
        // closing lets every list go
        hyglForm->reject();
        // A list left active or filtered would bring its old rows or filter into the next opening.
        for (Dataset *ds : {norviDMForm->ADODS_hyxx, norviDMForm->ADOQ_hyxf, norviDMForm->ADOQ_hyzz,
                            norviDMForm->ADOQ_hycz, norviDMForm->ADOQ_dhspjl})
            QVERIFY(!ds->isActive() && !ds->filtered());
    }

    // level is an index into ComboBox1: 0 for all levels, 2 for 银卡.
    void search_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("neither") << "" << 0 << QStringList({"1001", "1002", "1003", "1004"});
        // The spaces around the text are dropped, and the name may contain it anywhere: 李四 and 李小四
        // both match.
        QTest::newRow("a name") << " 四 " << 0 << QStringList({"1001", "1002"});
        QTest::newRow("a level") << "" << 2 << QStringList({"1002", "1004"});
        // Both conditions must hold. 1001 has the name but is 金卡, and 1004 is 银卡 but has another
        // name.
        QTest::newRow("both") << "四" << 2 << QStringList{"1002"};
        QTest::newRow("a quote") << "O'N" << 0 << QStringList{"1003"};
        // No member has a star in the name, so the list is empty. Read as a wildcard, the star
        // would show all four.
        QTest::newRow("a star is a star") << "*" << 0 << QStringList{};
    }
    // Choosing the level filters at once by level alone. The click then puts name and level
    // together, so the boxes must be set before it.
    void search() {
        QFETCH(QString, name);
        QFETCH(int, level);
        QFETCH(QStringList, numbers);
        TestUiScript ui;
        hyglForm->prepare();
        hyglForm->Edit1->setText(name);
        hyglForm->ComboBox1->setCurrentIndex(level);
        hyglForm->SpeedButton8->click();
        QCOMPARE(shown(norviDMForm->ADODS_hyxx, "会员编号"), numbers);
        // Finding nobody is no error: the list is just empty and no message comes up.
        QVERIFY(ui.messages.isEmpty());
    }

    // The choice of a level ignores the name typed beside it. With 李 in the box, 金卡 still shows
    // 1003, O'Neil, and going back to index 0 shows all four members.
    void levelChoiceFiltersAtOnce() {
        hyglForm->prepare();
        hyglForm->Edit1->setText("李");
        hyglForm->ComboBox1->setCurrentIndex(1);
        QCOMPARE(shown(norviDMForm->ADODS_hyxx, "会员编号"), QStringList({"1001", "1003"}));
        hyglForm->ComboBox1->setCurrentIndex(0);
        QCOMPARE(norviDMForm->ADODS_hyxx->recordCount(), 4);
    }

    // Follows one list through its filters in turn. The steps build on each other: the name typed
    // first stays in Edit2 while the pop-up entries are tried.
    void billPage() {
        TestUiScript ui;
        hyglForm->prepare();
        hyglForm->Edit2->setText("王");
        hyglForm->SpeedButton10->click();
        QCOMPARE(shown(norviDMForm->ADOQ_hyxf, "帐单号"), QStringList{"ZD202403150004"});
        // a status from the pop-up replaces the whole filter
        hyglForm->N3->trigger();
        // 0002 belongs to 李小四, so the 王 still standing in Edit2 has no part in this filter.
        QCOMPARE(shown(norviDMForm->ADOQ_hyxf, "帐单号"), QStringList({"ZD202403150002", "ZD202403150004"}));
        hyglForm->N2->trigger();
        // The walk-in's bill 0003 is settled too but stays out, because the list holds members'
        // bills only.
        QCOMPARE(shown(norviDMForm->ADOQ_hyxf, "帐单号"), QStringList{"ZD202403150001"});
        hyglForm->SpeedButton12->click();
        // Taking the filter off brings back the three member bills of the day, not the bills of
        // other days.
        QCOMPARE(norviDMForm->ADOQ_hyxf->recordCount(), 3);
        // a period of yesterday
        hyglForm->Edit2->clear();
        // The times stay at 00:00:00 and 23:59:59, so both dates on the 14th make one full day.
        // The name had to be cleared first, as that day's only bill is 李四's.
        hyglForm->DateEdit1->setDate(QDate(2024, 3, 14));
        hyglForm->DateEdit2->setDate(QDate(2024, 3, 14));
        hyglForm->SpeedButton10->click();
        QCOMPARE(shown(norviDMForm->ADOQ_hyxf, "帐单号"), QStringList{"ZD202403140001"});
    }

    void billLines() {
        hyglForm->prepare();
        // The button works on the current bill of the list, so the cursor is put on the one that
        // has lines.
        QVERIFY(norviDMForm->ADOQ_hyxf->locate("帐单号", "ZD202403150001"));
        hyglForm->SpeedButton13->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        const RenderedReport &r = OpenReportPreviews().last()->report();
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("个人消费明细"));
        QVERIFY(texts.contains("可乐"));
        QVERIFY(texts.contains("咖啡"));
        QVERIFY(texts.contains("88.00")); // the sum of 应收金额
    }

    // type is an index into ComboBox2: 0 for both directions, 1 for 转出, 2 for 转入.
    void transferPage_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("all") << 0 << "" << QStringList({"1001", "1004"});
        QTest::newRow("out") << 1 << "" << QStringList{"1001"};
        QTest::newRow("in") << 2 << "" << QStringList{"1004"};
        // Direction and name must both match. 李四 has only the outgoing transfer, so nothing is
        // left.
        QTest::newRow("in, by name") << 2 << "李" << QStringList{};
        QTest::newRow("by name") << 0 << "王" << QStringList{"1004"};
    }
    void transferPage() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QStringList, numbers);
        hyglForm->prepare();
        hyglForm->ComboBox2->setCurrentIndex(type);
        hyglForm->Edit3->setText(name);
        hyglForm->SpeedButton15->click();
        QCOMPARE(shown(norviDMForm->ADOQ_hyzz, "会员编号"), numbers);
    }

    // The top-up page is searched here by a member number and the redemption page by part of a
    // name.
    void topUpAndRedemptionPages() {
        hyglForm->prepare();
        hyglForm->Edit4->setText("1004");
        hyglForm->SpeedButton17->click();
        QCOMPARE(shown(norviDMForm->ADOQ_hycz, "会员编号"), QStringList{"1004"});
        hyglForm->Edit5->setText("李");
        hyglForm->SpeedButton19->click();
        QCOMPARE(shown(norviDMForm->ADOQ_dhspjl, "会员编号"), QStringList{"1001"});
        hyglForm->Edit5->setText("王");
        hyglForm->SpeedButton19->click();
        // The second search replaces the first. 王五 has redeemed nothing, so the row of 李四 must be
        // gone.
        QVERIFY(norviDMForm->ADOQ_dhspjl->isEmpty());
    }

    void deleteKeepsTheBills() {
        TestUiScript ui;
        hyglForm->prepare();
        // The deletion takes the member the cursor is on.
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", "1001"));
        hyglForm->SpeedButton3->click();
        // The script says yes when no answers are given, so the deletion goes through after this
        // one question.
        QCOMPARE(ui.texts(), QStringList{"删除后将不能恢复，真的要删除？"});
        QCOMPARE(count(*db, "select count(*) from [会员信息] where [会员编号]='1001'"), 0);
        QCOMPARE(count(*db, "select count(*) from [会员充值] where [会员编号]='1001'"), 0);
        QCOMPARE(count(*db, "select count(*) from [会员转帐] where [会员编号]='1001'"), 0);
        // the takings record and the redemption lines stay
        QCOMPARE(count(*db, "select count(*) from [结帐单] where [会员编号]='1001'"), 2);
        // All five bills are still there, so the sales figures of past days do not change with a
        // deletion.
        QCOMPARE(count(*db, "select count(*) from [结帐单]"), 5);
        QCOMPARE(count(*db, "select count(*) from [兑换商品记录]"), 1);
        // The top-up left is that of 1004: the delete is limited to the one member.
        QCOMPARE(count(*db, "select count(*) from [会员充值]"), 1);
        QCOMPARE(shown(norviDMForm->ADODS_hyxx, "会员编号"), QStringList({"1002", "1003", "1004"}));
    }

    void walkInBillsSurviveADeletion() {
        // a member under the walk-in marker cannot be made any more; one left from before still
        // takes no walk-in's bill with it
        addMember(*db, card("*", "旧数据", kDiscountCard));
        TestUiScript ui;
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", "*"));
        hyglForm->SpeedButton3->click();
        // Bill 0003 carries the same "*" as the deleted member, so a delete of bills by member
        // number would have taken it.
        QCOMPARE(count(*db, "select count(*) from [结帐单] where [会员编号]='*'"), 1);
    }

    void deleteCancelled() {
        TestUiScript ui;
        // The first question is answered with no.
        ui.answers = {false};
        hyglForm->prepare();
        // Taken after prepare(), so the comparison covers only what the click does.
        const QString before = DatabaseDump(db->connection());
        hyglForm->SpeedButton3->click();
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    void deleteAllOrNothing() {
        TestUiScript ui;
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", "1004"));
        // Repeats the click while one statement after another is made to fail, and expects the
        // database unchanged after each failed run. The last run succeeds, which the checks below
        // rely on. 1004 has a top-up, a transfer and a bill, so a half-done deletion would show.
        QVERIFY_ALL_OR_NOTHING(
            db->connection(), [&] { hyglForm->SpeedButton3->click(); },
            [&] {
                // a failed run shows the list as stored: put the operator back on the member
                norviDMForm->ADODS_hyxx->locate("会员编号", "1004");
            });
        QCOMPARE(count(*db, "select count(*) from [会员信息] where [会员编号]='1004'"), 0);
        QCOMPARE(count(*db, "select count(*) from [会员充值] where [会员编号]='1004'"), 0);
        QCOMPARE(count(*db, "select count(*) from [会员转帐] where [会员编号]='1004'"), 0);
        QCOMPARE(count(*db, "select count(*) from [结帐单] where [会员编号]='1004'"), 1);
    }

    // Each row pairs a button's object name with the right that the refusal must name.
    void rights_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        QTest::newRow("add") << "SpeedButton1"
                             << "添加会员";
        QTest::newRow("change") << "SpeedButton2"
                                << "修改会员";
        QTest::newRow("delete") << "SpeedButton3"
                                << "删除会员";
        QTest::newRow("top-up") << "SpeedButton4"
                                << "会员充值";
        QTest::newRow("transfer") << "SpeedButton5"
                                  << "会员转帐";
        QTest::newRow("redeem") << "SpeedButton6"
                                << "兑换商品";
        QTest::newRow("password") << "SpeedButton7"
                                  << "改密码";
        QTest::newRow("new card") << "SpeedButton23"
                                  << "会员补卡";
    }
    void rights() {
        QFETCH(QString, button);
        QFETCH(QString, right);
        // This operator has been given no rights in the test database, so every button in the
        // table must refuse.
        LoginForm->czry = "收银员";
        TestUiScript ui;
        hyglForm->prepare();
        const QString before = DatabaseDump(db->connection());
        hyglForm->findChild<QPushButton *>(button)->click();
        QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行" + right + "操作！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // The right is checked before a window opens, so a refused operator never sees it.
        QVERIFY(ui.modals.isEmpty());
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // The report prints the list as filtered. Only the two 银卡 members, 1002 and 1004, may be
    // counted and summed.
    void membersReport() {
        hyglForm->prepare();
        hyglForm->ComboBox1->setCurrentIndex(2);
        hyglForm->SpeedButton9->click();
        const RenderedReport &r = OpenReportPreviews().last()->report();
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("会员信息表"));
        QVERIFY(texts.contains("会员人数：2人"));
        QVERIFY(texts.contains("合计栏："));
        QVERIFY(texts.contains("20.50")); // sum of the balances shown
        QVERIFY(texts.contains("16"));    // sum of the points shown
        // contains() compares whole texts, so 李小四, who is on the report, does not match here.
        QVERIFY(!texts.contains("李四"));
    }

    void periodReports_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("total");
        // 88 + 40 + 9. The walk-in's 12 and the 7 of the day before are not in the total.
        QTest::newRow("bills") << "SpeedButton14"
                               << "会员消费情况"
                               << "137.00";
        // An empty total means that no sum is checked for this report.
        QTest::newRow("transfers") << "SpeedButton16"
                                   << "会员转帐汇总表"
                                   << "";
        QTest::newRow("top-ups") << "SpeedButton18"
                                 << "会员充值汇总表"
                                 << "72.00";
        QTest::newRow("redemptions") << "SpeedButton21"
                                     << "兑换商品记录"
                                     << "30";
    }
    void periodReports() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, total);
        // The name of the operator is printed on the reports, so it is set to one that stands
        // nowhere else in the data.
        LoginForm->czry = "张会计";
        hyglForm->prepare();
        hyglForm->findChild<QPushButton *>(button)->click();
        const QStringList texts = OpenReportPreviews().last()->report().texts(0);
        QVERIFY(texts.contains(title));
        // The period and the maker's name are looked for on the other three reports only.
        if (title != "兑换商品记录") {
            QVERIFY(texts.contains("统计时间：2024-03-15 00:00:00 至 2024-03-15 23:59:59"));
            QVERIFY(texts.contains("制表人：张会计"));
        }
        if (!total.isEmpty()) QVERIFY2(texts.contains(total), qPrintable(texts.join(",")));
    }
};

QTEST_MAIN(TestHygl)
#include "tst_hygl.moc"
