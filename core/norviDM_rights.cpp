/*
 * Sets the statements for operators and their rights: the full list of functions, the staff, one
 * person's rights and single look-ups.
 */
#include "core/norviDM.h"

void TnorviDMForm::initRightsStatements() {
    ADODS_gzqx = make("ADODS_gzqx", "select * from [操作权限集合表] order by rowid");
    // The super user is kept off this list, whereas OperatorNames includes that account.
    ADODS_gzry =
        make("ADODS_gzry", "select [操作人员] from [操作人员] where [操作人员]<>'超级用户' order by rowid");
    ADOQ_czqx = make("ADOQ_czqx",
                     "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] "
                     "where [操作人员]=:czry order by rowid");
    // The rights editor holds its ticks until it sends them in one batch.
    ADOQ_czqx->setBatchMode(true);
    ADOQ_findgzqx =
        make("ADOQ_findgzqx",
             "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc");
    ADOQ_findsamery = make("ADOQ_findsamery", "select * from [操作人员] where [操作人员]=:czry");
}
