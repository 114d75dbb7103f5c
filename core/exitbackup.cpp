#include "core/exitbackup.h"

#include "core/norviDM.h"

void RunExitBackup() { norviDMForm->mainADOC->close(); }
