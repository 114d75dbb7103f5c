/*
 * Renders the checkout receipt and the counter receipt from small temporary tables and checks that
 * each stays on one page of the right length. Lines supplies the datasets, a report form fills and
 * prepares the slip, and the RenderedReport is examined first as laid-out items and then as a
 * printed PDF. The PDF's page size is read back from its raw bytes, so the paper height is checked
 * in the output too.
 */
#include "frontdesk/jzdreport.h"
#include "frontdesk/lsdreport.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpainter.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The checkout receipt and the counter receipt as the venue's data makes them: one slip each,
// however long the address.
namespace {

const QString kLongAddress = QStringLiteral("上海市浦东新区花园路888号3楼");

// The member order matters, since members are destroyed in reverse: the datasets go before the
// connection they point to, and the connection before the directory that holds its file.
struct Lines {
    QTemporaryDir dir;
    Connection conn;
    Dataset receipt{&conn, "ADODS_tmpjzd"};
    Dataset cart{&conn, "ADODS_kcwm"};

    explicit Lines(int n) {
        conn.create(dir.path() + "/slips.db", "k");
        conn.execute("create table [临时结帐单] ([消费项目] TEXT, [消费数量] TEXT, [消费金额] REAL)");
        conn.execute("create table [快餐外卖] ([项目名称] TEXT, [数量] REAL, [金额] REAL)");
        // Both tables get the same n items. With n = 0 the datasets are open but empty, which the
        // slips must also cope with.
        for (int i = 1; i <= n; ++i) {
            conn.execute("insert into [临时结帐单] values (:a,'2',28.8)", {{"a", QString("拿铁%1").arg(i)}});
            conn.execute("insert into [快餐外卖] values (:a,2,28.8)", {{"a", QString("拿铁%1").arg(i)}});
        }
        receipt.setSql("select * from [临时结帐单]");
        receipt.open();
        cart.setSql("select * from [快餐外卖]");
        cart.open();
    }
};

// A long address is broken over several lines in the rendered text, so the breaks are taken out
// before comparing. A missing item gives an empty string, and the comparison fails instead of
// crashing.
QString unwrapped(const RenderedItem *it) {
    return it ? QString(it->text).remove('\n') : QString();
}

// Returns one size in millimetres for each MediaBox found. PDF measures in points, 72 to the inch
// of 25.4 mm, so 144 points give 50.8 mm. Latin-1 maps each byte to one character, so binary
// streams in the file do no harm.
QList<QSizeF> pdfPageSizes(const QByteArray &pdf) {
    QList<QSizeF> out;
    static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
    }
    return out;
}

} // namespace

class TestSlips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneSlipWhateverTheAddress_data() {
        QTest::addColumn<bool>("counter");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("length"); // 0: longer than the length by the number of lines
        for (bool counter : {false, true}) {
            const QString slip = counter ? "counter receipt" : "checkout receipt";
            for (int n : {0, 1, 2, 5})
                QTest::addRow("%s, long address, %d lines", qPrintable(slip), n)
                    << counter << kLongAddress << n << 0.0;
            // With a short address the length is exact: 68 + 6 x 4 = 92 for the counter receipt
            // and 80 + 6 x 4 = 104 for the checkout receipt.
            QTest::addRow("%s, short address, 4 lines", qPrintable(slip))
                << counter << QString("花园路8号") << 4 << (counter ? 92.0 : 104.0);
        }
    }
    void oneSlipWhateverTheAddress() {
        QFETCH(bool, counter);
        QFETCH(QString, address);
        QFETCH(int, lines);
        QFETCH(double, length);
        // Declared ahead of the forms so that the datasets outlive them. The total is handed over
        // as fixed text, so it need not match the number of lines.
        Lines data(lines);
        RenderedReport r;
        QString total;
        if (counter) {
            TlsdreportForm form;
            form.Fill(VenueData{"Velmo咖啡厅", "021-5888888", address}, &data.cart, "57.60", "2.40",
                      "PK202612210001", "超级用户");
            r = form.Prepare();
            total = "实收：57.60";
        } else {
            TjzdreportForm form;
            TjzdreportForm::Content c;
            c.venue = "Velmo咖啡厅";
            c.phone = "021-5888888";
            c.address = address;
            c.billNo = "ZD202612210001";
            c.tableNo = "A01";
            c.guest = "宾客姓名：普通宾客";
            c.total = "57.60";
            c.cashier = "超级用户";
            form.Fill(c, &data.receipt);
            r = form.Prepare();
            total = "消费合计：57.60";
        }
        QCOMPARE(r.pageCount(), 1);
        QVERIFY(r.findText(0, total));
        QCOMPARE(unwrapped(r.findNamed(0, counter ? "QRLabel19" : "QRLabel18")), "地址：" + address);
        // The height needed for the lines alone. A long address may only add to it: five lines on
        // the counter receipt need at least 68 + 30 = 98.
        const double byLines = (counter ? 68 : 80) + 6.0 * lines;
        if (length > 0)
            QCOMPARE(r.paper.height, length);
        else
            QVERIFY(r.paper.height >= byLines);
        // Everything on the slip lies above its bottom margin.
        for (const RenderedItem &it : r.pages[0].items)
            QVERIFY2(it.rect.bottom() <= r.paper.height - r.paper.bottom + 0.01, qPrintable(it.text));

        QByteArray pdf;
        {
            // The inner block ends the writer and then the buffer, so the document is complete
            // before its bytes are read.
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QVERIFY(printReport(r, &writer));
        }
        const QList<QSizeF> pages = pdfPageSizes(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(qAbs(pages[0].width() - 58) < 0.5); // whole points
        // A point is about 0.35 mm, so a size cut to whole points stays within the 0.5 mm allowed.
        QVERIFY(qAbs(pages[0].height() - r.paper.height) < 0.5);
    }
};

QTEST_MAIN(TestSlips)
#include "tst_slips.moc"
