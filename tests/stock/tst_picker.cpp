/*
 * Takes goods through the stock windows as an operator would and checks each place they pass. The
 * picker offers list(), its first button opens the line dialog for the row in hand, a confirmed
 * dialog adds a row to basket(), and the second button moves the basket into docLines() of the
 * document window that asked for it. The forms and these data sets are shared by the tests, so a
 * document is prepared before the picker opens and cleanup closes the windows again. Catalogue and
 * clock are renewed for each test.
 */
#include "tests/stock/tst_stockfixture.h"
#include "platform/db/faulthook.h"
#include "tests/support/allornothing.h"
#include "platform/sys/format.h"
#include "stock/stockdoc.h"

// The goods picker and the line dialog: what they offer, what follows the row in hand, the search,
// the quantity check and what reaches the document.
class TestPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // list() holds the goods on offer, basket() what was taken since the picker opened, and
    // docLines() the lines of the document being written, whichever stock window it belongs to.
    static Dataset *list() { return norviDMForm->ADODS_jhsp; }
    static Dataset *basket() { return norviDMForm->ADODS_tmpxzhd; }
    static Dataset *docLines() { return norviDMForm->ADODS_tmphd; }
    // The goods code is the first column in each of the three data sets. Rows are read by number,
    // with no call that moves the current row, so the item in hand stays as the test left it.
    static QStringList codes(Dataset *ds) {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, 0).toString();
        return out;
    }
    // The picker as the purchase window's 添加 opens it.
    void openFromPurchase() {
        // The new document comes first, because the basket joins it later. The 1 in prepare()
        // stands for the purchase; the return window opens the picker with 2 and the transfer with
        // 3.
        cgjhForm->prepareNew();
        cgjhzjspForm->prepare(1, "采购", "商品采购清单");
    }
    // Takes the goods item in hand through the line dialog, confirmed as the operator left it.
    void take(TestUiScript &ui, const QString &quantity = {}) {
        ui.onModal["cgjhxgspForm"] = [quantity](QDialog *) {
            // A null string, the default, leaves the quantity the picker passed on. An empty
            // string is not null: it clears the box, which is a case of its own in quantityCheck.
            if (!quantity.isNull()) cgjhxgspForm->Edit1->setText(quantity);
            cgjhxgspForm->BitBtn1->click();
            return cgjhxgspForm->result();
        };
        cgjhzjspForm->BitBtn1->click();
    }

private Q_SLOTS:
    void initTestCase() { MakeStockForms(); }
    void init() {
        clock_control::setFixed(kStockNow);
        db = std::make_unique<TestDatabase>();
        FillStockCatalogue(*db);
        LoginForm->czry = "超级用户";
    }
    void cleanup() {
        // Closed from the inside out: the line dialog, the picker, then the document windows, and
        // only after them the database they read from.
        cgjhxgspForm->reject();
        cgjhzjspForm->reject();
        for (QDialog *w :
             {(QDialog *)cgjhForm, (QDialog *)cgthForm, (QDialog *)kcdbForm, (QDialog *)bsbyForm})
            w->reject();
        db.reset();
        clock_control::release();
    }

    void opening() {
        TestUiScript ui;
        kcdbForm->prepareNew();
        kcdbForm->BitBtn1->click();
        QCOMPARE(ui.modals, QStringList{"cgjhzjspForm"});
        // The window that opens the picker decides its mode and its captions; the goods offered
        // and the quantity of 1 do not depend on the test having clicked a row.
        QCOMPARE(cgjhzjspForm->zjms, 3);
        QCOMPARE(cgjhzjspForm->BitBtn1->text(), QString("调拨"));
        QCOMPARE(cgjhzjspForm->Panel4->text(), QString("库存调拨清单"));
        // only tracked goods, the first one in hand
        QCOMPARE(codes(list()), QStringList({"A", "B"}));
        QCOMPARE(cgjhzjspForm->CurrencyEdit1->text(), QString("2.50"));
        QCOMPARE(cgjhzjspForm->Label2->text(), QString("矿泉水"));
        QCOMPARE(cgjhzjspForm->Edit2->text(), QString("1"));
        // The column is present but hidden, so code that reads it by number still works while the
        // operator does not see it.
        QVERIFY(!cgjhzjspForm->DBGrid1->column(4).visible);
        QCOMPARE(cgjhzjspForm->DBGrid1->column(1).width, 95);
        // The basket is open and empty as soon as the picker is, ready for the first item.
        QVERIFY(basket()->isActive() && basket()->isEmpty());

        bsbyForm->prepareNew();
        // One window serves losses and surpluses. The choice made before the picker opens gives it
        // the surplus captions.
        bsbyForm->ComboBox1->setCurrentIndex(1);
        bsbyForm->BitBtn1->click();
        QCOMPARE(cgjhzjspForm->BitBtn1->text(), QString("报溢"));
        QCOMPARE(cgjhzjspForm->Panel4->text(), QString("商品报溢清单"));
        cgthForm->prepareNew();
        cgthForm->BitBtn1->click();
        QCOMPARE(cgjhzjspForm->zjms, 2);
        QCOMPARE(cgjhzjspForm->BitBtn1->text(), QString("退货"));
    }

    // The row in hand decides the price, the name and what is taken, whether it was reached by the
    // mouse or by the keyboard.
    void inHandFollowsTheCurrentRow() {
        TestUiScript ui;
        openFromPurchase();
        cgjhzjspForm->show();
        // Not the 1 that a new row brings, so the check after the key shows that the move itself
        // set the quantity back.
        cgjhzjspForm->Edit2->setText("3");
        cgjhzjspForm->DBGrid1->setFocus();
        QTest::keyClick(cgjhzjspForm->DBGrid1, Qt::Key_Down);
        QCOMPARE(list()->fieldByName("项目编码").asString(), QString("B"));
        // The cost of B as the list gives it. Price, name and quantity change together when the
        // row does; a price left over from A would be booked for B.
        QCOMPARE(cgjhzjspForm->CurrencyEdit1->text(), QString("4.00"));
        QCOMPARE(cgjhzjspForm->Label2->text(), QString("咖啡豆"));
        QCOMPARE(cgjhzjspForm->Edit2->text(), QString("1"));
        cgjhzjspForm->Edit2->setText("2");
        // The line dialog must start with the figures of the picker, including the 2 typed after
        // the move, and in mode 1, which adds a new line instead of changing one.
        ui.onModal["cgjhxgspForm"] = modal([] {
            QCOMPARE(cgjhxgspForm->Label4->text(), QString("咖啡豆"));
            QCOMPARE(cgjhxgspForm->xmbm, QString("B"));
            QCOMPARE(cgjhxgspForm->xmdw, QString("瓶"));
            QCOMPARE(cgjhxgspForm->CurrencyEdit1->text(), QString("4.00"));
            QCOMPARE(cgjhxgspForm->Edit1->text(), QString("2"));
            QCOMPARE(cgjhxgspForm->xgms, 1);
            cgjhxgspForm->BitBtn1->click();
        });
        cgjhzjspForm->BitBtn1->click();
        QCOMPARE(codes(basket()), QStringList{"B"});

        // a click on a row puts that row in hand again, even the one already current
        QTest::keyClick(cgjhzjspForm->DBGrid1, Qt::Key_Up);
        // The price is changed without leaving the row, so no move of the current row can bring
        // 2.50 back; only the click does.
        cgjhzjspForm->CurrencyEdit1->setValue(9);
        const QRect cell = cgjhzjspForm->DBGrid1->visualRect(cgjhzjspForm->DBGrid1->model()->index(0, 1));
        QTest::mouseClick(cgjhzjspForm->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(cgjhzjspForm->CurrencyEdit1->text(), QString("2.50"));
        QCOMPARE(cgjhzjspForm->Label2->text(), QString("矿泉水"));
        cgjhzjspForm->hide();
    }

    // The search matches code or name as typed; quotes and wildcards are plain characters.
    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // K13 contains K1 too, but it is not tracked in stock and so is not offered. The same
        // holds for the quote in its name further down.
        QTest::newRow("part of a code") << "K1" << QStringList{"K10", "K11", "K12"};
        QTest::newRow("part of a name") << "咖啡" << QStringList{"B"};
        // Found by code in A, whatever the case, and by name in K11 and K12.
        QTest::newRow("code or name") << "a" << QStringList{"A", "K11", "K12"};
        QTest::newRow("quote") << "'" << QStringList{"K10"};
        // Were it a wildcard, the percent sign would match each item on offer. As a plain
        // character it is found in the name of K11 alone.
        QTest::newRow("percent") << "%" << QStringList{"K11"};
        QTest::newRow("star") << "*" << QStringList{"K12"};
        QTest::newRow("blanks around") << "  矿泉  " << QStringList{"A"};
        QTest::newRow("nothing matches") << "zz" << QStringList{};
        QTest::newRow("empty lists all") << "" << QStringList{"A", "B", "K10", "K11", "K12"};
    }
    void search() {
        // The doubled quotes are SQL for a single one, so the names read O'Neil and x'y. The last
        // column is 0 for K13, which keeps it out of the list.
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        db->exec("insert into [商品信息] ([项目编码],[项目名称],[单位成本],[是否参与库存计算]) values "
                 "('K10','O''Neil 啤酒',6,1), ('K11','50% 果汁 a',7,1), ('K12','a*b 饼干',8,1), "
                 "('K13','x''y',1,0)");
        TestUiScript ui;
        openFromPurchase();
        // A box reports a change only when its text differs from before. Starting from x makes
        // each case a real change, also the one that clears the box to list everything again.
        cgjhzjspForm->Edit1->setText("x");
        cgjhzjspForm->Edit2->setText("5");
        cgjhzjspForm->Edit1->setText(typed);
        QCOMPARE(codes(list()), listed);
        // The 5 typed before the search is gone even when nothing was found, so a quantity meant
        // for one item cannot pass to the next.
        QCOMPARE(cgjhzjspForm->Edit2->text(), QString("1"));
        if (listed.isEmpty()) {
            // With no row in hand the price is zero and the name empty, and the button for taking
            // opens no dialog.
            QCOMPARE(cgjhzjspForm->CurrencyEdit1->text(), QString("0.00"));
            QCOMPARE(cgjhzjspForm->Label2->text(), QString());
            cgjhzjspForm->BitBtn1->click();
            QVERIFY(ui.modals.isEmpty());
        } else {
            QCOMPARE(cgjhzjspForm->Label2->text(), list()->fieldByName("项目名称").asString());
        }
    }

    // A quantity that is no number is refused and nothing reaches the basket or the document.
    void quantityCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("quantity");
        QTest::newRow("whole") << "3" << true << 3.0;
        QTest::newRow("fraction") << "0.2" << true << 0.2;
        // Negative quantities and zero are numbers and are accepted; what is refused below is text
        // that cannot be read as a number.
        QTest::newRow("negative") << "-2" << true << -2.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        // An empty box is not an error but counts as 1.
        QTest::newRow("empty means one") << "" << true << 1.0;
        QTest::newRow("lone minus") << "-" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("minus inside") << "1-2" << false << 0.0;
        QTest::newRow("lone point") << "." << false << 0.0;
    }
    void quantityCheck() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, quantity);
        TestUiScript ui;
        openFromPurchase();
        // The dialog is shared, so an Accepted from an earlier test could still stand there.
        // Starting from Rejected makes the result below belong to this attempt.
        cgjhxgspForm->setResult(QDialog::Rejected);
        take(ui, typed);
        QCOMPARE(cgjhxgspForm->result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(ui.messages.isEmpty());
            QCOMPARE(basket()->recordCount(), 1);
            QCOMPARE(basket()->value(0, 4).toDouble(), quantity);
            // 2.5 is the cost of A, the first row: 3 gives 7.5, 0.2 gives 0.5 and -2 gives -5.
            QCOMPARE(basket()->value(0, 5).toDouble(), 2.5 * quantity);
            QCOMPARE(basket()->value(0, 6).toDateTime(), kStockNow);
        } else {
            QCOMPARE(ui.texts(), QStringList{"“" + typed + "”不是有效的数值。"});
            QCOMPARE(ui.lastIcon(), MsgIcon::Error);
            QVERIFY(basket()->isEmpty());
        }

        // the same check when a document line is changed
        cgjhzjspForm->BitBtn2->click();
        if (!accepted) return;
        ui.clear();
        ui.onModal["cgjhxgspForm"] = modal([&] {
            cgjhxgspForm->setResult(QDialog::Rejected);
            cgjhxgspForm->Edit1->setText("-");
            cgjhxgspForm->BitBtn1->click();
            QVERIFY(cgjhxgspForm->result() != QDialog::Accepted);
        });
        cgjhForm->BitBtn2->click();
        QCOMPARE(ui.texts(), QStringList{"“-”不是有效的数值。"});
        // The refused change leaves the line with the quantity it was taken with.
        QCOMPARE(docLines()->value(0, 4).toDouble(), quantity);
    }

    void quantityBoxes() {
        openFromPurchase();
        // Both boxes follow the same rules, so they run through the same steps; the cast gives the
        // list one common type.
        for (QLineEdit *e : {cgjhzjspForm->Edit2, (QLineEdit *)cgjhxgspForm->Edit1}) {
            e->clear();
            // Letters are dropped while digits, points and minus signs pass in any order, so 1.-5
            // can be typed. The box filters characters only, which is why confirming still needs
            // the check tested above.
            QTest::keyClicks(e, "a1.-x5");
            QCOMPARE(e->text(), QString("1.-5"));
            e->clear();
            // Sent to the box directly, so the step needs no visible window and no real change of
            // focus. An empty box then fills itself with 1.
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(e, &out);
            QCOMPARE(e->text(), QString("1"));
        }
    }

    // The price goes on as it was put in or typed, though the box shows it at cents; only the line
    // amount is rounded, half to even.
    void priceGoesOnUnchanged_data() {
        QTest::addColumn<QString>("typed"); // empty: the goods' cost as the list puts it in hand
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        // 0.125 lies exactly between 0.12 and 0.13 and goes to the even 0.12, while 0.375 goes up
        // to 0.38 for the same reason.
        QTest::newRow("cost 0.125") << QString() << 0.125 << "1" << 0.125 << 0.12;
        QTest::newRow("cost 0.375") << QString() << 0.375 << "1" << 0.375 << 0.38;
        // Rounding the price first would give 4 × 0.12 = 0.48. Only the product is rounded, so the
        // amount is 0.50.
        QTest::newRow("cost 0.125 four times") << QString() << 0.125 << "4" << 0.125 << 0.5;
        QTest::newRow("typed 0.125") << "0.125" << 2.5 << "1" << 0.125 << 0.12;
        // 0.375 × 3 = 1.125, again a tie, which goes to 1.12. From the price at cents it would
        // have been 1.14.
        QTest::newRow("typed 0.375 × 3") << "0.375" << 2.5 << "3" << 0.375 << 1.12;
        QTest::newRow("typed negative") << "-5" << 2.5 << "2" << -5.0 << -10.0;
        QTest::newRow("typed negative fraction") << "-0.125" << 2.5 << "1" << -0.125 << -0.12;
    }
    void priceGoesOnUnchanged() {
        QFETCH(QString, typed);
        QFETCH(double, cost);
        QFETCH(QString, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        // The cost is changed before the picker opens, since opening it is what reads the list and
        // puts the first row in hand.
        db->exec("update [商品信息] set [单位成本]=:k where [项目编码]='A'", {{"k", cost}});
        TestUiScript ui;
        openFromPurchase();
        // The box shows the cost at two decimals, while the basket further down must hold it with
        // all three.
        QCOMPARE(cgjhzjspForm->CurrencyEdit1->text(), FormatFloat("0.00", cost));
        cgjhzjspForm->Edit2->setText(quantity);
        ui.onModal["cgjhxgspForm"] = modal([&] {
            CurrencyEdit *box = cgjhxgspForm->CurrencyEdit1;
            if (!typed.isEmpty()) {
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, typed);
                // While it is being typed the price stands as typed; the box does not cut it to
                // cents under the operator's hands.
                QCOMPARE(box->text(), typed);
            }
            cgjhxgspForm->BitBtn1->click();
        });
        cgjhzjspForm->BitBtn1->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(basket()->recordCount(), 1);
        QCOMPARE(basket()->value(0, 3).toDouble(), price);
        QCOMPARE(basket()->value(0, 5).toDouble(), amount);
        // The price must survive one more step, from the basket to the document, and the payable
        // takes the rounded amount of the line.
        cgjhzjspForm->BitBtn2->click();
        QCOMPARE(docLines()->fieldByName("单价").asFloat(), price);
        QCOMPARE(docLines()->fieldByName("金额").asFloat(), amount);
        QCOMPARE(cgjhForm->CurrencyEdit1->value(), amount);

        // changing the line keeps the price as it stands, too
        ui.onModal["cgjhxgspForm"] = modal([] {
            cgjhxgspForm->Edit1->setText("2");
            cgjhxgspForm->BitBtn1->click();
        });
        cgjhForm->BitBtn2->click();
        QCOMPARE(docLines()->fieldByName("单价").asFloat(), price);
        // The amount is worked out anew from the full price, so 0.375 × 2 gives 0.75. It is the
        // only line, so the payable equals it.
        QCOMPARE(docLines()->fieldByName("金额").asFloat(), LineAmount(price, 2));
        QCOMPARE(cgjhForm->CurrencyEdit1->value(), LineAmount(price, 2));
    }

    // The basket joins the document in the order taken; its total raises the purchase's payable.
    void basketToDocument_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("due");
        QTest::newRow("purchase") << "cgjh"
                                  << "6.50";
        QTest::newRow("return") << "cgth"
                                << "6.50";
        QTest::newRow("transfer") << "kcdb"
                                  << "";
    }
    void basketToDocument() {
        QFETCH(QString, form);
        QFETCH(QString, due);
        // The three windows are different classes; the casts to their common base let one body
        // serve them all. The base lacks the button and the boxes, so those are looked up by name.
        TStockDocForm *w = form == "cgjh"   ? (TStockDocForm *)cgjhForm
                           : form == "cgth" ? (TStockDocForm *)cgthForm
                                            : (TStockDocForm *)kcdbForm;
        TestUiScript ui;
        w->prepareNew();
        ui.onModal["cgjhzjspForm"] = modal([&] {
            for (const auto &[code, price] : QList<QPair<QString, double>>{{"A", 1}, {"B", 2}, {"A", 3.5}}) {
                // Moving to a row puts its cost in the price box, so the price has to be set after
                // the move or it would be overwritten.
                list()->locate("项目编码", code);
                cgjhzjspForm->CurrencyEdit1->setValue(price);
                take(ui);
            }
            // A was taken twice at different prices and stays as two rows; equal codes are not
            // merged.
            QCOMPARE(codes(basket()), QStringList({"A", "B", "A"}));
            // a row deleted from the basket goes at once, with no question
            basket()->setRecNo(2);
            cgjhzjspForm->BitBtn3->click();
            QCOMPARE(codes(basket()), QStringList({"A", "A"}));
            // B is taken again after its row was deleted, so it now comes last. The document must
            // end as A, A, B with 1 + 3.5 + 2 = 6.50.
            list()->locate("项目编码", "B");
            cgjhzjspForm->CurrencyEdit1->setValue(2);
            take(ui);
            cgjhzjspForm->BitBtn2->click();
        });
        w->findChild<QPushButton *>("BitBtn1")->click();
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(codes(docLines()), QStringList({"A", "A", "B"}));
        QCOMPARE(docLines()->value(1, 5).toDouble(), 3.5);
        // A transfer has no payable, so an empty due skips the amounts.
        if (!due.isEmpty()) {
            QCOMPARE(w->findChild<CurrencyEdit *>("CurrencyEdit1")->text(), due);
            QCOMPARE(w->findChild<CurrencyEdit *>("CurrencyEdit2")->text(), due);
        }
        // the picker let its lists go
        QVERIFY(!list()->isActive() && !basket()->isActive());

        // cancelling after taking leaves the document's lines as they were
        ui.onModal["cgjhzjspForm"] = modal([&] { take(ui); }, QDialog::Rejected);
        w->findChild<QPushButton *>("BitBtn1")->click();
        cgjhzjspForm->reject();
        QCOMPARE(codes(docLines()), QStringList({"A", "A", "B"}));
        if (!due.isEmpty()) QCOMPARE(w->findChild<CurrencyEdit *>("CurrencyEdit1")->text(), due);
    }

    // The basket joins the document whole or not at all, and the payable only counts what joined.
    void basketAllOrNothing() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        // The document already holds one A at 2.50 before the basket is filled. A join that fails
        // must leave exactly this line and this payable.
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"A", "1"}});
        // Opened by prepare() and not from within a modal handler, so the button can be clicked
        // again after a run that failed.
        cgjhzjspForm->prepare(1, "采购", "商品采购清单");
        take(ui, "2");
        list()->locate("项目编码", "B");
        take(ui, "3");
        QVERIFY_ALL_OR_NOTHING(db->connection(), [&] {
            cgjhzjspForm->BitBtn2->click();
            if (!basket()->isActive()) return; // the completed run closed the picker
            QCOMPARE(codes(docLines()), QStringList{"A"});
            QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("2.50"));
        });
        QCOMPARE(codes(docLines()), QStringList({"A", "A", "B"}));
        // 2.50 already there, 2 × 2.50 for A and 3 × 4.00 for B make 19.50.
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("19.50"));
    }

    // Changing a line: its price, quantity and amount, and the payable by the difference.
    void changeLine() {
        TestUiScript ui;
        cgjhForm->prepareNew();
        // B at its cost of 4.00 and two of A at a given price of 5.00 make the 14.00 below.
        PickLines(ui, cgjhForm, cgjhForm->BitBtn1, {{"B", "1"}, {"A", "2", 5}});
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("14.00"));
        docLines()->setRecNo(2);
        const QDateTime chosen = docLines()->fieldByName("当前时间").asDateTime();
        // An hour passes, so a change that stamped the line with the present time would be seen;
        // the line must keep the moment it was entered.
        clock_control::advance(3600);
        ui.onModal["cgjhxgspForm"] = modal([] {
            QCOMPARE(cgjhxgspForm->xgms, 2);
            // The old amount of the line, kept by the dialog for the difference: 14 - 10 + 15 =
            // 19.
            QCOMPARE(cgjhxgspForm->yje, 10.0);
            QCOMPARE(cgjhxgspForm->Label4->text(), QString("矿泉水"));
            QCOMPARE(cgjhxgspForm->Edit1->text(), QString("2"));
            QCOMPARE(cgjhxgspForm->CurrencyEdit1->text(), QString("5.00"));
            cgjhxgspForm->Edit1->setText("3");
            cgjhxgspForm->BitBtn1->click();
        });
        // A double click on a line opens the dialog as the change button does. The signal is
        // raised directly, so no mouse position is needed.
        emit cgjhForm->DBGrid1->dblClick();
        QCOMPARE(ui.modals.last(), QString("cgjhxgspForm"));
        QCOMPARE(docLines()->recNo(), 2);
        QCOMPARE(docLines()->fieldByName("数量").asFloat(), 3.0);
        QCOMPARE(docLines()->fieldByName("金额").asFloat(), 15.0);
        QCOMPARE(docLines()->fieldByName("当前时间").asDateTime(), chosen);
        QCOMPARE(cgjhForm->CurrencyEdit1->text(), QString("19.00"));

        // the loss window's lines change with no amount to follow
        bsbyForm->prepareNew();
        PickLines(ui, bsbyForm, bsbyForm->BitBtn1, {{"A", "2"}});
        ui.onModal["cgjhxgspForm"] = modal([] {
            // Mode 4 is a change from the loss window, as 2 is one from the purchase.
            QCOMPARE(cgjhxgspForm->xgms, 4);
            cgjhxgspForm->CurrencyEdit1->setValue(3.35);
            cgjhxgspForm->Edit1->setText("3");
            cgjhxgspForm->BitBtn1->click();
        });
        bsbyForm->BitBtn2->click();
        // 3.35 × 3 = 10.05: the changed price and quantity both count.
        QCOMPARE(docLines()->fieldByName("金额").asFloat(), 10.05);

        // nothing to change in an empty document
        ui.clear();
        // The new document empties the lines the windows share, so neither changing nor deleting
        // finds a row, and both buttons stay silent.
        kcdbForm->prepareNew();
        kcdbForm->BitBtn2->click();
        kcdbForm->BitBtn3->click();
        QVERIFY(ui.modals.isEmpty() && ui.messages.isEmpty());
    }
};

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
