#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskMovesStatements() {
    ADODS_syyg = make("ADODS_syyg", "select * from [所有员工] order by rowid");
    ADODS_ygxm = make("ADODS_ygxm", "select [姓名] from [服务生设置] order by rowid");
    // the commission kind decides its second title at each opening
    ADODS_tmptc = make("ADODS_tmptc", "select [员工姓名],[提成金额] from [临时提成] order by rowid");
    ADODS_hbq1 = make("ADODS_hbq1", "select * from [合并区1] order by rowid");
    ADODS_hbq2 = make("ADODS_hbq2", "select * from [合并区2] order by rowid");
}
