/*
 * Checks the birthday reminder from the date rule up to its windows, with the clock held at 28
 * December 2025 so that a seven-day span crosses the year end. Each test gets a new database,
 * fills it with member and remind, scripts the modal windows through TestUiScript and then calls
 * ShowBirthdayReminder or goes through a login. The outcome is read from the stored table by a
 * separate query and from the dataset behind the grid. The windows are globals shared by the
 * tests, so cleanup has to hide and close what a test left open.
 */
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/members/smsfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QTimer>
#include <QtTest>
#include <memory>

using namespace smsfixture;

// The birthday reminder: which birthdays are due, the list the login builds (in one transaction),
// the reminder window's two buttons and its hand-over to the text-message window.
class TestBirthday : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    Dataset *list() { return norviDMForm->ADODS_srtx; }
    // A Dataset of its own reads the table, so the state of list() is neither used nor changed.
    // Rows come in rowid order, which means the comparison also checks the order in which they
    // were written. A member without a phone leaves two bars together, as in
    // A3|会员A3|1988-12-31||金卡.
    QStringList stored() {
        Dataset q(db->connection());
        q.setSql("select * from [生日提醒] order by rowid");
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("会员编号").asString() + "|" + q.fieldByName("会员姓名").asString() + "|" +
                       q.fieldByName("会员生日").asDateTime().toString("yyyy-MM-dd") + "|" +
                       q.fieldByName("会员电话").asString() + "|" + q.fieldByName("会员等级").asString();
        return out;
    }
    // The name is made from the number, A1 giving 会员A1, so a mixed-up row shows in the comparison.
    // An invalid QVariant as birthday is stored as null.
    void member(const QString &no, const QVariant &birthday, const QString &phone = "13800000000",
                const QString &status = "可用") {
        Member m;
        m.number = no;
        m.name = "会员" + no;
        m.phone = phone;
        m.birthday = birthday;
        m.status = status;
        addMember(*db, m);
    }
    void remind(bool on, int days) {
        // There is no where clause: the settings are expected to be a single row that a fresh
        // database already holds.
        db->exec("update [会员设置] set [启用提醒]=:on,[生日提醒]=:d", {{"on", on}, {"d", days}});
    }

private Q_SLOTS:
    void initTestCase() {
        // This database only serves the building of the windows; init replaces it before the first
        // test, so nothing stored here would reach one.
        db = std::make_unique<TestDatabase>();
        makeForms();
    }
    void init() {
        // The old database is destroyed first. Assigning straight away would construct the new one
        // while the old one still existed.
        db.reset();
        db = std::make_unique<TestDatabase>();
        SmsLogout();
        // The text-message window puts this text between 【 and 】 in its message box, which
        // textTheListedMembers checks.
        mainForm->dxqm = "Velmo";
        clock_control::setFixed(QDateTime(QDate(2025, 12, 28), QTime(9, 0)));
    }
    // The filter from buildsAndShowsTheList is undone here and not in the test, because a failed
    // check returns from the test at once while Qt Test still runs cleanup. Otherwise the next
    // test would start with a filtered member list.
    void cleanup() {
        mrtxForm->hide();
        fsdxForm->hide();
        list()->close();
        norviDMForm->ADODS_hyxx->setFiltered(false);
        norviDMForm->ADODS_hyxx->setFilter({});
        norviDMForm->ADODS_hyxx->close();
        clock_control::release();
    }

    // The expected answers follow one rule: put the birthday into the current year, then it is due
    // when the days until it lie between 0 and the given number, both included. From 28 December,
    // the 31st is 3 days ahead, so it is due with 3 and not with 2.
    void birthdayDue_data() {
        QTest::addColumn<QDate>("birthday");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("due");
        const QDate dec28(2025, 12, 28);
        QTest::newRow("today with 0 days") << QDate(1990, 12, 28) << dec28 << 0 << true;
        QTest::newRow("tomorrow with 0 days") << QDate(1990, 12, 29) << dec28 << 0 << false;
        QTest::newRow("yesterday") << QDate(1990, 12, 27) << dec28 << 7 << false;
        QTest::newRow("last day of the window") << QDate(1990, 12, 31) << dec28 << 3 << true;
        QTest::newRow("one past the window") << QDate(1990, 12, 31) << dec28 << 2 << false;
        QTest::newRow("31 December from 28 December") << QDate(1990, 12, 31) << dec28 << 7 << true;
        // Seven days from 28 December reach 4 January, but 2 January is placed in 2025, 360 days
        // back, and so is not due.
        QTest::newRow("2 January stays next year's") << QDate(1990, 1, 2) << dec28 << 7 << false;
        QTest::newRow("1 January stays next year's")
            << QDate(1990, 1, 1) << QDate(2025, 12, 31) << 30 << false;
        // In a common year 29 February counts as the 28th: due that day with 0 days, due from the
        // 25th with 3, and past on 1 March.
        QTest::newRow("29 February on 28 February, common year")
            << QDate(1996, 2, 29) << QDate(2025, 2, 28) << 0 << true;
        QTest::newRow("29 February ahead in a common year")
            << QDate(1996, 2, 29) << QDate(2025, 2, 25) << 3 << true;
        QTest::newRow("29 February past on 1 March")
            << QDate(1996, 2, 29) << QDate(2025, 3, 1) << 30 << false;
        // A leap year keeps the real date, so from the 28th it is one day ahead: 0 days miss it
        // and 1 day reaches it.
        QTest::newRow("29 February in a leap year, not the 28th")
            << QDate(1996, 2, 29) << QDate(2024, 2, 28) << 0 << false;
        QTest::newRow("29 February in a leap year") << QDate(1996, 2, 29) << QDate(2024, 2, 28) << 1 << true;
        QTest::newRow("28 February in a leap year") << QDate(1996, 2, 28) << QDate(2024, 2, 28) << 0 << true;
        // An invalid date is not due even with 365 days, and with -1 days not even today's
        // birthday is.
        QTest::newRow("no birthday") << QDate() << dec28 << 365 << false;
        QTest::newRow("negative days") << QDate(1990, 12, 28) << dec28 << -1 << false;
    }
    void birthdayDue() {
        QFETCH(QDate, birthday);
        QFETCH(QDate, today);
        QFETCH(int, days);
        QTEST(BirthdayDue(birthday, today, days), "due");
    }

    // Over the year end: every member whatever its state or the members window's filter, in number
    // order, the stored birthday kept whole; no birthday, no row; old rows go.
    void buildsAndShowsTheList() {
        // The members go in out of number order, so sorting by number is visible: A3 is stored
        // first and expected second. A3 is also disabled and has no phone, yet belongs in the
        // list. A2 falls in January, A4 has no birthday and A6 was yesterday, so they stay out.
        member("A3", QDate(1988, 12, 31), "", "停用");
        member("A1", QDate(1990, 12, 28));
        member("A2", QDate(1975, 1, 2));
        member("A4", QVariant());
        member("A5", QDate(2000, 12, 30), "13900000005");
        member("A6", QDate(1990, 12, 27));
        db->exec("insert into [生日提醒] ([会员编号]) values ('OLD')");
        // a filter that the members window left on its list hides nothing here
        Dataset *hyxx = norviDMForm->ADODS_hyxx;
        hyxx->open();
        // The filter leaves only A2, who is not due; a list built from the filtered dataset would
        // come out empty.
        hyxx->setFilter(Filter::eq("会员编号", "A2"));
        hyxx->setFiltered(true);

        TestUiScript ui;
        bool shown = false;
        ui.onModal["mrtxForm"] = [&](QDialog *) -> int {
            shown = true;
            // On failure QVERIFY and QCOMPARE leave with a plain return, which does not compile in
            // a lambda returning int, so the checks sit in an inner void lambda.
            [&] {
                QVERIFY(mrtxForm->CheckBox1->isChecked());
                QCOMPARE(list()->recordCount(), 3);
                QCOMPARE(shownNumbers(list()), QStringList({"A1", "A3", "A5"}));
                DBGrid *g = mrtxForm->DBGrid1;
                QCOMPARE(g->dataSource(), list());
                QCOMPARE(g->columnByField("会员生日").width, 70);
                QCOMPARE(g->columnByField("会员编号").width, 60);
                QCOMPARE(g->columnByField("会员电话").width, 80);
                QCOMPARE(g->columnByField("会员等级").width, 60);
                QCOMPARE(g->column(0).titleAlignment & Qt::AlignHCenter, Qt::AlignHCenter);
            }();
            return QDialog::Rejected;
        };
        // Unticked beforehand, so that the tick found inside the window proves the reminder sets
        // it on opening.
        mrtxForm->CheckBox1->setChecked(false);
        ShowBirthdayReminder(7);
        QVERIFY(shown);
        QCOMPARE(stored(), QStringList({"A1|会员A1|1990-12-28|13800000000|金卡", "A3|会员A3|1988-12-31||金卡",
                                        "A5|会员A5|2000-12-30|13900000005|金卡"}));
        // One row means the filter on A2 is still in force: the reminder has left the members
        // window's dataset as it was.
        QCOMPARE(hyxx->recordCount(), 1);
        QVERIFY(ui.messages.isEmpty());
    }

    // With nobody due the build still runs and removes the OLD row, but no window opens and the
    // dataset ends up closed.
    void emptyListShowsNothing() {
        member("A1", QDate(1990, 1, 2));
        db->exec("insert into [生日提醒] ([会员编号]) values ('OLD')");
        TestUiScript ui;
        ShowBirthdayReminder(7);
        QVERIFY(ui.modals.isEmpty());
        QVERIFY(stored().isEmpty());
        QVERIFY(!list()->isActive());
    }

    // The login runs it with the settings' days, only when it is switched on.
    void loginRemindsWhenSwitchedOn_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("modals");
        // The member's birthday is 31 December, three days after the fixed clock, so 3 days reach
        // it and 1 day does not.
        QTest::newRow("on, in range") << true << 3 << QStringList{"mrtxForm"};
        QTest::newRow("on, nothing in range") << true << 1 << QStringList();
        QTest::newRow("off") << false << 3 << QStringList();
    }
    void loginRemindsWhenSwitchedOn() {
        QFETCH(bool, on);
        QFETCH(int, days);
        member("A1", QDate(1990, 12, 31));
        remind(on, days);
        // The OLD row tells an untouched list from a rebuilt one. Switched off, it stays and the
        // count is 1; on with 3 days, A1 takes its place and the count is again 1; on with 1 day,
        // the list is emptied and the count is 0.
        db->exec("insert into [生日提醒] ([会员编号]) values ('OLD')");
        // The reminder is a static hook of the login window, so the earlier value is put back
        // after the click, before the first check that could return early.
        const auto saved = TLoginForm::birthdayReminder;
        TLoginForm::birthdayReminder = ShowBirthdayReminder;
        TestUiScript ui;
        LoginForm->FormCreate();
        LoginForm->ComboBox1->setCurrentIndex(LoginForm->ComboBox1->findText("超级用户"));
        // Setting the index in code does not emit the combo box's activated signal, so the handler
        // is called directly.
        LoginForm->ComboBox1Click();
        LoginForm->Edit1->setText(TestDatabase::kAdminPassword);
        LoginForm->BitBtn1->click();
        TLoginForm::birthdayReminder = saved;
        mainForm->hide();
        QTEST(ui.modals, "modals");
        QVERIFY(ui.messages.isEmpty());
        // off: the list is not even built
        QCOMPARE(stored().size(), on ? (days >= 3 ? 1 : 0) : 1);
    }

    // Unticking the box only takes effect through the 关闭 button. Leaving by the close box keeps
    // the reminder switched on, whatever the tick says.
    void closeKeepsOrStopsTheReminder_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("stored");
        QTest::newRow("关闭, ticked") << true << true << 1;
        QTest::newRow("关闭, unticked") << false << true << 0;
        QTest::newRow("close box, unticked") << false << false << 1;
    }
    void closeKeepsOrStopsTheReminder() {
        QFETCH(bool, ticked);
        QFETCH(bool, byButton);
        member("A1", QDate(1990, 12, 28));
        // Zero days are enough here, because the member's birthday is the fixed day itself.
        remind(true, 0);
        TestUiScript ui;
        ui.onModal["mrtxForm"] = [&](QDialog *) {
            mrtxForm->CheckBox1->setChecked(ticked);
            if (byButton)
                mrtxForm->BitBtn1->click();
            else
                mrtxForm->reject();
            return mrtxForm->result();
        };
        ShowBirthdayReminder(0);
        QCOMPARE(ui.modals, QStringList{"mrtxForm"});
        QTEST(db->scalar("select [启用提醒] from [会员设置]").toInt(), "stored");
        // The choice must be updated in the existing settings row: a second row or a changed
        // number of days would show here.
        QCOMPARE(db->scalar("select count(*) from [会员设置]").toInt(), 1);
        QCOMPARE(db->scalar("select [生日提醒] from [会员设置]").toInt(), 0);
        QVERIFY(!list()->isActive());
        QVERIFY(ui.messages.isEmpty());
    }

    // 短信: the listed members' numbers (those with one) in list order, on the page of typed numbers.
    void textTheListedMembers() {
        // A1 to A3 are due within seven days and A4 is not. A2 has no phone and gives no number;
        // A3 is disabled but still gets a text.
        member("A1", QDate(1990, 12, 28), "13800000001");
        member("A2", QDate(1990, 12, 29), "");
        member("A3", QDate(1990, 12, 30), "13800000003", "停用");
        member("A4", QDate(1990, 6, 1), "13800000004");
        mainForm->dlzt = "已登录";
        mainForm->yhzh = "acct";
        mainForm->yhmm = "pw";
        mainForm->syts = "12";
        TestUiScript ui;
        ui.onModal["mrtxForm"] = [&](QDialog *) {
            mrtxForm->BitBtn2->click();
            return QDialog::Rejected;
        };
        bool filled = false;
        ui.onModal["fsdxForm"] = [&](QDialog *) -> int {
            filled = true;
            [&] {
                QCOMPARE(NumberBoxLines(fsdxForm->Memo1->toPlainText()),
                         QStringList({"13800000001", "13800000003"}));
                QCOMPARE(fsdxForm->PageControl1->currentIndex(), 1);
                QCOMPARE(fsdxForm->Edit1->text(), QString("acct"));
                QCOMPARE(fsdxForm->Edit2->text(), QString("pw"));
                QCOMPARE(fsdxForm->Edit3->text(), QString("Velmo"));
                QCOMPARE(fsdxForm->Memo2->toPlainText(), QString("【Velmo】"));
                QVERIFY(fsdxForm->Label18->text().isEmpty() && fsdxForm->Edit4->text().isEmpty());
                QCOMPARE(fsdxForm->statusPanel(0), QString("  登录状态：已登录"));
                QCOMPARE(fsdxForm->statusPanel(2), QString("  剩余条数：12条"));
                // The member list of the text-message window is independent of the reminder: it
                // leaves out the disabled A3, whose number was nevertheless handed over, and shows
                // A4, who was not due.
                QCOMPARE(shownNumbers(norviDMForm->ADODS_hyxx), QStringList({"A1", "A2", "A4"}));
            }();
            return QDialog::Rejected;
        };
        ShowBirthdayReminder(7);
        QVERIFY(filled);
        QCOMPARE(ui.modals, QStringList({"mrtxForm", "fsdxForm"}));
        mainForm->dlzt = "未登录";
    }

    void blinks() {
        member("A1", QDate(1990, 12, 28));
        TestUiScript ui;
        mrtxForm->show();
        QVERIFY(mrtxForm->Timer1->isActive());
        QCOMPARE(mrtxForm->Timer1->interval(), 600);
        // The timer's handler is called by hand, so the test does not wait for the 600 ms.
        // Comparing with the starting state lets the test hold whichever phase the picture is in:
        // one call flips it and a second flips it back.
        const bool before = mrtxForm->Image1->pixmap().isNull();
        mrtxForm->Timer1Timer();
        QCOMPARE(mrtxForm->Image1->pixmap().isNull(), !before);
        mrtxForm->Timer1Timer();
        QCOMPARE(mrtxForm->Image1->pixmap().isNull(), before);
        mrtxForm->hide();
        QVERIFY(!mrtxForm->Timer1->isActive());
    }

    // The list is one posting: a failure at any statement leaves the earlier list as it was.
    void buildIsAllOrNothing() {
        member("A1", QDate(1990, 12, 28));
        member("A2", QDate(1990, 12, 29), "");
        member("A3", QDate(1990, 12, 31));
        // Two old rows stand against three new ones, so a list that was only cleared or only
        // partly filled differs from both the old and the finished state.
        db->exec("insert into [生日提醒] ([会员编号],[会员姓名]) values ('OLD','旧'), ('OLD2','旧')");
        TestUiScript ui;
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { ShowBirthdayReminder(7); });
        QCOMPARE(stored(), QStringList({"A1|会员A1|1990-12-28|13800000000|金卡", "A2|会员A2|1990-12-29||金卡",
                                        "A3|会员A3|1990-12-31|13800000000|金卡"}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included after
// it; without that the program would not link.
QTEST_MAIN(TestBirthday)
#include "tst_birthday.moc"
