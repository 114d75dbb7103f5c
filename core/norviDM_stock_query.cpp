/*
 * Sets the queries over stock documents, their lines, warehouses and stock levels.
 */
#include "core/norviDM.h"

#include "core/dm/stock_query_sql.h"

void TnorviDMForm::initStockQueryStatements() {
    ADOQ_djhzxx =
        make("ADOQ_djhzxx", "select * from [单据汇总] where [单位名称]=:dwmc order by [登记时间] DESC");
    ADODS_ckxx = make("ADODS_ckxx", "select * from [仓库信息] order by [仓库编号]");
    ADOQ_djhz = make("ADOQ_djhz", "select * from [单据汇总] where [日期]>=:time1 and [日期]<=:time2 "
                                  "order by [日期],[单号]");
    ADOQ_djhzmx = make("ADOQ_djhzmx", "select [货单编号],[项目编码],[项目名称],[单位],[单价],[数量],[金额],"
                                      "[时间] from [单据明细] where [货单编号]=:hdbh order by [项目编码]");
    // The period is tested against each line's own 时间, whereas ADOQ_djhz tests the document's 日期.
    ADOQ_djmx = make("ADOQ_djmx", "select * from [单据明细] where [时间]>=:time1 and [时间]<=:time2 "
                                  "order by [货单编号],[项目编码]");
    ADOQ_djhzdh = make("ADOQ_djhzdh", "select * from [单据汇总] where [单号]=:dh");
    // The value is worked out on reading: 12 in stock at a cost of 3.5 gives 42.
    ADODS_spkc = make("ADODS_spkc", "select [项目编码],[项目名称],[单位],[当前库存],[单位成本],"
                                    "([当前库存]*[单位成本]) as [库存总额],[项目类别] from [商品信息]  "
                                    "where [是否参与库存计算]<>0 order by [项目编码]");
    // One warehouse's stock, under the same column names as ADODS_spkc. Goods without a row for
    // that warehouse do not appear, and 是否参与库存计算 is not tested here.
    ADOQ_spkcck =
        make("ADOQ_spkcck", "select [商品库存].[项目编码],[项目名称],[单位],[数量] as [当前库存],[单位成本],"
                            "([数量]*[单位成本]) as [库存总额],[项目类别] from [商品库存],[商品信息] where "
                            "[商品库存].[项目编码]=[商品信息].[项目编码] and [仓库名称]=:ckmc "
                            "order by [商品库存].[项目编码]");
    ADODS_kcbj = make("ADODS_kcbj", kStockAlarmFullSql);
}
