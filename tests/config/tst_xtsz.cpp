/*
 * Runs the settings window against a database built inside each test, from the check of the
 * operator's rights to the values written back. A test stores its rows first, then makes new login
 * and settings windows, then opens the settings through ShowSystemSettings, which loads the
 * datasets and controls the checks rely on. The scripted user interface lets that modal call
 * return at once while the data stays open, so the test can go on to set controls and call the
 * window's handlers. Results are read from the controls, the shared datasets and the tables
 * themselves.
 */
#include "config/fwsdj.h"
#include "config/fwssz.h"
#include "config/hydj.h"
#include "config/splb.h"
#include "config/spsz.h"
#include "config/tpsz.h"
#include "config/xtsz.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "tests/support/testdb.h"
#include "tests/support/uiscript.h"

#include <QDir>
#include <QtTest>

// The settings window: its opening, the three groups of settings it edits and its filters.
class TestXtsz : public QObject {
    Q_OBJECT

    void makeForms() {
        // Both windows are globals, so the ones of the previous test are deleted before new ones
        // take their place; on the first call there is nothing to delete. New windows keep ticks,
        // texts and the operator's name from passing between tests.
        delete xtszForm;
        delete LoginForm;
        LoginForm = new TLoginForm;
        xtszForm = new TxtszForm;
    }
    // Gives the operator one row for each known right, all refused, and then grants the named
    // ones. A name that is not in 操作权限集合表 has no row to update and so grants nothing.
    static void addOperator(TestDatabase &db, const QString &name, const QStringList &rights) {
        db.exec("insert into [操作人员] ([操作人员],[操作密码]) values (:n,'')", {{"n", name}});
        db.exec("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                "select :n, [系统功能类别], [系统功能名称], 0 from [操作权限集合表]",
                {{"n", name}});
        for (const QString &r : rights)
            db.exec("update [工作人员操作权限] set [操作权限]=1 where [操作人员]=:n and [系统功能名称]=:r",
                    {{"n", name}, {"r", r}});
    }
    // One character per page: its index if it is enabled, a dash if not. With five pages, -1---
    // means that only page 1 can be used.
    static QString enabledPages() {
        QString out;
        for (int i = 0; i < xtszForm->PageControl1->count(); ++i)
            out += xtszForm->PageControl1->isTabEnabled(i) ? QString::number(i) : QString("-");
        return out;
    }
    // Reads the table through its own statement, so the result does not depend on the window's
    // datasets or their filters. Rows appear as type:date:name, sorted by type and date, with
    // rowid keeping entries of the same date in the order they were added. An empty table gives an
    // empty string.
    static QString holidays(TestDatabase &db) {
        QStringList out;
        Statement st(db.connection()->handle(),
                     "select [节日类型],[日期],[节日名称] from [节日] order by [节日类型], [日期], rowid");
        while (st.step())
            out << st.value(0).toString() + ":" + st.value(1).toString() + ":" + st.value(2).toString();
        return out.join(' ');
    }

private Q_SLOTS:
    // The window takes its default date from the clock, so the day is fixed to make it
    // predictable. It is released after each test so that the fixed time does not leak into later
    // ones.
    void init() { clock_control::setFixed(QDateTime(QDate(2024, 5, 1), QTime(10, 0))); }
    void cleanup() { clock_control::release(); }

    // The rights belong to 王五 in all rows, while op says who is logged in. The columns right and
    // page are what the caller passes to ShowSystemSettings; an empty refusal means that the
    // window is expected to open.
    void openingPageAndRights_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("pages");
        // The super user is let in without a single granted right.
        QTest::newRow("super user, main window") << "超级用户" << QStringList() << "系统设置" << 0 << ""
                                                 << "01234";
        QTest::newRow("super user, goods window") << "超级用户" << QStringList() << "商品设置" << 1 << ""
                                                  << "01234";
        // The settings right opens all five pages, the goods page among them, even though 商品设置 was
        // not granted.
        QTest::newRow("settings right, main window")
            << "王五" << QStringList({"系统设置"}) << "系统设置" << 0 << ""
            << "01234";
        QTest::newRow("without settings right")
            << "王五" << QStringList({"商品设置"}) << "系统设置" << 0 << "对不起，您无权进行系统设置操作！"
            << "";
        // The goods right lets the operator in from the goods window but leaves only page 1
        // enabled. With the settings right as well, the next case gets all pages.
        QTest::newRow("goods right only: goods page only")
            << "王五" << QStringList({"商品设置"}) << "商品设置" << 1 << ""
            << "-1---";
        QTest::newRow("both rights, goods window")
            << "王五" << QStringList({"商品设置", "系统设置"}) << "商品设置" << 1 << ""
            << "01234";
        // The right asked for is the one the caller names. 系统设置 alone does not let the operator in
        // through the goods window, although it covers the goods page once the window is open.
        QTest::newRow("without goods right")
            << "王五" << QStringList({"系统设置"}) << "商品设置" << 1 << "对不起，您无权进行商品设置操作！"
            << "";
    }
    void openingPageAndRights() {
        QFETCH(QString, op);
        QFETCH(QStringList, rights);
        QFETCH(QString, right);
        QFETCH(int, page);
        QFETCH(QString, refusal);
        QFETCH(QString, pages);
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "王五", rights);
        makeForms();
        LoginForm->czry = op;
        // Both page controls are moved away from where they should end up, so the checks below
        // prove that opening sets them: the outer one to the requested page, the inner one back to
        // 0.
        xtszForm->PageControl1->setCurrentIndex(3);
        xtszForm->PageControl2->setCurrentIndex(1);
        ShowSystemSettings(right, page);
        // A refusal shows one message and never reaches the modal window, so the page checks do
        // not apply.
        if (!refusal.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList({refusal}));
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QVERIFY(ui.modals.isEmpty());
            return;
        }
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ui.modals, QStringList({"xtszForm"}));
        QCOMPARE(xtszForm->PageControl1->currentIndex(), page);
        QCOMPARE(xtszForm->PageControl2->currentIndex(), 0);
        QCOMPARE(enabledPages(), pages);
        QCOMPARE(xtszForm->windowTitle(), QString("系统设置"));
    }

    // OperatorHasRight only answers, while ShowSystemSettings tells the operator about a refusal.
    // A right that does not exist counts as not granted.
    void operatorHasRightShowsNothing() {
        TestDatabase db;
        TestUiScript ui;
        addOperator(db, "王五", {"商品设置"});
        makeForms();
        LoginForm->czry = "王五";
        QVERIFY(OperatorHasRight("商品设置"));
        QVERIFY(!OperatorHasRight("系统设置"));
        QVERIFY(!OperatorHasRight("不存在的权限"));
        LoginForm->czry = "超级用户";
        QVERIFY(OperatorHasRight("系统设置"));
        QVERIFY(ui.messages.isEmpty());
    }

    // The catalogue pages hand their buttons and double clicks to the catalogue editors.
    void catalogueButtonsOpenTheirEditors_data() {
        // Controls are looked up by object name, and the editor is the name recorded when its
        // modal window opens. A new row must name either a DBGrid or a button, because the test
        // casts anything that is not a grid to a button.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("editor");
        QTest::newRow("添加类型 (goods)") << "BitBtn9"
                                          << "splbForm";
        QTest::newRow("修改类型 (goods)") << "BitBtn10"
                                          << "splbForm";
        QTest::newRow("category grid") << "DBGrid3"
                                       << "splbForm";
        QTest::newRow("添加商品") << "BitBtn12"
                                  << "spszForm";
        QTest::newRow("修改商品") << "BitBtn13"
                                  << "spszForm";
        QTest::newRow("goods grid") << "DBGrid4"
                                    << "spszForm";
        QTest::newRow("添加套餐") << "BitBtn4"
                                  << "tpszForm";
        QTest::newRow("添加等级") << "BitBtn16"
                                  << "fwsdjForm";
        QTest::newRow("修改等级") << "BitBtn17"
                                  << "fwsdjForm";
        QTest::newRow("waiter level grid") << "DBGrid5"
                                           << "fwsdjForm";
        QTest::newRow("添加人员") << "BitBtn19"
                                  << "fwsszForm";
        QTest::newRow("修改人员") << "BitBtn20"
                                  << "fwsszForm";
        QTest::newRow("waiter grid") << "DBGrid6"
                                     << "fwsszForm";
        QTest::newRow("添加类型 (members)") << "BitBtn23"
                                            << "hydjForm";
        QTest::newRow("修改类型 (members)") << "BitBtn24"
                                            << "hydjForm";
        QTest::newRow("member level grid") << "DBGrid7"
                                           << "hydjForm";
    }
    void catalogueButtonsOpenTheirEditors() {
        QFETCH(QString, control);
        QFETCH(QString, editor);
        TestDatabase db;
        TestUiScript ui;
        // One row for each catalogue, so that the edit buttons and the grids have a record to work
        // on.
        db.exec("insert into [商品类别] ([类别编号],[类别名称]) values ('03','饮料')");
        db.exec("insert into [商品信息] ([项目编码],[项目名称],[项目类别]) values ('001','咖啡','饮料')");
        db.exec("insert into [服务生等级] ([等级编号],[服务级别]) values ('01','初级')");
        db.exec("insert into [服务生设置] ([姓名],[服务级别]) values ('小王','初级')");
        db.exec(
            "insert into [会员等级] ([会员等级],[初始积分],[商品打折],[房间费打折]) values ('金卡',0,0.9,1)");
        makeForms();
        TsplbForm splb;
        TspszForm spsz;
        TtpszForm tpsz;
        TfwsdjForm fwsdj;
        TfwsszForm fwssz;
        ThydjForm hydj;
        // The handlers reach the editors through these globals, which point at local windows here.
        // They are set back to null at the end, before the local windows are destroyed.
        splbForm = &splb;
        spszForm = &spsz;
        tpszForm = &tpsz;
        fwsdjForm = &fwsdj;
        fwsszForm = &fwssz;
        hydjForm = &hydj;
        ShowSystemSettings("系统设置", 1);
        // The database already holds the category 服务类, so the cursor is moved to the category
        // added above, which is also the one the stored goods item belongs to.
        QVERIFY(norviDMForm->ADODS_splb->locate("类别名称", "饮料"));
        // Drops the record of the settings window itself, leaving the editor as the only modal
        // window to compare.
        ui.clear();
        QWidget *w = xtszForm->findChild<QWidget *>(control);
        QVERIFY(w);
        // A grid is driven through its double-click signal, while a button is clicked as usual.
        if (auto *grid = qobject_cast<DBGrid *>(w))
            Q_EMIT grid->dblClick();
        else
            static_cast<QAbstractButton *>(w)->click();
        QCOMPARE(ui.modals, QStringList({editor}));
        splbForm = nullptr;
        spszForm = nullptr;
        tpszForm = nullptr;
        fwsdjForm = nullptr;
        fwsszForm = nullptr;
        hydjForm = nullptr;
    }

    void loadsTheStoredSettings() {
        TestDatabase db;
        TestUiScript ui;
        // The settings tables hold their single row from the start, so the values are changed by
        // an update and not inserted.
        db.exec("update [会员设置] set "
                "[启用积分]=1,[消费积分]=2.5,[启用比例]=0,[折对比例]=1.2,[启用提醒]=1,[生日提醒]=3");
        db.exec("update [全场打折] set [全场打折]=0,[打折比率]=0.85,[任意打折]=1,[四舍五入]=1");
        // pt1 and pt2 are the two weekday sets, with the day number 1 to 7 in the date column and
        // Sunday as 7. ts rows carry a real date and name.
        db.exec("insert into [节日] ([节日类型],[日期],[节日名称]) values ('pt1','6','*'), ('pt1','7','*'), "
                "('pt2','7','*'), ('ts','2024-10-01','国庆节')");
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('包间')");
        db.exec("insert into [服务生等级] ([等级编号],[服务级别]) values ('01','初级')");
        makeForms();
        // Both boxes are set opposite to the stored data: 12 should become ticked and 8 unticked.
        // Loading therefore has to clear boxes as well as tick them.
        xtszForm->CheckBox12->setChecked(false);
        xtszForm->CheckBox8->setChecked(true); // left over from an earlier opening
        ShowSystemSettings("系统设置", 0);
        QVERIFY(xtszForm->CheckBox1->isChecked());
        QCOMPARE(xtszForm->Edit1->text(), QString("2.5"));
        QVERIFY(xtszForm->Edit1->isEnabled());
        QVERIFY(!xtszForm->CheckBox2->isChecked());
        // The stored value is shown even when its box is off; only editing is blocked.
        QCOMPARE(xtszForm->Edit2->text(), QString("1.2"));
        QVERIFY(!xtszForm->Edit2->isEnabled());
        QCOMPARE(xtszForm->Edit3->text(), QString("3"));
        QVERIFY(!xtszForm->CheckBox5->isChecked());
        QVERIFY(!xtszForm->Edit4->isEnabled());
        QCOMPARE(xtszForm->Edit4->text(), QString("0.85"));
        QVERIFY(xtszForm->CheckBox20->isChecked());
        QVERIFY(xtszForm->CheckBox4->isChecked());
        // One mark per box, the first seven for set 1 from Monday to Sunday and the last seven for
        // set 2. Days 6 and 7 of pt1 give the sixth and seventh mark, day 7 of pt2 the fourteenth.
        // A leftover tick in CheckBox8 would show as the third.
        QString ticks;
        for (QCheckBox *b :
             {xtszForm->CheckBox6, xtszForm->CheckBox7, xtszForm->CheckBox8, xtszForm->CheckBox9,
              xtszForm->CheckBox10, xtszForm->CheckBox11, xtszForm->CheckBox12, xtszForm->CheckBox13,
              xtszForm->CheckBox14, xtszForm->CheckBox15, xtszForm->CheckBox16, xtszForm->CheckBox17,
              xtszForm->CheckBox18, xtszForm->CheckBox19})
            ticks += b->isChecked() ? "x" : ".";
        QCOMPARE(ticks, QString(".....xx......x"));
        QCOMPARE(xtszForm->DateEdit1->text(), QString("2024-05-01"));
        // Only the ts row belongs in this grid; the three weekday rows of the same table must stay
        // out.
        QCOMPARE(norviDMForm->ADODS_tsjr->recordCount(), 1);
        // The entry for all rooms comes first, followed by the two stored types.
        QCOMPARE(xtszForm->ComboBox1->count(), 3);
        QCOMPARE(xtszForm->ComboBox1->currentText(), QString("所有房间"));
        QCOMPARE(xtszForm->ComboBox2->itemText(0), QString("所有商品"));
        QCOMPARE(xtszForm->ComboBox2->itemText(1), QString("服务类"));
        QCOMPARE(xtszForm->ComboBox3->count(), 2);

        // the boxes enable their edits
        xtszForm->CheckBox5->click();
        QVERIFY(xtszForm->Edit4->isEnabled());
        xtszForm->CheckBox2->click();
        QVERIFY(xtszForm->Edit2->isEnabled());
        // This box was loaded as ticked, so the click turns it off and must lock its edit; the two
        // boxes before it went the other way.
        xtszForm->CheckBox1->click();
        QVERIFY(!xtszForm->Edit1->isEnabled());
    }

    // Each layout is written as one string, so a changed width, order, field name or hidden column
    // shows up in a single comparison. The parts are joined by one space, which works because the
    // field names contain none.
    void gridLayouts_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("columns"); // field:width of the columns shown, in order
        QTest::newRow("room types") << "DBGrid1"
                                    << "房间类型:125 最低消费:110 标准计费方式:125 容纳人数:110";
        QTest::newRow("tables") << "DBGrid2"
                                << "餐台号:125 房间类型:115 餐台状态:115 所在区域:115";
        QTest::newRow("categories") << "DBGrid3"
                                    << "类别编号:232 类别名称:240";
        QTest::newRow("goods")
            << "DBGrid4"
            << "项目编码:60 项目名称:90 预售单价:60 项目类别:60 单位:40 是否参与库存计算:97 当前库存:60";
        QTest::newRow("waiter levels") << "DBGrid5"
                                       << "等级编号:232 服务级别:240";
        QTest::newRow("waiters") << "DBGrid6"
                                 << "姓名:70 性别:50 服务级别:70 联系电话:80 身份证号:128 计薪日期:70";
        QTest::newRow("member levels") << "DBGrid7"
                                       << "会员等级:141 初始积分:141 商品打折:141 房间费打折:141";
        QTest::newRow("billing types") << "DBGrid8"
                                       << "计费类型:80 计费单位(小时):200 计费时间片(分钟):100 "
                                          "进店后多久开始计费(分钟):150 不足计费单位的计费方法:150";
        QTest::newRow("special holidays") << "DBGrid9"
                                          << "日期:120 节日名称:150";
    }
    void gridLayouts() {
        QFETCH(QString, grid);
        QFETCH(QString, columns);
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        // Opening on page 0 is enough for all grids: the datasets behind the other pages must be
        // active as well, as checked below.
        ShowSystemSettings("系统设置", 0);
        DBGrid *g = xtszForm->findChild<DBGrid *>(grid);
        QVERIFY(g);
        QVERIFY(g->dataSource()->isActive());
        QStringList shown;
        for (int i = 0; i < g->columnCount(); ++i) {
            // Hidden columns are left out of the string, so a field that becomes visible by
            // mistake makes the comparison fail.
            if (g->isColumnHidden(i)) continue;
            shown << g->columns()[i].fieldName + ":" + QString::number(g->columnWidth(i));
            QCOMPARE(g->columns()[i].titleAlignment, Qt::Alignment(Qt::AlignCenter));
        }
        QCOMPARE(shown.join(' '), columns);
        QVERIFY(g->rowSelect());
        QVERIFY(!g->editing());
        // Only the goods grid has a different look from the others.
        QCOMPARE(g->property("gridLook").toString(), QString(grid == "DBGrid4" ? "S1 / C" : "S1 / L"));
    }

    // entry is the index in the room type box, where 0 stands for all types and the stored types
    // follow in the order they were inserted.
    void filters_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << 0 << 4;
        QTest::newRow("hall") << 1 << 2;
        QTest::newRow("quote in the name") << 2 << 1;
        // V has no tables of its own. Since V'IP and VIP both begin with it, a filter that matched
        // only the beginning would show two rows instead of none.
        QTest::newRow("type without tables") << 3 << 0;
    }
    void filters() {
        QFETCH(int, entry);
        QFETCH(int, rows);
        TestDatabase db;
        TestUiScript ui;
        // The doubled quote is SQL's way of writing one quote, so the stored type is V'IP. The
        // filter has to cope with that quote when it builds its condition.
        db.exec("insert into [包间类型] ([房间类型]) values ('大厅'), ('V''IP'), ('V')");
        db.exec("insert into [包间信息] ([餐台号],[房间类型],[餐台状态]) values ('1','大厅','可供'), "
                "('2','大厅','可供'), "
                "('3','V''IP','可供'), ('4','VIP','可供')");
        makeForms();
        ShowSystemSettings("系统设置", 0);
        xtszForm->ComboBox1->setCurrentIndex(entry);
        // The handler is called directly, because choosing an entry from code does not emit the
        // signal Qt keeps for a choice made by the user.
        xtszForm->ComboBox1Change();
        QCOMPARE(norviDMForm->ADODS_bjxx->recordCount(), rows);
        // The grid's model must follow the filter too, not just the dataset behind it.
        QCOMPARE(xtszForm->DBGrid2->model()->rowCount(), rows);
        // closing ends the filter and the datasets
        xtszForm->reject();
        // A filter left on the shared dataset would still narrow the tables at the next opening.
        QVERIFY(!norviDMForm->ADODS_bjxx->filtered());
        QVERIFY(!norviDMForm->ADODS_bjxx->isActive());
        QVERIFY(!norviDMForm->ADODS_bjlx->isActive());
        QVERIFY(!norviDMForm->ADODS_bjjflx->isActive());
    }

    void wholeHouseDiscount_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("stored");
        QTest::newRow("eight tenths") << true << "0.8" << 0.8;
        // A blank rate, spaces included, is stored as 1, which leaves prices as they are.
        QTest::newRow("blank saves 1") << false << "  " << 1.0;
        QTest::newRow("whole number") << true << "1" << 1.0;
    }
    void wholeHouseDiscount() {
        QFETCH(bool, on);
        QFETCH(QString, rate);
        QFETCH(double, stored);
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        ShowSystemSettings("系统设置", 0);
        xtszForm->CheckBox5->setChecked(on);
        xtszForm->Edit4->setText(rate);
        xtszForm->CheckBox20->setChecked(true);
        xtszForm->CheckBox4->setChecked(false);
        xtszForm->BitBtn27Click();
        QCOMPARE(ui.texts(), QStringList({"设置保存成功！"}));
        // A successful save is reported with the Warning icon too, so the icon does not tell
        // success from refusal; the text does.
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(db.scalar("select [全场打折] from [全场打折]").toBool(), on);
        QCOMPARE(db.scalar("select [打折比率] from [全场打折]").toDouble(), stored);
        // The two flags are joined into one text: 1 for 任意打折 from CheckBox20, then 0 for 四舍五入 from
        // CheckBox4. Opposite values would reveal swapped boxes.
        QCOMPARE(db.scalar("select [任意打折] || [四舍五入] from [全场打折]").toString(), QString("10"));
        // Saving changes the one existing row; a second row would make it unclear which discount
        // applies.
        QCOMPARE(db.scalar("select count(*) from [全场打折]").toInt(), 1);
    }

    void malformedNumberChangesNothing() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        ShowSystemSettings("系统设置", 0);
        xtszForm->CheckBox5->setChecked(true);
        xtszForm->Edit4->setText("0.8.5");
        // The text 0.8.5 is not a number, so the handler fails. RunGuarded turns that failure into
        // a message marked dbError, where a direct call would let it escape into the test.
        RunGuarded([] { xtszForm->BitBtn27Click(); });
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].dbError);
        // The ticked box was valid on its own, yet it must not be saved without the rate. 0/1.0
        // are the values of a new database, with SQLite writing the real number 1 as 1.0.
        QCOMPARE(db.scalar("select [全场打折] || '/' || [打折比率] from [全场打折]").toString(),
                 QString("0/1.0"));

        ui.clear();
        // The points box is still off here, as in a new database, so the check of the points base
        // cannot stop the save before the faulty ratio is read.
        xtszForm->Edit2->setText("1..2");
        RunGuarded([] { xtszForm->BitBtn22Click(); });
        QVERIFY(ui.messages[0].dbError);
        QCOMPARE(db.scalar("select [折对比例] from [会员设置]").toDouble(), 1.0);
    }

    void memberSettings_data() {
        QTest::addColumn<bool>("points");
        QTest::addColumn<QString>("perPoint");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // 启用积分/消费积分/启用比例/折对比例/启用提醒/生日提醒
        // For a refused save the expected text is that of a new database, so ratio and days must
        // stay unsaved too, although both were valid.
        QTest::newRow("points without base") << true << ""
                                             << "1.2"
                                             << "5"
                                             << "如果启用会员积分制，则消费基数不能为空或零！"
                                             << "0/1.0/0/1.0/0/7";
        // The base is judged by its value and not its text, so 0.00 is refused like 0.
        QTest::newRow("points with zero base") << true << "0.00"
                                               << "1.2"
                                               << "5"
                                               << "如果启用会员积分制，则消费基数不能为空或零！"
                                               << "0/1.0/0/1.0/0/7";
        QTest::newRow("points on") << true << "10"
                                   << "1.2"
                                   << "5"
                                   << "设置保存成功！"
                                   << "1/10.0/1/1.2/1/5";
        // The base matters only while points are on; with the box off, zero is accepted and
        // stored.
        QTest::newRow("points off with zero base") << false << "0"
                                                   << "1.2"
                                                   << "5"
                                                   << "设置保存成功！"
                                                   << "0/0.0/1/1.2/1/5";
        // Blank fields get values of their own: the ratio becomes 1 and the reminder days 0. The
        // boxes beside them stay on.
        QTest::newRow("blanks") << false << "2"
                                << ""
                                << ""
                                << "设置保存成功！"
                                << "0/2.0/1/1.0/1/0";
    }
    void memberSettings() {
        QFETCH(bool, points);
        QFETCH(QString, perPoint);
        QFETCH(QString, ratio);
        QFETCH(QString, days);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        ShowSystemSettings("系统设置", 0);
        xtszForm->show();
        xtszForm->CheckBox1->setChecked(points);
        // A refusal sends the focus to this edit, and a disabled edit cannot take it, so it is
        // enabled regardless of the box.
        xtszForm->Edit1->setEnabled(true);
        xtszForm->Edit1->setText(perPoint);
        xtszForm->CheckBox2->setChecked(true);
        xtszForm->Edit2->setText(ratio);
        xtszForm->CheckBox3->setChecked(true);
        xtszForm->Edit3->setText(days);
        xtszForm->BitBtn22Click();
        QCOMPARE(ui.texts(), QStringList({message}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // Only the refusal text begins with 如果, so the focus is checked just for those rows.
        if (message.startsWith("如果")) QCOMPARE(xtszForm->focusWidget()->objectName(), QString("Edit1"));
        // All six settings are read as one text in the order of the stored column. In SQL a null
        // in any of them would make the whole text null and fail the comparison.
        QCOMPARE(db.scalar("select [启用积分] || '/' || [消费积分] || '/' || [启用比例] || '/' || [折对比例] "
                           "|| '/' || "
                           "[启用提醒] || '/' || [生日提醒] from [会员设置]")
                     .toString(),
                 stored);
        xtszForm->hide();
    }

    void specialHolidays() {
        TestDatabase db;
        TestUiScript ui;
        makeForms();
        ShowSystemSettings("系统设置", 4);
        xtszForm->show();
        // Spaces alone count as an empty name: an error appears, the focus returns to the edit and
        // nothing is stored.
        xtszForm->Edit5->setText("   ");
        xtszForm->SpeedButton1Click();
        QCOMPARE(ui.texts(), QStringList({"节日名称不能为空！"}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(xtszForm->focusWidget()->objectName(), QString("Edit5"));
        QCOMPARE(holidays(db), QString());

        ui.clear();
        xtszForm->DateEdit1->setDate(QDate(2024, 2, 10));
        xtszForm->Edit5->setText(" 春节 ");
        xtszForm->SpeedButton1Click();
        // DateEdit1 still holds 2024-02-10, so this name joins 春节 on the same date. Two holidays
        // on one day are allowed.
        xtszForm->Edit5->setText("初一");
        xtszForm->SpeedButton1Click(); // the same date again
        xtszForm->DateEdit1->setDate(QDate(2023, 1, 1));
        xtszForm->Edit5->setText("元旦");
        xtszForm->SpeedButton1Click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(xtszForm->Edit5->text().isEmpty());
        // 元旦 was added last but comes first because of its earlier date. 春节 was stored without its
        // outer spaces.
        QCOMPARE(holidays(db), QString("ts:2023-01-01:元旦 ts:2024-02-10:春节 ts:2024-02-10:初一"));
        QCOMPARE(norviDMForm->ADODS_tsjr->recordCount(), 3);
        // Deleting works on the current row. 初一 shares its date with 春节, so a deletion by date
        // alone would take both.
        QVERIFY(norviDMForm->ADODS_tsjr->locate("节日名称", "初一"));
        xtszForm->SpeedButton2Click();
        QCOMPARE(holidays(db), QString("ts:2023-01-01:元旦 ts:2024-02-10:春节"));
        QVERIFY(ui.messages.isEmpty()); // deleted without a question
        norviDMForm->ADODS_tsjr->close();
        xtszForm->SpeedButton2Click(); // nothing on a closed grid
        // Counts how often ts: occurs in the text, which is once for each special holiday; both
        // remaining rows must still be there.
        QCOMPARE(holidays(db).count("ts:"), 2);
        xtszForm->hide();
    }

    void weekdaySets() {
        TestDatabase db;
        TestUiScript ui;
        db.exec("insert into [节日] ([节日类型],[日期],[节日名称]) values ('pt1','3','*'), "
                "('ts','2024-10-01','国庆节')");
        makeForms();
        ShowSystemSettings("系统设置", 4);
        // The stored pt1 row with day 3 is Wednesday of set 1, shown by CheckBox8.
        QVERIFY(xtszForm->CheckBox8->isChecked());
        xtszForm->CheckBox8->setChecked(false);
        xtszForm->CheckBox11->setChecked(true); // Saturday, set 1
        xtszForm->CheckBox12->setChecked(true); // Sunday, set 1
        xtszForm->CheckBox19->setChecked(true); // Sunday, set 2 as well
        xtszForm->BitBtn32Click();
        QCOMPARE(ui.texts(), QStringList({"设置保存成功！"}));
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // Saving replaces the weekday rows: day 3 is gone, and Sunday is stored once for each set.
        // The ts row shares the table and must be left alone. Weekday rows carry * in place of a
        // name.
        QCOMPARE(holidays(db), QString("pt1:6:* pt1:7:* pt2:7:* ts:2024-10-01:国庆节"));

        // a set with no ticked box stores no row
        for (QCheckBox *b : {xtszForm->CheckBox11, xtszForm->CheckBox12, xtszForm->CheckBox19})
            b->setChecked(false);
        // This second save has to remove the three rows written by the first, not just add
        // nothing.
        xtszForm->BitBtn32Click();
        QCOMPARE(holidays(db), QString("ts:2024-10-01:国庆节"));
    }
};

QTEST_MAIN(TestXtsz)
#include "tst_xtsz.moc"
