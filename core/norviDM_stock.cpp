#include "core/norviDM.h"

void TnorviDMForm::initStockStatements() {
    // Work tables are read in the order their rows were written: a document's lines post in that order.
    ADODS_tmphd = make("ADODS_tmphd", "select * from [临时货单] order by rowid");
    ADODS_tmpxzhd = make("ADODS_tmpxzhd", "select * from [临时新增货单] order by rowid");
    ADODS_jhsp =
        make("ADODS_jhsp", "select [项目编码],[项目名称],[单位成本],[当前库存],[单位] from [商品信息] "
                           "where [是否参与库存计算]<>0 order by [项目编码]");
    ADODS_ghs = make("ADODS_ghs", "select * from [供货商] order by [单位编号]");
}
