/*
 * Sets the statements for bills left on credit and for one bill's lines.
 */
#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskCreditStatements() {
    ADODS_gzd =
        make("ADODS_gzd",
             "select [会员编号],[会员姓名],[帐单号],[餐台号],[押金] as [已收押金],[消费金额],[优惠金额],"
             "[实收金额],[收款时间] as [挂帐日期],[结帐状态] as [结算状态] from [结帐单] where "
             "[结帐状态]='挂帐' order by [会员编号],rowid");
    ADOQ_jzqdcx = make("ADOQ_jzqdcx", "select * from [结帐清单] where [帐单号]=:zdh order by rowid");
    // Same text as ADOQ_jzqdcx, but with its own parameter and rows, so each can show a different
    // bill.
    ADOQ_gzxf = make("ADOQ_gzxf", "select * from [结帐清单] where [帐单号]=:zdh order by rowid");
}
