/*
 * Drives the supplier window through its own controls and checks the outcome in the database and
 * in the two datasets behind its grids. The forms are made once for the class, while the database,
 * its suppliers and its documents are built anew for each test. A test creates a TestUiScript,
 * opens the window, registers what the modal editor is to do and only then clicks the button that
 * shows it. Documents belong to a supplier by 单位名称 and not by 单位编号, which decides the results for
 * renamed suppliers, shared names and newly added ones.
 */
#include "core/norviDM.h"
#include "platform/db/faulthook.h"
#include "platform/sys/clock.h"
#include "stock/ghsxx.h"
#include "stock/ghsxxreport.h"
#include "stock/ghsxxs.h"
#include "stock/stockquery.h"
#include "tests/stock/stockquery_fixture.h"
#include "tests/support/allornothing.h"
#include "tests/support/uiscript.h"

#include <QtTest>
#include <memory>

// The supplier window: its list and dealings, the editor's checks and rows, deleting a supplier
// with its purchases and returns, and the list report.
class TestSuppliers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Built on *db, so init has to create the database first.
    std::unique_ptr<StockRows> rows;

    // The window works on these same datasets of the global data module, so a test sees its rows
    // and its current row directly.
    Dataset *suppliers() { return norviDMForm->ADODS_ghs; }
    Dataset *dealings() { return norviDMForm->ADOQ_djhzxx; }
    void supplier(const QString &code, const QString &name) {
        db->exec("insert into [供货商] ([单位编号],[单位名称],[联系人],[联系电话],[联系地址],[备注]) "
                 "values (:a,:b,'王五','123','路1号','')",
                 {{"a", code}, {"b", name}});
    }
    // Moving the dataset's cursor selects the supplier for the window's buttons and brings up its
    // dealings. A failed QVERIFY here returns from this helper only: the failure is recorded, but
    // the calling test runs on.
    void select(const QString &code) { QVERIFY(suppliers()->locate("单位编号", code)); }
    // The editor shown modally does what `f` does, then its 确定 is pressed.
    void onEditor(TestUiScript &ui, std::function<void()> f) {
        // Must be registered before the click that opens the editor. f is copied into the handler
        // because it runs later, and result() hands the outcome of 确定 back as that of the modal
        // run.
        ui.onModal["ghsxxsForm"] = [f](QDialog *) {
            f();
            ghsxxsForm->BitBtn1->click();
            return ghsxxsForm->result();
        };
    }

private Q_SLOTS:
    void initTestCase() {
        // These globals live through all the tests, so form state can carry over from one test to
        // the next; only the database is renewed.
        norviDMForm = new TnorviDMForm;
        ghsxxsForm = new TghsxxsForm;
        ghsxxForm = new TghsxxForm;
        ghsxxreportForm = new TghsxxreportForm;
    }
    void init() {
        clock_control::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        db = std::make_unique<TestDatabase>();
        rows = std::make_unique<StockRows>(StockRows{*db});
        // A fresh database already holds supplier 000 普通供货商, so with these two the list has three
        // rows, the count that later checks start from.
        supplier("010", "鲜果行");
        supplier("020", "乳业公司");
        // The 10 is the 当前库存 that the deletion test reads back to show that stock was not moved.
        rows->goods("G1", "橙汁", 10, 2);
        rows->header("JH202603100001", QDate(2026, 3, 10), "进货", "鲜果行", 100, 30, 0, 0,
                     QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        rows->line("JH202603100001", "进货", "G1", "橙汁", 10, 10, QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                   "鲜果行");
        // Entered at 9:30, after the purchase at 9:00, so that newest-first order puts the return
        // above it.
        rows->header("TH202603100001", QDate(2026, 3, 10), "退货", "鲜果行", 0, 0, 20, 0,
                     QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        rows->line("TH202603100001", "退货", "G1", "橙汁", 2, 10, QDateTime(QDate(2026, 3, 10), QTime(9, 30)),
                   "鲜果行");
        rows->header("JH202603100002", QDate(2026, 3, 10), "进货", "乳业公司", 50, 50);
        rows->line("JH202603100002", "进货", "G1", "橙汁", 5, 10, QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                   "乳业公司");
    }
    void cleanup() {
        // The window is closed while its database still exists.
        ghsxxForm->reject();
        db.reset();
        clock_control::release();
    }

    void opensWithTheFirstSuppliersDealings() {
        TestUiScript ui;
        OpenSupplierWindow();
        // The call returns although the window is modal: the script records it by name, and the
        // test goes on working with the form.
        QCOMPARE(ui.modals, QStringList{"ghsxxForm"});
        QCOMPARE(columnTexts(suppliers(), "单位编号"), QStringList({"000", "010", "020"}));
        QCOMPARE(ghsxxForm->DBGrid1->columnByField("单位名称").width, 120);
        QCOMPARE(ghsxxForm->DBGrid2->columnByField("登记时间").width, 120);
        QVERIFY(dealings()->isActive());
        QCOMPARE(dealings()->recordCount(), 0); // 普通供货商 has none

        // the dealings follow the current supplier, by keyboard too, newest entry first
        ghsxxForm->DBGrid1->setFocus();
        // The key goes to the grid, not the dataset, so this also proves that a move made in the
        // grid reloads the dealings: from 000 to 010, then to 020.
        QTest::keyClick(ghsxxForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(suppliers()->fieldByName("单位编号").asString(), QString("010"));
        QCOMPARE(columnTexts(dealings(), "单号"), QStringList({"TH202603100001", "JH202603100001"}));
        QTest::keyClick(ghsxxForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(columnTexts(dealings(), "单号"), QStringList({"JH202603100002"}));
    }

    void searchIsLiteralAndAnEmptyResultKeepsTheColumns_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // The blanks are trimmed and the rest matches part of a code: "02" is found in 020 but not
        // in 010.
        QTest::newRow("by code") << " 02 " << QStringList{"020"};
        QTest::newRow("by name") << "果" << QStringList{"010"};
        // Taken as a wildcard it would list every supplier, so an empty result proves the literal
        // match.
        QTest::newRow("wildcard is literal") << "*" << QStringList{};
        // The quote must neither break the query nor raise a message, only find nothing.
        QTest::newRow("quote is literal") << "鲜'果" << QStringList{};
        QTest::newRow("empty shows all") << "  " << QStringList{"000", "010", "020"};
    }
    void searchIsLiteralAndAnEmptyResultKeepsTheColumns() {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestUiScript ui;
        OpenSupplierWindow();
        ghsxxForm->Edit1->setText(typed);
        ghsxxForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(columnTexts(suppliers(), "单位编号"), codes);
        QVERIFY(dealings()->isActive());
        // Checked for the empty results too: the dealings query stays open with its 12 columns
        // even when there is no current supplier.
        QCOMPARE(dealings()->fieldCount(), 12);
        if (codes == QStringList{"010"}) QCOMPARE(dealings()->recordCount(), 2);
        if (codes.isEmpty()) QCOMPARE(dealings()->recordCount(), 0);
    }

    void editorRefusesBadInput_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "  "
                                 << "新公司"
                                 << "单位编号不能为空！";
        QTest::newRow("no name") << "030"
                                 << "  "
                                 << "单位名称不能为空！";
        // The blanks must be trimmed before the check for duplicates, or " 010 " would pass as a
        // new code.
        QTest::newRow("code exists") << " 010 "
                                     << "新公司"
                                     << "重复的单位编号！";
    }
    void editorRefusesBadInput() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestUiScript ui;
        OpenSupplierWindow();
        // Capturing by reference is fine here, as the handler runs during the click below, while
        // code and name still exist.
        onEditor(ui, [&] {
            ghsxxsForm->Edit1->setText(code);
            ghsxxsForm->Edit2->setText(name);
        });
        ghsxxForm->SpeedButton1->click();
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.lastIcon(), MsgIcon::Error);
        // Still 000, 010 and 020: a refused entry stores nothing.
        QCOMPARE(rows->count("select count(*) from [供货商]"), 3);
        QCOMPARE(ghsxxsForm->Edit2->text(), name); // what was typed stays
    }

    void addingStoresTrimmedValuesAndShowsTheNewSuppliersDealings() {
        TestUiScript ui;
        // This document exists before its supplier does. Adding a supplier of that name is enough
        // to make it one of the supplier's dealings.
        rows->header("JH202603100003", QDate(2026, 3, 10), "进货", "茶叶店", 80, 0);
        OpenSupplierWindow();
        onEditor(ui, [] {
            // The code can be typed only for a new supplier; when changing one, the field is
            // disabled.
            QVERIFY(ghsxxsForm->Edit1->isEnabled());
            ghsxxsForm->Edit1->setText(" 005 ");
            ghsxxsForm->Edit2->setText(" 茶叶店 ");
            ghsxxsForm->Edit3->setText(" 赵六 ");
            ghsxxsForm->Edit4->setText(" 555 ");
            ghsxxsForm->Edit5->setText(" 东街 ");
            ghsxxsForm->Memo1->setPlainText(" 每周二送货\n");
        });
        ghsxxForm->SpeedButton1->click();
        QVERIFY(ui.messages.isEmpty());
        // Joining the fields checks them in one comparison; any blank or line break left untrimmed
        // would show between the slashes.
        QCOMPARE(db->scalar("select [单位名称]||'/'||[联系人]||'/'||[联系电话]||'/'||[联系地址]||'/'||[备注] "
                            "from [供货商] where [单位编号]='005'")
                     .toString(),
                 QString("茶叶店/赵六/555/东街/每周二送货"));
        // the saved supplier is the selected one, and the dealings below are its own
        QCOMPARE(suppliers()->fieldByName("单位编号").asString(), QString("005"));
        // Code 005 sorts between 000 and 010, so neither the first nor the last row would pass as
        // the selected one by chance.
        QCOMPARE(columnTexts(dealings(), "单号"), QStringList{"JH202603100003"});
    }

    void aFailedSaveKeepsTheListAndWhatWasTyped() {
        TestUiScript ui;
        OpenSupplierWindow();
        select("020");
        onEditor(ui, [] {
            ghsxxsForm->Edit2->setText("乳品公司");
            // Armed inside the handler, just before 确定 is pressed, so that the statements which
            // open the window are not the ones to fail.
            faulthook::failAt(1); // the update
        });
        ghsxxForm->SpeedButton2->click();
        // Disarmed before the checks, which query the database themselves.
        faulthook::disarm();
        QVERIFY(ui.messages.last().dbError);
        QCOMPARE(db->scalar("select [单位名称] from [供货商] where [单位编号]='020'").toString(),
                 QString("乳业公司"));
        QCOMPARE(suppliers()->recordCount(), 3);
        QCOMPARE(suppliers()->fieldByName("单位编号").asString(), QString("020"));
        // The editor object outlives its modal run, so its text can still be read here.
        QCOMPARE(ghsxxsForm->Edit2->text(), QString("乳品公司"));
    }

    void changingKeepsTheCodeAndLeavesTheDocumentsUnderTheOldName() {
        TestUiScript ui;
        OpenSupplierWindow();
        select("010");
        onEditor(ui, [] {
            QVERIFY(!ghsxxsForm->Edit1->isEnabled());
            QCOMPARE(ghsxxsForm->Edit2->text(), QString("鲜果行"));
            ghsxxsForm->Edit2->setText("鲜果批发");
        });
        ghsxxForm->SpeedButton2->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db->scalar("select [单位名称] from [供货商] where [单位编号]='010'").toString(),
                 QString("鲜果批发"));
        QCOMPARE(suppliers()->fieldByName("单位编号").asString(), QString("010"));
        // The documents still say 鲜果行 while supplier 010 is now 鲜果批发, so the match by name finds
        // none; the next check shows that both are still stored.
        QCOMPARE(dealings()->recordCount(), 0);
        QCOMPARE(rows->count("select count(*) from [单据汇总] where [单位名称]='鲜果行'"), 2);
    }

    void theReservedSupplierCannotBeChangedOrDeleted() {
        TestUiScript ui;
        OpenSupplierWindow();
        select("000");
        ghsxxForm->SpeedButton2->click();
        ghsxxForm->SpeedButton3->click();
        // Two texts in all, so the deletion is refused without first asking for confirmation.
        QCOMPARE(ui.texts(), QStringList({"普通供货商是系统保留名称，不能被修改！",
                                          "普通供货商是系统保留名称，不能被删除！"}));
        QCOMPARE(ui.messages[0].icon, MsgIcon::Warning);
        QCOMPARE(ui.messages[1].icon, MsgIcon::Warning);
        QCOMPARE(ui.modals, QStringList{"ghsxxForm"}); // no editor
        QCOMPARE(rows->count("select count(*) from [供货商]"), 3);
    }

    void deletingRemovesThePurchasesAndReturnsOnly() {
        TestUiScript ui;
        // a supplier that happens to carry the name of the internal documents
        supplier("030", "本单位");
        // The transfer and the purchase below carry the same 单位名称; only the document type tells
        // which of them goes with the supplier.
        rows->header("DB202603100001", QDate(2026, 3, 10), "调拨", "本单位");
        rows->line("DB202603100001", "调拨", "G1", "橙汁", 3, 2, QDateTime(QDate(2026, 3, 10), QTime(11, 0)),
                   "本单位");
        rows->header("JH202603100009", QDate(2026, 3, 10), "进货", "本单位", 9, 0);
        rows->line("JH202603100009", "进货", "G1", "橙汁", 1, 9, QDateTime(QDate(2026, 3, 10), QTime(11, 0)),
                   "本单位");
        OpenSupplierWindow();
        select("030");
        QCOMPARE(dealings()->recordCount(), 2);

        // Holds one answer, used up by the first click, which must therefore delete nothing. The
        // second click finds no answer left and is taken as confirmed.
        ui.answers = {false};
        ghsxxForm->SpeedButton3->click();
        QCOMPARE(ui.lastText(), QString("删除该供货商其往来业务明细将一并删除，确定删除吗？"));
        QCOMPARE(rows->count("select count(*) from [供货商]"), 4);

        ghsxxForm->SpeedButton3->click();
        QCOMPARE(rows->count("select count(*) from [供货商] where [单位编号]='030'"), 0);
        QCOMPARE(rows->count("select count(*) from [单据汇总] where [单号]='JH202603100009'"), 0);
        QCOMPARE(rows->count("select count(*) from [单据明细] where [货单编号]='JH202603100009'"), 0);
        // the transfer stays, lines and all; stock is not moved back
        QCOMPARE(rows->count("select count(*) from [单据汇总] where [单号]='DB202603100001'"), 1);
        QCOMPARE(rows->count("select count(*) from [单据明细] where [货单编号]='DB202603100001'"), 1);
        QCOMPARE(db->scalar("select [当前库存] from [商品信息] where [项目编码]='G1'").toDouble(), 10.0);
        // the dealings grid follows the row now current
        QVERIFY(!suppliers()->isEmpty());
        const QString now = suppliers()->fieldByName("单位名称").asString();
        // The parameter is checked as well because the loop below would pass without comparing
        // anything if the current supplier had no dealings.
        QCOMPARE(dealings()->param("dwmc").toString(), now);
        for (const QString &n : columnTexts(dealings(), "单位名称"))
            QCOMPARE(n, now);
    }

    void suppliersOfOneNameShareTheirDealings() {
        TestUiScript ui;
        supplier("040", "鲜果行");
        OpenSupplierWindow();
        select("040");
        QCOMPARE(dealings()->recordCount(), 2);
        // Deleting 040 also takes the documents of 010, since both are called 鲜果行. Supplier 010
        // itself stays, as the supplier row goes by its code; the one document left is that of
        // 乳业公司.
        ghsxxForm->SpeedButton3->click();
        QCOMPARE(rows->count("select count(*) from [单据汇总] where [单位名称]='鲜果行'"), 0);
        QCOMPARE(rows->count("select count(*) from [单据明细] where [单位名称]='鲜果行'"), 0);
        QCOMPARE(rows->count("select count(*) from [供货商] where [单位名称]='鲜果行'"), 1);
        QCOMPARE(rows->count("select count(*) from [单据汇总]"), 1);
    }

    void deletionIsAllOrNothing() {
        // Takes both keys: the code picks the supplier row, the name its documents. Of three
        // documents with one line each, the two of 鲜果行 go, leaving one header and one line.
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] { DeleteSupplierWithDealings("010", "鲜果行"); });
        QCOMPARE(rows->count("select count(*) from [供货商] where [单位编号]='010'"), 0);
        QCOMPARE(rows->count("select count(*) from [单据汇总]"), 1);
        QCOMPARE(rows->count("select count(*) from [单据明细]"), 1);

        // through the window: a failed deletion leaves the supplier listed and selected
        TestUiScript ui;
        supplier("050", "饼店");
        rows->header("JH202603100005", QDate(2026, 3, 10), "进货", "饼店", 5, 0);
        OpenSupplierWindow();
        select("050");
        // Armed after opening and selecting, so that the failure falls within the deletion.
        faulthook::failAt(1);
        ghsxxForm->SpeedButton3->click();
        faulthook::disarm();
        // The confirmation question comes first, then the database error.
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY(ui.messages.last().dbError);
        // The failed deletion must not leave its transaction open, or later work on this
        // connection would run inside it.
        QCOMPARE(db->connection()->transactionDepth(), 0);
        QCOMPARE(rows->count("select count(*) from [单据汇总] where [单位名称]='饼店'"), 1);
        QCOMPARE(suppliers()->fieldByName("单位编号").asString(), QString("050"));
    }

    void reportListsTheSuppliersAsShown() {
        TestUiScript ui;
        OpenSupplierWindow();
        // Searches twice: "0" matches all three codes, then "乳" only 乳业公司. The report has to
        // follow the last search, hence the check that 鲜果行 is absent.
        ghsxxForm->Edit1->setText("0");
        ghsxxForm->BitBtn1->click();
        ghsxxForm->Edit1->setText("乳");
        ghsxxForm->BitBtn1->click();
        const RenderedReport r = ghsxxreportForm->Prepare();
        QCOMPARE(r.pageCount(), 1);
        const QStringList texts = r.texts(0);
        QVERIFY(texts.contains("供货商信息"));
        QVERIFY(texts.contains("备注信息"));
        QVERIFY(texts.contains("乳业公司"));
        QVERIFY(!texts.contains("鲜果行"));
        // findText is dereferenced without a check; the contains test for the same title above
        // stops the test first if the title is missing.
        QCOMPARE(r.findText(0, "供货商信息")->font.family, QString("华文中宋"));
    }
};

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
