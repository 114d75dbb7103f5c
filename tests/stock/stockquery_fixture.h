/*
 * Seeds the tables that stock query tests read, and inspects what a dataset or grid then shows.
 * StockRows writes each row with its own insert, so goods, warehouse quantities, headers and lines
 * stay independent: a test must itself pass figures that agree. columnTexts reads a dataset back
 * as strings, while showUnblended has to run on a grid before rowHasColour looks for a text colour
 * in it.
 */
#pragma once
// Rows the stock query tests start from: goods, warehouse stock, document headers and lines,
// written straight into the tables as the document windows store them.
#include "platform/ui/dbgrid.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QTest>

struct StockRows {
    TestDatabase &db;

    // The stock given here is stored as passed and is not summed from stock() rows. For 12 in hand
    // split over two warehouses, add rows such as 9 and 3 separately.
    void goods(const QString &code, const QString &name, double stock, double cost, double alarm = 0,
               const QString &category = "饮料", bool tracked = true) {
        db.exec(
            "insert into [商品信息] ([项目编码],[项目名称],[预售单价],[单位成本],[项目类别],[单位],"
            "[是否参与库存计算],[当前库存],[销售总数],[报警库存],[提成比例/金额],[提成类别],[是否允许兑换],"
            "[兑换积分],[不最低消费],[不打折]) values (:a,:b,10,:c,:k,'瓶',:t,:s,0,:al,0,1,0,0,0,0)",
            {{"a", code},
             {"b", name},
             {"c", cost},
             {"k", category},
             {"t", tracked},
             {"s", stock},
             {"al", alarm}});
    }
    void stock(const QString &code, const QString &warehouse, double quantity) {
        db.exec("insert into [商品库存] ([项目编码],[仓库名称],[数量]) values (:a,:b,:c)",
                {{"a", code}, {"b", warehouse}, {"c", quantity}});
    }
    // Without a valid entered time the header counts as entered at 09:00 on its date.
    void header(const QString &number, const QDate &date, const QString &type, const QString &partner,
                double payable = 0, double paid = 0, double receivable = 0, double received = 0,
                const QDateTime &entered = {}) {
        db.exec("insert into [单据汇总] ([日期],[单号],[类型],[单位名称],[经手员工],[应付帐款],[已付帐款],"
                "[应收帐款],[已收帐款],[记录人],[登记时间],[备注]) values "
                "(:rq,:dh,:lx,:dw,'李四',:yf,:ef,:ys,:es,'超级用户',:dj,'')",
                {{"rq", date},
                 {"dh", number},
                 {"lx", type},
                 {"dw", partner},
                 {"yf", payable},
                 {"ef", paid},
                 {"ys", receivable},
                 {"es", received},
                 {"dj", entered.isValid() ? entered : QDateTime(date, QTime(9, 0))}});
    }
    // The amount is derived, so 1.5 at 2.5 stores 3.75. Adding a line leaves both stock tables as
    // they were.
    void line(const QString &number, const QString &type, const QString &code, const QString &name,
              double quantity, double price, const QDateTime &when, const QString &partner) {
        db.exec("insert into [单据明细] ([货单编号],[单据类型],[项目编码],[项目名称],[单位],[单价],[数量],"
                "[金额],[时间],[单位名称]) values (:h,:t,:c,:n,'瓶',:p,:q,:m,:w,:d)",
                {{"h", number},
                 {"t", type},
                 {"c", code},
                 {"n", name},
                 {"p", price},
                 {"q", quantity},
                 {"m", price * quantity},
                 {"w", when},
                 {"d", partner}});
    }
    int count(const QString &sql, const QVariantMap &p = {}) { return db.scalar(sql, p).toInt(); }
};

// The values of one column over a dataset's filtered rows, as text.
inline QStringList columnTexts(Dataset *ds, const QString &field) {
    QStringList out;
    const int c = ds->fieldIndex(field);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->value(r, c).toString();
    return out;
}

// Grids drawn without blended text, so a row's pixels carry exactly the colour its look chose.
inline void showUnblended(DBGrid *grid) {
    QFont f = grid->font();
    f.setStyleStrategy(QFont::NoAntialias);
    grid->setFont(f);
}

// One pixel of exactly this colour in any cell is enough, be it text or background. A row scrolled
// out of view gives false.
inline bool rowHasColour(DBGrid *grid, int row, const QColor &colour) {
    const QImage img = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cell rectangles are relative to the viewport, but the image covers the whole grid with its
    // frame and headers, hence the shift.
    const QPoint offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // Clipping comes before shifting, because both rectangles must be in viewport coordinates.
        // A hidden cell becomes an empty rectangle and the pixel loops skip it.
        const QRect r = grid->visualRect(grid->model()->index(row, c))
                            .intersected(grid->viewport()->rect())
                            .translated(offset);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y) == colour) return true;
    }
    return false;
}
