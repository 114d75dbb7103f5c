/*
 * Books income and expense entries by acting out the modal entry windows, then checks the stored
 * rows and the summary rebuilt from them. A test first registers a callback for a window name and
 * then clicks the button that opens that window; the callback types, presses a button and hands
 * back the dialog result. The same scheme nests one level deeper for the window that maintains
 * item types, which is opened from the entry windows. The finance window's period is December
 * throughout unless a test changes it, and today is the 22nd.
 */
#include "core/login.h"
#include "core/mypreview.h"
#include "core/norviDM.h"
#include "platform/ui/currencyedit.h"
#include "reports/cwzhgl.h"
#include "reports/fysrhzreport.h"
#include "reports/fysrmxreport.h"
#include "reports/fysz.h"
#include "reports/fyxm.h"
#include "reports/jyqkreport.h"
#include "reports/srsz.h"
#include "reports/ysyfhzreport.h"
#include "tests/reports/tst_finance_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// Booking income and expense entries from the finance window, and keeping their item types.
class TestFinanceEntries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Holds the callbacks for modal windows, the prepared answers to questions, and the messages
    // shown, which tests read back through texts().
    std::unique_ptr<TestUiScript> ui;
    TcwzhglForm *w() { return cwzhglForm; }

    // Selects by today's date, on which the prepared month has no entries, so only what a test has
    // booked comes back. Ordering by rowid gives the order of insertion.
    QStringList storedEntries() {
        Dataset q(db->connection());
        q.setSql("select [日期],[项目名称],[项目类型],[金额],[经办人],[操作员],[备注] from [费用收入] where "
                 "[日期]=:d order by rowid");
        q.setParam("d", kToday);
        q.open();
        return rowTexts(&q, {"日期", "项目名称", "项目类型", "金额", "经办人", "操作员", "备注"});
    }
    QStringList summary() { return rowTexts(norviDMForm->ADODS_fysrhz, {"项目名称", "总金额"}); }
    // A table name cannot be bound as a parameter, so it is joined into the statement; callers
    // pass one of two fixed names, 费用项目 or 收入项目.
    QStringList names(const QString &table) {
        Dataset q(db->connection());
        q.setSql("select [类型名称],[附加说明] from [" + table + "] order by rowid");
        q.open();
        return rowTexts(&q, {"类型名称", "附加说明"});
    }
    static QStringList items(QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Opens the entry window of the type, fills it as an operator would and presses 保存.
    template <class Form>
    void onEntry(Form *form, const QString &name, const QString &item, const QString &amount,
                 const QString &handler, const QString &remark, int *result = nullptr) {
        // Only registers the callback; the caller opens the window afterwards. The values are
        // captured by copy because the callback runs after this function has returned, while the
        // result pointer must refer to a variable that is still alive then.
        ui->onModal[name] = [=](QDialog *) {
            form->ComboBox1->setCurrentText(item);
            // typed key by key, so the box's own key rule applies
            form->CurrencyEdit1->selectAll();
            // Typing an empty string sends no keys, so without this the old amount would stay in
            // the box, merely selected.
            if (amount.isEmpty()) form->CurrencyEdit1->clear();
            QTest::keyClicks(form->CurrencyEdit1, amount);
            form->ComboBox2->setCurrentText(handler);
            form->Edit1->setText(remark);
            // A value that is neither Accepted nor Rejected, so that a refused save cannot be
            // mistaken for an accepted one left over from an earlier opening.
            form->setResult(-1);
            form->BitBtn2->click();
            if (result) *result = form->result();
            return form->result();
        };
    }

private Q_SLOTS:
    void initTestCase() {
        norviDMForm = new TnorviDMForm;
        db = std::make_unique<TestDatabase>();
        LoginForm = new TLoginForm;
        LoginForm->czry = "超级用户";
        fysrhzreportForm = new TfysrhzreportForm;
        fysrmxreportForm = new TfysrmxreportForm;
        jyqkreportForm = new TjyqkreportForm;
        ysyfhzreportForm = new TysyfhzreportForm;
        cwzhglForm = new TcwzhglForm;
        srszForm = new TsrszForm;
        fyszForm = new TfyszForm;
        fyxmForm = new TfyxmForm;
    }
    // The fixed time is 18:00, yet entries are expected at 00:00:00, which shows that just the
    // date is stored. 张三 is added as a second operator so that the handler can differ from the
    // current operator. The period is widened to December after FormCreate, since opening sets
    // today's date.
    void init() {
        clock_control::setFixed(QDateTime(kToday, QTime(18, 0, 0)));
        db.reset();
        db = std::make_unique<TestDatabase>();
        ui = std::make_unique<TestUiScript>();
        FinanceRows{*db}.month();
        db->exec("insert into [操作人员] ([操作人员],[操作密码]) values ('张三','x')");
        w()->FormCreate();
        w()->DateEdit1->setDate(kMonthStart);
        w()->DateEdit2->setDate(kMonthEnd);
    }
    // The type window is closed here as well, because some callbacks leave without closing it and
    // its dataset would otherwise stay open while the database goes away.
    void cleanup() {
        w()->FormClose();
        fyxmForm->FormClose();
        ui.reset();
        db.reset();
        clock_control::release();
    }

    // The entry windows list the types and the operators, first selected, amount 0, no remark.
    void entryWindowOpens() {
        // Leaves old values behind, so that the amount 0.00 and the empty remark prove a reset on
        // opening.
        fyszForm->Edit1->setText("old");
        fyszForm->CurrencyEdit1->setValue(12);
        QStringList seen;
        ui->onModal["fyszForm"] = [&](QDialog *) {
            seen << items(fyszForm->ComboBox1).join(',') << fyszForm->ComboBox1->currentText()
                 << items(fyszForm->ComboBox2).join(',') << fyszForm->ComboBox2->currentText()
                 << fyszForm->CurrencyEdit1->text() << fyszForm->Edit1->text();
            return QDialog::Rejected;
        };
        w()->SpeedButton1->click();
        QCOMPARE(seen, (QStringList{"工资,水电,杂费", "工资", "超级用户,张三", "超级用户", "0.00", ""}));
        // The entry window receives the period of the finance window, which it needs to rebuild
        // the summary after saving.
        QCOMPARE(fyszForm->qsrq, kMonthStart);
        QCOMPARE(fyszForm->zzrq, kMonthEnd);
        ui->onModal["srszForm"] = [&](QDialog *) {
            seen = QStringList{items(srszForm->ComboBox1).join(',')};
            return QDialog::Rejected;
        };
        w()->SpeedButton2->click();
        QCOMPARE(seen, QStringList{"场地租金,废品回收"});
    }

    // The sign flips for expenses only: 35.5 is stored as -35.50 and -35.5 as 35.50, while income
    // keeps its sign. The summary adds the entry to what December already holds, so 场地租金 becomes
    // 80.00 + 35.50 = 115.50 or 80.00 - 35.50 = 44.50. 杂费 has no earlier entry and shows the new
    // amount alone.
    void save_data() {
        QTest::addColumn<bool>("expense");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("summaryRow");
        QTest::newRow("expense stored negative")
            << true << "杂费"
            << "35.5"
            << "2026-12-22 00:00:00|杂费|费用|-35.50|张三|超级用户|电费补缴"
            << "杂费|-35.50";
        QTest::newRow("income stored as typed")
            << false << "场地租金"
            << "35.5"
            << "2026-12-22 00:00:00|场地租金|收入|35.50|张三|超级用户|电费补缴"
            << "场地租金|115.50";
        // a negative entry takes a booked one back
        QTest::newRow("negative expense")
            << true << "杂费"
            << "-35.5"
            << "2026-12-22 00:00:00|杂费|费用|35.50|张三|超级用户|电费补缴"
            << "杂费|35.50";
        QTest::newRow("negative income")
            << false << "场地租金"
            << "-35.5"
            << "2026-12-22 00:00:00|场地租金|收入|-35.50|张三|超级用户|电费补缴"
            << "场地租金|44.50";
    }
    // The entry is stored for today by the current operator; the summary is rebuilt for the
    // period with every type, whatever type it listed before.
    void save() {
        QFETCH(bool, expense);
        QFETCH(QString, item);
        QFETCH(QString, amount);
        // With this filter left on, a new expense would not be listed, so the save has to switch
        // back to 全部项目.
        w()->ComboBox1->setCurrentText("收入");
        int result = -1;
        if (expense) {
            // The spaces around the remark are there to be trimmed; the stored text is 电费补缴.
            onEntry(fyszForm, "fyszForm", item, amount, "张三", "  电费补缴 ", &result);
            w()->SpeedButton1->click();
        } else {
            onEntry(srszForm, "srszForm", item, amount, "张三", "  电费补缴 ", &result);
            w()->SpeedButton2->click();
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(ui->texts(), QStringList());
        QFETCH(QString, stored);
        QCOMPARE(storedEntries(), QStringList{stored});
        QCOMPARE(w()->ComboBox1->currentText(), QString("全部项目"));
        QFETCH(QString, summaryRow);
        QVERIFY2(summary().contains(summaryRow), qPrintable(summary().join(';')));
        // The month lists four names. 杂费 is a fifth, whereas 场地租金 is already among them.
        QCOMPARE(summary().size(), expense ? 5 : 4);
    }

    // A zero amount is refused; nothing is written and the window keeps what was typed.
    void zeroAmount_data() {
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        // At two decimals this amount is 0.00, so it is refused like a typed zero.
        QTest::newRow("under a cent") << "0.004";
    }
    void zeroAmount() {
        QFETCH(QString, amount);
        int result = -1;
        QString remark;
        onEntry(fyszForm, "fyszForm", "水电", amount, "张三", "备注", &result);
        // Copies the callback made by onEntry before replacing it under the same name. The new one
        // runs the copy first and then reads the remark, which shows what the window holds after
        // the refusal.
        const auto save = ui->onModal["fyszForm"];
        ui->onModal["fyszForm"] = [&, save](QDialog *d) {
            const int r = save(d);
            remark = fyszForm->Edit1->text();
            return r;
        };
        const int before = db->scalar("select count(*) from [费用收入]").toInt();
        w()->SpeedButton1->click();
        QVERIFY(result != QDialog::Accepted);
        QCOMPARE(ui->texts(), QStringList{"金额不能为零！"});
        QCOMPARE(ui->messages.first().caption, QString("提示信息"));
        QCOMPARE(ui->lastIcon(), MsgIcon::Error);
        QCOMPARE(remark, QString("备注"));
        QCOMPARE(db->scalar("select count(*) from [费用收入]").toInt(), before);
    }

    // Without any item type there is nothing to book under: refused, nothing written.
    void noItemType() {
        // The types are removed before the window opens, because it fills its list on opening.
        db->exec("delete from [收入项目]");
        int result = -1;
        onEntry(srszForm, "srszForm", "", "20", "张三", "", &result);
        w()->SpeedButton2->click();
        QVERIFY(result != QDialog::Accepted);
        QCOMPARE(ui->texts(), QStringList{"名称不能为空！"});
        QCOMPARE(ui->lastIcon(), MsgIcon::Error);
        // An amount of 20 marks this entry: the earlier 工资 booking of that size is stored as -20
        // and does not match.
        QCOMPARE(db->scalar("select count(*) from [费用收入] where [金额]=20").toInt(), 0);
    }

    // Saved while the period does not hold today: stored, not listed.
    void savedOutsidePeriod() {
        w()->DateEdit1->setDate(QDate(2026, 11, 1));
        w()->DateEdit2->setDate(QDate(2026, 11, 30));
        onEntry(fyszForm, "fyszForm", "杂费", "8", "张三", "");
        w()->SpeedButton1->click();
        QCOMPARE(storedEntries(), QStringList{"2026-12-22 00:00:00|杂费|费用|-8.00|张三|超级用户|"});
        // These are November's own sums. Neither the new 杂费 entry nor a December one appears, so
        // the rebuild respected the chosen period.
        QCOMPARE(summary(), (QStringList{"场地租金|200.00", "废品回收|-15.00"}));
    }

    // The entry and the summary that shows it land together; after each failed run the window
    // still holds what was typed.
    void saveAllOrNothing() {
        // The window is used without being opened, so its lists and the period, normally filled on
        // opening, are set by hand here.
        fyszForm->ComboBox1->clear();
        fyszForm->ComboBox1->addItems({"工资", "水电"});
        fyszForm->ComboBox1->setCurrentText("水电");
        fyszForm->ComboBox2->clear();
        fyszForm->ComboBox2->addItems({"超级用户", "张三"});
        fyszForm->ComboBox2->setCurrentText("张三");
        fyszForm->qsrq = kMonthStart;
        fyszForm->zzrq = kMonthEnd;
        // Builds the December summary beforehand, giving a failed save something to leave
        // unchanged.
        w()->BitBtn5->click();
        const auto typed = [] {
            fyszForm->CurrencyEdit1->setText("12.30");
            fyszForm->Edit1->setText("电费");
        };
        // Called once, outside the repeated action. If a failed run cleared the boxes, the
        // comparisons at the start of the next run would notice.
        typed();
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            QCOMPARE(fyszForm->CurrencyEdit1->text(), QString("12.30"));
            QCOMPARE(fyszForm->ComboBox1->currentText(), QString("水电"));
            QCOMPARE(fyszForm->Edit1->text(), QString("电费"));
            fyszForm->BitBtn2->click();
        });
        // One row despite the repeated attempts, so the failed ones stored nothing. The summary
        // adds it to the month's entry: -35.50 - 12.30 = -47.80.
        QCOMPARE(storedEntries(), QStringList{"2026-12-22 00:00:00|水电|费用|-12.30|张三|超级用户|电费"});
        QVERIFY(summary().contains("水电|-47.80"));
    }

    // An empty message marks a case that must be accepted; the stored column lists the whole table
    // afterwards, so refused cases show it unchanged.
    void addItemType_data() {
        QTest::addColumn<bool>("expense");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("expense, trimmed")
            << true << "  房租 "
            << " 每月 "
            << "" << QStringList{"工资|员工工资", "水电|", "杂费|", "房租|每月"};
        QTest::newRow("income, trimmed") << false << " 押金没收 "
                                         << ""
                                         << "" << QStringList{"场地租金|外租", "废品回收|", "押金没收|"};
        QTest::newRow("empty name") << true << "   "
                                    << "x"
                                    << "类型名称不能为空！" << QStringList{"工资|员工工资", "水电|", "杂费|"};
        // The name is trimmed before the check, so " 水电 " collides with the existing 水电.
        QTest::newRow("duplicate of the trimmed name")
            << true << " 水电 "
            << ""
            << "该类型名称已存在！" << QStringList{"工资|员工工资", "水电|", "杂费|"};
        // Names are unique within one list only, so 工资 may be an income type although it is
        // already an expense type.
        QTest::newRow("same name in the other list")
            << false << "工资"
            << ""
            << "" << QStringList{"场地租金|外租", "废品回收|", "工资|"};
    }
    void addItemType() {
        QFETCH(bool, expense);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QStringList boxesAfter;
        ui->onModal["fyxmForm"] = [&](QDialog *) {
            fyxmForm->Edit1->setText(name);
            fyxmForm->Edit2->setText(description);
            // Adds the type; the boxes are read right after, before the window is left, because a
            // successful add clears them for the next name.
            fyxmForm->SpeedButton1->click();
            boxesAfter << fyxmForm->Edit1->text() << fyxmForm->Edit2->text();
            fyxmForm->SpeedButton3->click();
            return fyxmForm->result();
        };
        (expense ? fyszForm->SpeedButton1 : srszForm->SpeedButton1)->click();
        // The type window is told which list it maintains: 1 for expenses, 2 for income.
        QCOMPARE(fyxmForm->lxms, expense ? 1 : 2);
        QCOMPARE(ui->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(ui->lastIcon(), MsgIcon::Error);
        QTEST(names(expense ? "费用项目" : "收入项目"), "stored");
        if (message.isEmpty()) QCOMPARE(boxesAfter, (QStringList{"", ""}));
        // 退出 lists the types in the entry window at once
        QFETCH(QStringList, stored);
        QStringList listed;
        // Cuts "房租|每月" down to 房租, the part the entry window's box displays.
        for (const QString &s : stored)
            listed << s.section('|', 0, 0);
        QCOMPARE(items((expense ? fyszForm->ComboBox1 : srszForm->ComboBox1)), listed);
    }

    // The close box lists a new type only from the next opening of the entry window.
    void closeBoxKeepsList() {
        fyszForm->ComboBox1->clear();
        fyszForm->ComboBox1->addItems({"工资", "水电", "杂费"});
        ui->onModal["fyxmForm"] = [&](QDialog *) {
            fyxmForm->Edit1->setText("房租");
            fyxmForm->SpeedButton1->click();
            // Leaves by closing the window instead of pressing 退出. The type is already stored, but
            // the entry window's box is not refilled.
            fyxmForm->close();
            return int(QDialog::Rejected);
        };
        fyszForm->SpeedButton1->click();
        QCOMPARE(items(fyszForm->ComboBox1), (QStringList{"工资", "水电", "杂费"}));
        // Closing this way still has to close the dataset of types.
        QVERIFY(!norviDMForm->ADODS_fyxm->isActive());
        ui->onModal["fyszForm"] = [](QDialog *) { return int(QDialog::Rejected); };
        // Opening the entry window reads the types again, and 房租 appears at the end.
        w()->SpeedButton1->click();
        QCOMPARE(items(fyszForm->ComboBox1), (QStringList{"工资", "水电", "杂费", "房租"}));
    }

    void deleteItemType_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("OK deletes") << true << QStringList{"工资|员工工资", "杂费|"};
        QTest::newRow("Cancel keeps") << false << QStringList{"工资|员工工资", "水电|", "杂费|"};
    }
    // Deleting a type leaves the entries that use it.
    void deleteItemType() {
        QFETCH(bool, answer);
        // The prepared reply to the confirmation question: true stands for OK, false for Cancel.
        ui->answers = {answer};
        // Checked after the click, because QVERIFY returns without a value and cannot be used
        // inside a callback that returns a result.
        bool found = false;
        ui->onModal["fyxmForm"] = [&](QDialog *) {
            // The delete button acts on the current row, so the row has to be chosen first.
            found = norviDMForm->ADODS_fyxm->locate("类型名称", "水电");
            fyxmForm->SpeedButton2->click();
            fyxmForm->SpeedButton3->click();
            return fyxmForm->result();
        };
        fyszForm->SpeedButton1->click();
        QVERIFY(found);
        QCOMPARE(ui->texts(), QStringList{"是否要删除该类型信息？"});
        QVERIFY(ui->messages.first().question);
        QTEST(names("费用项目"), "stored");
        QCOMPARE(db->scalar("select count(*) from [费用收入] where [项目名称]='水电'").toInt(), 1);
    }

    // Delete on an empty list, or before any opening, does nothing.
    void deleteWithoutRows() {
        // With no row to delete, even the confirmation question must not appear, which is why the
        // list of shown texts has to be empty.
        db->exec("delete from [收入项目]");
        ui->onModal["fyxmForm"] = [&](QDialog *) {
            fyxmForm->SpeedButton2->click();
            return int(QDialog::Rejected);
        };
        srszForm->SpeedButton1->click();
        QCOMPARE(ui->texts(), QStringList());
    }
};

QTEST_MAIN(TestFinanceEntries)
#include "tst_finance_entries.moc"
