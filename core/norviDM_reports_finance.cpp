/*
 * Sets the statements for income and expenses, the operating result, and payables and receivables.
 * The six ADOQ_jyqk statements draw on different tables but return the same four columns, 日期,
 * 项目名称, 金额 and 经办人, so their rows can be handled alike.
 */
#include "core/norviDM.h"

void TnorviDMForm::initReportsFinanceStatements() {
    // Latest day first, and within one day the row entered last comes first.
    ADOQ_fysrxx = make("ADOQ_fysrxx", "select * from [费用收入] where [日期]>=:time1 and [日期]<=:time2 "
                                      "order by [日期] DESC, rowid DESC");
    ADOQ_fysrhzxx = make("ADOQ_fysrhzxx", "select * from [费用收入汇总] where [项目名称]=:xmmc");
    ADODS_fysrhz = make("ADODS_fysrhz", "select * from [费用收入汇总] order by rowid");
    ADOQ_fysrmx = make("ADOQ_fysrmx", "select [日期],[金额],[经办人],[操作员],[备注] from [费用收入] where "
                                      "[日期]>=:time1 and [日期]<=:time2 and [项目名称]=:xmmc "
                                      "order by [日期] DESC, rowid DESC");
    ADODS_jyqk = make("ADODS_jyqk", "select * from [经营情况] order by rowid");
    ADOQ_jyqkxssr =
        make("ADOQ_jyqkxssr", "select [收款时间] as [日期],[帐单号] as [项目名称],[实收金额] as "
                              "[金额],[收款人] as [经办人] from [结帐单] where [收款时间]>=:time1 "
                              "and [收款时间]<=:time2 order by [收款时间]");
    ADOQ_jyqkqtsr = make("ADOQ_jyqkqtsr", "select [日期],[项目名称],[金额],[经办人] from [费用收入] where "
                                          "[日期]>=:time1 and [日期]<=:time2 and [项目类型]='收入' "
                                          "order by [日期], rowid");
    // The cost is the quantity times the unit cost held in 商品信息 at the time of reading: 3 pieces
    // at 2.5 give 7.5, and a later change of unit cost alters the figure for past periods too.
    // Lines whose code is not in 商品信息 drop out of the join.
    ADOQ_jyqkxscb = make("ADOQ_jyqkxscb",
                         "select [入帐时间] as [日期],[消费项目] as [项目名称],([消费数量]*[单位成本]) as "
                         "[金额],[记帐人] as [经办人] from [结帐清单],[商品信息] where "
                         "[结帐清单].[项目编码]=[商品信息].[项目编码] and [入帐时间]>=:time1 and "
                         "[入帐时间]<=:time2 order by [入帐时间], [结帐清单].rowid");
    // The sign is turned round on reading, so a stored -120 comes out as 120.
    ADOQ_jyqkqtzc =
        make("ADOQ_jyqkqtzc", "select [日期],[项目名称],(-[金额]) as [金额],[经办人] from [费用收入] "
                              "where [日期]>=:time1 and [日期]<=:time2 and [项目类型]='费用' "
                              "order by [日期], rowid");
    // Unlike ADOQ_jyqkqtsr this selects by item name and does not test 项目类型, so an item used under
    // both kinds returns rows of both. ADOQ_jyqkdxzc picks the same rows with the sign reversed.
    ADOQ_jyqkdxsr = make("ADOQ_jyqkdxsr", "select [日期],[项目名称],[金额],[经办人] from [费用收入] where "
                                          "[日期]>=:time1 and [日期]<=:time2 and [项目名称]=:xmmc "
                                          "order by [日期], rowid");
    ADOQ_jyqkdxzc =
        make("ADOQ_jyqkdxzc", "select [日期],[项目名称],(-[金额]) as [金额],[经办人] from [费用收入] "
                              "where [日期]>=:time1 and [日期]<=:time2 and [项目名称]=:xmmc "
                              "order by [日期], rowid");
    ADOQ_ysyfhz =
        make("ADOQ_ysyfhz", "select [单号],[日期],[单位名称],[类型],[应付帐款],[已付帐款],[应收帐款],"
                            "[已收帐款],[备注] from [单据汇总] where [日期]>=:time1 and "
                            "[日期]<=:time2 order by [日期] DESC, rowid DESC");
    ADOQ_ysyfmx =
        make("ADOQ_ysyfmx", "select [货单编号],[项目编码],[项目名称],[单位],[单价],[数量],[金额] from "
                            "[单据明细] where [货单编号]=:hdbh order by [项目编码], rowid");
    ADODS_srxm = make("ADODS_srxm", "select * from [收入项目] order by rowid");
    ADODS_fyxm = make("ADODS_fyxm", "select * from [费用项目] order by rowid");
}
