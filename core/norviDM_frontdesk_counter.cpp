/*
 * Sets the statements for counter sales, room bookings and vouchers.
 */
#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskCounterStatements() {
    // the counter-sale cart, in the order the rows were added
    ADODS_kcwm = make("ADODS_kcwm", "select * from [快餐外卖] order by rowid");
    // The number breaks ties: two bookings due at the same time keep a fixed order between reads.
    ADODS_ydbj = make("ADODS_ydbj", "select * from [预订包间] order by [预抵时间],[编号]");
    ADOQ_bjydbk = make("ADOQ_bjydbk", "select [宾客姓名],[预抵时间],[预离时间] from [预订包间] where "
                                      "[餐台编号]=:cdbh and [预订状态]=:ydzt order by [预抵时间],[编号]");
    ADODS_tmpydd = make("ADODS_tmpydd", "select * from [临时预订单] order by rowid");
    ADODS_djq = make("ADODS_djq", "select * from [代金券] order by [代金券编号],[编号]");
}
