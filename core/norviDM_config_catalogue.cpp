#include "core/norviDM.h"

void TnorviDMForm::initConfigCatalogueStatements() {
    // the set-meal editor's goods list and its component list while it is open
    ADODS_tcsp =
        make("ADODS_tcsp", "select [项目编码],[项目名称],[预售单价] as [单价],[当前库存] from [商品信息] "
                           "order by [项目编码]");
    ADODS_tmptcxx = make("ADODS_tmptcxx", "select * from [临时套餐信息]");
    ADOQ_xmbmxx = make("ADOQ_xmbmxx", "select * from [商品信息] where [项目编码]=:xmbm");
    // components in the order they were added
    ADOQ_tcspxx = make("ADOQ_tcspxx", "select * from [套餐商品] where [套餐编号]=:tcbh order by rowid");
    ADOQ_hydjxx = make("ADOQ_hydjxx", "select * from [会员等级] where [会员等级]=:hydj");
}
