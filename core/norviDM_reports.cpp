/*
 * Sets the statements behind the business, commission, goods and cost reports. Those over a period
 * take two bounds, both included, named either :time1 and :time2 or :begintime and :endtime, so a
 * caller must bind the pair that its statement uses.
 */
#include "core/norviDM.h"

// Statements whose running sums depend on the order of rows read in table order (order by rowid).
void TnorviDMForm::initReportsStatements() {
    ADOQ_jzd = make("ADOQ_jzd", "select * from [结帐单] where [收款时间]>=:time1 and [收款时间]<=:time2 "
                                "order by [收款时间]");
    // Renamed columns must be read by their new names: the payment time is 结算时间 here, while
    // ADOQ_jzd returns it as 收款时间.
    ADOQ_jzdcx = make("ADOQ_jzdcx",
                      "select [帐单号],[餐台号],[会员姓名] as [宾客姓名],[押金] as [已收押金],[消费金额],"
                      "[实收金额],[优惠金额],[进店时间],[收款时间] as [结算时间],[结帐状态] as [结算状态],"
                      "[结帐备注] as [备注] from [结帐单] where [收款时间]>=:time1 and [收款时间]<=:time2 "
                      "order by [收款时间]");
    ADODS_zdxf = make("ADODS_zdxf", "select * from [顾客消费] order by [餐台号]");
    // The join on the bill number drops a line that has no settled bill and would repeat it if the
    // number occurred twice in 结帐单. Columns without a table prefix must exist in just one of the
    // two tables, or the query becomes ambiguous.
    ADOQ_ldxf =
        make("ADOQ_ldxf", "select [结帐清单].[帐单号],[结帐清单].[餐台号],[结帐状态],[消费项目],[项目单价],"
                          "[打折比例],[消费数量],[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生] from "
                          "[结帐清单],[结帐单] where [结帐清单].[帐单号]=[结帐单].[帐单号] and "
                          "[消费结束时间]>=:time1 and [消费结束时间]<=:time2 order by [消费结束时间]");
    ADODS_zdkr = make("ADODS_zdkr", "select * from [顾客开单] order by [进店时间]");
    ADODS_ldkr = make("ADODS_ldkr",
                      "select [餐台号],[会员姓名] as [宾客姓名],[押金] as [押金金额],[消费金额],[进店时间],"
                      "[收款时间] as [离店时间],[当前状态],[帐单号] as [结帐单号],[收款人] as [开单员工],"
                      "[结帐备注] from [结帐单] order by [进店时间]");
    ADOQ_ygtchz = make("ADOQ_ygtchz",
                       "select [员工姓名],[打折比例],[提成比例],[数量],[消费金额],[提成类别] from [员工提成] "
                       "where [服务时间]>=:begintime and [服务时间]<=:endtime order by rowid");
    ADOQ_ygtchzmx = make("ADOQ_ygtchzmx", "select [提成金额] from [员工提成汇总] where [员工姓名]=:ygxm");
    ADOQ_ygtcmx = make("ADOQ_ygtcmx",
                       "select [打折比例],[提成比例],[服务时间],[服务项目],[数量],[消费金额],[提成类别] from "
                       "[员工提成] where [员工姓名]=:ygxm and [服务时间]>=:begintime and "
                       "[服务时间]<=:endtime order by rowid");
    ADODS_ygtchz = make("ADODS_ygtchz", "select * from [员工提成汇总] order by rowid");
    ADODS_ygtcmx = make("ADODS_ygtcmx", "select * from [员工提成明细] order by [服务时间]");
    ADOQ_ryybb = make("ADOQ_ryybb",
                      "select [帐单号],[餐台号],[进店时间],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
                      "[结帐状态],[现金],[储值卡],[代金券],[信用卡],[收款人],[收款时间] from [结帐单] where "
                      "[收款时间]>=:time1 and [收款时间]<=:time2 order by [收款时间]");
    // Same period as ADOQ_jzd but in table order: a row inserted last comes last even when its
    // payment time is the earliest.
    ADOQ_jzdskrq = make("ADOQ_jzdskrq", "select * from [结帐单] where [收款时间]>=:time1 and "
                                        "[收款时间]<=:time2 order by rowid");
    ADOQ_yyybbxx = make("ADOQ_yyybbxx", "select * from [月营业报表] where [结算日期]=:jsrq");
    ADODS_yyybb = make("ADODS_yyybb", "select * from [月营业报表] order by [结算日期]");
    // Room fee, timed fee and minimum-spend top-up are charges, not goods, so they are excluded by
    // their exact names; a charge renamed where the lines are written would start to count as
    // goods.
    ADOQ_jzqdmx = make("ADOQ_jzqdmx",
                       "select * from [结帐清单] where [入帐时间]>=:begintime and [入帐时间]<=:endtime and "
                       "[消费项目]<>'房间费' and [消费项目]<>'包时费' and [消费项目]<>'最低消费补差' "
                       "order by rowid");
    ADOQ_spxfhzxx = make("ADOQ_spxfhzxx", "select * from [商品消费汇总] where [消费项目]=:xfxm");
    ADODS_spxfhz = make("ADODS_spxfhz", "select * from [商品消费汇总] order by [消费项目]");
    // The period and the three exclusions match ADOQ_jzqdmx; change them together, or the two
    // statements will cover different lines.
    ADOQ_spxfmx =
        make("ADOQ_spxfmx",
             "select [消费项目],[项目单价],[打折比例],[消费数量],[应收金额],[入帐时间],[记帐人] from "
             "[结帐清单] where [入帐时间]>=:begintime and [入帐时间]<=:endtime and "
             "[消费项目]<>'房间费' and [消费项目]<>'包时费' and [消费项目]<>'最低消费补差' "
             "order by rowid");
    ADODS_cbfx = make("ADODS_cbfx", "select * from [成本分析] order by [项目编码]");
    ADOQ_cbfxxx = make("ADOQ_cbfxxx", "select * from [成本分析] where [项目编码]=:xmbm");
}
