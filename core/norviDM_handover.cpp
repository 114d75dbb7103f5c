#include "core/norviDM.h"

void TnorviDMForm::initHandoverStatements() {
    // the hand-overs, latest first: the first row starts the next period
    ADODS_jbxx = make("ADODS_jbxx", "select * from [交班信息] order by [交班时间] DESC");
    // takings by kind since the last hand-over
    ADOQ_jzdjexx =
        make("ADOQ_jzdjexx", "select sum([现金]),sum([储值卡]),sum([代金券]),sum([信用卡]),sum([签单/抹零]) "
                             "from [结帐单] where [收款时间]>:sksj");
}
