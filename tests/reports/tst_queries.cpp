/*
 * Drives the business-query hub, the windows behind its buttons and the cost-analysis window
 * through their widgets, and compares lists, report texts and work tables with one fixed day of
 * bills. Before a test runs, init sets up a fresh database, the forms, a fixed clock and the
 * operator, and cleanup takes them down again. A test either clicks a hub button while
 * TestUiScript answers the modal window and collects messages, or calls a Prepare function and
 * then presses the window's own buttons. Lists are read from the datasets of norviDMForm, which
 * the windows share, so closing the windows between tests matters. Functions ending in _data
 * supply the rows for the test of the same name.
 */
#include "core/windowopeners.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/dbgrid.h"
#include "reports/businessstats.h"
#include "stock/costanalysis.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>

using namespace reportfixture;

// The business-query hub and its windows over a day of business: what each query lists, its
// filters, the rights of the buttons, the reports and their sums.
class TestQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Needs at least one open preview, since last() on an empty list is undefined. The reference
    // points into the newest preview and ends with it, when cleanup deletes the previews.
    static const RenderedReport &lastReport() { return OpenReportPreviews().last()->report(); }
    // Joins the texts of the pages in page order. The tests ask the result with contains() and
    // count(), which compare whole entries: "280.00" is found only where a printed text is exactly
    // that, not inside "1280.00".
    static QStringList allTexts(const RenderedReport &r) {
        QStringList out;
        for (int p = 0; p < r.pageCount(); ++p)
            out += r.texts(p);
        return out;
    }
    // Entries in the order the box shows them, so a comparison also checks the order.
    static QStringList items(QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // One entry per row of the dataset, in row order. A list of lines therefore repeats a bill
    // number once for each line of that bill.
    static QStringList bills(Dataset *ds) { return shown(ds, "帐单号"); }
    // Expands short tails to full bill numbers: "01" becomes "ZD202403150001". A tail that starts
    // with "PK" is already a full number and is kept as it is.
    static QStringList today(std::initializer_list<const char *> tails) {
        QStringList out;
        for (const char *t : tails)
            out << (QString(t).startsWith("PK") ? QString(t) : "ZD2024031500" + QString(t));
        return out;
    }
    // Every bill of the day in payment order.
    static QStringList wholeDay() {
        // Ten bills. The PK bill stands second because the order is that of payment, not of the
        // numbers; comparisons with this list fail on a wrong order as well as on a missing bill.
        return today({"01", "PK202403150001", "02", "03", "04", "05", "06", "07", "08", "09"});
    }
    // Rejects the windows whether or not they are showing. The hub goes last, after the windows it
    // opens.
    void closeAll() {
        for (QDialog *d :
             std::initializer_list<QDialog *>{symxcxForm, bkxfmxForm, jzdcxForm, fwstccxForm, yybbForm,
                                              spxftjForm, lbxxcxForm, cbfxForm, yycxForm})
            d->reject();
    }

private Q_SLOTS:
    // The order counts: the day is filled into the database made first, and the clock stands at
    // 20:00 of the business day before anything is opened, so that default periods and print times
    // are predictable.
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        clock_control::setFixed(QDateTime(kToday, QTime(20, 0)));
        // The tests start as this operator; those about rights put another name here before they
        // click.
        LoginForm->czry = "超级用户";
        fillDay(*db);
    }
    // The previews go first, then the windows, whose closing also closes their lists. The database
    // must outlive both, so it is released only after them, and the real clock comes back at the
    // end.
    void cleanup() {
        qDeleteAll(OpenReportPreviews());
        closeAll();
        db.reset();
        clock_control::release();
    }

    // ---- the hub

    void buttonRights_data() {
        // The right's name serves three times: as the right granted, as the caption expected on
        // the button and inside the refusal text. An empty window means that the click opens
        // nothing and shows no message either.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("window");
        QTest::newRow("takings") << "fcShapeBtn1"
                                 << "收银明细查询"
                                 << "symxcxForm";
        QTest::newRow("guest consumption") << "fcShapeBtn2"
                                           << "宾客消费明细"
                                           << "bkxfmxForm";
        QTest::newRow("checkout bills") << "fcShapeBtn3"
                                        << "结帐单查询"
                                        << "jzdcxForm";
        QTest::newRow("commission") << "fcShapeBtn4"
                                    << "服务生提成查询"
                                    << "fwstccxForm";
        QTest::newRow("goods sales") << "fcShapeBtn5"
                                     << "商品消费统计"
                                     << "spxftjForm";
        QTest::newRow("guest information") << "fcShapeBtn6"
                                           << "来宾信息查询"
                                           << "lbxxcxForm";
        QTest::newRow("business report") << "fcShapeBtn7"
                                         << "营业报表"
                                         << "yybbForm";
        QTest::newRow("credit bills, none registered") << "fcShapeBtn8"
                                                       << "挂帐单查询"
                                                       << "";
    }
    // Clicks the same button twice, first for an operator without rights, then for one who holds
    // just the right of this row. The first click must give the refusal and no window, the second
    // the window and no refusal.
    void buttonRights() {
        QFETCH(QString, button);
        QFETCH(QString, right);
        QFETCH(QString, window);
        // Exactly one right, so that a button asking for a different one is noticed.
        addOperatorWith(*db, "王芳", {right});
        addOperatorWith(*db, "赵六", {});
        auto *b = yycxForm->findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), right);
        TestUiScript ui;
        LoginForm->czry = "赵六";
        b->click();
        QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行" + right + "操作！"});
        QCOMPARE(ui.messages.last().icon, MsgIcon::Error);
        QVERIFY(ui.modals.isEmpty());
        // Drops the refusal of the first click; otherwise the check for no messages below would
        // fail on it.
        ui.clear();
        LoginForm->czry = "王芳";
        b->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ui.modals, window.isEmpty() ? QStringList{} : QStringList{window});
        // another button is still refused for the same operator
        if (right != "营业报表") {
            // Button 7 asks for 营业报表, which this operator lacks in the other rows. In the row for
            // that right itself the click would be allowed, hence the condition.
            ui.clear();
            yycxForm->fcShapeBtn7->click();
            QCOMPARE(ui.texts(), QStringList{"对不起，您无权进行营业报表操作！"});
        }
    }

    void gridLooks() {
        // The cost analysis is the one grid here with a look of its own, "S1 / L"; the rest share
        // "S1 / T".
        const QList<QPair<DBGrid *, QString>> grids = {
            {symxcxForm->DBGrid1, "S1 / T"},  {jzdcxForm->DBGrid1, "S1 / T"},
            {bkxfmxForm->DBGrid1, "S1 / T"},  {bkxfmxForm->DBGrid2, "S1 / T"},
            {lbxxcxForm->DBGrid1, "S1 / T"},  {lbxxcxForm->DBGrid2, "S1 / T"},
            {fwstccxForm->DBGrid1, "S1 / T"}, {fwstccxForm->DBGrid2, "S1 / T"},
            {yybbForm->DBGrid1, "S1 / T"},    {yybbForm->DBGrid2, "S1 / T"},
            {spxftjForm->DBGrid1, "S1 / T"},  {spxftjForm->DBGrid2, "S1 / T"},
            {cbfxForm->DBGrid1, "S1 / L"}};
        // Besides the look, the grids must select whole rows and must not be in editing, since
        // they only list results.
        for (const auto &[grid, look] : grids) {
            QCOMPARE(grid->property("gridLook").toString(), look);
            QVERIFY(grid->rowSelect());
            QVERIFY(!grid->editing());
        }
    }

    // The boxes a window's title bar offers: without the customize hint an X11 window manager is told
    // to add every box, and a minimised modal window leaves the program blocked behind it.
    void titleBarBoxes_data() {
        // The name in the first column is a key of the map in titleBarBoxes. A new row needs an
        // entry there too, because a missing key yields a null window pointer.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("maximise");
        QTest::newRow("hub") << "yycxForm" << false;
        QTest::newRow("takings") << "symxcxForm" << true;
        QTest::newRow("checkout bills") << "jzdcxForm" << true;
        QTest::newRow("cost analysis") << "cbfxForm" << true;
    }
    void titleBarBoxes() {
        QFETCH(QString, form);
        QFETCH(bool, maximise);
        const QMap<QString, QDialog *> forms = {{"yycxForm", yycxForm},
                                                {"symxcxForm", symxcxForm},
                                                {"jzdcxForm", jzdcxForm},
                                                {"cbfxForm", cbfxForm}};
        // Reads the flags from the window object, so nothing has to be shown and no window manager
        // takes part. Title and close box are required, the minimise box is forbidden, and the
        // maximise box depends on the row: absent on the hub, present on the three query windows.
        const Qt::WindowFlags f = forms.value(form)->windowFlags();
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(f.testFlag(Qt::WindowMaximizeButtonHint), maximise);
    }

    void mainWindowCommandOpensTheHub() {
        // The opener is registered under the name that is then asked for, so the test covers the
        // whole path from the command's name to the modal hub.
        RegisterWindowOpener("TyycxForm", OpenBusinessQueries);
        TestUiScript ui;
        QVERIFY(OpenRegisteredWindow("TyycxForm"));
        QCOMPARE(ui.modals, QStringList{"yycxForm"});
        QCOMPARE(yycxForm->windowTitle(), QString("营业查询"));
    }

    void hubOpensTakingsForToday() {
        TestUiScript ui;
        // The script runs this while the window is up, which is when its lists are filled. A
        // failing check inside a lambda leaves only the lambda: the test is marked as failed but
        // goes on after the click.
        ui.onModal["symxcxForm"] = modal([&] {
            // The entry for no restriction comes first in both boxes, ahead of the operators and
            // the payment kinds.
            QCOMPARE(items(symxcxForm->ComboBox1), QStringList({"所有收银员", "超级用户", "张三", "李四"}));
            QCOMPARE(items(symxcxForm->ComboBox2),
                     QStringList({"所有方式", "现金", "信用卡", "储值卡", "代金券", "联合"}));
            QCOMPARE(symxcxForm->DateEdit1->date(), kToday);
            QCOMPARE(symxcxForm->MaskEdit1->text(), QString("00:00:00"));
            QCOMPARE(symxcxForm->MaskEdit2->text(), QString("23:59:59"));
            // the bill at 23:59:59 is in, yesterday's and the one at midnight after are not
            QCOMPARE(bills(norviDMForm->ADOQ_jzd), wholeDay());
            DBGrid *g = symxcxForm->DBGrid1;
            // Widths are read from the column settings, not from the screen, so the font in use
            // does not affect them.
            QCOMPARE(g->column(0).width, 90);
            QCOMPARE(g->columnByField("收款时间").width, 120);
            QCOMPARE(g->columnByField("结帐备注").width, 150);
            QCOMPARE(g->columnByField("信用卡号").width, 70);
            QCOMPARE(g->column(0).titleAlignment, Qt::AlignCenter);
        });
        yycxForm->fcShapeBtn1->click();
        QCOMPARE(ui.modals, QStringList{"symxcxForm"});
        // The list must be closed once this button has been pressed; a dataset left active would
        // still hold the day's rows.
        symxcxForm->SpeedButton6->click();
        QVERIFY(!norviDMForm->ADOQ_jzd->isActive());
    }

    // Registers one handler per window, then clicks five buttons in a row. Takings, commission and
    // credit bills have tests of their own.
    void hubOpensEveryOtherQueryForToday() {
        TestUiScript ui;
        ui.onModal["bkxfmxForm"] = modal([&] {
            // every line of the open bills whatever its day; settled lines of today's bills only
            QCOMPARE(shown(norviDMForm->ADODS_zdxf, "餐台号"), QStringList({"A05", "B10"}));
            // Ten settled lines, the same ten that settledLines_data spells out by bill number.
            QCOMPARE(norviDMForm->ADOQ_ldxf->recordCount(), 10);
            QVERIFY(!bkxfmxForm->DBGrid1->columnByField("编号").visible);
            QVERIFY(!bkxfmxForm->DBGrid2->columnByField("结帐状态").visible);
            QCOMPARE(bkxfmxForm->PageControl1->currentIndex(), 0);
        });
        ui.onModal["jzdcxForm"] = modal([&] {
            QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), wholeDay());
            QCOMPARE(jzdcxForm->DBGrid1->columnByField("备注").width, 150);
        });
        ui.onModal["spxftjForm"] = modal([&] {
            // Returned and free goods are rows of their own, marked (退) and (赠), so eight lines
            // give six rows here.
            QCOMPARE(shown(norviDMForm->ADODS_spxfhz, "消费项目"),
                     QStringList({"可乐", "咖啡", "咖啡(退)", "旧货", "蛋糕", "蛋糕(赠)"}));
            QCOMPARE(norviDMForm->ADOQ_spxfmx->recordCount(), 8);
            QCOMPARE(spxftjForm->DBGrid1->column(0).width, 193);
        });
        ui.onModal["lbxxcxForm"] = modal([&] {
            // Only A05 belongs to today. Table B10 has a guest too, but appears first when
            // guestInformation presses the button that shows all.
            QCOMPARE(shown(norviDMForm->ADODS_zdkr, "餐台号"), QStringList{"A05"});
            QCOMPARE(norviDMForm->ADODS_ldkr->recordCount(), 10);
            QVERIFY(!lbxxcxForm->DBGrid1->columnByField("帐单号").visible);
            QCOMPARE(lbxxcxForm->DBGrid1->columnByField("备注").width, 108);
        });
        ui.onModal["yybbForm"] = modal([&] {
            // Both pages start with the choice that leaves no bill state out.
            QVERIFY(yybbForm->RadioButton1->isChecked() && yybbForm->RadioButton5->isChecked());
            QCOMPARE(norviDMForm->ADOQ_ryybb->recordCount(), 10);
            // Opening the window has already built the monthly table for today. 1504 takes in
            // bills of every state; the settled ones alone come to 634, as dailyAndMonthlyReports
            // shows.
            QCOMPARE(rows(*db, "select [结算日期],[消费金额] from [月营业报表]"),
                     QStringList{"2024-03-15|1504"});
            QCOMPARE(norviDMForm->ADODS_yyybb->recordCount(), 1);
            QCOMPARE(yybbForm->DBGrid2->column(0).width, 93);
        });
        for (QPushButton *b : {yycxForm->fcShapeBtn2, yycxForm->fcShapeBtn3, yycxForm->fcShapeBtn5,
                               yycxForm->fcShapeBtn6, yycxForm->fcShapeBtn7})
            b->click();
        // The script notes windows in the order they open, so this also proves that each button
        // leads to its own window.
        QCOMPARE(ui.modals, QStringList({"bkxfmxForm", "jzdcxForm", "spxftjForm", "lbxxcxForm", "yybbForm"}));
        QVERIFY(ui.messages.isEmpty());
        // closing lets every list go
        closeAll();
        // Both the open state and the filter must be gone: the datasets are shared, and a filter
        // left behind could narrow the next list opened on them. The dataset's name is printed on
        // failure, as the loop alone would not tell which one it was.
        for (Dataset *ds : {norviDMForm->ADODS_zdxf, norviDMForm->ADOQ_ldxf, norviDMForm->ADOQ_jzdcx,
                            norviDMForm->ADODS_spxfhz, norviDMForm->ADOQ_spxfmx, norviDMForm->ADODS_zdkr,
                            norviDMForm->ADODS_ldkr, norviDMForm->ADOQ_ryybb, norviDMForm->ADODS_yyybb})
            QVERIFY2(!ds->isActive() && !ds->filtered(), qPrintable(ds->name()));
    }

    // Bills of one day differ only in their last digits: every grid that lists bill numbers
    // shows them whole in the program's font, and never narrower than its given width.
    void billNumbersShowWhole_data() {
        // The width is the one set on the column; the shown column may be wider but not narrower.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("business report") << "fcShapeBtn7"
                                         << "yybbForm"
                                         << "DBGrid1"
                                         << "帐单号" << 90;
        QTest::newRow("takings") << "fcShapeBtn1"
                                 << "symxcxForm"
                                 << "DBGrid1"
                                 << "帐单号" << 90;
        QTest::newRow("checkout bills") << "fcShapeBtn3"
                                        << "jzdcxForm"
                                        << "DBGrid1"
                                        << "帐单号" << 90;
        QTest::newRow("settled lines") << "fcShapeBtn2"
                                       << "bkxfmxForm"
                                       << "DBGrid2"
                                       << "帐单号" << 90;
        QTest::newRow("guests who left") << "fcShapeBtn6"
                                         << "lbxxcxForm"
                                         << "DBGrid2"
                                         << "结帐单号" << 90;
    }
    void billNumbersShowWhole() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(int, width);
        QDialog *dialog = nullptr;
        // The forms are found by object name among the top-level widgets, so that the data rows
        // can hold plain strings. The check below stops the test if no such dialog exists.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == form) dialog = qobject_cast<QDialog *>(w);
        QVERIFY(dialog);
        auto *g = dialog->findChild<DBGrid *>(grid);
        QVERIFY(g);
        // The width needed depends on the font, so the grid gets the program's own before the
        // window opens. The default font is put back at the end because other tests use the form
        // as well.
        g->setFont(AppFont());
        TestUiScript ui;
        bool seen = false;
        ui.onModal[form] = modal([&] {
            const int c = g->columnIndex(field);
            // Without a row the widest text would be 0 and the comparison below would hold for
            // nearly any column, so an empty list has to fail here.
            QVERIFY(c >= 0 && g->dataSource()->recordCount() > 0);
            const QFontMetrics fm(g->font());
            int widest = 0;
            // Measures every row rather than the first one, since digits and letters need not be
            // equally wide.
            for (int r = 0; r < g->dataSource()->recordCount(); ++r)
                widest = qMax(widest, fm.horizontalAdvance(g->cellText(r, c)));
            // Asks for four pixels beyond the widest text. On failure the message gives the actual
            // and the needed width.
            QVERIFY2(g->columnWidth(c) >= widest + 4,
                     qPrintable(QString("%1 < %2").arg(g->columnWidth(c)).arg(widest + 4)));
            QVERIFY(g->columnWidth(c) >= width);
            // The shown width may have grown, but the setting behind it must still be the given
            // 90.
            QCOMPARE(g->column(c).width, width);
            // Reached only when the checks above have passed. Testing it after the click catches a
            // window that never opened, for which the handler would simply not have run.
            seen = true;
        });
        yycxForm->findChild<QPushButton *>(button)->click();
        QVERIFY(seen);
        g->setFont(QFont());
    }

    void hubOpensCommissionEmpty() {
        // Fills both work tables first; with empty tables the test could not tell whether opening
        // the window cleared them.
        BuildCommissionSummary(QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59, 59)));
        BuildCommissionDetail("小明", QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59, 59)));
        TestUiScript ui;
        ui.onModal["fwstccxForm"] = modal([&] {
            QVERIFY(norviDMForm->ADODS_ygtchz->isActive() && norviDMForm->ADODS_ygtchz->isEmpty());
            QVERIFY(norviDMForm->ADODS_ygtcmx->isActive() && norviDMForm->ADODS_ygtcmx->isEmpty());
            QCOMPARE(fwstccxForm->DBGrid1->column(1).width, 312);
            QCOMPARE(fwstccxForm->DBGrid2->column(5).width, 90);
        });
        // Text left from an earlier use. Opening the window from the hub has to empty the box
        // again.
        fwstccxForm->Edit1->setText("小");
        yycxForm->fcShapeBtn4->click();
        QCOMPARE(ui.modals, QStringList{"fwstccxForm"});
        QVERIFY(fwstccxForm->Edit1->text().isEmpty());
        // Adds the two counts, and since neither can be negative, 0 means that both tables are
        // empty.
        QCOMPARE(
            rows(*db, "select (select count(*) from [员工提成汇总])+(select count(*) from [员工提成明细])"),
            QStringList{"0"});
    }

    void hubCommissionOpeningIsAllOrNothing() {
        // Gives the opening something to clear in two tables, so that a half-done clearing would
        // show.
        BuildCommissionSummary(QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59, 59)));
        BuildCommissionDetail("小明", QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59, 59)));
        TestUiScript ui;
        // The click is passed as a lambda for the macro to run on this connection. The count
        // afterwards shows that the clearing took effect in the end.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { yycxForm->fcShapeBtn4->click(); });
        QCOMPARE(rows(*db, "select count(*) from [员工提成汇总]"), QStringList{"0"});
    }

    // ---- takings

    void takingsFilters_data() {
        // The first entry of each box means no restriction. With 张三 and 现金 together, bill 06 is
        // missing because it was paid as 联合, and the four bills of 李四 drop out by cashier.
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("everything") << "所有收银员"
                                    << "所有方式" << wholeDay();
        QTest::newRow("one cashier") << "李四"
                                     << "所有方式" << today({"02", "04", "07", "09"});
        QTest::newRow("one kind") << "所有收银员"
                                  << "联合" << today({"06"});
        QTest::newRow("both") << "张三"
                              << "现金" << today({"01", "PK202403150001", "03", "05", "08"});
        QTest::newRow("both, none") << "张三"
                                    << "代金券" << QStringList{};
    }
    // SpeedButton1 applies both boxes at once. SpeedButton2 must bring back the whole day although
    // the boxes had been set to something narrower.
    void takingsFilters() {
        QFETCH(QString, cashier);
        QFETCH(QString, kind);
        QFETCH(QStringList, numbers);
        PrepareTakingsQuery();
        symxcxForm->ComboBox1->setCurrentText(cashier);
        symxcxForm->ComboBox2->setCurrentText(kind);
        symxcxForm->SpeedButton1->click();
        QCOMPARE(bills(norviDMForm->ADOQ_jzd), numbers);
        symxcxForm->SpeedButton2->click();
        QCOMPARE(bills(norviDMForm->ADOQ_jzd), wholeDay());
    }

    // The report has to follow the filtered list, not the whole day. The total proves that the
    // right bills were added, and the missing number ZD202403150001 proves that the others were
    // not printed.
    void takingsReportSumsTheFilteredBills() {
        TestUiScript ui;
        PrepareTakingsQuery();
        symxcxForm->ComboBox1->setCurrentText("李四");
        symxcxForm->SpeedButton1->click();
        symxcxForm->SpeedButton4->click();
        const RenderedReport &r = lastReport();
        QVERIFY(r.paper.landscape());
        const QStringList t = allTexts(r);
        QVERIFY(t.contains("收款员收款明细"));
        QVERIFY(t.contains("收款起始时间：2024-03-15 00:00:00"));
        QVERIFY(t.contains("收款终止时间：2024-03-15 23:59:59"));
        QVERIFY(t.contains("注：储值卡消费金额不包含在实收金额中，签单金额已包含在优惠金额中！"));
        // 80 + 50 + 60 + 90 of 李四's bills, none of 张三's
        QVERIFY(t.contains("280.00"));
        QVERIFY(!t.contains("ZD202403150001"));
        // Exactly once: the bill is printed, and not repeated on another page.
        QCOMPARE(t.count("ZD202403150009"), 1);
    }

    void listingTheLinesOfABill() {
        TestUiScript ui;
        PrepareTakingsQuery();
        // The listing is for the current row of the takings list, so the row is placed on bill 02
        // before the button is pressed.
        norviDMForm->ADOQ_jzd->locate("帐单号", "ZD202403150002");
        symxcxForm->SpeedButton3->click();
        QCOMPARE(OpenReportPreviews().size(), 1);
        QCOMPARE(shown(norviDMForm->ADOQ_grxfmx, "消费项目"), QStringList({"可乐", "咖啡(退)", "蛋糕(赠)"}));
        QVERIFY(allTexts(lastReport()).contains("个人消费明细"));
        PrepareCheckoutBillQuery();
        // The same listing reached from the checkout window, which has its own list and its own
        // current row. Both windows fill the same dataset, ADOQ_grxfmx.
        norviDMForm->ADOQ_jzdcx->locate("帐单号", "ZD202403150003");
        jzdcxForm->SpeedButton4->click();
        QCOMPARE(shown(norviDMForm->ADOQ_grxfmx, "消费项目"), QStringList{"旧货"});
        // an empty list lists nothing
        jzdcxForm->Edit1->setText("没有这张单");
        jzdcxForm->SpeedButton1->click();
        jzdcxForm->SpeedButton4->click();
        // Still two previews, one from each listing above, after the press on the empty list. A
        // third would mean that a report was made without a bill.
        QCOMPARE(OpenReportPreviews().size(), 2);
        QVERIFY(ui.messages.isEmpty());
    }

    // ---- checkout bills

    void checkoutBillKeyword_data() {
        // One keyword is looked for in the bill number, the table and the guest, and may match any
        // part: "0003" finds ZD202403150003. Case does not count, as "b0" finds tables written
        // with B, and blanks alone count as no keyword.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("empty") << "  " << wholeDay();
        QTest::newRow("part of a number") << "0003" << today({"03"});
        QTest::newRow("a table") << "b0" << today({"02", "09"});
        QTest::newRow("a guest with a quote") << "O'B" << today({"02", "08"});
        // walk-ins are stored as "*": a star finds them and nothing else
        QTest::newRow("a star is a star")
            << "*" << today({"01", "PK202403150001", "04", "05", "06", "07", "08", "09"});
        // The star is matched as a plain character even behind a letter. As a wildcard, "r*" would
        // find other texts with an r; only bill 07 holds the two characters.
        QTest::newRow("a star after a letter") << "r*" << today({"07"});
        QTest::newRow("percent is no wildcard") << "%" << QStringList{};
    }
    // The keyword goes in as typed. The row with the quote would break a query or a filter that
    // put the text in unescaped.
    void checkoutBillKeyword() {
        QFETCH(QString, keyword);
        QFETCH(QStringList, numbers);
        PrepareCheckoutBillQuery();
        jzdcxForm->Edit1->setText(keyword);
        jzdcxForm->SpeedButton1->click();
        QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), numbers);
    }

    void statusMenuReplacesTheKeyword() {
        PrepareCheckoutBillQuery();
        jzdcxForm->Edit1->setText("B0");
        jzdcxForm->SpeedButton1->click();
        QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), today({"02", "09"}));
        // Bill 03 is not among the two the keyword found. If the keyword still applied, the list
        // would be empty, so this shows that the menu replaces it.
        jzdcxForm->N2->trigger();
        QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), today({"03"}));
        // Together with N2 these entries share out the ten bills of the day, each bill in exactly
        // one state.
        const QList<QPair<QAction *, QStringList>> menu = {
            {jzdcxForm->N1, today({"01", "PK202403150001", "02", "06", "07", "09"})},
            {jzdcxForm->N3, today({"04"})},
            {jzdcxForm->N4, today({"05"})},
            {jzdcxForm->N5, today({"08"})}};
        for (const auto &[action, numbers] : menu) {
            action->trigger();
            QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), numbers);
        }
        // Drops the chosen state, too, and lists the full period again.
        jzdcxForm->SpeedButton3->click();
        QCOMPARE(bills(norviDMForm->ADOQ_jzdcx), wholeDay());
    }

    void billStatusReport() {
        TestUiScript ui;
        PrepareCheckoutBillQuery();
        // N5 leaves the single bill 08, so each amount in the report can be traced to it.
        jzdcxForm->N5->trigger();
        jzdcxForm->SpeedButton5->click();
        const QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("结帐状态表"));
        QVERIFY(t.contains("统计时间：2024-03-15 00:00:00 至 2024-03-15 23:59:59"));
        // The time is that of the fixed clock. The blanks at the end belong to the printed text
        // and must stay, because contains() compares whole entries.
        QVERIFY(t.contains("打印时间：2024-03-15 20:00:00    "));
        // the top-up bill only: 500 consumed and collected
        QCOMPARE(t.count("500.00"), 4); // consumed and collected, each with its sum
        QVERIFY(t.contains("充值卡充值"));
        QVERIFY(!t.contains("已结帐"));
    }

    // ---- guest consumption

    void liveLines_data() {
        // The first column is the index in ComboBox1: 0 searches the table, 1 the item. Matching
        // ignores case and accepts a part, so "a0" finds A05.
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("all") << 0 << "" << QStringList({"A05", "B10"});
        QTest::newRow("a table") << 0 << "a0" << QStringList{"A05"};
        QTest::newRow("an item") << 1 << "可乐" << QStringList{"B10"};
        // The star is an ordinary character here too; no table name holds one, so nothing is
        // listed.
        QTest::newRow("a star") << 0 << "*" << QStringList{};
    }
    void liveLines() {
        QFETCH(int, by);
        QFETCH(QString, keyword);
        QFETCH(QStringList, tables);
        PrepareGuestConsumption();
        bkxfmxForm->ComboBox1->setCurrentIndex(by);
        bkxfmxForm->Edit1->setText(keyword);
        bkxfmxForm->SpeedButton1->click();
        QCOMPARE(shown(norviDMForm->ADODS_zdxf, "餐台号"), tables);
    }

    // The expected lists hold one bill number per line: 01 has four lines, the PK bill one, 02
    // three, 03 and 05 one each, ten in all.
    void settledLines_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("linesOf");
        QTest::newRow("every line of the period")
            << "离店宾客" << 0 << ""
            << QStringList({"ZD202403150001", "ZD202403150001", "ZD202403150001", "ZD202403150001",
                            "PK202403150001", "ZD202403150002", "ZD202403150002", "ZD202403150002",
                            "ZD202403150003", "ZD202403150005"});
        QTest::newRow("cancelled by number") << "退单宾客" << 0 << "0005" << QStringList{"ZD202403150005"};
        // Bill 0003 does exist but is on credit. State and keyword must both hold, so the list is
        // empty.
        QTest::newRow("cancelled, another number") << "退单宾客" << 0 << "0003" << QStringList{};
        QTest::newRow("credit") << "挂帐宾客" << 0 << "" << QStringList{"ZD202403150003"};
        // Two lines of bill 01 and one of 02. The one of 02 is stored as 咖啡(退), so the item is
        // matched by a part of its name.
        QTest::newRow("settled by item")
            << "结帐宾客" << 1 << "咖啡"
            << QStringList({"ZD202403150001", "ZD202403150001", "ZD202403150002"});
    }
    // Sets state, search field and keyword before the one press that applies them together.
    void settledLines() {
        QFETCH(QString, state);
        QFETCH(int, by);
        QFETCH(QString, keyword);
        QFETCH(QStringList, linesOf);
        PrepareGuestConsumption();
        bkxfmxForm->ComboBox2->setCurrentText(state);
        bkxfmxForm->ComboBox3->setCurrentIndex(by);
        bkxfmxForm->Edit2->setText(keyword);
        bkxfmxForm->SpeedButton4->click();
        QCOMPARE(bills(norviDMForm->ADOQ_ldxf), linesOf);
    }

    void guestConsumptionReports() {
        TestUiScript ui;
        PrepareGuestConsumption();
        // Nothing has been filtered yet, so the first report covers all the open lines: 36 and 12
        // give 48.
        bkxfmxForm->SpeedButton3->click();
        QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("在店宾客消费明细"));
        QVERIFY(t.contains("48.00")); // 36 + 12
        QVERIFY(t.contains("2024-03-15 19:10:00"));
        // Narrows the settled lines to the credit bill before the second report. Its one line, 旧货
        // for 10.00, must be printed, and nothing of the settled bills.
        bkxfmxForm->ComboBox2->setCurrentText("挂帐宾客");
        bkxfmxForm->SpeedButton4->click();
        bkxfmxForm->SpeedButton6->click();
        // Read again after the second button, as lastReport now means the new preview; the texts
        // copied before belong to the first.
        t = allTexts(lastReport());
        QVERIFY(t.contains("离店宾客消费明细"));
        QVERIFY(t.contains("旧货"));
        QVERIFY(t.contains("10.00"));
        QVERIFY(t.contains("2024-03-15 12:30:00"));
        QVERIFY(!t.contains("咖啡"));
    }

    // ---- guest information

    void guestInformation() {
        TestUiScript ui;
        PrepareGuestInformation();
        // The quote in the name has to get through the search as ordinary text.
        lbxxcxForm->Edit1->setText("O'N");
        lbxxcxForm->SpeedButton1->click();
        QCOMPARE(shown(norviDMForm->ADODS_zdkr, "餐台号"), QStringList{"A05"});
        lbxxcxForm->Edit1->setText("*");
        lbxxcxForm->SpeedButton1->click();
        QVERIFY(norviDMForm->ADODS_zdkr->isEmpty()); // O'Neil has no star in the name
        lbxxcxForm->SpeedButton3->click();
        // Shows all present guests without name or period, which adds B10, missing while the
        // period was today.
        QCOMPARE(shown(norviDMForm->ADODS_zdkr, "餐台号"), QStringList({"B10", "A05"}));

        // The guests who left have their own box and button. The four bills found are the ones of
        // 李四, which is why the sum below is again 80 + 50 + 60 + 90 = 280.
        lbxxcxForm->Edit4->setText("李");
        lbxxcxForm->SpeedButton4->click();
        QCOMPARE(shown(norviDMForm->ADODS_ldkr, "结帐单号"), today({"02", "04", "07", "09"}));
        lbxxcxForm->SpeedButton6->click();
        const QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("来 宾 信 息"));
        QVERIFY(t.contains("人数合计：4人"));
        QVERIFY(t.contains("统计时间：2024-03-15 00:00:00 至 2024-03-15 23:59:59"));
        QVERIFY(t.contains("280.00"));
        lbxxcxForm->SpeedButton8->click();
        // Twelve rather than ten: without the period, the bill of the day before and the one at
        // the following midnight come in as well.
        QCOMPARE(norviDMForm->ADODS_ldkr->recordCount(), 12);
    }

    // ---- commission

    void commissionQuery() {
        TestUiScript ui;
        PrepareCommissionQuery();
        fwstccxForm->SpeedButton1->click();
        // An employee whose commission is 0 is still listed. The first row is the current one, so
        // the detail below must be that of 小红, with three lines that come to nothing.
        QCOMPARE(shown(norviDMForm->ADODS_ygtchz, "员工姓名"), QStringList({"小红", "小明", "小兰"}));
        QCOMPARE(shown(norviDMForm->ADODS_ygtchz, "提成金额"), QStringList({"0", "6.9", "0.12"}));
        QCOMPARE(fwstccxForm->detailEmployee(), QString("小红"));
        QCOMPARE(norviDMForm->ADODS_ygtcmx->recordCount(), 3);

        // Searches by a part of the name. With one employee left, the detail has to switch to him;
        // its lines of 6 and 0.9 add up to the 6.9 in the summary.
        fwstccxForm->Edit1->setText("明");
        fwstccxForm->SpeedButton1->click();
        QCOMPARE(shown(norviDMForm->ADODS_ygtchz, "员工姓名"), QStringList{"小明"});
        QCOMPARE(shown(norviDMForm->ADODS_ygtcmx, "提成类型"), QStringList({"按金额提成", "按比例提成"}));
        QCOMPARE(shown(norviDMForm->ADODS_ygtcmx, "提成金额"), QStringList({"6", "0.9"}));

        // The full list comes back, and with it the first row and its detail.
        fwstccxForm->SpeedButton2->click();
        QCOMPARE(norviDMForm->ADODS_ygtchz->recordCount(), 3);
        QCOMPARE(fwstccxForm->detailEmployee(), QString("小红"));
        fwstccxForm->SpeedButton4->click();
        const QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("服务生提成统计表"));
        QVERIFY(t.contains("起始时间：2024-03-15 00:00:00"));
        // The sum over the three employees: 0 + 6.9 + 0.12.
        QVERIFY(t.contains("7.02"));
        QVERIFY(ui.messages.isEmpty());
    }

    // The detail and its report's title follow the summary's current row, by keyboard too.
    void commissionDetailFollowsTheCurrentRow() {
        TestUiScript ui;
        PrepareCommissionQuery();
        fwstccxForm->SpeedButton1->click();
        // Key events are handled by the grid itself, so the current row moves as it does for an
        // operator and not by a call on the dataset.
        fwstccxForm->DBGrid1->setFocus();
        QTest::keyClick(fwstccxForm->DBGrid1, Qt::Key_Down);
        QTest::keyClick(fwstccxForm->DBGrid1, Qt::Key_Down);
        // Row numbers start at 1, so two steps down from the first row end on row 3.
        QCOMPARE(norviDMForm->ADODS_ygtchz->recNo(), 3);
        QCOMPARE(fwstccxForm->detailEmployee(), QString("小兰"));
        QCOMPARE(shown(norviDMForm->ADODS_ygtcmx, "提成金额"), QStringList{"0.12"});
        fwstccxForm->SpeedButton3->click();
        const QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("小兰提成明细表"));
        QVERIFY(t.contains("按金额提成"));
        // Moves the row from code instead of the keyboard. The detail must follow the dataset's
        // position, whichever way it changes.
        norviDMForm->ADODS_ygtchz->setRecNo(2);
        QCOMPARE(fwstccxForm->detailEmployee(), QString("小明"));
        QCOMPARE(norviDMForm->ADODS_ygtcmx->recordCount(), 2);
        // closing the window keeps the last lines in their table
        fwstccxForm->reject();
        // These are the two lines of 小明, the employee current at the time of closing. The detail
        // table holds one employee at a time, while the summary keeps all three.
        QCOMPARE(rows(*db, "select [提成金额] from [员工提成明细] order by rowid"),
                 QStringList({"6", "0.9"}));
        QCOMPARE(rows(*db, "select count(*) from [员工提成汇总]"), QStringList{"3"});
    }

    void commissionWithoutRows() {
        TestUiScript ui;
        PrepareCommissionQuery();
        // Both ends move to a day without bills. Moving the start alone would put it after the end
        // and be answered with an error instead of an empty list.
        fwstccxForm->DateEdit1->setDate(kToday.addDays(3));
        fwstccxForm->DateEdit2->setDate(kToday.addDays(3));
        fwstccxForm->SpeedButton1->click();
        QVERIFY(norviDMForm->ADODS_ygtchz->isEmpty());
        QVERIFY(norviDMForm->ADODS_ygtcmx->isEmpty());
        // With no current employee there is nothing to report, so the press must open no preview
        // and show no message.
        fwstccxForm->SpeedButton3->click();
        QVERIFY(OpenReportPreviews().isEmpty());
        QVERIFY(ui.messages.isEmpty());
    }

    // ---- daily and monthly report

    void dailyStates_data() {
        // The number completes the name of the radio button. Bills 05 and 08, the cancelled one
        // and the top-up, appear under "all bills" only.
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("all bills") << 1 << wholeDay();
        QTest::newRow("settled") << 2 << today({"01", "PK202403150001", "02", "06", "07", "09"});
        QTest::newRow("credit") << 3 << today({"03"});
        QTest::newRow("free") << 4 << today({"04"});
    }
    void dailyStates() {
        QFETCH(int, button);
        QFETCH(QStringList, numbers);
        PrepareBusinessReport();
        // The buttons exclude one another, so checking one releases the choice made at opening.
        // The list changes with the press that follows.
        yybbForm->findChild<QRadioButton *>(QString("RadioButton%1").arg(button))->setChecked(true);
        yybbForm->SpeedButton1->click();
        QCOMPARE(bills(norviDMForm->ADOQ_ryybb), numbers);
        QCOMPARE(yybbForm->DBGrid1->columnByField("收款时间").width, 120);
    }

    void dailyAndMonthlyReports() {
        TestUiScript ui;
        PrepareBusinessReport();
        // Settled bills only, so both amounts below are sums over the six bills of that state.
        yybbForm->RadioButton2->setChecked(true);
        yybbForm->SpeedButton1->click();
        yybbForm->SpeedButton2->click();
        QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("日营业报表"));
        QVERIFY(t.contains("终止时间：2024-03-15 23:59:59"));
        QVERIFY(t.contains("634.00"));
        QVERIFY(t.contains("514.00"));

        // The monthly page has its own dates and its own state buttons. The period is widened by a
        // day on each side to bring in the neighbouring bills, one row for each day.
        yybbForm->DateEdit3->setDate(kToday.addDays(-1));
        yybbForm->DateEdit4->setDate(kToday.addDays(1));
        yybbForm->RadioButton6->setChecked(true);
        yybbForm->SpeedButton3->click();
        QCOMPARE(shown(norviDMForm->ADODS_yyybb, "结算日期"),
                 QStringList({"2024-03-14", "2024-03-15", "2024-03-16"}));
        yybbForm->SpeedButton4->click();
        t = allTexts(lastReport());
        QVERIFY(t.contains("月营业报表"));
        QVERIFY(t.contains("起始时间：2024-03-14"));
        QVERIFY(t.contains("712.00")); // 45 + 634 + 33
        QVERIFY(ui.messages.isEmpty());
    }

    // ---- goods sales

    void goodsSalesPages() {
        TestUiScript ui;
        PrepareGoodsSales();
        // Two pages, each with its own name box: Edit1 belongs to the summary, Edit2 to the lines.
        // A filter on one must leave the other alone.
        spxftjForm->Edit1->setText("蛋糕");
        spxftjForm->SpeedButton1->click();
        QCOMPARE(shown(norviDMForm->ADODS_spxfhz, "消费项目"), QStringList({"蛋糕", "蛋糕(赠)"}));
        // the lines page keeps its own name and period
        QCOMPARE(norviDMForm->ADOQ_spxfmx->recordCount(), 8);
        spxftjForm->Edit2->setText("可乐");
        spxftjForm->SpeedButton4->click();
        QCOMPARE(shown(norviDMForm->ADOQ_spxfmx, "应收金额"), QStringList({"18", "6"}));
        spxftjForm->SpeedButton2->click();
        QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("商品消费汇总表"));
        QVERIFY(t.contains("--------"));
        QVERIFY(t.contains("24.00"));
        spxftjForm->SpeedButton5->click();
        t = allTexts(lastReport());
        QVERIFY(t.contains("商品消费明细表"));
        QVERIFY(t.contains("统计时间：2024-03-15 00:00:00 至 2024-03-15 23:59:59"));
        // 18 + 6, the two lines of 可乐 left on the lines page.
        QVERIFY(t.contains("24.00"));
        QVERIFY(!t.contains("房间费"));
    }

    // ---- cost analysis

    void costAnalysisOpening() {
        // A row from an earlier run, which opening the window has to remove; the count after
        // closing confirms it in the table itself.
        db->exec("insert into [成本分析] ([项目编码],[项目名称]) values ('OLD','上次的')");
        // The categories must be there before the window opens, as its box is expected to list
        // them in addition to the first entry for all items.
        db->exec("insert into [商品类别] ([类别编号],[类别名称]) values ('01','饮品'),('02','甜品')");
        RegisterWindowOpener("TcbfxForm", OpenCostAnalysis);
        TestUiScript ui;
        ui.onModal["cbfxForm"] = modal([&] {
            QVERIFY(norviDMForm->ADODS_cbfx->isActive() && norviDMForm->ADODS_cbfx->isEmpty());
            QCOMPARE(cbfxForm->ComboBox1->currentIndex(), 0);
            QCOMPARE(cbfxForm->ComboBox1->itemText(0), QString("所有项目"));
            QVERIFY(items(cbfxForm->ComboBox1).contains("甜品"));
            QCOMPARE(cbfxForm->DateEdit2->date(), kToday);
            QCOMPARE(cbfxForm->MaskEdit2->text(), QString("23:59:59"));
            QVERIFY(!cbfxForm->DBGrid1->columnByField("项目类别").visible);
            QVERIFY(!cbfxForm->DBGrid1->columnByField("是否参与库存计算").visible);
            QCOMPARE(cbfxForm->DBGrid1->columnByField("项目名称").width, 140);
        });
        QVERIFY(OpenRegisteredWindow("TcbfxForm"));
        QCOMPARE(ui.modals, QStringList{"cbfxForm"});
        QCOMPARE(rows(*db, "select count(*) from [成本分析]"), QStringList{"0"});
        cbfxForm->reject();
        QVERIFY(!norviDMForm->ADODS_cbfx->isActive());
    }

    void costAnalysisOpeningIsAllOrNothing() {
        // A complete build to start from, so that there are rows for the opening to clear.
        BuildCostAnalysis(QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59, 59)));
        TestUiScript ui;
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { OpenCostAnalysis(); });
        QCOMPARE(rows(*db, "select count(*) from [成本分析]"), QStringList{"0"});
    }

    void costAnalysisFilters() {
        db->exec("insert into [商品类别] ([类别编号],[类别名称]) values ('01','饮品'),('02','甜品')");
        TestUiScript ui;
        cbfxForm->prepare();
        // The first press does the build; prepare leaves the list empty until then.
        cbfxForm->BitBtn1->click();
        QCOMPARE(shown(norviDMForm->ADODS_cbfx, "项目编码"), QStringList({"K01", "K02", "K03"}));
        // Choosing a category narrows the list at once, without another press. A typed name takes
        // effect with BitBtn1, and then together with the category, which leaves only K02.
        cbfxForm->ComboBox1->setCurrentText("饮品");
        QCOMPARE(shown(norviDMForm->ADODS_cbfx, "项目编码"), QStringList({"K01", "K02"}));
        cbfxForm->Edit1->setText("可");
        cbfxForm->BitBtn1->click();
        QCOMPARE(shown(norviDMForm->ADODS_cbfx, "项目编码"), QStringList{"K02"});
        // ticking the stock box empties the name and keeps the tracked goods of the category
        cbfxForm->CheckBox1->click();
        QVERIFY(cbfxForm->Edit1->text().isEmpty());
        QCOMPARE(shown(norviDMForm->ADODS_cbfx, "项目编码"), QStringList{"K01"});
        // Back to all categories while the stock box stays ticked: K03 joins K01, but K02, which
        // is not tracked, stays out.
        cbfxForm->ComboBox1->setCurrentIndex(0);
        QCOMPARE(shown(norviDMForm->ADODS_cbfx, "项目编码"), QStringList({"K01", "K03"}));
        cbfxForm->BitBtn3->click();
        const QStringList t = allTexts(lastReport());
        QVERIFY(t.contains("成本分析报表"));
        QVERIFY(t.contains("合计栏："));
        QVERIFY(t.contains("统计日期：2024-03-15 至 2024-03-15"));
        // The report follows the list as filtered, so its sums take in K01 and K03 but not K02.
        QVERIFY(t.contains("42.00")); // 18 + 24 sold
        QVERIFY(t.contains("15.00")); // 6 + 9 gross profit
        QVERIFY(ui.messages.isEmpty());
    }

    // The goods statistics' name stays on its own page: the cost analysis after it counts every item.
    void costAnalysisAfterGoodsSales() {
        TestUiScript ui;
        PrepareGoodsSales();
        // If this name reached the cost build, its list would be shorter than the three items
        // expected below.
        spxftjForm->Edit1->setText("可乐");
        spxftjForm->SpeedButton1->click();
        cbfxForm->prepare();
        cbfxForm->BitBtn1->click();
        QCOMPARE(norviDMForm->ADODS_cbfx->recordCount(), 3);
    }

    // ---- periods

    void reversedPeriodLeavesTheList_data() {
        // Each name must also be a key of the cases map in the test, which supplies the widgets to
        // use.
        QTest::addColumn<QString>("window");
        QTest::newRow("takings") << "symxcxForm";
        QTest::newRow("checkout bills") << "jzdcxForm";
        QTest::newRow("settled lines") << "bkxfmxForm";
        QTest::newRow("commission") << "fwstccxForm";
        QTest::newRow("daily bills") << "yybbForm";
        QTest::newRow("goods summary") << "spxftjForm";
        QTest::newRow("cost analysis") << "cbfxForm";
    }
    void reversedPeriodLeavesTheList() {
        QFETCH(QString, window);
        PrepareTakingsQuery();
        PrepareCheckoutBillQuery();
        PrepareGuestConsumption();
        PrepareCommissionQuery();
        // This list and the cost analysis open empty and need one good query first; the test
        // requires rows in the list that it watches.
        fwstccxForm->SpeedButton1->click();
        PrepareBusinessReport();
        PrepareGoodsSales();
        cbfxForm->prepare();
        cbfxForm->BitBtn1->click();
        // What one run needs of a window: the start of its period, the button that queries and the
        // list that must stay. The pointers are borrowed from the forms and the data module.
        struct Case {
            QDialog *form;
            DateEdit *start;
            QPushButton *query;
            Dataset *list;
        };
        const QMap<QString, Case> cases = {
            {"symxcxForm",
             {symxcxForm, symxcxForm->DateEdit1, symxcxForm->SpeedButton1, norviDMForm->ADOQ_jzd}},
            {"jzdcxForm",
             {jzdcxForm, jzdcxForm->DateEdit1, jzdcxForm->SpeedButton1, norviDMForm->ADOQ_jzdcx}},
            {"bkxfmxForm",
             {bkxfmxForm, bkxfmxForm->DateEdit1, bkxfmxForm->SpeedButton4, norviDMForm->ADOQ_ldxf}},
            {"fwstccxForm",
             {fwstccxForm, fwstccxForm->DateEdit1, fwstccxForm->SpeedButton1, norviDMForm->ADODS_ygtchz}},
            {"yybbForm", {yybbForm, yybbForm->DateEdit1, yybbForm->SpeedButton1, norviDMForm->ADOQ_ryybb}},
            {"spxftjForm",
             {spxftjForm, spxftjForm->DateEdit1, spxftjForm->SpeedButton1, norviDMForm->ADODS_spxfhz}},
            {"cbfxForm", {cbfxForm, cbfxForm->DateEdit1, cbfxForm->BitBtn1, norviDMForm->ADODS_cbfx}},
        };
        const Case c = cases.value(window);
        const int before = c.list->recordCount();
        QVERIFY(before > 0);
        // Taken after all the windows are prepared, so that the comparison at the end covers just
        // the refused query.
        const QString dump = DatabaseDump(db->connection());
        TestUiScript ui;
        // The end stays at today, so a start of tomorrow reverses the period whatever the times
        // are.
        c.start->setDate(kToday.addDays(1));
        c.query->click();
        QCOMPARE(ui.texts(), QStringList{"终止时间不能早于起始时间！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // The refusal has to come before the list is closed or rebuilt: it must still be open,
        // with its old count, and nothing may have changed in the database.
        QVERIFY(c.list->isActive());
        QCOMPARE(c.list->recordCount(), before);
        QCOMPARE(DatabaseDump(db->connection()), dump);
    }

    // A text box for the time cannot hold an impossible time.
    void timeBoxesRefuseImpossibleTimes() {
        // Begins with a valid time and replaces it by real key events, since setTime would bypass
        // the handling of typed text that is tested here.
        symxcxForm->MaskEdit1->setTime(QTime(12, 0, 0));
        symxcxForm->MaskEdit1->setFocus();
        symxcxForm->MaskEdit1->selectAll();
        QTest::keyClicks(symxcxForm->MaskEdit1, "25:99:99");
        QVERIFY(symxcxForm->MaskEdit1->time().isValid());
        QVERIFY(symxcxForm->MaskEdit1->time() != QTime(25, 99, 99));
    }

    // ---- builds from the windows land whole

    void windowBuildsAreAllOrNothing_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("commission 查询") << "commission";
        QTest::newRow("monthly 查询") << "monthly";
        QTest::newRow("goods 查询") << "goods";
        QTest::newRow("cost 核算") << "cost";
    }
    // Lets the build behind each button run with an earlier build in place, then checks that the
    // completed one is what the window lists.
    void windowBuildsAreAllOrNothing() {
        QFETCH(QString, which);
        TestUiScript ui;
        PrepareCommissionQuery();
        PrepareBusinessReport();
        PrepareGoodsSales();
        cbfxForm->prepare();
        // yesterday's complete builds stand
        const QDate y = kToday.addDays(-1);
        // The earlier builds are for yesterday, while the windows query today. Old and new rows
        // therefore differ, and a mixture of the two could not pass for either.
        BuildCommissionSummary(QDateTime(y, QTime(0, 0)), QDateTime(y, QTime(23, 59, 59)));
        BuildCommissionDetail("小明", QDateTime(y, QTime(0, 0)), QDateTime(y, QTime(23, 59, 59)));
        BuildMonthlyTakings(y, y);
        BuildGoodsSalesSummary(QDateTime(y, QTime(0, 0)), QDateTime(y, QTime(23, 59, 59)));
        BuildCostAnalysis(QDateTime(y, QTime(0, 0)), QDateTime(y, QTime(23, 59, 59)));
        // Names that match some rows, so the results below are also checked against a filter: 小
        // fits all three employees, 咖 fits 咖啡 and 咖啡(退).
        fwstccxForm->Edit1->setText("小");
        spxftjForm->Edit1->setText("咖");
        // The last branch takes whatever is left, which is "cost" among the rows above.
        QPushButton *button = which == "commission" ? fwstccxForm->SpeedButton1
                              : which == "monthly"  ? yybbForm->SpeedButton3
                              : which == "goods"    ? spxftjForm->SpeedButton1
                                                    : cbfxForm->BitBtn1;
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { button->click(); });
        // what the operator typed stays; the last run's rows are there
        QCOMPARE(fwstccxForm->Edit1->text(), QString("小"));
        QCOMPARE(spxftjForm->Edit1->text(), QString("咖"));
        if (which == "commission") QCOMPARE(norviDMForm->ADODS_ygtchz->recordCount(), 3);
        // One row, for today. The row that the earlier build made for yesterday must not be left
        // over.
        if (which == "monthly")
            QCOMPARE(shown(norviDMForm->ADODS_yyybb, "结算日期"), QStringList{"2024-03-15"});
        if (which == "goods") QCOMPARE(norviDMForm->ADODS_spxfhz->recordCount(), 2);
        if (which == "cost") QCOMPARE(norviDMForm->ADODS_cbfx->recordCount(), 3);
    }

    // A failed build shows the previous complete one again.
    void aFailedBuildShowsTheLastOne() {
        // Opening the window makes the good build of six rows; the bad line is added only after
        // it.
        PrepareGoodsSales();
        QCOMPARE(norviDMForm->ADODS_spxfhz->recordCount(), 6);
        // The quantity "两杯" cannot be read as a number, so the next build fails while it works on
        // the lines.
        addLine(*db, "ZD9", "A01", "K01", "咖啡", "10.00", "两杯", 20, "2024-03-15 21:00:00",
                "2024-03-15 22:00:00");
        TestUiScript ui;
        spxftjForm->SpeedButton1->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.last().dbError);
        // Open and with six rows again: the window must not be left with a closed or half-filled
        // list after the error.
        QVERIFY(norviDMForm->ADODS_spxfhz->isActive());
        QCOMPARE(norviDMForm->ADODS_spxfhz->recordCount(), 6);
    }

    // ---- credit bills from the hub

    // Settling from the query's credit-bill window still asks for 已挂帐单结帐.
    void creditBillsFromTheHubSettleOnlyWithTheirRight() {
        // The window's opener is registered separately; without it button 8 opens nothing, and
        // there would be nothing to test.
        if (!HasWindowOpener("TgzdjzForm.query")) QSKIP("the credit-bill window is not part of this build");
        // May look at credit bills but not settle them, which is the difference the test is about.
        addOperatorWith(*db, "王芳", {"挂帐单查询"});
        LoginForm->czry = "王芳";
        TestUiScript ui;
        QString caption;
        QStringList refusal;
        // Written out in full because it needs the dialog itself, to read the title and find the
        // button, and returns the result the window closes with.
        ui.onModal["gzdjzForm"] = [&](QDialog *form) {
            caption = form->windowTitle();
            // Anything shown during opening is dropped, so that refusal holds only what the click
            // brings up.
            ui.messages.clear();
            if (auto *settle = form->findChild<QPushButton *>("SpeedButton2")) settle->click();
            refusal = ui.texts();
            return int(QDialog::Rejected);
        };
        yycxForm->fcShapeBtn8->click();
        // The values are compared out here, where a failure ends the test itself. If the window or
        // its button had not been found, the strings would still be empty and fail too.
        QCOMPARE(caption, QString("挂帐单查询"));
        QCOMPARE(refusal, QStringList{"对不起，您无权进行已挂帐单结帐操作！"});
        // The database is asked as well, because a message alone would not prove that the bill was
        // left on credit.
        QCOMPARE(rows(*db, "select [结帐状态] from [结帐单] where [帐单号]='ZD202403150003'"),
                 QStringList{"挂帐"});
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestQueries)
#include "tst_queries.moc"
