/*
 * Sets the member statements: the member list, histories over a period, and the goods that can be
 * had for points. The histories take :time1 and :time2 with both ends included, so two periods
 * sharing a boundary value both count a row at that instant.
 */
#include "core/norviDM.h"

void TnorviDMForm::initMembersStatements() {
    ADODS_hyxx = make("ADODS_hyxx", "select * from [会员信息] order by [会员编号]");
    // Bills numbered '*' are left out, and so are those with a null number, since a comparison
    // with null is not true.
    ADOQ_hyxf =
        make("ADOQ_hyxf",
             "select [会员编号],[会员姓名],[帐单号],[结帐状态] as [结算状态],[餐台号],[消费金额],"
             "[优惠金额],[实收金额],[储值卡] as [储值卡消费],[收款时间] as [结算时间] from [结帐单] "
             "where [收款时间]>=:time1 and [收款时间]<=:time2 and [会员编号]<>'*' order by [收款时间]");
    ADOQ_hyzz = make("ADOQ_hyzz", "select * from [会员转帐] where [转帐时间]>=:time1 and [转帐时间]<=:time2 "
                                  "order by [转帐时间]");
    ADOQ_hycz = make("ADOQ_hycz", "select * from [会员充值] where [充值时间]>=:time1 and [充值时间]<=:time2 "
                                  "order by [充值时间]");
    ADOQ_dhspjl = make("ADOQ_dhspjl", "select * from [兑换商品记录] where [兑换时间]>=:time1 and "
                                      "[兑换时间]<=:time2 order by [兑换时间]");
    // A bill's lines in the order they were written.
    ADOQ_grxfmx = make("ADOQ_grxfmx", "select * from [结帐清单] where [帐单号]=:zdh order by rowid");
    ADOQ_hybhxx = make("ADOQ_hybhxx", "select * from [会员信息] where [会员编号]=:hybh");
    ADODS_dhspqd = make("ADODS_dhspqd", "select [项目编码],[项目名称],[当前库存] as [数量],[兑换积分] from "
                                        "[商品信息] where [是否允许兑换]<>0 order by [项目编码]");
    ADODS_tmpdhsp = make("ADODS_tmpdhsp", "select * from [临时兑换商品]");
}
