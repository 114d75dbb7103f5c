#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskStatements() {
    // the arrival picker's work table
    ADODS_xzydbk = make("ADODS_xzydbk", "select * from [选择预订宾客]");
    // the ordering window's goods list, its categories and the slip of lines added
    ADODS_xmqd =
        make("ADODS_xmqd", "select [项目编码],[项目名称],[预售单价] as [单价],[当前库存],[项目类别] from "
                           "[商品信息] order by [项目编码]");
    ADODS_listsplb = make("ADODS_listsplb", "select * from [商品类别] order by rowid");
    ADODS_xzxf = make("ADODS_xzxf", "select * from [新增消费] order by rowid");
    // a bill's lines on one table, in the order they were added
    ADOQ_gkxf =
        make("ADOQ_gkxf", "select [编号],[餐台号],[项目编码],[消费项目],[项目单价] as [单价],[打折比例],"
                          "[消费数量] as [数量],[消费金额] as [金额],[服务生],[消费时间],[记帐人] from "
                          "[顾客消费] where [帐单号]=:zdh and [餐台号]=:cth order by [编号]");
    ADOQ_gkxfbcxx =
        make("ADOQ_gkxfbcxx", "select * from [顾客消费] where [帐单号]=:zdh and [餐台号]=:bjh and "
                              "[消费项目]<>:xm1 and [消费项目]<>:xm2 order by [编号]");
    ADOQ_gkkdcthxx = make("ADOQ_gkkdcthxx", "select * from [顾客开单] where [餐台号]=:cth order by rowid");
}
