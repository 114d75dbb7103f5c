/*
 * Drives the text-message window and its filter dialog through their real widgets and compares the
 * result with a small member table, a fake gateway on a local address and the recorded message
 * boxes. The forms are made once and shared by the tests, while init() gives every test a new
 * database, a new gateway, a logged-out state and a fixed clock, and cleanup() closes what still
 * hangs on them. A typical test calls prepare() with the page to start on, fills boxes, clicks,
 * and then reads the member list, the recorded requests or the login state. Expected lists and
 * counts follow from the five members added in init(), so changing one of them shifts results in
 * several tests.
 */
#include "members/smsgateway.h"
#include "platform/sys/clock.h"
#include "platform/sys/gbk.h"
#include "platform/sys/inifile.h"
#include "platform/ui/dbgrid.h"
#include "tests/members/smsfixture.h"
#include "tests/support/fakegateway.h"
#include "tests/support/uiscript.h"

#include <QAction>
#include <QStatusBar>
#include <QtTest>
#include <memory>

using namespace smsfixture;

// The text-message window: its opening, the member filters, the number box and its check, the
// sends to typed numbers and to members against the fake gateway, log in and out, the switches and
// the signature written at closing.
class TestFsdx : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Replaced in init() and dropped in cleanup(), so request counts start at zero in each test
    // and a reply set by one test can't reach the next.
    std::unique_ptr<FakeGateway> gateway;

    // The dataset belongs to the data module, not to the window. The window's filters act on it,
    // so reading it here shows what a button or menu item left visible.
    Dataset *members() { return norviDMForm->ADODS_hyxx; }
    QStringList shown() { return shownNumbers(members()); }
    // Leaves the test logged in as acct with the given count. The recorded requests are cleared
    // afterwards because logging in asks the gateway too, and later checks count from the first
    // send. A failed QCOMPARE in here ends only this helper; the calling test runs on with the
    // failure recorded.
    void logIn(const QString &overage = "100") {
        gateway->setReplyXml("操作成功", overage);
        QCOMPARE(SmsLogin("acct", "pw"), SmsLoginOutcome::LoggedIn);
        gateway->clearRequests();
    }
    // Builds the exact bytes expected for a send: fields in a fixed order, a closing "&", GBK
    // encoding for the whole text, then CR LF. Callers pass numbers and content as they should
    // look after the window's conversions, so a wrong conversion shows up as a different body.
    static QByteArray sendBody(const QString &mobile, const QString &content) {
        return ToGbk("action=send&userid=\"\"&account=acct&password=pw&mobile=" + mobile +
                     "&content=" + content + "&") +
               "\r\n";
    }
    // The count query, which also serves as the log in request: logInAndOut() expects this same
    // body after pressing the log in button.
    static QByteArray overageBody() {
        return ToGbk("action=overage&userid=\"\"&account=acct&password=pw&") + "\r\n";
    }

private Q_SLOTS:
    // The forms are built a single time while a database is present; init() later swaps the
    // database under them without rebuilding them.
    void initTestCase() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        SetSmsGatewayTimeoutMs(1500);
    }
    void init() {
        // The old database is destroyed before the new one is made. Assignment alone would build
        // the new one while the old one still existed.
        db.reset();
        db = std::make_unique<TestDatabase>();
        gateway = std::make_unique<FakeGateway>();
        QVERIFY(gateway->isListening());
        // The login state lives outside the gateway object, so a log in from the previous test
        // would survive and the "not logged in" row would send instead of being refused.
        SmsLogout();
        // A new gateway has its own address, so the main window must be pointed at it before
        // anything is sent.
        mainForm->wgdz = gateway->url();
        mainForm->dxqm = "Velmo";
        mainForm->xfdx = false;
        mainForm->czdx = false;
        // 15 June matches the month and day of the birthdays of 1001 and 1004, which the birthday
        // filter relies on, and it is the date the filter dialog must open with.
        clock_control::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        // Two levels, so the level box of the filter dialog holds three entries: "所有等级" and these
        // two.
        db->exec("insert into [会员等级] values ('金卡',100,0.9,0.8,0,0), ('银卡',50,0.95,0.9,0,0)");
        Member m;
        m = {"1001", "李四", "13800000001"};
        m.balance = 80.5;
        m.points = 320;
        m.birthday = QDate(1990, 6, 15);
        addMember(*db, m);
        // The phone is an empty string here and a null QString for 1004, so that both forms of "no
        // phone" are covered. Zero points and zero balance make this the member found by the "at
        // most 0" filters.
        m = {"1002", "李小四", ""};
        m.level = "银卡";
        m.points = 0;
        m.balance = 0;
        addMember(*db, m);
        // The quote in the name would end a string in a filter expression if it were not escaped,
        // and the stopped status shows which filters drop the "可用" condition.
        m = {"1003", "O'Neil", "13800000003"};
        m.status = "停用";
        m.points = 15;
        m.balance = 0.5;
        addMember(*db, m);
        // The star in the name, like the percent sign in the number 1009% below, is a wildcard in
        // filter patterns. A search that failed to escape it would match too many members.
        m = {"1004", "王*五", QString()};
        m.level = "银卡";
        m.points = 5;
        m.balance = 20;
        m.birthday = QDate(1970, 6, 15);
        m.permanent = false;
        // The last day of June, with 1009% expiring on the next day, lets the date filter be
        // tested on both of its borders.
        m.expiry = QDate(2024, 6, 30);
        addMember(*db, m);
        m = {"1009%", "赵六", "13800000009"};
        m.points = 1;
        m.permanent = false;
        m.expiry = QDate(2024, 7, 1);
        addMember(*db, m);
    }
    void cleanup() {
        // Several tests show the window. It is hidden and the dataset is unfiltered and closed
        // here, before init() destroys the database the dataset reads from.
        fsdxForm->hide();
        members()->setFiltered(false);
        members()->setFilter({});
        members()->close();
        gateway.reset();
        clock_control::release();
        // Closing the window writes the signature to this file, so it is removed to keep one
        // test's signature out of the next.
        QFile::remove(programIniPath());
    }

    void opensFromTheMainWindow() {
        gateway->setReplyXml("操作成功", "57");
        // The blanks around both values are there to be trimmed: the window must show "acct" and
        // "pw".
        QCOMPARE(SmsLogin(" acct ", " pw "), SmsLoginOutcome::LoggedIn);
        mainForm->xfdx = true;
        TestUiScript ui;
        bool checked = false;
        // The handler runs while the window is open as a modal dialog, and its return value ends
        // the dialog.
        ui.onModal["fsdxForm"] = [&](QDialog *) -> int {
            checked = true;
            // QCOMPARE and QVERIFY leave the enclosing function with a plain return, which does
            // not fit a lambda that returns int. The inner void lambda takes that return, so the
            // handler still reaches its own return and the dialog closes even after a failed
            // check.
            [&] {
                QCOMPARE(fsdxForm->PageControl1->currentIndex(), 2);
                QCOMPARE(fsdxForm->Edit1->text(), QString("acct"));
                QCOMPARE(fsdxForm->Edit2->text(), QString("pw"));
                QCOMPARE(fsdxForm->Edit2->echoMode(), QLineEdit::Password);
                QCOMPARE(fsdxForm->Edit3->text(), QString("Velmo"));
                QCOMPARE(fsdxForm->Memo2->toPlainText(), QString("【Velmo】"));
                QVERIFY(fsdxForm->Memo1->toPlainText().isEmpty() && fsdxForm->Edit4->text().isEmpty());
                QVERIFY(fsdxForm->CheckBox1->isChecked() && !fsdxForm->CheckBox2->isChecked());
                QCOMPARE(fsdxForm->statusPanel(0), QString("  登录状态：已登录"));
                QCOMPARE(fsdxForm->statusPanel(1), QString("  用户帐号：acct"));
                QCOMPARE(fsdxForm->statusPanel(2), QString("  剩余条数：57条"));
                // only usable members, in the members window's layout
                QCOMPARE(shown(), QStringList({"1001", "1002", "1004", "1009%"}));
                DBGrid *g = fsdxForm->DBGrid1;
                QCOMPARE(g->columnByField("会员编号").width, 65);
                QCOMPARE(g->columnByField("累计消费金额").width, 80);
                QCOMPARE(g->columnByField("备注").width, 120);
                QVERIFY(!g->columnByField("密码").visible && !g->columnByField("生日格式").visible);
                QVERIFY(g->columnByField("电话").visible);
            }();
            return QDialog::Rejected;
        };
        OpenSmsWindow();
        // Without this flag the test would skip the checks inside the handler unnoticed if the
        // window never opened as a modal dialog.
        QVERIFY(checked);
        QCOMPARE(fsdxForm->size(), QSize(852, 616));
        QCOMPARE(fsdxForm->windowTitle(), QString("发送短信"));
    }

    // The search replaces every filter, the "可用" one too; typed wildcards and quotes match literally.
    void quickSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Two blanks are trimmed to an empty search, which lists the stopped 1003 as well although
        // prepare(0) starts without it.
        QTest::newRow("empty shows everyone")
            << "  " << QStringList({"1001", "1002", "1003", "1004", "1009%"});
        QTest::newRow("name part") << "李" << QStringList({"1001", "1002"});
        QTest::newRow("number part, stopped too") << "003" << QStringList({"1003"});
        QTest::newRow("quote") << " O'N " << QStringList({"1003"});
        // Only 王*五 contains a star. Taken as a wildcard, the star would match all five members.
        QTest::newRow("star is a star") << "*" << QStringList({"1004"});
        QTest::newRow("percent is a percent") << "%" << QStringList({"1009%"});
        QTest::newRow("nobody") << "周" << QStringList();
    }
    void quickSearch() {
        QFETCH(QString, typed);
        TestUiScript ui;
        fsdxForm->prepare(0);
        fsdxForm->Edit4->setText(typed);
        fsdxForm->BitBtn3->click();
        QTEST(shown(), "expected");
        QVERIFY(ui.messages.isEmpty());
    }

    // Each menu item sets its own filter in place of the one before: N2 after N1 brings back 1004,
    // who has no phone.
    void popupFilters() {
        TestUiScript ui;
        fsdxForm->prepare(0);
        fsdxForm->N1->trigger();
        // an empty phone and a missing one are no phone; stopped members count
        QCOMPARE(shown(), QStringList({"1001", "1003", "1009%"}));
        fsdxForm->N2->trigger();
        QCOMPARE(shown(), QStringList({"1001", "1004"}));
        // Moving the clock to 1 January and triggering the same item again shows that the date is
        // read at each trigger. The year is not compared, since 1990 and 1970 both matched in
        // 2024; the other three members keep the fixture's default birthday.
        clock_control::setFixed(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        fsdxForm->N2->trigger();
        QCOMPARE(shown(), QStringList({"1002", "1003", "1009%"}));
        QVERIFY(fsdxForm->N3->isSeparator());
        QCOMPARE(fsdxForm->N4->text(), QString("综合查询"));
    }

    // The columns are in the order of the values in each row. Index 0 in a box means no condition;
    // for points and balance 1 is "at least" and 2 is "at most". The number next to an index of 0
    // therefore has no effect.
    void advancedFilter_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pointsOp");
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("balanceOp");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("expiry");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate d0(2024, 6, 15);
        const QStringList all{"1001", "1002", "1003", "1004", "1009%"};
        QTest::newRow("nothing chosen: everyone, stopped too")
            << 0 << 0 << 0 << "0" << 0 << "0" << false << d0 << d0 << all;
        QTest::newRow("level") << 2 << 0 << 0 << "0" << 0 << "0" << false << d0 << d0
                               << QStringList({"1002", "1004"});
        QTest::newRow("stopped") << 0 << 2 << 0 << "0" << 0 << "0" << false << d0 << d0
                                 << QStringList({"1003"});
        QTest::newRow("no points") << 0 << 0 << 2 << "0" << 0 << "0" << false << d0 << d0
                                   << QStringList({"1002"});
        QTest::newRow("points at least 15")
            << 0 << 0 << 1 << "15" << 0 << "0" << false << d0 << d0 << QStringList({"1001", "1003"});
        QTest::newRow("empty points box is 0")
            << 0 << 0 << 2 << "" << 0 << "0" << false << d0 << d0 << QStringList({"1002"});
        // The borders count: 1003 has exactly 0.5 and stays in, next to 1002 and 1009% below it,
        // while 1004 with 20 and 1001 with 80.5 drop out.
        QTest::newRow("balance at most 0.5") << 0 << 0 << 0 << "0" << 2 << "0.5" << false << d0 << d0
                                             << QStringList({"1002", "1003", "1009%"});
        QTest::newRow("balance a lone point is 0")
            << 0 << 0 << 0 << "0" << 2 << "." << false << d0 << d0 << QStringList({"1002", "1009%"});
        QTest::newRow("balance at least 20")
            << 0 << 0 << 0 << "0" << 1 << "20" << false << d0 << d0 << QStringList({"1001", "1004"});
        QTest::newRow("expiry, both days whole")
            << 0 << 0 << 0 << "0" << 0 << "0" << true << QDate(2024, 6, 30) << QDate(2024, 7, 1)
            << QStringList({"1004", "1009%"});
        // The range is wide on purpose. 1001, 1002 and 1003 are missing because they are
        // permanent, not because a date lies outside it.
        QTest::newRow("expiry, permanent members out")
            << 0 << 0 << 0 << "0" << 0 << "0" << true << QDate(2020, 1, 1) << QDate(2040, 1, 1)
            << QStringList({"1004", "1009%"});
        QTest::newRow("expiry, one day") << 0 << 0 << 0 << "0" << 0 << "0" << true << QDate(2024, 7, 1)
                                         << QDate(2024, 7, 1) << QStringList({"1009%"});
        // The conditions are joined with "and": the second level leaves 1002 and 1004, and at
        // least 1 point removes 1002 with 0. 1004 also meets the rest, with 5 points, a balance of
        // 20 and expiry on 30 June.
        QTest::newRow("all joined") << 2 << 1 << 1 << "1" << 1 << "10" << true << QDate(2024, 6, 1)
                                    << QDate(2024, 6, 30) << QStringList({"1004"});
    }
    // The choices are made inside the modal handler, because the menu item does not return until
    // the dialog has closed. The filter is applied after that, so the list is read once trigger()
    // is back.
    void advancedFilter() {
        QFETCH(int, level);
        QFETCH(int, status);
        QFETCH(int, pointsOp);
        QFETCH(QString, points);
        QFETCH(int, balanceOp);
        QFETCH(QString, balance);
        QFETCH(bool, expiry);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        TestUiScript ui;
        fsdxForm->prepare(0);
        ui.onModal["gjcxForm"] = [&](QDialog *) {
            TgjcxForm *f = gjcxForm;
            // as the window opens
            [&] {
                QCOMPARE(f->ComboBox1->count(), 3);
                QCOMPARE(f->ComboBox1->itemText(0), QString("所有等级"));
                QCOMPARE(f->ComboBox2->currentText(), QString("所有状态"));
                QCOMPARE(f->ComboBox3->currentText(), QString("不选择"));
                QCOMPARE(f->Edit1->text(), QString("0"));
                QCOMPARE(f->Edit2->text(), QString("0"));
                QCOMPARE(f->DateEdit1->date(), QDate(2024, 6, 15));
                QVERIFY(!f->CheckBox1->isChecked());
            }();
            f->ComboBox1->setCurrentIndex(level);
            f->ComboBox2->setCurrentIndex(status);
            f->ComboBox3->setCurrentIndex(pointsOp);
            // setText() puts in values such as "." or an empty text directly, without going
            // through key input; what the keys let in is tested in filterBoxes().
            f->Edit1->setText(points);
            f->ComboBox4->setCurrentIndex(balanceOp);
            f->Edit2->setText(balance);
            f->CheckBox1->setChecked(expiry);
            f->DateEdit1->setDate(from);
            f->DateEdit2->setDate(to);
            f->BitBtn1->click();
            return f->result();
        };
        fsdxForm->N4->trigger();
        QCOMPARE(ui.modals, QStringList{"gjcxForm"});
        QCOMPARE(gjcxForm->result(), int(QDialog::Accepted));
        QTEST(shown(), "expected");
        // The empty box is not just read as 0, it is also filled with "0".
        if (points.isEmpty()) QCOMPARE(gjcxForm->Edit1->text(), QString("0"));
    }

    // The choice of stopped members would leave 1003 alone in the list. After cancelling, the list
    // is still the one from prepare(0), without 1003.
    void advancedFilterCancelKeepsTheList() {
        TestUiScript ui;
        fsdxForm->prepare(0);
        ui.onModal["gjcxForm"] = [](QDialog *) {
            gjcxForm->ComboBox2->setCurrentIndex(2);
            gjcxForm->BitBtn2->click();
            return gjcxForm->result();
        };
        fsdxForm->N4->trigger();
        QCOMPARE(shown(), QStringList({"1001", "1002", "1004", "1009%"}));
    }

    // The points box takes digits, the balance box digits and one point; empty or a lone point is 0.
    void filterBoxes() {
        gjcxForm->prepare();
        gjcxForm->Edit1->clear();
        // Key events are needed here, since the boxes drop unwanted characters as they are typed.
        // In "1.2.5x" below, the second point and the letter are dropped, which leaves 1.25.
        QTest::keyClicks(gjcxForm->Edit1, "1a2.3");
        QCOMPARE(gjcxForm->Edit1->text(), QString("123"));
        gjcxForm->Edit2->clear();
        QTest::keyClicks(gjcxForm->Edit2, "1.2.5x");
        QCOMPARE(gjcxForm->Edit2->text(), QString("1.25"));
        const QList<QPair<QString, double>> cases = {{"", 0},   {".", 0},   {"0.5", 0.5}, {".5", 0.5},
                                                     {"5.", 5}, {" 7 ", 7}, {"120", 120}};
        for (const auto &c : cases)
            QCOMPARE(FilterBoxNumber(c.first), c.second);
    }

    // The members' numbers join the end of the box, twice when pressed twice; the page follows.
    void membersNumbersIntoTheBox() {
        TestUiScript ui;
        fsdxForm->prepare(0);
        // The text already ends with a line break, so the first added number must not leave an
        // empty line behind it. At the second press the text ends without one, and a break has to
        // be added to keep two numbers from running together.
        fsdxForm->Memo1->setPlainText("13900000000\n");
        // Collecting the numbers walks through the dataset. The cursor is put on 1004, a member
        // without a phone, to show that it returns to the same record afterwards.
        QVERIFY(members()->locate("会员编号", "1004"));
        fsdxForm->BitBtn5->click();
        QCOMPARE(fsdxForm->PageControl1->currentIndex(), 1);
        QCOMPARE(fsdxForm->Memo1->toPlainText(), QString("13900000000\n13800000001\n13800000009"));
        QCOMPARE(members()->fieldByName("会员编号").asString(), QString("1004"));
        fsdxForm->PageControl1->setCurrentIndex(0);
        fsdxForm->BitBtn5->click();
        // Compared as lines, so a break at the end of the box makes no difference.
        QCOMPARE(NumberBoxLines(fsdxForm->Memo1->toPlainText()),
                 QStringList({"13900000000", "13800000001", "13800000009", "13800000001", "13800000009"}));
        QVERIFY(ui.messages.isEmpty());
    }

    void numberBoxLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one") << "13800000000" << QStringList({"13800000000"});
        QTest::newRow("trailing break is no line") << "1\n2\n" << QStringList({"1", "2"});
        QTest::newRow("empty middle line is a line") << "1\n\n2" << QStringList({"1", "", "2"});
        // Only the last break is dropped: "1\n\n" is the line "1" followed by an empty line.
        QTest::newRow("two trailing breaks") << "1\n\n" << QStringList({"1", ""});
        QTest::newRow("lone break") << "\n" << QStringList({""});
        QTest::newRow("windows breaks") << "1\r\n2\r\n" << QStringList({"1", "2"});
        QTest::newRow("blanks kept") << " 1 \n" << QStringList({" 1 "});
    }
    void numberBoxLines() {
        QFETCH(QString, text);
        QTEST(NumberBoxLines(text), "lines");
    }

    // 检查手机号: the message, and the line the operator is sent to (its own line, not the first
    // place where its text occurs).
    void checkNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        // In the rows below, -1 as selection start means that the selection is not checked.
        const int warn = int(MsgIcon::Warning), err = int(MsgIcon::Error);
        QTest::newRow("empty") << ""
                               << "手机号码不能为空！" << err << -1 << -1;
        // Lines made of blanks count as no numbers at all, so the message is the one for an empty
        // box and not the one for a bad number.
        QTest::newRow("blanks only") << " \n  \n"
                                     << "手机号码不能为空！" << err << -1 << -1;
        QTest::newRow("all correct") << "13800000000\n13900000000\n"
                                     << "检查完成，手机号码全部正确！" << warn << -1 << -1;
        // The first line takes 11 characters and its break one, so the bad line starts at 12. It
        // has 13 characters, and the selection takes in its break as well: 12 + 13 + 1 = 26.
        QTest::newRow("blanks between groups")
            << "13800000000\n138 0000 0000\n"
            << "有不正确的手机号[138 0000 0000]，请修改后再发送短信！" << warn << 12 << 26;
        // Without a break at the end, the selection stops at the end of the text: 12 characters, 0
        // to 12.
        QTest::newRow("leading 0") << "013800000000"
                                   << "有不正确的手机号[013800000000]，请修改后再发送短信！" << warn << 0
                                   << 12;
        QTest::newRow("ten digits") << "1380000000\n"
                                    << "有不正确的手机号[1380000000]，请修改后再发送短信！" << warn << 0
                                    << 11;
        QTest::newRow("letter") << "1380000000a"
                                << "有不正确的手机号[1380000000a]，请修改后再发送短信！" << warn << 0 << 11;
        // The full-width １ is a digit by its Unicode class, so a check built on QChar::isDigit()
        // would accept this number. Only the ASCII digits may pass.
        QTest::newRow("full-width digit")
            << "1380000000１"
            << "有不正确的手机号[1380000000１]，请修改后再发送短信！" << warn << 0 << 11;
        QTest::newRow("empty middle line") << "13800000000\n\n13900000000"
                                           << "有不正确的手机号[]，请修改后再发送短信！" << warn << 12 << 13;
        // "1380000" is also the beginning of the first line. Searching for the text would select
        // position 0; counting lines gives 12, and 7 characters plus the break end at 20.
        QTest::newRow("text that occurs earlier")
            << "13800000000\n1380000\n"
            << "有不正确的手机号[1380000]，请修改后再发送短信！" << warn << 12 << 20;
        QTest::newRow("same bad line twice: the first")
            << "13800000000\n12\n12\n"
            << "有不正确的手机号[12]，请修改后再发送短信！" << warn << 12 << 15;
    }
    void checkNumbers() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        TestUiScript ui;
        fsdxForm->prepare(1);
        fsdxForm->show();
        fsdxForm->Memo1->setPlainText(text);
        // The focus starts in the other box, so finding it in Memo1 afterwards proves that the
        // check moved it.
        fsdxForm->Memo2->setFocus();
        emit fsdxForm->Label3->linkActivated("check");
        QCOMPARE(ui.texts().size(), 1);
        QTEST(ui.lastText(), "message");
        QTEST(int(ui.lastIcon()), "icon");
        if (selStart >= 0) {
            const QTextCursor c = fsdxForm->Memo1->textCursor();
            QCOMPARE(c.selectionStart(), selStart);
            QCOMPARE(c.selectionEnd(), selEnd);
        }
        if (ui.lastIcon() == MsgIcon::Error || selStart >= 0)
            QCOMPARE(fsdxForm->focusWidget(), fsdxForm->Memo1);
        QCOMPARE(fsdxForm->Memo1->toPlainText(), text);
        // Without wrapping, one number stays one visible line, which fits the rule of one number a
        // line.
        QCOMPARE(fsdxForm->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(gateway->requestCount(), 0);
    }

    // Typed numbers as the gateway gets them: one a line with CR LF, unchecked; the content as typed
    // but for "&" and "=" that could add a key; then the count asked again.
    void sendToTypedNumbers() {
        logIn("100");
        // This one reply answers both the send and the count query after it, so the count goes
        // from 100 to 98.
        gateway->setReplyXml("操作成功", "98");
        TestUiScript ui;
        fsdxForm->prepare(1);
        fsdxForm->Memo1->setPlainText("13800000000\n 139 \n1&x=2\n");
        fsdxForm->Memo2->setPlainText("周末 8 折 a&b=c【Velmo】");
        fsdxForm->BitBtn2->click();
        QCOMPARE(ui.texts(), QStringList{"短信发送成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        const QList<FakeGatewayRequest> sent = gateway->requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].requestLine, QByteArray("POST /smsgbk.aspx HTTP/1.0"));
        // A plain "&" or "=" would be read as part of the form syntax, so both become their
        // full-width forms. The blanks around 139 and the wrong numbers go out as typed, because
        // sending does not run the number check.
        QCOMPARE(sent[0].body, sendBody("13800000000\r\n 139 \r\n1＆x＝2\r\n", "周末 8 折 a＆b＝c【Velmo】"));
        QCOMPARE(sent[0].header("Content-Length"), QByteArray::number(sent[0].body.size()));
        QCOMPARE(sent[1].body, overageBody());
        QCOMPARE(CurrentSmsLoginState().syts, QString("98"));
        QCOMPARE(fsdxForm->statusPanel(2), QString("  剩余条数：98条"));
        // the boxes keep what was typed
        QCOMPARE(fsdxForm->Memo1->toPlainText(), QString("13800000000\n 139 \n1&x=2\n"));
    }

    void sendToMembers() {
        logIn();
        TestUiScript ui;
        fsdxForm->prepare(0);
        fsdxForm->Edit4->setText("李");
        fsdxForm->BitBtn3->click();
        fsdxForm->BitBtn5->click();
        // The filter now shows 1001, 1003 and 1009%, so the next press adds three numbers to the
        // one already there. 13800000001 is therefore sent twice, as duplicates are not removed.
        fsdxForm->N1->trigger(); // another filter afterwards changes nothing in the box
        fsdxForm->BitBtn5->click();
        fsdxForm->Memo2->setPlainText("生日快乐！【Velmo】");
        fsdxForm->BitBtn2->click();
        QCOMPARE(ui.texts(), QStringList{"短信发送成功！"});
        QCOMPARE(
            gateway->requests().value(0).body,
            sendBody("13800000001\r\n13800000001\r\n13800000003\r\n13800000009\r\n", "生日快乐！【Velmo】"));
    }

    // The page column is the page the window must turn to, and the focus column is the object name
    // of the box the user has to fill in.
    void sendRefusals_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::newRow("not logged in") << false << "13800000000"
                                       << "x"
                                       << "请先登录，然后再发送短信！" << 2 << "Edit1";
        QTest::newRow("no numbers") << true << " \n "
                                    << "x"
                                    << "手机号码不能为空！" << 1 << "Memo1";
        QTest::newRow("no content") << true << "13800000000"
                                    << " \n"
                                    << "短信内容不能为空！" << 1 << "Memo2";
    }
    void sendRefusals() {
        QFETCH(bool, loggedIn);
        QFETCH(QString, numbers);
        QFETCH(QString, content);
        if (loggedIn) logIn("7");
        TestUiScript ui;
        fsdxForm->prepare(1);
        fsdxForm->show();
        fsdxForm->Memo1->setPlainText(numbers);
        fsdxForm->Memo2->setPlainText(content);
        fsdxForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 1);
        QTEST(ui.lastText(), "message");
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QTEST(fsdxForm->PageControl1->currentIndex(), "page");
        // Stops the test before the next line uses the pointer, in case no widget has the focus.
        QVERIFY(fsdxForm->focusWidget());
        QTEST(fsdxForm->focusWidget()->objectName(), "focus");
        QCOMPARE(gateway->requestCount(), 0);
        // A refused send leaves the state alone: 7 from the log in, or 0 when logged out.
        QCOMPARE(CurrentSmsLoginState().syts, QString(loggedIn ? "7" : "0"));
    }

    void failedSendsKeepTheCount_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dbError");
        QTest::newRow("gateway refuses")
            << 200 << FakeGateway::replyXml("余额不足", "0") << "余额不足！" << false;
        // The text shown is the gateway's message plus "！", so a reply without a message leaves
        // the mark alone.
        QTest::newRow("no message element") << 200 << ToGbk("<r><overage>1</overage></r>") << "！" << false;
        QTest::newRow("no xml") << 200 << QByteArray("<r>") << "" << true;
        // The body reports success, but the HTTP status decides first and the send counts as
        // failed.
        QTest::newRow("server error") << 500 << FakeGateway::replyXml("操作成功", "1") << "" << true;
    }
    void failedSendsKeepTheCount() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, dbError);
        logIn("10");
        gateway->setReply(status, reply);
        TestUiScript ui;
        fsdxForm->prepare(1);
        fsdxForm->Memo1->setPlainText("13800000000");
        fsdxForm->Memo2->setPlainText("x【Velmo】");
        fsdxForm->BitBtn2->click();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].dbError, dbError);
        // The rows reported through the error dialog have an empty message column, as only the
        // kind of report is checked for them.
        if (!dbError) QTEST(ui.lastText(), "message");
        QCOMPARE(gateway->requestCount(), 1); // no count refresh after a failed send
        QCOMPARE(CurrentSmsLoginState().syts, QString("10"));
        QCOMPARE(CurrentSmsLoginState().dlzt, QString("已登录"));
    }

    void logInAndOut() {
        TestUiScript ui;
        fsdxForm->prepare(2);
        // The steps below build on each other: the refused and the broken log in need the
        // successful one before them, to show that its account and count survive.
        fsdxForm->show();
        // the boxes are checked first, the gateway is not asked
        fsdxForm->Edit1->setText("  ");
        fsdxForm->Edit2->setText("pw");
        fsdxForm->BitBtn19->click();
        QCOMPARE(ui.lastText(), QString("用户账号不能为空！"));
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        QCOMPARE(fsdxForm->focusWidget(), fsdxForm->Edit1);
        fsdxForm->Edit1->setText(" acct ");
        fsdxForm->Edit2->setText(" ");
        fsdxForm->BitBtn19->click();
        QCOMPARE(ui.lastText(), QString("用户密码不能为空！"));
        QCOMPARE(fsdxForm->focusWidget(), fsdxForm->Edit2);
        QCOMPARE(gateway->requestCount(), 0);

        // success: the trimmed account and password
        gateway->setReplyXml("操作成功", "321");
        fsdxForm->Edit2->setText(" pw ");
        fsdxForm->BitBtn19->click();
        QCOMPARE(gateway->lastRequest().body, overageBody());
        QCOMPARE(fsdxForm->Label18->text(), QString("用户登录成功"));
        QCOMPARE(fsdxForm->statusPanel(0), QString("  登录状态：已登录"));
        QCOMPARE(fsdxForm->statusPanel(1), QString("  用户帐号：acct"));
        QCOMPARE(fsdxForm->statusPanel(2), QString("  剩余条数：321条"));
        QCOMPARE(mainForm->yhmm, QString("pw"));

        // a refused log in keeps the earlier one
        gateway->setReplyXml("密码错误", "0");
        fsdxForm->Edit1->setText("other");
        fsdxForm->BitBtn19->click();
        QCOMPARE(fsdxForm->Label18->text(), QString("密码错误！"));
        QCOMPARE(CurrentSmsLoginState().yhzh, QString("acct"));
        QCOMPARE(CurrentSmsLoginState().syts, QString("321"));
        QCOMPARE(fsdxForm->statusPanel(1), QString("  用户帐号：acct"));

        // a reply that is no document: the error report, nothing changed
        gateway->setReply(200, "error");
        fsdxForm->BitBtn19->click();
        QVERIFY(ui.messages.last().dbError);
        // The label still has the text of the refused attempt, as the broken reply doesn't reach
        // the step that sets it.
        QCOMPARE(fsdxForm->Label18->text(), QString("密码错误！"));
        QCOMPARE(CurrentSmsLoginState().dlzt, QString("已登录"));
        QCOMPARE(CurrentSmsLoginState().yhzh, QString("acct"));

        // Logging out is local: it clears the state, the boxes and the kept password without a
        // request to the gateway.
        const int requests = gateway->requestCount();
        fsdxForm->BitBtn20->click();
        QCOMPARE(gateway->requestCount(), requests);
        QCOMPARE(fsdxForm->Label18->text(), QString("用户已注销"));
        QVERIFY(fsdxForm->Edit1->text().isEmpty() && fsdxForm->Edit2->text().isEmpty());
        QCOMPARE(fsdxForm->statusPanel(0), QString("  登录状态：未登录"));
        QCOMPARE(fsdxForm->statusPanel(1), QString("  用户帐号："));
        QCOMPARE(fsdxForm->statusPanel(2), QString("  剩余条数：0条"));
        QVERIFY(!CurrentSmsLoginState().loggedIn() && mainForm->yhmm.isEmpty());
    }

    void saveSwitches() {
        TestUiScript ui;
        fsdxForm->prepare(2);
        fsdxForm->CheckBox1->setChecked(true);
        // Ticking a box changes neither the main window nor the table; both follow when the save
        // button is pressed.
        QVERIFY(!mainForm->xfdx);
        QCOMPARE(db->scalar("select [消费短信] from [短信设置]").toInt(), 0);
        fsdxForm->CheckBox2->setChecked(true);
        fsdxForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{"短信设置保存成功！"});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        // Saving must leave a single settings row, since the values are read back without a
        // condition.
        QCOMPARE(db->scalar("select count(*) from [短信设置]").toInt(), 1);
        QCOMPARE(db->scalar("select [消费短信] from [短信设置]").toInt(), 1);
        QCOMPARE(db->scalar("select [充值短信] from [短信设置]").toInt(), 1);
        QVERIFY(mainForm->xfdx && mainForm->czdx);
        fsdxForm->CheckBox1->setChecked(false);
        fsdxForm->BitBtn1->click();
        QCOMPARE(db->scalar("select [消费短信] from [短信设置]").toInt(), 0);
        QVERIFY(!mainForm->xfdx && mainForm->czdx);
    }

    void closingKeepsTheSignature_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("trimmed") << " 新店 "
                                 << "新店";
        QTest::newRow("empty") << ""
                               << "";
        // A comma can separate list items and a semicolon can start a comment in ini files, so the
        // value has to come back from the file whole.
        QTest::newRow("commas and semicolons") << "A,B;C"
                                               << "A,B;C";
    }
    void closingKeepsTheSignature() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestUiScript ui;
        fsdxForm->prepare(0);
        // A search is run first so that a filter is really set when the window closes; otherwise
        // the check that it was removed would prove nothing.
        fsdxForm->Edit4->setText("李");
        fsdxForm->BitBtn3->click();
        fsdxForm->Edit3->setText(typed);
        fsdxForm->reject();
        // The default "missing" tells a signature that was written empty from one that was not
        // written.
        QCOMPARE(IniFile(programIniPath()).readString("norvi", "sign", "missing"), kept);
        QCOMPARE(mainForm->dxqm, kept);
        QVERIFY(!members()->isActive());
        QVERIFY(!members()->filtered() && members()->filter().isEmpty());
        // the next opening starts the text with the new signature
        fsdxForm->prepare(2);
        QCOMPARE(fsdxForm->Memo2->toPlainText(), "【" + kept + "】");
        QVERIFY(ui.messages.isEmpty());
    }
};

// Makes the application object and runs the private slots in the order they are declared. The moc
// output comes after the class, since a class with Q_OBJECT in a .cpp file must be fully declared
// before it.
QTEST_MAIN(TestFsdx)
#include "tst_fsdx.moc"
