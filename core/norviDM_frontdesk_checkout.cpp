/*
 * Sets the checkout statements; a bill is looked up by :zdh alone, so one that spans several
 * tables returns the rows of them all.
 */
#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskCheckoutStatements() {
    ADODS_tmpjzd = make("ADODS_tmpjzd", "select * from [临时结帐单] order by rowid");
    ADOQ_zdhxf = make("ADOQ_zdhxf", "select * from [顾客消费] where [帐单号]=:zdh order by rowid");
    ADOQ_jzbj = make("ADOQ_jzbj", "select [餐台号] from [顾客开单] where [帐单号]=:zdh order by rowid");
    ADODS_dxsz = make("ADODS_dxsz", "select * from [短信设置]");
}
