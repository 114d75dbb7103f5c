/*
 * Drives the member list window and its dialogs through their buttons and boxes, then checks the
 * database rows, the messages shown and the keyboard focus. Before each test, and before each data
 * row, init builds a new database with two levels and the members 1001 and 2001, and fixes the
 * clock. A test usually moves the list to a member with openOn, and the dialog it opens works on
 * that current row. Where a button runs a dialog modally, the test registers its steps in a
 * TestUiScript before the click; elsewhere it prepares the dialog directly and presses its buttons
 * itself. Refused input is checked by comparing a dump of the whole database before and after.
 */
#include "core/main.h"
#include "tests/members/memberfixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QImage>
#include <QtTest>

using namespace memberfixture;

// Member records and cards: the member editor, the photo, the card password change and the card
// replacement.
class TestCards : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Shared by the tests and deleted with the test object; picture() writes its file again on
    // each call, so a test may remove it.
    QTemporaryDir dir;

    // Reloads the list and makes the given member the current row, which the dialogs then take as
    // their subject. It returns void because QVERIFY leaves the function with a plain return on
    // failure.
    void openOn(const QString &number) {
        hyglForm->prepare();
        QVERIFY(norviDMForm->ADODS_hyxx->locate("会员编号", number));
    }
    // Asks the window for its own focus child instead of asking the application, so the answer
    // doesn't depend on the window being the active one. The result is empty when nothing inside
    // has had the focus.
    static QString focusIn(QWidget *w) {
        QWidget *f = w->focusWidget();
        return f ? f->objectName() : QString();
    }
    // Writes a plain picture and returns its path. The size of 120 by 160 matters: photo() expects
    // the enlargement window to take exactly that size.
    QString picture() {
        const QString path = dir.filePath("face.png");
        QImage img(120, 160, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(path);
        return path;
    }

private Q_SLOTS:
    // The values here are the ones the tests count on: 金卡 starts with 100 points and 银卡 with 50,
    // while 1001 holds a balance of 80, 320 points and the password 8642. Member 2001 has no
    // password. The 320 differs from both level values, so a test can tell stored points from a
    // level's starting points.
    void init() {
        db = std::make_unique<TestDatabase>();
        makeForms();
        // Dates derived from today become constants: the registration date is 2024-03-15 and the
        // proposed expiry, a year on, is 2025-03-15.
        clock_control::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        LoginForm->czry = "超级用户";
        addLevel(*db, "金卡", 100);
        addLevel(*db, "银卡", 50);
        addMember(*db, card("1001", "李四", kStoredValueCard, 80, 320, "8642"));
        addMember(*db, card("2001", "赵六", kDiscountCard, 0, 10));
    }
    // Runs after failed tests too, so windows, database and clock are put back whatever state the
    // test stopped in.
    void cleanup() {
        hyglForm->reject();
        // The refusal tests show their dialogs without a modal loop and leave them open, so they
        // are hidden here before the next test. The casts give the braced list a single element
        // type, without which the loop wouldn't compile.
        for (QDialog *d : {static_cast<QDialog *>(hyxxForm), static_cast<QDialog *>(xgmmForm),
                           static_cast<QDialog *>(hyhkForm)})
            d->hide();
        db.reset();
        clock_control::release();
    }

    // ---- the member editor

    void addOpensEmpty() {
        TestUiScript ui;
        hyglForm->prepare();
        // The checks must be registered before the click, because the dialog is opened and dealt
        // with inside the click itself.
        ui.onModal["hyxxForm"] = modal(
            [&] {
                QVERIFY(hyxxForm->tjbz);
                QVERIFY(hyxxForm->Edit1->isEnabled() && hyxxForm->ComboBox3->isEnabled());
                // The discount card is the default type, and the disabled boxes checked below
                // follow from it: no password is asked for, and the stored-value option CheckBox3
                // doesn't apply.
                QCOMPARE(hyxxForm->ComboBox3->currentText(), QString("折扣卡"));
                QCOMPARE(hyxxForm->ComboBox1->currentText(), QString("男"));
                QCOMPARE(hyxxForm->ComboBox2->currentText(), QString("可用"));
                QCOMPARE(hyxxForm->ComboBox4->currentText(), QString("金卡"));
                // The starting points of the preselected level 金卡, as set in init.
                QCOMPARE(hyxxForm->Edit4->text(), QString("100"));
                QCOMPARE(hyxxForm->DateEdit1->text(), QString("1980-01-01"));
                // One year after the fixed date. The box stays disabled while the member is
                // permanent, but its date is still saved, as addDiscountCardWithoutPassword shows.
                QCOMPARE(hyxxForm->DateEdit2->text(), QString("2025-03-15"));
                QVERIFY(!hyxxForm->Edit5->isEnabled() && !hyxxForm->Edit6->isEnabled());
                QVERIFY(!hyxxForm->DateEdit2->isEnabled());
                QVERIFY(!hyxxForm->CheckBox3->isEnabled());
                QVERIFY(hyxxForm->CheckBox1->isEnabled() && !hyxxForm->CheckBox1->isChecked());
            },
            QDialog::Rejected);
        hyglForm->SpeedButton1->click();
        QCOMPARE(ui.modals, QStringList{"hyxxForm"});
    }

    // Fills in the boxes without running the dialog modally, so the outcome is read from result()
    // after the save button. Several texts are typed with blanks around them, and the stored row
    // must hold them trimmed: " 3001 " becomes 3001.
    void addStoredValueMember() {
        TestUiScript ui;
        hyglForm->prepare();
        hyxxForm->prepareAdd();
        hyxxForm->Edit1->setText(" 3001 ");
        hyxxForm->Edit2->setText(" 孙七 ");
        hyxxForm->ComboBox1->setCurrentIndex(1);
        hyxxForm->DateEdit1->setDate(QDate(1992, 7, 9));
        hyxxForm->Edit3->setText(" 13911112222 ");
        // Has to come before the password and discount entries, since choosing this type is what
        // enables their boxes.
        hyxxForm->ComboBox3->setCurrentText("储值卡");
        // a stored-value card asks for a password
        QVERIFY(hyxxForm->CheckBox1->isChecked());
        QVERIFY(hyxxForm->Edit5->isEnabled() && hyxxForm->CheckBox3->isEnabled());
        hyxxForm->ComboBox4->setCurrentText("银卡");
        // Choosing the level replaced the 100 points of 金卡 with the 50 of 银卡.
        QCOMPARE(hyxxForm->Edit4->text(), QString("50"));
        hyxxForm->Edit5->setText("1357");
        // The leading blank is deliberate input: both entries are trimmed before they are
        // compared, so this still agrees with 1357.
        hyxxForm->Edit6->setText(" 1357");
        // A ticked box means limited validity, the opposite of the column [永久会员], which is
        // therefore expected as False below.
        hyxxForm->CheckBox2->setChecked(true);
        QVERIFY(hyxxForm->DateEdit2->isEnabled());
        hyxxForm->DateEdit2->setDate(QDate(2026, 1, 31));
        hyxxForm->CheckBox3->setChecked(true);
        hyxxForm->CheckBox4->setChecked(true);
        hyxxForm->Memo1->setPlainText(" 常客 ");
        hyxxForm->BitBtn3->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(hyxxForm->result(), int(QDialog::Accepted));
        // The birthday is stored twice, as a full date and as month and day: 1992-07-09 also gives
        // 07-09. The balance and the total spent of a new member start at 0, whatever the card
        // type.
        QCOMPARE(
            rows(*db, "select [会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
                      "[当前积分],[消费积分],[累计消费金额],[生日],[生日格式],[电话],[登记日期],[当前状态],"
                      "[永久会员],[有效日期],[备注],[照片] from [会员信息] where [会员编号]='3001'"),
            QStringList{"3001|孙七|女|储值卡|0|True|银卡|50|True|0|1992-07-09 00:00:00|07-09|13911112222|"
                        "2024-03-15 00:00:00|可用|False|2026-01-31 00:00:00|常客|"});
        // The password is stored as a hash, so the test checks its prefix and then lets
        // CardPasswordMatches decide, instead of comparing it with the typed text.
        const QString stored = memberValue(*db, "3001", "密码").toString();
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(CardPasswordMatches("1357", stored));
        // the list is open again on the new member
        QCOMPARE(norviDMForm->ADODS_hyxx->fieldByName("会员编号").asString(), QString("3001"));
        // Reopening the list must not bring the password column back into view.
        QVERIFY(!hyglForm->DBGrid1->column(hyglForm->DBGrid1->columnIndex("密码")).visible);
    }

    // Only the number is typed, so the row shows what the defaults save: an unticked password box
    // gives an empty password, and the default birthday 1980-01-01 gives 01-01.
    void addDiscountCardWithoutPassword() {
        TestUiScript ui;
        hyglForm->prepare();
        hyxxForm->prepareAdd();
        hyxxForm->Edit1->setText("3002");
        hyxxForm->BitBtn3->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(memberValue(*db, "3002", "密码").toString(), QString(""));
        QCOMPARE(memberValue(*db, "3002", "会员卡类型").toString(), QString("折扣卡"));
        QCOMPARE(memberValue(*db, "3002", "永久会员").toInt(), 1);
        // a permanent member still carries the date shown in the box
        QCOMPARE(memberValue(*db, "3002", "有效日期").toString(), QString("2025-03-15 00:00:00"));
        QCOMPARE(memberValue(*db, "3002", "生日格式").toString(), QString("01-01"));
    }

    // Each row names the input, the one message expected, its icon and the box that must receive
    // the focus. The password entries are left blank except where they are the subject, and two
    // blank entries count as equal.
    void addRefusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        // Blanks alone count as no number, because the entry is trimmed first. This is the one row
        // with the error icon; the others are warnings.
        QTest::newRow("no number") << "  "
                                   << ""
                                   << ""
                                   << "会员编号不能为空！" << int(MsgIcon::Error) << "Edit1";
        QTest::newRow("the walk-in marker") << "*"
                                            << ""
                                            << ""
                                            << "该会员编号不能使用！" << int(MsgIcon::Warning) << "Edit1";
        QTest::newRow("the walk-in text") << "普通宾客"
                                          << ""
                                          << ""
                                          << "该会员编号不能使用！" << int(MsgIcon::Warning) << "Edit1";
        QTest::newRow("the no-row key") << "XXXYYYZZZ"
                                        << ""
                                        << ""
                                        << "该会员编号不能使用！" << int(MsgIcon::Warning) << "Edit1";
        // The number 3003 is free, so the differing passwords are the only reason left to refuse.
        QTest::newRow("passwords differ")
            << "3003"
            << "12"
            << "13"
            << "两次输入的密码不一致，请重新输入！" << int(MsgIcon::Warning) << "Edit5";
        // The blanks around 1001 must not let a duplicate through: the trimmed number is the one
        // compared with the stored members.
        QTest::newRow("number taken") << " 1001 "
                                      << ""
                                      << ""
                                      << "该会员编号已存在！" << int(MsgIcon::Warning) << "Edit1";
    }
    void addRefusals() {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        TestUiScript ui;
        hyxxForm->prepareAdd();
        // Shown without exec(), so the test keeps control and can look at the focus and the boxes
        // after the refusal.
        hyxxForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(hyxxForm));
        // Clears the result, so that an Accepted from an earlier save can't pass for one made
        // here. Still 0 at the end, it shows the refusal didn't accept the dialog.
        hyxxForm->setResult(0);
        hyxxForm->Edit1->setText(number);
        // The default card type leaves the password boxes disabled. Ticking this enables them, and
        // Edit5 can only take the focus while it is enabled.
        hyxxForm->CheckBox1->setChecked(true);
        hyxxForm->Edit5->setText(password);
        hyxxForm->Edit6->setText(confirmation);
        // Taken just before the click, so any write made by the refused save, in whatever table,
        // shows up as a difference.
        const QString before = DatabaseDump(db->connection());
        hyxxForm->BitBtn3->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(int(ui.lastIcon()), icon);
        QCOMPARE(focusIn(hyxxForm), focus);
        QCOMPARE(DatabaseDump(db->connection()), before);
        QCOMPARE(hyxxForm->result(), 0);
        // After a mismatch both entries are emptied, so the user types the pair again and not just
        // one half.
        if (focus == "Edit5") QVERIFY(hyxxForm->Edit5->text().isEmpty() && hyxxForm->Edit6->text().isEmpty());
    }

    void changeLoadsTheMemberWithoutReacting() {
        // The stored values are set apart from what the dialog would show by default. With 银卡 and
        // 320 points, a load that set off the level's change reaction would show 50 instead of
        // 320.
        db->exec("update [会员信息] set [永久会员]=0, [储值卡打折]=1, [会员等级]='银卡', [照片]=:p where "
                 "[会员编号]='1001'",
                 {{"p", picture()}});
        TestUiScript ui;
        openOn("1001");
        ui.onModal["hyxxForm"] = modal(
            [&] {
                QVERIFY(!hyxxForm->tjbz);
                QCOMPARE(hyxxForm->Edit1->text(), QString("1001"));
                // Number and card type are fixed once the member exists; the number changes only
                // through the card replacement.
                QVERIFY(!hyxxForm->Edit1->isEnabled() && !hyxxForm->ComboBox3->isEnabled());
                QCOMPARE(hyxxForm->ComboBox3->currentText(), QString("储值卡"));
                QCOMPARE(hyxxForm->ComboBox4->currentText(), QString("银卡"));
                // the stored points, not the level's initial points: loading is no level change
                QCOMPARE(hyxxForm->Edit4->text(), QString("320"));
                // the stored password never comes back into the boxes
                QVERIFY(hyxxForm->Edit5->text().isEmpty() && hyxxForm->Edit6->text().isEmpty());
                QVERIFY(!hyxxForm->CheckBox1->isEnabled() && !hyxxForm->Edit5->isEnabled());
                // [永久会员] is 0 here, so the limited-validity box is ticked and its date can be
                // edited.
                QVERIFY(hyxxForm->CheckBox2->isChecked() && hyxxForm->DateEdit2->isEnabled());
                QCOMPARE(hyxxForm->DateEdit2->text(), QString("2025-01-01"));
                QVERIFY(hyxxForm->CheckBox3->isChecked() && hyxxForm->CheckBox3->isEnabled());
                QVERIFY(!hyxxForm->Image1->pixmap().isNull());
            },
            QDialog::Rejected);
        hyglForm->SpeedButton2->click();
        QCOMPARE(ui.modals, QStringList{"hyxxForm"});
        // a double click on the list is the same command
        Q_EMIT hyglForm->DBGrid1->dblClick();
        QCOMPARE(ui.modals.size(), 2);
    }

    void changeKeepsBalancePasswordAndNumber() {
        TestUiScript ui;
        openOn("1001");
        // Read before the save so that the stored text itself can be compared afterwards. The
        // password boxes are empty when a member is changed, and saving must not take that for a
        // new, empty password.
        const QString password = memberValue(*db, "1001", "密码").toString();
        hyxxForm->prepareChange(norviDMForm->ADODS_hyxx);
        hyxxForm->Edit2->setText("李四四");
        // a level change resets the points to that level's
        hyxxForm->ComboBox4->setCurrentText("银卡");
        QCOMPARE(hyxxForm->Edit4->text(), QString("50"));
        hyxxForm->ComboBox2->setCurrentText("停用");
        hyxxForm->CheckBox2->setChecked(false);
        QVERIFY(!hyxxForm->DateEdit2->isEnabled());
        hyxxForm->BitBtn3->click();
        QVERIFY(ui.messages.isEmpty());
        // Balance 80 and the registration date come through unchanged, while the points go from
        // 320 to the 50 of the new level and the limited validity is lifted.
        QCOMPARE(
            rows(*db,
                 "select [会员编号],[会员姓名],[会员卡类型],[储值卡余额],[会员等级],[当前积分],[当前状态],"
                 "[永久会员],[登记日期] from [会员信息] where [会员编号]='1001'"),
            QStringList{"1001|李四四|储值卡|80|银卡|50|停用|True|2024-01-01 00:00:00"});
        QCOMPARE(memberValue(*db, "1001", "密码").toString(), password);
    }

    // With no row in the list there is no member to act on, so these buttons must do nothing at
    // all: neither a message nor a dialog.
    void nothingToChangeWithAnEmptyList() {
        db->exec("delete from [会员信息]");
        TestUiScript ui;
        hyglForm->prepare();
        for (QPushButton *b :
             {hyglForm->SpeedButton2, hyglForm->SpeedButton3, hyglForm->SpeedButton4, hyglForm->SpeedButton5,
              hyglForm->SpeedButton6, hyglForm->SpeedButton7, hyglForm->SpeedButton23})
            b->click();
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(ui.modals.isEmpty());
    }

    void photo() {
        TestUiScript ui;
        // choosePhotoFile stands in for the file dialog, and an empty path means the user
        // cancelled. N1 chooses a photo, N3 enlarges it and N2 removes it; zplj holds the path
        // between these steps.
        hyxxForm->prepareAdd();
        // nothing chosen: nothing changes
        hyxxForm->choosePhotoFile = [] { return QString(); };
        hyxxForm->N1->trigger();
        QVERIFY(hyxxForm->zplj.isEmpty());
        hyxxForm->N3->trigger();
        QCOMPARE(ui.texts(), QStringList{"该会员照片不存在！"});

        const QString path = picture();
        hyxxForm->choosePhotoFile = [&] { return path; };
        hyxxForm->N1->trigger();
        QCOMPARE(hyxxForm->zplj, path);
        QVERIFY(!hyxxForm->Image1->pixmap().isNull());
        ui.onModal["photoForm"] = modal([&] {
            QCOMPARE(photoForm->size(), QSize(120, 160));
            QVERIFY(!photoForm->Image1->pixmap().isNull());
        });
        hyxxForm->N3->trigger();
        QCOMPARE(ui.modals, QStringList{"photoForm"});

        // a file moved away since: no picture, and the enlargement says so
        QFile::remove(path);
        // Forgets the earlier message, which has the same text, so the next check can only be met
        // by a new one.
        ui.clear();
        hyxxForm->N3->trigger();
        QCOMPARE(ui.texts(), QStringList{"该会员照片不存在！"});
        // Removing the photo must work even though its file is already gone, and must clear both
        // the path and the picture.
        hyxxForm->N2->trigger();
        QVERIFY(hyxxForm->zplj.isEmpty());
        QVERIFY(hyxxForm->Image1->pixmap().isNull());
    }

    // ---- the card password

    void passwordChange_data() {
        // The last column is checked in every row, refused or not: after a refusal it is the old
        // password that must still open the card.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("typedLater"); // the password that opens the card afterwards
        // The new password is typed with blanks on one side only. Both entries are trimmed, so
        // they agree and 9753 without blanks opens the card.
        QTest::newRow("changed") << "1001"
                                 << "8642"
                                 << " 9753 "
                                 << "9753" << QStringList{"密码修改成功！"} << "9753";
        // An empty new password is allowed and takes the password off the card, after which an
        // empty entry matches.
        QTest::newRow("removed") << "1001"
                                 << "8642"
                                 << ""
                                 << "" << QStringList{"密码修改成功！"} << "";
        QTest::newRow("a card without one gets one") << "2001"
                                                     << ""
                                                     << "11"
                                                     << "11" << QStringList{"密码修改成功！"} << "11";
        // One digit off, 8641 for 8642, with new entries that agree, so the old password alone
        // causes the refusal.
        QTest::newRow("wrong old password")
            << "1001"
            << "8641"
            << "1"
            << "1" << QStringList{"您输入的旧密码不正确，请重新输入！"} << "8642";
        QTest::newRow("new ones differ")
            << "1001"
            << "8642"
            << "1"
            << "2" << QStringList{"两次输入的密码不一致，请重新输入！"} << "8642";
    }
    void passwordChange() {
        QFETCH(QString, member);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, again);
        QFETCH(QStringList, messages);
        QFETCH(QString, typedLater);
        TestUiScript ui;
        openOn(member);
        // The steps run while the dialog is open. The member number is shown but locked, so the
        // change always applies to the row selected in the list.
        ui.onModal["xgmmForm"] = modal([&] {
            QCOMPARE(xgmmForm->Edit1->text(), member);
            QVERIFY(!xgmmForm->Edit1->isEnabled());
            xgmmForm->Edit2->setText(old);
            xgmmForm->Edit3->setText(fresh);
            xgmmForm->Edit4->setText(again);
            xgmmForm->BitBtn1->click();
        });
        hyglForm->SpeedButton7->click();
        QCOMPARE(ui.texts(), messages);
        QVERIFY(CardPasswordMatches(typedLater, memberValue(*db, member, "密码").toString()));
    }

    // ---- the card replacement

    void replaceCard() {
        // One row goes into each table that refers to the member by number, so the replacement has
        // something to move everywhere.
        db->exec("insert into [会员充值] values ('1001','李四','2024-03-01 10:00:00',50,50,'超级用户')");
        db->exec("insert into [会员转帐] values ('1001','李四','转出',-5,'2024-03-02 10:00:00','超级用户')");
        db->exec(
            "insert into [兑换商品记录] ([会员编号],[会员姓名],[兑换时间],[项目编码],[项目名称],[兑换数量],"
            "[兑换分数],[剩余积分]) values ('1001','李四','2024-03-03 10:00:00','A1','杯子',1,10,310)");
        // The second bill belongs to a walk-in guest, marked with *, and must keep its marker when
        // the bills of 1001 are renumbered.
        db->exec("insert into [结帐单] ([帐单号],[会员编号],[会员姓名],[结帐状态]) values "
                 "('ZD202403040001','1001','李四','已结帐'), ('ZD202403040002','*','*','已结帐')");
        TestUiScript ui;
        openOn("1001");
        ui.onModal["hyhkForm"] = modal([&] {
            QCOMPARE(hyhkForm->Label4->text(), QString("1001"));
            hyhkForm->Edit1->setText("8642");
            hyhkForm->Edit2->setText(" 1009 ");
            hyhkForm->BitBtn1->click();
        });
        hyglForm->SpeedButton23->click();
        // The confirmation question is the only text shown; a successful replacement adds no
        // message of its own.
        QCOMPARE(ui.texts(), QStringList{"确定换卡吗？"});
        // The member is renumbered, not copied: 1001 is gone, and balance, points and password are
        // found under 1009.
        QCOMPARE(count(*db, "select count(*) from [会员信息] where [会员编号]='1001'"), 0);
        QCOMPARE(memberValue(*db, "1009", "储值卡余额").toDouble(), 80.0);
        QCOMPARE(memberValue(*db, "1009", "当前积分").toInt(), 320);
        QVERIFY(CardPasswordMatches("8642", memberValue(*db, "1009", "密码").toString()));
        for (const char *t : {"会员充值", "会员转帐", "兑换商品记录"})
            QCOMPARE(count(*db, QString("select count(*) from [%1] where [会员编号]='1009'").arg(t)), 1);
        // Sorted by rowid, which follows the order of insertion, so the first entry is the
        // member's bill and the second the walk-in one.
        QCOMPARE(rows(*db, "select [会员编号] from [结帐单] order by rowid"), QStringList({"1009", "*"}));
        // The list is reloaded and stands on the member under the new number.
        QCOMPARE(norviDMForm->ADODS_hyxx->fieldByName("会员编号").asString(), QString("1009"));
    }

    void replaceRefusals_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newNo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("wrong password") << "1001"
                                        << "1111"
                                        << "1009"
                                        << "您输入的密码不正确，请重新输入！"
                                        << "Edit1";
        // An entry for a card that has no password is refused, not ignored; only an empty entry
        // fits such a card.
        QTest::newRow("a password typed for a card without one") << "2001"
                                                                 << "1"
                                                                 << "1009"
                                                                 << "您输入的密码不正确，请重新输入！"
                                                                 << "Edit1";
        QTest::newRow("no new number") << "1001"
                                       << "8642"
                                       << " "
                                       << "请输入换卡后的会员卡号！"
                                       << "Edit2";
        QTest::newRow("the walk-in marker") << "1001"
                                            << "8642"
                                            << "*"
                                            << "该会员编号不能使用！"
                                            << "Edit2";
        // Written in lower case, unlike the same key in addRefusals, so the reserved number must
        // be recognised whatever its case. Member 2001 has no password, so the empty entry passes
        // that check first.
        QTest::newRow("the no-row key") << "2001"
                                        << ""
                                        << "xxxyyyzzz"
                                        << "该会员编号不能使用！"
                                        << "Edit2";
        // 2001 is the other member from init; taking its number would merge two members' records.
        QTest::newRow("number taken") << "1001"
                                      << "8642"
                                      << "2001"
                                      << "该会员卡号已存在，请重新输入！"
                                      << "Edit2";
    }
    void replaceRefusals() {
        QFETCH(QString, member);
        QFETCH(QString, password);
        QFETCH(QString, newNo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestUiScript ui;
        openOn(member);
        // Takes no argument: the member is the row that openOn selected, so the order of these two
        // calls matters.
        OpenCardReplacement();
        hyhkForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(hyhkForm));
        hyhkForm->Edit1->setText(password);
        hyhkForm->Edit2->setText(newNo);
        // A replacement touches several tables, so the whole database is compared and not just the
        // member's row.
        const QString before = DatabaseDump(db->connection());
        hyhkForm->BitBtn1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Warning);
        QCOMPARE(focusIn(hyhkForm), focus);
        QCOMPARE(DatabaseDump(db->connection()), before);
    }

    // The member, a top-up and a bill must change number together or not at all, since a partial
    // change would leave records pointing to a number that no longer exists.
    void replaceAllOrNothing() {
        db->exec("insert into [会员充值] values ('1001','李四','2024-03-01 10:00:00',50,50,'超级用户')");
        db->exec("insert into [结帐单] ([帐单号],[会员编号],[会员姓名],[结帐状态]) values "
                 "('ZD202403040001','1001','李四','已结帐')");
        TestUiScript ui;
        openOn("1001");
        OpenCardReplacement();
        hyhkForm->Edit1->setText("8642");
        hyhkForm->Edit2->setText("1009");
        // The click is the whole operation under test. The boxes are filled in beforehand, outside
        // the lambda, so the typed entries have to survive a failed attempt.
        const AllOrNothingResult r =
            RunFailingEachStatement(db->connection(), [&] { hyhkForm->BitBtn1->click(); });
        QVERIFY2(r.ok, qPrintable(r.failure));
        QCOMPARE(r.afterCommit, 0); // nothing after the commit can fail
        QCOMPARE(hyhkForm->Edit2->text(), QString("1009"));
        // Shows that the replacement did go through in the end. Without these counts, a button
        // that wrote nothing would also leave no partial change behind.
        QCOMPARE(count(*db, "select count(*) from [会员信息] where [会员编号]='1009'"), 1);
        QCOMPARE(count(*db, "select count(*) from [会员充值] where [会员编号]='1009'"), 1);
        QCOMPARE(count(*db, "select count(*) from [结帐单] where [会员编号]='1009'"), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code is included
// after it; without that the build fails to link.
QTEST_MAIN(TestCards)
#include "tst_cards.moc"
