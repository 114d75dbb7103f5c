#include "core/norviDM.h"

void TnorviDMForm::initMembersSmsStatements() {
    // The list in the order it was written, which follows the member numbers.
    ADODS_srtx = make("ADODS_srtx", "select * from [生日提醒] order by rowid");
}
